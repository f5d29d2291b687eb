#include <algorithm>
#include <cctype>

#include "foundation/byteorder.h"
#include "foundation/text.h"
#include "geoformats/binfile.h"
#include "geoformats/geotexts.h"
#include "geoformats/shapeformats.h"
#include "geoformats/shapelayout.h"
#include "platform/fileio.h"

namespace geoformats {

namespace {

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// How often the message pump runs inside one long record.
constexpr uint32_t pumpEvery = 1024;

struct Range {
    bool set = false;
    double lo[3] = {0, 0, 0};
    double hi[3] = {0, 0, 0};
    void widen(int axis, double v) {
        lo[axis] = std::min(lo[axis], v);
        hi[axis] = std::max(hi[axis], v);
    }
};

}  // namespace

std::string directRunSummary(const DirectRunResult& r, const RunHooks& hooks) {
    std::string s = std::to_string(r.vertices) + " " + hooks.textOf(9);
    if (!r.ok)
        s += ", " + hooks.textOf(41) + ": " + r.errorText;
    return s;
}

DirectRunResult transformShapefile(const std::string& source, const std::string& target,
                                   const PointTransform& transform, const RunHooks& hooks) {
    DirectRunResult res;
    bool runOk = true;
    std::string& errorText = res.errorText;

    ShapeSourceReader reader;
    if (!reader.open(source)) {
        res.errorText = source + ": " + hooks.textOf(27);
        return res;
    }
    // Without an attribute table of its own the source gets a RID table at
    // the target; otherwise its table is copied with the other companions.
    const bool ridTable = !platform::fileExists(companionPath(source, ".dbf"));

    std::string header;
    const int headerError = reader.readHeader(header);
    TargetFiles files;
    ShapeTargetWriter writer;
    if (headerError) {
        runOk = false;
        errorText = hooks.textOf(headerError);
    } else if (!writer.create(target, header, ridTable, files)) {
        runOk = false;
        errorText = target + ": " + hooks.textOf(27);
    }
    if (runOk) {
        if (writer.tableOpen())
            hooks.protocolLine(hooks.textOf(67) + ": " + writer.tablePath());
        if (reader.indexUsed())
            hooks.protocolLine(hooks.textOf(65) + ": " + reader.indexPath());
        if (writer.indexOpen())
            hooks.protocolLine(hooks.textOf(66) + ": " + writer.indexPath());
    }

    Range file;                   // box (axes 0, 1) and Z range (axis 2)
    bool fileZ = false;
    bool hintShown = false;
    GeoPoint lastSource, lastTarget;
    std::string content;
    ShapeGeometry g;
    while (runOk) {
        hooks.pumpMessages();
        if (hooks.cancelled()) {
            res.cancelled = true;
            break;
        }
        int32_t number = 0;
        int32_t words = 0;
        int error = 0;
        const auto step = reader.next(number, content, words, error);
        if (step == ShapeSourceReader::Step::end)
            break;
        if (step == ShapeSourceReader::Step::error) {
            runOk = false;
            errorText = hooks.textOf(error);
            break;
        }
        if (content.empty()) {
            writer.writeEmptyRecord(number);
            continue;
        }
        if (const int e = locateShape(content, g)) {
            runOk = false;
            errorText = hooks.textOf(e);
            break;
        }
        if (!hintShown && res.vertices == 0 && hooks.mode3D && g.type != 0 && !shapeCarriesZ(g.type)) {
            hooks.showHint(hooks.textOf(77));
            hintShown = true;
        }
        Range rec;
        unsigned char* data = byteorder::at(content, 0);
        for (uint32_t i = 0; i < g.numPoints; ++i) {
            if (i > 0 && i % pumpEvery == 0)
                hooks.pumpMessages();
            unsigned char* xy = data + g.points + 16ull * i;
            unsigned char* zp = g.zRead ? data + g.zValues + 8ull * i : nullptr;
            GeoPoint src{byteorder::leF64(xy), byteorder::leF64(xy + 8), zp ? byteorder::leF64(zp) : 0.0};
            const TransformResult t = transform(src, g.zRead);
            if (!t.ok) {
                // The record would be half transformed: the run ends and
                // leaves no target.
                runOk = false;
                errorText = t.error;
                break;
            }
            ++res.vertices;
            const GeoPoint& dst = t.point;
            if (i == 0) {
                rec.lo[0] = rec.hi[0] = dst.x;
                rec.lo[1] = rec.hi[1] = dst.y;
                if (zp)
                    rec.lo[2] = rec.hi[2] = dst.z;
            } else {
                rec.widen(0, dst.x);
                rec.widen(1, dst.y);
                if (zp)
                    rec.widen(2, dst.z);
            }
            byteorder::putLeF64(xy, dst.x);
            byteorder::putLeF64(xy + 8, dst.y);
            if (zp)
                byteorder::putLeF64(zp, dst.z);
            lastSource = src;
            lastTarget = dst;
            if (hooks.tick()) {
                if (hooks.showCoordinates)
                    hooks.showCoordinates(src, dst);
                hooks.showProgress(hooks.textOf(42) + ": " + std::to_string(res.vertices));
            }
        }
        if (!runOk)
            break;
        if (g.numPoints > 0) {
            if (g.hasBox) {
                const double box[4] = {rec.lo[0], rec.lo[1], rec.hi[0], rec.hi[1]};
                for (int k = 0; k < 4; ++k)
                    byteorder::putLeF64(data + 4 + 8 * k, box[k]);
            }
            if (g.zRange) {
                byteorder::putLeF64(data + g.zRange, rec.lo[2]);
                byteorder::putLeF64(data + g.zRange + 8, rec.hi[2]);
            }
            for (int axis = 0; axis < 2; ++axis) {
                if (!file.set) {
                    file.lo[axis] = rec.lo[axis];
                    file.hi[axis] = rec.hi[axis];
                } else {
                    file.widen(axis, rec.lo[axis]);
                    file.widen(axis, rec.hi[axis]);
                }
            }
            file.set = true;
            // The header's Z range covers the Z values of the records written:
            // the transformed ones and a MultiPatch's, which stay as stored.
            double zlo = rec.lo[2], zhi = rec.hi[2];
            bool hasZ = g.zRead;
            if (g.storedZRange) {
                zlo = byteorder::leF64(data + g.storedZRange);
                zhi = byteorder::leF64(data + g.storedZRange + 8);
                hasZ = true;
            }
            if (hasZ) {
                if (!fileZ) {
                    file.lo[2] = zlo;
                    file.hi[2] = zhi;
                    fileZ = true;
                } else {
                    file.widen(2, zlo);
                    file.widen(2, zhi);
                }
            }
        }
        writer.writeRecord(number, content);
        if (!writer.ok()) {
            runOk = false;
            errorText = geoText(GeoText::targetNotWritten);
            break;
        }
    }
    reader.close();
    if (res.vertices > 0 && hooks.showCoordinates)
        hooks.showCoordinates(lastSource, lastTarget);

    if (runOk) {
        const double box[4] = {file.lo[0], file.lo[1], file.hi[0], file.hi[1]};
        putHeaderBox(header, box);
        putHeaderZRange(header, file.lo[2], file.hi[2]);
        if (!writer.finish(header)) {
            runOk = false;
            errorText = geoText(GeoText::targetNotWritten);
        }
    } else if (!headerError) {
        writer.finish(header);
    }

    // Companion files: every file of the source's base name but the main
    // file, the index and settings files, under the target's base name
    // with its extension in lower case.
    if (runOk) {
        const std::string folder = folderOf(source);
        const std::string stem = source.substr(folder.size(), source.size() - folder.size() - 4);
        const std::string stemLower = text::lowerAscii(stem);
        for (const auto& entry : platform::listDirectory(folder + "*", platform::attrNormal)) {
            const std::string name = text::lowerAscii(entry.name);
            if (name.size() <= stemLower.size() || name.compare(0, stemLower.size(), stemLower) != 0 ||
                name[stemLower.size()] != '.')
                continue;
            if (name.find(".shp") != std::string::npos || name.find(".shx") != std::string::npos ||
                name.find(".kna") != std::string::npos)
                continue;
            const auto dot = entry.name.find_last_of('.');
            const std::string extAsListed = entry.name.substr(dot);
            const std::string from = folder + entry.name.substr(0, stem.size()) + extAsListed;
            const std::string to = companionPath(target, text::lowerAscii(extAsListed));
            if (!platform::fileExists(from))
                continue;
            hooks.protocolLine(std::string(20, '-'));
            hooks.protocolLine(from);
            hooks.protocolLine("   -->");
            hooks.protocolLine(to);
            const std::string tmp = files.add(to);
            if (tmp.empty() || !copyWholeFile(from, tmp)) {
                runOk = false;
                errorText = from + ": " + hooks.textOf(51);
                break;
            }
        }
    }

    if (runOk) {
        res.committed = files.commit();
        if (!res.committed) {
            runOk = false;
            errorText = geoText(GeoText::targetNotWritten);
        }
    } else {
        files.discard();
    }
    if (runOk && res.cancelled) {
        runOk = false;
        errorText = hooks.textOf(6);
    }
    res.ok = runOk;
    return res;
}

}  // namespace geoformats
