/*
 * Reads a source shapefile into the intermediate record file, one TEMPSATZ per point or vertex.
 * ShapeSourceReader hands out the records in turn, locateShape finds the parts, points and z
 * values inside each record's content, and every vertex is appended with its RID, type, feature
 * number and part. Any error or cancel stops the reading, is reported once, and makes the call
 * return false. The file is rewound at the end either way, so the reader that follows starts at
 * the first record.
 */
#include "foundation/byteorder.h"
#include "geoformats/geotexts.h"
#include "geoformats/shapeformats.h"
#include "geoformats/shapelayout.h"

namespace geoformats {

namespace {

std::string countText(uint64_t n) { return std::to_string(n); }

void report(const RunHooks& hooks, const std::string& text) {
    hooks.showError(text);
    hooks.protocolLine(text);
}

}  // namespace

bool importShapefile(const std::string& shpPath, TempRecordFile& temp, const RunHooks& hooks, uint64_t* missing) {
    // The count of missing records is set only when the reader reaches its end; after an error it
    // stays 0.
    if (missing)
        *missing = 0;
    ShapeSourceReader reader;
    if (!reader.open(shpPath)) {
        report(hooks, shpPath + ": " + hooks.textOf(mainText::kCannotOpen));
        temp.rewind();
        return false;
    }
    // This protocol line is written before the header is checked, so it appears even when the
    // import fails later.
    if (reader.indexUsed())
        hooks.protocolLine(hooks.textOf(mainText::kSourceIndexUsed) + ": " + reader.indexPath());

    std::string errorText;
    std::string header;
    if (const int e = reader.readHeader(header))
        errorText = hooks.textOf(e);

    uint64_t features = 0;
    uint64_t written = 0;
    bool hintShown = false;
    std::string content;
    ShapeGeometry g;
    while (errorText.empty()) {
        hooks.pumpMessages();
        if (hooks.cancelled()) {
            errorText = hooks.textOf(mainText::kCancelled);
            break;
        }
        int32_t number = 0;
        int32_t words = 0;
        int error = 0;
        const auto step = reader.next(number, content, words, error);
        if (step == ShapeSourceReader::Step::end) {
            if (missing)
                *missing = reader.missingRecords();
            break;
        }
        if (step == ShapeSourceReader::Step::error) {
            errorText = hooks.textOf(error);
            break;
        }
        // A record without content does not advance the feature number; a null shape (type 0)
        // still does, though no records are appended for it.
        if (content.empty())
            continue;  // no content: not counted
        ++features;
        if (hooks.tick()) {
            hooks.showProgress(hooks.textOf(mainText::kFeaturesRead) + ": " + countText(features));
            hooks.pumpMessages();
        }
        if (const int e = locateShape(content, g)) {
            errorText = hooks.textOf(e);
            break;
        }
        // The hint is shown at most once, and only while nothing has been written yet.
        if (!hintShown && written == 0 && hooks.mode3D && g.type != 0 && !shapeCarriesZ(g.type)) {
            hooks.showHint(hooks.textOf(mainText::kNoHeightsIn3D));
            hintShown = true;
        }
        if (g.type == 0)
            continue;
        TEMPSATZ r;
        r.rid = number;
        r.shapeType = g.type;
        r.feature = static_cast<int32_t>(features);
        uint32_t part = 0;  // index of the current part, from 0
        for (uint32_t i = 0; i < g.numPoints; ++i) {
            // A record may hold millions of points.
            if (hooks.interrupted()) {
                errorText = hooks.textOf(mainText::kCancelled);
                break;
            }
            // A part holds the points from its start to the next part's
            // start; an empty part (equal starts) is passed over.
            while (part + 1 < g.numParts && i >= g.partStart(content, part + 1))
                ++part;
            // Example: 3 parts with starts 0, 2 and 2 over 4 points: points 0 and 1 get part 1,
            // and points 2 and 3 get part 3, so the empty part 2 never appears.
            r.part = static_cast<int32_t>(part + 1);
            // Each point takes 16 bytes (x then y), and each z value takes 8 bytes.
            r.x = byteorder::leF64(content, g.points + 16ull * i);
            r.y = byteorder::leF64(content, g.points + 16ull * i + 8);
            r.z = g.zRead ? byteorder::leF64(content, g.zValues + 8ull * i) : 0.0;
            if (!temp.append(r)) {
                errorText = geoText(GeoText::tempNotWritten);
                break;
            }
            ++written;
        }
    }
    reader.close();
    // A failed append is also caught after the rewind through ioFailed, unless another error has
    // already been set.
    temp.rewind();
    if (errorText.empty() && temp.ioFailed())
        errorText = geoText(GeoText::tempNotWritten);
    if (!errorText.empty()) {
        report(hooks, errorText);
        return false;
    }
    return true;
}

}  // namespace geoformats
