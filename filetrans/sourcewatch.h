// SOURCEWATCH: whether the source of a run stayed the file the run began to
// read.
//
// A reader that meets the end of its file cannot tell a complete source
// from one that another program cut short meanwhile, and a source replaced
// under its name (a new file renamed over it) is read to its old end
// through the open handle. Either way the target would claim to be the
// whole source transformed. So the run notes the source when it opens it
// and asks again before the target takes the result: a source that now
// names another file (device and inode), or that was ever seen shorter than
// before, has changed and the run fails, leaving the old target as it was.
// A source that only grows (a log being appended to) has not changed.
#pragma once

#include <cstdint>
#include <string>

class SOURCEWATCH {
public:
    // Notes the file at path: which file it is and its length. Nothing is
    // watched when it cannot be looked at (the opening reports that).
    void TAKE(const std::string& path);
    // Looks at the file once more (cheap: one stat), so that a source cut
    // short and written again is seen while it is short. FALSE once it has
    // changed.
    bool SAMPLE();
    // SAMPLE at the end of the run: TRUE when the source is still the file
    // noted, at least as long as it ever was.
    bool UNCHANGED() { return SAMPLE(); }
    bool watching() const { return watching_; }

private:
    std::string path_;
    bool watching_ = false;
    bool changed_ = false;
    uint64_t device_ = 0, inode_ = 0;
    int64_t longest_ = 0;
};
