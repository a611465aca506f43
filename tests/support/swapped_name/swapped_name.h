// A name in a folder swapped, as fast as it goes, between a regular file and
// a FIFO, for as long as the object lives: for tests of what opens it.
#pragma once
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>

class SwappedName {
public:
    // `name` in `folder` starts as a regular file holding `bytes`.
    SwappedName(const std::filesystem::path& folder, const std::string& name, const std::string& bytes);
    ~SwappedName();
    SwappedName(const SwappedName&) = delete;
    SwappedName& operator=(const SwappedName&) = delete;

    // The FIFO, under a name of its own: a writer opening it lets go
    // whatever waits on it.
    const std::filesystem::path& fifo() const { return fifo_; }
    uint64_t swaps() const { return swaps_; }

private:
    std::filesystem::path name_, regular_, fifo_, spare_;
    std::atomic<bool> stop_{false};
    std::atomic<uint64_t> swaps_{0};
    std::thread swapper_;
};
