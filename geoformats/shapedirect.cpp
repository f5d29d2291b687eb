#include <algorithm>
#include <cctype>
#include <vector>

#include "filetrans/runtexts.h"
#include "filetrans/sourcewatch.h"
#include "foundation/byteorder.h"
#include "foundation/text.h"
#include "foundation/workpool.h"
#include "geodesy/esriprj.h"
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

// Companions that hold the source's coordinates or name its system: its
// spatial indexes (ESRI, and the quadtree of other programs) and its
// ".prj".
constexpr const char* kSpatialIndexes[] = {".sbn", ".sbx", ".fbn", ".fbx", ".qix"};

bool describesCoordinates(const std::string& lowerExtension) {
    if (lowerExtension == ".prj")
        return true;
    for (const char* ext : kSpatialIndexes)
        if (lowerExtension == ext)
            return true;
    return false;
}

// Writes bytes as the whole file; false when not all of them were written.
bool writeWholeFile(const std::string& path, const std::string& bytes) {
    OutputFile out;
    if (!out.create(path))
        return false;
    out.write(bytes);
    return out.close();
}

// A block of records read before its vertices are transformed together:
// large enough to keep every thread busy, small enough to keep the memory
// of a run flat and the pump and cancel checks frequent.
constexpr std::size_t kBlockRecords = 4096;
constexpr std::size_t kBlockVertices = 65536;
// The vertices transformed between two looks at the window's messages: few
// enough to keep a cancel click waiting less than a tenth of a second on a
// busy machine.
constexpr std::size_t kPulseVertices = 8192;

struct Range {
    bool set = false;
    double lo[3] = {0, 0, 0};
    double hi[3] = {0, 0, 0};
    void widen(int axis, double v) {
        lo[axis] = std::min(lo[axis], v);
        hi[axis] = std::max(hi[axis], v);
    }
};

struct PendingShape {
    int32_t number = 0;
    std::string content;
    ShapeGeometry g;
};

// Puts the record's own box and Z range into its content and widens the
// file's box and Z range by them.
void completeRecord(unsigned char* data, const ShapeGeometry& g, const Range& rec, Range& file, bool& fileZ) {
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

}  // namespace

std::string directRunSummary(const DirectRunResult& r, const RunHooks& hooks) {
    std::string s = std::to_string(r.vertices) + " " + hooks.textOf(runtexts::kTransformed);
    if (r.missingRecords > 0)
        s += ", " + std::to_string(r.missingRecords) + " " + hooks.textOf(runtexts::kErrors);
    if (!r.ok)
        s += ", " + hooks.textOf(runtexts::kError) + ": " + r.errorText;
    return s;
}

std::string targetPrjText(const TRANSSIDE& target) {
    if (target.alphanumeric || target.multiply || target.add)
        return std::string();
    return geodesy::esriWktOfEpsg(
        geodesy::epsgOfSelection(target.system, target.reference, target.unit, target.zone, target.noZoneNumber));
}

