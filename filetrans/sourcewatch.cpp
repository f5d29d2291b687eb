#include "filetrans/sourcewatch.h"

#include <sys/stat.h>

void SOURCEWATCH::TAKE(const std::string& path) {
    path_ = path;
    changed_ = false;
    struct stat st {};
    watching_ = ::stat(path.c_str(), &st) == 0;
    device_ = watching_ ? static_cast<uint64_t>(st.st_dev) : 0;
    inode_ = watching_ ? static_cast<uint64_t>(st.st_ino) : 0;
    longest_ = watching_ ? static_cast<int64_t>(st.st_size) : 0;
}

bool SOURCEWATCH::SAMPLE() {
    if (!watching_ || changed_)
        return !changed_;
    struct stat st {};
    if (::stat(path_.c_str(), &st) != 0 || static_cast<uint64_t>(st.st_dev) != device_ ||
        static_cast<uint64_t>(st.st_ino) != inode_ || static_cast<int64_t>(st.st_size) < longest_) {
        changed_ = true;
        return false;
    }
    longest_ = static_cast<int64_t>(st.st_size);
    return true;
}
