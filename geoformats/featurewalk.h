// The walk of the geometry exports (generate, KML, GPX) over the feature
// groups of the intermediate record file, with the run frame every export
// shares: the message pump and cancel request before each group and, when
// due, between two vertices of one (goOn; a feature may hold millions), the
// notice that a 2D feature goes to a 3D target, the check of the shape
// type, the progress line on a tick, and the count of the features left
// out because a record of theirs failed to transform.
//
// The walk also holds what an export needs at its end: the error text
// (cancelled, unknown shape type, or no record at all), the count of the
// features left out, and the write result of its put().
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "geoformats/runhooks.h"
#include "geoformats/tempsatz.h"

namespace geoformats {

// Point, polyline, polygon and multipoint, plain, with Z or with M.
bool exportableShapeType(int32_t type);

// The vertices of a polygon from index from on with every ring closed (a
// ring is a run of one part): its first vertex is repeated at its end
// unless the ring ends on it. ringStarts, when given, gets the index of
// each ring's first vertex in the result. goOn, when given, is asked for
// every vertex: false stops there with the rings so far.
std::vector<TEMPSATZ> closeRings(const std::vector<TEMPSATZ>& vertices, std::size_t from = 0,
                                 std::vector<std::size_t>* ringStarts = nullptr,
                                 const std::function<bool()>& goOn = {});

class FeatureWalk {
public:
    struct Options {
        // This pass shows the 3D notice and the progress and counts the
        // features left out (an export that reads the file twice does that
        // once).
        bool announce = true;
        // The shape type is checked before the 3D notice is shown.
        bool typeBeforeNotice = false;
    };

    FeatureWalk(TempRecordFile& temp, const RunHooks& hooks, const std::function<bool(const std::string&)>& write);
    FeatureWalk(TempRecordFile& temp, const RunHooks& hooks, const std::function<bool(const std::string&)>& write,
                Options options);

    // The next feature to write; false at the end of the file, after a
    // cancel or at an unknown shape type, or when a write failed. A label
    // point (part -9999) at the front of a group gets part 1.
    bool next();
    // Starts another pass over the file (the error, count and write result
    // are kept).
    void restart(Options options);
    // Makes "no record" the error when the file held no group so far and
    // there is no other error.
    void requireRecord();
    // Between two vertices of a feature: the messages processed when due;
    // false once the user has asked to stop (the walk then ends cancelled)
    // or the walk ended otherwise. Cheap enough for every vertex.
    bool goOn();

    // The current group's records and the index of its first vertex (1
    // after a label point, else 0).
    std::vector<TEMPSATZ>& entries() { return group_.entries; }
    std::size_t firstVertex() const { return firstVertex_; }
    // The current group's first record as read (label point part kept).
    const TEMPSATZ& head() const { return head_; }

    // Writes text unless a write failed before.
    void put(const std::string& text);
    // Ends the export with an error of the export's own (the walk is not
    // continued after it; end() reports it).
    void fail(const std::string& text) {
        if (error_.empty())
            error_ = text;
    }

    // The end of the export: "no record" is the error when the file held
    // none and every write succeeded; then the closing text is written and
    // the export ended (endExport). True when there is no error.
    bool end(const std::string& closing);
    bool failed() const { return !error_.empty() || writeFailed_; }

private:
    TempRecordFile& temp_;
    const RunHooks& hooks_;
    const std::function<bool(const std::string&)>& write_;
    Options options_;
    std::optional<FeatureGroupReader> reader_;
    FeatureGroup group_;
    TEMPSATZ head_;
    std::size_t firstVertex_ = 0;
    bool first_ = true;
    bool handedOut_ = false;  // the last next() gave a feature
    bool any_ = false;
    bool writeFailed_ = false;
    std::string error_;
    uint64_t leftOut_ = 0;
};

}  // namespace geoformats
