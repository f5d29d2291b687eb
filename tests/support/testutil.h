// Helpers that many tests share: a scratch folder that removes itself,
// whole-file reading and writing in bytes, and file rights as an ordinary
// user has them.
#pragma once

#include <string>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder, with a trailing "/".
    const std::string& path() const { return path_; }
    // path() + name
    std::string file(const std::string& name) const { return path_ + name; }

private:
    std::string path_;
};

std::string readFileBytes(const std::string& path);
void writeFileBytes(const std::string& path, const std::string& bytes);

// While it lives, the calling thread is held to file permissions as an
// ordinary user is, also when the tests run as the super-user: the rights to
// read, write and search every file (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH)
// are laid down, and taken up again at its end. So a test of an unreadable
// file means the same as root and as a user. ok() is false when the rights
// could not be laid down.
class OrdinaryFileRights {
public:
    OrdinaryFileRights();
    ~OrdinaryFileRights();
    OrdinaryFileRights(const OrdinaryFileRights&) = delete;
    OrdinaryFileRights& operator=(const OrdinaryFileRights&) = delete;

    bool ok() const { return ok_; }

private:
    bool ok_ = false;
    bool restore_ = false;
    unsigned saved_[2] = {0, 0};
};
