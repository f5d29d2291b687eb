/*
 * Walks the feature groups of the intermediate record file for the geometry exports and keeps what
 * their end needs. Each next() reads one group through the pass's FeatureGroupReader, checks
 * cancel and shape type, shows the 3D notice and progress, and skips groups marked failed. The
 * export then reads entries(), head() and firstVertex(), writes through put() and calls end()
 * once. restart() begins another pass with a new reader, while the error, the left-out count and
 * the write result carry over.
 */
#include "geoformats/featurewalk.h"

#include "geoformats/geotexts.h"

namespace geoformats {

bool exportableShapeType(int32_t type) {
    // The ones digit is the shape and the tens digit the variant: 13 passes, 31 fails on its tens
    // and 4 on its shape.
    const int base = type % 10, tens = type / 10;
    return type >= 0 && tens <= 2 && (base == 1 || base == 3 || base == 5 || base == 8);
}

std::vector<TEMPSATZ> closeRings(const std::vector<TEMPSATZ>& v, std::size_t from,
                                 std::vector<std::size_t>* ringStarts, const std::function<bool()>& goOn) {
    std::vector<TEMPSATZ> out;
    std::size_t start = from;
    // i runs one past the end so the last ring is flushed too. A ring is a run of equal part
    // values, so a part value that recurs later starts a new ring. Parts 1,1,1 at A,B,C give
    // A,B,C,A.
    for (std::size_t i = from; i <= v.size(); ++i) {
        if (goOn && !goOn())
            break;
        if (i < v.size() && v[i].part == v[start].part)
            continue;
        if (i > start) {
            if (ringStarts)
                ringStarts->push_back(out.size());
            out.insert(out.end(), v.begin() + static_cast<std::ptrdiff_t>(start),
                       v.begin() + static_cast<std::ptrdiff_t>(i));
            if (v[i - 1].x != v[start].x || v[i - 1].y != v[start].y)
                out.push_back(v[start]);
        }
        start = i;
    }
    return out;
}

FeatureWalk::FeatureWalk(TempRecordFile& temp, const RunHooks& hooks,
                         const std::function<bool(const std::string&)>& write)
    : FeatureWalk(temp, hooks, write, Options{}) {}

FeatureWalk::FeatureWalk(TempRecordFile& temp, const RunHooks& hooks,
                         const std::function<bool(const std::string&)>& write, Options options)
    : temp_(temp), hooks_(hooks), write_(write) {
    restart(options);
}

void FeatureWalk::restart(Options options) {
    options_ = options;
    reader_.emplace(temp_);
    first_ = true;
    handedOut_ = false;
}

void FeatureWalk::put(const std::string& text) {
    // Once a write fails, later text, the closing text included, is dropped.
    if (!writeFailed_ && !write_(text))
        writeFailed_ = true;
}

bool FeatureWalk::goOn() {
    if (!error_.empty())
        return false;
    if (!hooks_.interrupted())
        return true;
    error_ = hooks_.textOf(mainText::kCancelled);
    return false;
}

bool FeatureWalk::next() {
    // A write that failed while the last feature was written ends the walk,
    // as does a cancel taken inside it.
    if ((handedOut_ && writeFailed_) || !error_.empty())
        return false;
    handedOut_ = false;
    for (;;) {
        hooks_.pumpMessages();
        if (hooks_.cancelled()) {
            error_ = hooks_.textOf(mainText::kCancelled);
            return false;
        }
        if (!reader_->next(group_, [this] { return goOn(); }))
            return false;
        any_ = true;
        head_ = group_.entries.front();
        firstVertex_ = 0;
        if (head_.part == labelPointPart) {
            group_.entries.front().part = 1;
            // A group holding only a label point keeps firstVertex 0, so that record serves as its
            // vertex.
            firstVertex_ = group_.entries.size() > 1 ? 1 : 0;
        }
        const bool known = exportableShapeType(head_.shapeType);
        if (options_.typeBeforeNotice && !known) {
            error_ = hooks_.textOf(mainText::kShapeTypeUnsupported);
            return false;
        }
        // Because of first_, this is only the first group of the pass, failed groups included.
        if (options_.announce && first_ && hooks_.mode3D && (head_.shapeType < 10 || head_.shapeType > 20))
            hooks_.showHint(hooks_.textOf(mainText::kTwoDIn3D));
        first_ = false;
        if (!known) {
            error_ = hooks_.textOf(mainText::kShapeTypeUnsupported);
            return false;
        }
        if (options_.announce && hooks_.tick()) {
            hooks_.showProgress(hooks_.textOf(mainText::kFeaturesWritten) + ": " + std::to_string(head_.feature));
            hooks_.pumpMessages();
        }
        if (group_.failed) {
            // Counted only on the announcing pass, so a file read twice counts each group once.
            if (options_.announce)
                ++leftOut_;
            continue;
        }
        handedOut_ = true;
        return true;
    }
}

void FeatureWalk::requireRecord() {
    if (!any_ && error_.empty())
        error_ = hooks_.textOf(mainText::kNoCoordinate);
}

bool FeatureWalk::end(const std::string& closing) {
    if (!writeFailed_)
        requireRecord();
    put(closing);
    return endExport(temp_, hooks_, error_, writeFailed_, leftOut_);
}

}  // namespace geoformats
