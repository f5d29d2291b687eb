/*
 * Provides a scratch folder named by mkdtemp that deletes itself with all its contents, ignoring
 * errors. It also reads and writes whole files as raw bytes. The file-rights guard reads the
 * thread's capability sets with raw capget and capset calls, clears the two file-override bits
 * from the effective set and puts the saved effective sets back on destruction.
 */
#include "tests/support/testutil.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "pvxtest.XXXXXX").string();
    // mkdtemp replaces XXXXXX in place, so the buffer must be writable.
    if (!mkdtemp(tmpl.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = tmpl + "/";
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string readFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing or unreadable file gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

namespace {

// The capability sets of the calling thread, through the system calls
// themselves: the C library offers no wrapper and libcap is not needed.
bool capabilities(__user_cap_data_struct (&data)[2], bool set) {
    // Version 3 uses two data words, and pid 0 means the calling thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(set ? SYS_capset : SYS_capget, &header, data) == 0;
}

constexpr unsigned fileOverride = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

}  // namespace

OrdinaryFileRights::OrdinaryFileRights() {
    __user_cap_data_struct data[2]{};
    if (!capabilities(data, false))
        return;
    saved_[0] = data[0].effective;
    saved_[1] = data[1].effective;
    // Neither right held: nothing to lay down, and nothing to restore later.
    if ((data[0].effective & fileOverride) == 0) {
        ok_ = true;
        return;
    }
    data[0].effective &= ~fileOverride;
    // Restoring is only planned when the capset call succeeded.
    ok_ = restore_ = capabilities(data, true);
}

OrdinaryFileRights::~OrdinaryFileRights() {
    if (!restore_)
        return;
    __user_cap_data_struct data[2]{};
    if (!capabilities(data, false))
        return;
    data[0].effective = saved_[0];
    data[1].effective = saved_[1];
    // Only the effective sets are put back; a failure is ignored.
    capabilities(data, true);
}
