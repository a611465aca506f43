// A name swapped between a regular file and a FIFO, as fast as it goes.
#include "swapped_name.h"

#include <sys/stat.h>

#include <fstream>

namespace fs = std::filesystem;

// Each kind is kept under a name of its own and linked in by a rename,
// which replaces the name in one step: the name always leads to one of them.
SwappedName::SwappedName(const fs::path& folder, const std::string& name, const std::string& bytes)
    : name_(folder / name),
      regular_(folder / ("." + name + ".regular")),
      fifo_(folder / ("." + name + ".fifo")),
      spare_(folder / ("." + name + ".spare")) {
    std::ofstream(regular_, std::ios::binary) << bytes;
    mkfifo(fifo_.c_str(), 0600);
    std::error_code ec;
    fs::remove(name_, ec);
    fs::create_hard_link(regular_, name_);
    swapper_ = std::thread([this] {
        for (uint64_t n = 0; !stop_; ++n) {
            std::error_code ec;
            fs::remove(spare_, ec);
            fs::create_hard_link(n % 2 ? regular_ : fifo_, spare_, ec);
            fs::rename(spare_, name_, ec);
            ++swaps_;
        }
    });
}

SwappedName::~SwappedName() {
    stop_ = true;
    swapper_.join();
    // The regular file again, as at the start.
    std::error_code ec;
    fs::remove(spare_, ec);
    fs::create_hard_link(regular_, spare_, ec);
    fs::rename(spare_, name_, ec);
}
