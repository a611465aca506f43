// Files of the machine's folder that are not what their names said a moment
// before: DOS's open and the program image check take only a regular file,
// and never wait on a FIFO, whenever it is swapped in.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <string>

#include "platform/dos_services.h"
#include "platform/host/dos/regular_file.h"
#include "platform/host/virtual_pc.h"
#include "tests/support/swapped_name/swapped_name.h"
#include "tests/support/temp_folder/temp_folder.h"

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto longest_call = 500ms;  // a call that takes longer waits on the FIFO

void write_file(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// Runs `call` on a thread of its own; true if it returned within
// longest_call. One that waits on `fifo` is let go by a writer, so that the
// test itself never hangs.
bool returns_at_once(const std::function<void()>& call, const fs::path& fifo) {
    std::future<void> done = std::async(std::launch::async, call);
    bool at_once = done.wait_for(longest_call) == std::future_status::ready;
    while (done.wait_for(1ms) != std::future_status::ready) {
        int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) close(writer);
    }
    return at_once;
}

struct OpenCase {
    const char* name;
    void (*make)(const fs::path& at, const fs::path& fifo);
    bool opens;
    bool not_regular;  // it opened, and was refused for what it is
};

void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

const OpenCase open_cases[] = {
    {"RegularFile", [](const fs::path& at, const fs::path&) { write_file(at, "12345"); }, true, false},
    {"Fifo", [](const fs::path& at, const fs::path& fifo) { fs::create_hard_link(fifo, at); }, false, true},
    {"LinkToAFifo", [](const fs::path& at, const fs::path& fifo) { fs::create_symlink(fifo, at); }, false, true},
    {"Device", [](const fs::path& at, const fs::path&) { fs::create_symlink("/dev/null", at); }, false, true},
    {"Folder", [](const fs::path& at, const fs::path&) { fs::create_directory(at); }, false, true},
    {"Missing", [](const fs::path&, const fs::path&) {}, false, false},
};

class OpenRegularFile : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpenRegularFile, OpensOnlyARegularFileAndWaitsOnNothing) {
    TempFolder folder("regular_file");
    fs::path fifo = folder.path() / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::path at = folder.path() / "file";
    GetParam().make(at, fifo);
    OpenedFile opened;
    ASSERT_TRUE(returns_at_once([&] { opened = open_regular_file(at); }, fifo));
    EXPECT_EQ(opened.file != nullptr, GetParam().opens);
    EXPECT_EQ(opened.not_regular, GetParam().not_regular);
    if (GetParam().opens) {
        EXPECT_EQ(opened.bytes, 5u);
        char text[8] = {};
        EXPECT_EQ(std::fread(text, 1, sizeof text, opened.file.get()), 5u) << "reads as a file opened for reading";
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, OpenRegularFile, ::testing::ValuesIn(open_cases),
                         [](const auto& info) { return std::string(info.param.name); });

constexpr auto swap_for = 1s;

// Calls `attempt` again and again while the name is swapped; each must
// return at once. Counts what `attempt` says: true took the file, false
// refused it.
void every_attempt_returns_at_once(const SwappedName& swapped, const std::function<bool()>& attempt) {
    uint64_t taken = 0, refused = 0;
    auto until = std::chrono::steady_clock::now() + swap_for;
    while (std::chrono::steady_clock::now() < until) {
        bool took = false;
        ASSERT_TRUE(returns_at_once([&] { took = attempt(); }, swapped.fifo()))
            << "an attempt waited on the FIFO, after " << taken + refused << " that did not";
        ++(took ? taken : refused);
    }
    EXPECT_GT(swapped.swaps(), 100u);
    // Both came: the swaps fell among the attempts.
    EXPECT_GT(taken, 0u);
    EXPECT_GT(refused, 0u);
}

TEST(SwappedFile, DosOpenNeverWaitsOnAFifoSwappedIn) {
    TempFolder folder("swapped_open");
    VirtualPc pc(folder.path());
    SwappedName swapped(folder.path(), "NOT_A_.MOD", std::string(1000, 'M'));
    every_attempt_returns_at_once(swapped, [&] {
        uint16_t handle = 0;
        if (pc.dos.open_read("NOT_A_.MOD", &handle) != 0) return false;
        uint8_t byte = 0;
        uint16_t read = 0;
        pc.dos.read(handle, &byte, 0, 1, &read);
        pc.dos.close(handle);
        EXPECT_EQ(read, 1u);
        EXPECT_EQ(byte, 'M');
        return true;
    });
}

bool program_ran = false;
void program() { program_ran = true; }

TEST(SwappedFile, ExecNeverWaitsOnAFifoSwappedInForItsImage) {
    TempFolder folder("swapped_exec");
    const std::string bytes(3000, 'P');
    Sha256 hash;
    hash.add(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    VirtualPc pc(folder.path());
    pc.dos.add_program_image(ProgramImage{"PILMO.DAT", program, 0x100, bytes.size(), hash.finish()});
    SwappedName swapped(folder.path(), "pilmo.dat", bytes);
    every_attempt_returns_at_once(swapped, [&] {
        program_ran = false;
        uint16_t error = pc.dos.exec("PILMO.DAT", 0);
        EXPECT_TRUE(error == 0 || error == dos_error::file_not_found || error == dos_error::invalid_format)
            << error;
        EXPECT_EQ(program_ran, error == 0);
        return error == 0;
    });
}
}  // namespace
