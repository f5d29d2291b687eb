/*
 * Creates temporary files named prefix plus random letters and digits plus suffix, held by a
 * shared flock while their descriptor stays open. It also removes matching files that no process
 * holds. createHeldFile returns the open descriptor and sets the path, or returns -1;
 * removeUnheldFiles returns the count deleted. Both compare device and inode, so a name that was
 * replaced meanwhile is neither handed out nor removed.
 */
#include "platform/heldfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

namespace platform {

namespace {

std::string folderWithSlash(const std::string& folder) {
    // An empty folder means the current directory.
    std::string dir = folder.empty() ? std::string("./") : folder;
    if (dir.back() != '/')
        dir += '/';
    return dir;
}

bool isLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

int createHeldFile(const std::string& folder, const std::string& prefix, std::size_t randomLength,
                   const std::string& suffix, std::string& path) {
    path.clear();
    const std::string dir = folderWithSlash(folder);
    static std::mt19937_64 random{std::random_device{}()};
    // 36 characters; sizeof counts the terminating null, hence the - 1.
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    // A name that exists already (EEXIST) is retried with fresh characters, up to 100 attempts;
    // any other open error returns -1 at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = dir + prefix;
        for (std::size_t k = 0; k < randomLength; ++k)
            name += letters[random() % (sizeof letters - 1)];
        name += suffix;
        const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        // Between the creation and the lock a clean-up may have taken the
        // unlocked file for a leftover: the name must still be this file.
        struct stat mine {}, named {};
        // The shared lock marks the file as held, so the clean-up's exclusive non-blocking lock
        // fails on it.
        if (::flock(fd, LOCK_SH | LOCK_NB) == 0 && ::fstat(fd, &mine) == 0 && ::lstat(name.c_str(), &named) == 0 &&
            sameFile(mine, named)) {
            path = name;
            return fd;
        }
        ::close(fd);
    }
    return -1;
}

std::size_t removeUnheldFiles(const std::string& folder, const std::string& prefix, std::size_t randomLength,
                              const std::string& suffix) {
    const std::string dir = folderWithSlash(folder);
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return 0;
    std::size_t removed = 0;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        // Only names of exactly the created length, prefix and suffix qualify.
        if (name.size() != prefix.size() + randomLength + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        bool pattern = true;
        for (std::size_t i = prefix.size(); i < prefix.size() + randomLength && pattern; ++i)
            pattern = isLetterOrDigit(name[i]);
        if (!pattern)
            continue;
        const std::string path = dir + name;
        // O_NOFOLLOW skips symbolic links, and O_NONBLOCK keeps open from waiting on a FIFO, which
        // S_ISREG then rejects.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat held {}, named {};
        // Only a plain file that nobody holds, and still under this name.
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::lstat(path.c_str(), &named) == 0 && sameFile(held, named) && ::unlink(path.c_str()) == 0)
            ++removed;
        ::close(fd);
    }
    ::closedir(d);
    return removed;
}

}  // namespace platform
