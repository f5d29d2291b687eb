// SOURCEWATCH: whether the source of a run stayed the file the run began to
// read, unchanged.
//
// A reader that meets the end of its file cannot tell a complete source
// from one that another program cut short or wrote to meanwhile, and a
// source replaced under its name (a new file renamed over it) is read to
// its old end through the open handle. Either way the target would claim to
// be the whole source transformed. So the run notes the source when it opens
// it (which file it is, device and inode, its length and its times of
// modification and change) and looks again now and then and before the
// target takes the result: any difference means that the source changed
// while it was read, and the run fails, leaving the old target as it was.
// The times catch a source cut short and written back to its old length
// between two looks.
#pragma once

#include <cstdint>
#include <string>

class SOURCEWATCH {
public:
    // Notes the file at path. Nothing is watched when it cannot be looked
    // at (the opening reports that).
    void TAKE(const std::string& path);
    // Looks at the file once more (cheap: one stat). FALSE once it has
    // changed.
    bool SAMPLE();
    // SAMPLE at the end of the run: TRUE when the source is still the file
    // noted, as it was noted.
    bool UNCHANGED() { return SAMPLE(); }
    bool watching() const { return watching_; }

private:
    struct LOOK {
        uint64_t device = 0, inode = 0;
        int64_t size = 0;
        int64_t modified = 0, changed = 0;  // nanoseconds
        bool operator==(const LOOK& o) const {
            return device == o.device && inode == o.inode && size == o.size && modified == o.modified &&
                   changed == o.changed;
        }
    };
    static bool look(const std::string& path, LOOK& out);

    std::string path_;
    bool watching_ = false;
    bool changed_ = false;
    LOOK taken_;
};
