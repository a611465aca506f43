#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

// Bytes gathered whole, for the page to take their digest in one piece:
// copied in once, the room not filled in beforehand (a run's frames are
// hundreds of megabytes), and grown by doubling where the first guess was
// short.
class ByteStream {
public:
    explicit ByteStream(size_t expected) : room_(expected), bytes_(new uint8_t[expected]) {}

    void append(const void* data, size_t count) {
        if (size_ + count > room_) grow(size_ + count);
        std::memcpy(bytes_.get() + size_, data, count);
        size_ += count;
    }
    const uint8_t* data() const { return bytes_.get(); }
    size_t size() const { return size_; }

private:
    void grow(size_t needed) {
        while (room_ < needed) room_ *= 2;
        std::unique_ptr<uint8_t[]> more(new uint8_t[room_]);
        std::memcpy(more.get(), bytes_.get(), size_);
        bytes_ = std::move(more);
    }

    size_t room_;
    size_t size_ = 0;
    std::unique_ptr<uint8_t[]> bytes_;
};
