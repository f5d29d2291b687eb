/*
 * Keeps a snapshot of the source's device, inode, size and nanosecond times. TAKE records it, and
 * SAMPLE compares a fresh stat with it.
 */
#include "filetrans/sourcewatch.h"

#include <sys/stat.h>

bool SOURCEWATCH::look(const std::string& path, LOOK& out) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    out.device = static_cast<uint64_t>(st.st_dev);
    out.inode = static_cast<uint64_t>(st.st_ino);
    out.size = static_cast<int64_t>(st.st_size);
    out.modified = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    out.changed = static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return true;
}

void SOURCEWATCH::TAKE(const std::string& path) {
    path_ = path;
    changed_ = false;
    taken_ = LOOK();
    watching_ = look(path, taken_);
}

bool SOURCEWATCH::SAMPLE() {
    // Without a snapshot from TAKE, SAMPLE always answers TRUE. A difference, or a failed stat,
    // latches changed_ until the next TAKE.
    if (!watching_ || changed_)
        return !changed_;
    LOOK now;
    if (!look(path_, now) || !(now == taken_))
        changed_ = true;
    return !changed_;
}