DirectRunResult transformShapefile(const std::string& source, const std::string& target,
                                   const PointTransform& transform, const RunHooks& hooks,
                                   const std::string& targetPrj) {
    DirectRunResult res;
    bool runOk = true;
    std::string& errorText = res.errorText;

    // The source is noted before it is opened: a change from here on is seen.
    SOURCEWATCH sourceWatch;
    sourceWatch.TAKE(source);
    ShapeSourceReader reader;
    if (!reader.open(source)) {
        res.errorText = source + ": " + hooks.textOf(runtexts::kCannotOpen);
        return res;
    }
    // Without an attribute table of its own the source gets a RID table at
    // the target; otherwise its table is copied with the other companions.
    const bool ridTable = !platform::fileExists(companionPath(source, ".dbf"));
    // A cancelled run leaves the records done so far only where no target
    // stood before; an existing target is not traded for a part of the new one.
    const bool targetExisted = platform::fileExists(target);

    std::string header;
    const int headerError = reader.readHeader(header);
    TargetFiles files;
    ShapeTargetWriter writer;
    if (headerError) {
        runOk = false;
        errorText = hooks.textOf(headerError);
    } else if (!writer.create(target, header, ridTable, files)) {
        runOk = false;
        errorText = target + ": " + hooks.textOf(runtexts::kCannotOpen);
    }
    // The protocol lines wait for the end of the run: those that name a
    // file created are written only when the files were put in place.
    struct HeldLine {
        std::string text;
        bool namesCreated;
    };
    std::vector<HeldLine> held;
    auto logLine = [&held](const std::string& text, bool namesCreated = false) { held.push_back({text, namesCreated}); };
    if (runOk) {
        if (writer.tableOpen())
            logLine(hooks.textOf(runtexts::kRidTableMade) + ": " + writer.tablePath(), true);
        if (reader.indexUsed())
            logLine(hooks.textOf(runtexts::kSourceIndexUsed) + ": " + reader.indexPath());
        if (writer.indexOpen())
            logLine(hooks.textOf(runtexts::kTargetIndexMade) + ": " + writer.indexPath(), true);
    }

    Range file;                   // box (axes 0, 1) and Z range (axis 2)
    bool fileZ = false;
    bool hintShown = false;
    GeoPoint lastSource, lastTarget;

    // Records are read in blocks; the vertices of a block are transformed
    // together (on several threads when the transformation allows it), and
    // the records are then completed and written one after the other in
    // their order, so the target is the same whatever the number of threads.
    WorkPool pool(hooks.workers);
    std::vector<PendingShape> block(kBlockRecords);
    std::vector<GeoPoint> sources;
    std::vector<unsigned char> withHeight;
    std::vector<TransformResult> results;
    bool atEnd = false;
    while (runOk && !atEnd) {
        hooks.pumpMessages();
        // Gather. A read error is reported after the records before it,
        // which may end the run with an error of their own first.
        std::size_t used = 0;
        std::size_t vertexCount = 0;
        int gatherError = 0;
        while (used < block.size() && vertexCount < kBlockVertices) {
            hooks.pumpWhenDue();
            if (hooks.cancelled()) {
                res.cancelled = true;
                atEnd = true;
                break;
            }
            PendingShape& r = block[used];
            int32_t words = 0;
            int error = 0;
            const auto step = reader.next(r.number, r.content, words, error);
            if (step == ShapeSourceReader::Step::end) {
                atEnd = true;
                res.missingRecords = reader.missingRecords();
                if (res.missingRecords > 0)
                    logLine(reader.indexPath() + ": " +
                        geoText(GeoText::indexRecordsMissing, std::to_string(res.missingRecords)));
                break;
            }
            if (step == ShapeSourceReader::Step::error) {
                gatherError = error;
                break;
            }
            if (!r.content.empty()) {
                if (const int e = locateShape(r.content, r.g)) {
                    gatherError = e;
                    break;
                }
                if (!hintShown && res.vertices + vertexCount == 0 && hooks.mode3D && r.g.type != 0 &&
                    !shapeCarriesZ(r.g.type)) {
                    hooks.showHint(hooks.textOf(runtexts::kNoSourceHeights));
                    hintShown = true;
                }
                vertexCount += r.g.numPoints;
            }
            ++used;
        }

        // Transform.
        sources.resize(vertexCount);
        withHeight.resize(vertexCount);
        results.resize(vertexCount);
        std::size_t k = 0;
        for (std::size_t n = 0; n < used; ++n) {
            const PendingShape& r = block[n];
            if (r.content.empty())
                continue;
            const unsigned char* data = byteorder::at(r.content, 0);
            for (uint32_t i = 0; i < r.g.numPoints; ++i, ++k) {
                const unsigned char* xy = data + r.g.points + 16ull * i;
                const unsigned char* zp = r.g.zRead ? data + r.g.zValues + 8ull * i : nullptr;
                sources[k] = {byteorder::leF64(xy), byteorder::leF64(xy + 8), zp ? byteorder::leF64(zp) : 0.0};
                withHeight[k] = r.g.zRead ? 1 : 0;
            }
        }
        // The block (or a single long record) is transformed in steps,
        // with the window's messages between them.
        for (std::size_t from = 0; from < vertexCount; from += kPulseVertices) {
            const std::size_t to = std::min(vertexCount, from + kPulseVertices);
            pool.run(to - from, [&](std::size_t begin, std::size_t end) {
                for (std::size_t v = from + begin; v < from + end; ++v)
                    results[v] = transform(sources[v], withHeight[v] != 0);
            });
            hooks.pumpWhenDue();
        }

        // Complete and write, in record order.
        k = 0;
        for (std::size_t n = 0; n < used && runOk; ++n) {
            hooks.pumpWhenDue();
            PendingShape& r = block[n];
            if (r.content.empty()) {
                writer.writeEmptyRecord(r.number);
                continue;
            }
            const ShapeGeometry& g = r.g;
            Range rec;
            unsigned char* data = byteorder::at(r.content, 0);
            for (uint32_t i = 0; i < g.numPoints; ++i, ++k) {
                const TransformResult& t = results[k];
                if (!t.ok) {
                    // The record would be half transformed: the run ends and
                    // leaves no target.
                    runOk = false;
                    errorText = t.error;
                    break;
                }
                ++res.vertices;
                const GeoPoint& dst = t.point;
                unsigned char* xy = data + g.points + 16ull * i;
                unsigned char* zp = g.zRead ? data + g.zValues + 8ull * i : nullptr;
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
                lastSource = sources[k];
                lastTarget = dst;
                if (hooks.tick()) {
                    if (hooks.showCoordinates)
                        hooks.showCoordinates(lastSource, dst);
                    hooks.showProgress(hooks.textOf(runtexts::kPoint) + ": " + std::to_string(res.vertices));
                }
            }
            if (!runOk)
                break;
            if (g.numPoints > 0)
                completeRecord(data, g, rec, file, fileZ);
            writer.writeRecord(r.number, r.content);
            if (!writer.ok()) {
                runOk = false;
                errorText = geoText(GeoText::targetNotWritten);
            }
        }
        if (runOk && gatherError) {
            runOk = false;
            errorText = hooks.textOf(gatherError);
        }
    }
    reader.close();
    // A source cut short or replaced meanwhile ended like a whole one.
    if (runOk && !res.cancelled && !sourceWatch.UNCHANGED()) {
        runOk = false;
        errorText = source + ": " + hooks.textOf(runtexts::kSourceChanged);
    }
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
    const bool keepTarget = !(res.cancelled && targetExisted);
    if (runOk && keepTarget) {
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
            if (describesCoordinates(name.substr(name.find_last_of('.'))))
                continue;
            const auto dot = entry.name.find_last_of('.');
            const std::string extAsListed = entry.name.substr(dot);
            const std::string from = folder + entry.name.substr(0, stem.size()) + extAsListed;
            const std::string to = companionPath(target, text::lowerAscii(extAsListed));
            if (!platform::fileExists(from))
                continue;
            logLine(std::string(20, '-'));
            logLine(from);
            logLine("   -->");
            logLine(to);
            const std::string tmp = files.add(to);
            if (tmp.empty() || !copyWholeFile(from, tmp, [&hooks] { hooks.pumpWhenDue(); })) {
                runOk = false;
                errorText = from + ": " + hooks.textOf(runtexts::kCannotCopy);
                break;
            }
        }
    }

    // The target's own system, and no spatial index of other coordinates.
    if (runOk && keepTarget) {
        const std::string prj = companionPath(target, ".prj");
        if (targetPrj.empty()) {
            logLine(geoText(GeoText::noPrjWritten));
            files.removeAtCommit(prj);
        } else {
            const std::string tmp = files.add(prj);
            if (tmp.empty() || !writeWholeFile(tmp, targetPrj)) {
                runOk = false;
                errorText = geoText(GeoText::targetNotWritten);
            }
        }
        for (const char* ext : kSpatialIndexes)
            files.removeAtCommit(companionPath(target, ext));
    }

    if (runOk && keepTarget) {
        res.committed = files.commit();
        if (!res.committed) {
            runOk = false;
            errorText = geoText(GeoText::targetNotWritten);
        }
    } else {
        files.discard();
    }
    for (const HeldLine& line : held)
        if (!line.namesCreated || res.committed)
            hooks.protocolLine(line.text);
    if (runOk && res.cancelled) {
        runOk = false;
        errorText = hooks.textOf(runtexts::kCancelled);
    }
    res.ok = runOk;
    return res;
}

}  // namespace geoformats
