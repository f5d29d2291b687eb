#include <algorithm>
#include <atomic>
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
// Vertices a thread takes at a time from the block.
constexpr std::size_t kPieceVertices = 512;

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
    Range range;                      // of its vertices once transformed (a record in one piece)
    GeoPoint lastSource, lastTarget;  // its last vertex, before and after
};

// A piece of a block's work for one thread: whole records [first, last),
// or, of a record longer than a piece, its vertices [from, to).
struct Piece {
    std::size_t first = 0, last = 0;
    bool part = false;
    uint32_t from = 0, to = 0;
    uint64_t vertices = 0;
    Range range;  // of the part's vertices
    // The first vertex that the library refused, if any.
    bool failed = false;
    std::size_t failedRecord = 0;
    uint32_t failedVertex = 0;
    std::string error;
};

struct Block {
    std::vector<PendingShape> records;
    std::size_t used = 0;
    uint64_t vertexCount = 0;
    int gatherError = 0;
    bool last = false;  // nothing is read after it
    std::vector<Piece> pieces;
    WorkPool::Job job;
    WorkPool::Piece work;
};

// Cuts the block's records into pieces of about kPieceVertices vertices.
void cutPieces(Block& b) {
    b.pieces.clear();
    Piece run;
    for (std::size_t n = 0; n < b.used; ++n) {
        const PendingShape& r = b.records[n];
        const uint32_t v = r.content.empty() ? 0 : r.g.numPoints;
        if (v > kPieceVertices) {
            if (n > run.first) {
                run.last = n;
                b.pieces.push_back(run);
            }
            for (uint32_t from = 0; from < v; from += static_cast<uint32_t>(kPieceVertices)) {
                Piece part;
                part.first = n;
                part.last = n + 1;
                part.part = true;
                part.from = from;
                part.to = static_cast<uint32_t>(std::min<uint64_t>(v, from + kPieceVertices));
                part.vertices = part.to - part.from;
                b.pieces.push_back(part);
            }
            run = Piece();
            run.first = n + 1;
            continue;
        }
        run.vertices += v;
        if (run.vertices >= kPieceVertices) {
            run.last = n + 1;
            b.pieces.push_back(run);
            run = Piece();
            run.first = n + 1;
        }
    }
    if (b.used > run.first) {
        run.last = b.used;
        b.pieces.push_back(run);
    }
}

// Transforms vertices [from, to) of record n in place in its content and
// takes their range; false at a vertex the library refused (noted in the
// piece).
bool transformVertices(PendingShape& r, std::size_t n, uint32_t from, uint32_t to, Range& range, Piece& piece,
                       const PointTransform& transform) {
    const ShapeGeometry& g = r.g;
    unsigned char* data = byteorder::at(r.content, 0);
    range = Range();
    for (uint32_t i = from; i < to; ++i) {
        unsigned char* xy = data + g.points + 16ull * i;
        unsigned char* zp = g.zRead ? data + g.zValues + 8ull * i : nullptr;
        const GeoPoint src{byteorder::leF64(xy), byteorder::leF64(xy + 8), zp ? byteorder::leF64(zp) : 0.0};
        const TransformResult t = transform(src, g.zRead);
        if (!t.ok) {
            piece.failed = true;
            piece.failedRecord = n;
            piece.failedVertex = i;
            piece.error = t.error;
            return false;
        }
        const GeoPoint& dst = t.point;
        if (i == from) {
            range.lo[0] = range.hi[0] = dst.x;
            range.lo[1] = range.hi[1] = dst.y;
            if (zp)
                range.lo[2] = range.hi[2] = dst.z;
        } else {
            range.widen(0, dst.x);
            range.widen(1, dst.y);
            if (zp)
                range.widen(2, dst.z);
        }
        byteorder::putLeF64(xy, dst.x);
        byteorder::putLeF64(xy + 8, dst.y);
        if (zp)
            byteorder::putLeF64(zp, dst.z);
        if (i + 1 == g.numPoints) {
            r.lastSource = src;
            r.lastTarget = dst;
        }
    }
    return true;
}

void transformPiece(Block& b, Piece& piece, const PointTransform& transform) {
    piece.failed = false;
    if (piece.part) {
        transformVertices(b.records[piece.first], piece.first, piece.from, piece.to, piece.range, piece, transform);
        return;
    }
    for (std::size_t n = piece.first; n < piece.last; ++n) {
        PendingShape& r = b.records[n];
        if (r.content.empty() || r.g.numPoints == 0)
            continue;
        if (!transformVertices(r, n, 0, r.g.numPoints, r.range, piece, transform))
            return;
    }
}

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
    uint64_t gathered = 0;        // vertices read so far
    GeoPoint lastSource, lastTarget;

    // Records are read in blocks. The vertices of a block are transformed
    // in place in the records' contents, in small pieces on several threads
    // when the transformation allows it, while this thread reads the next
    // block and writes the one before; the records are completed and
    // written one after the other in their order, so the target is the same
    // whatever the number of threads.
    WorkPool pool(hooks.workers);
    Block blocks[2];
    // Set when the run ends early: what the threads still hold is dropped.
    std::atomic<bool> dropped{false};
    for (Block& b : blocks) {
        b.records.resize(kBlockRecords);
        b.work = [&b, &transform, &dropped](std::size_t begin, std::size_t end) {
            for (std::size_t p = begin; p < end && !dropped.load(std::memory_order_relaxed); ++p)
                transformPiece(b, b.pieces[p], transform);
        };
    }

    // Reads a block and hands it to the threads.
    auto gather = [&](Block& b) {
        hooks.pumpMessages();
        b.used = 0;
        b.vertexCount = 0;
        b.gatherError = 0;
        b.last = false;
        // A read error is reported after the records before it, which may
        // end the run with an error of their own first.
        while (b.used < b.records.size() && b.vertexCount < kBlockVertices) {
            hooks.pumpWhenDue();
            if (hooks.cancelled()) {
                res.cancelled = true;
                b.last = true;
                break;
            }
            PendingShape& r = b.records[b.used];
            int32_t words = 0;
            int error = 0;
            const auto step = reader.next(r.number, r.content, words, error);
            if (step == ShapeSourceReader::Step::end) {
                b.last = true;
                res.missingRecords = reader.missingRecords();
                if (res.missingRecords > 0)
                    logLine(reader.indexPath() + ": " +
                        geoText(GeoText::indexRecordsMissing, std::to_string(res.missingRecords)));
                break;
            }
            if (step == ShapeSourceReader::Step::error) {
                b.gatherError = error;
                b.last = true;
                break;
            }
            r.g = ShapeGeometry();
            if (!r.content.empty()) {
                if (const int e = locateShape(r.content, r.g)) {
                    b.gatherError = e;
                    b.last = true;
                    break;
                }
                if (!hintShown && gathered + b.vertexCount == 0 && hooks.mode3D && r.g.type != 0 &&
                    !shapeCarriesZ(r.g.type)) {
                    hooks.showHint(hooks.textOf(runtexts::kNoSourceHeights));
                    hintShown = true;
                }
                b.vertexCount += r.g.numPoints;
            }
            ++b.used;
        }
        gathered += b.vertexCount;
        cutPieces(b);
        b.job = pool.post(b.pieces.size(), 1, b.work);
    };

    // Completes and writes the records of a block in their order, up to a
    // vertex the library refused: the record would be half transformed, so
    // the run ends there and leaves no target.
    auto write = [&](Block& b) {
        std::size_t awaited = 0;  // pieces done
        std::size_t q = 0;        // the first piece of the record in hand
        uint64_t sincePump = 0;
        // A single long record pumps the messages between its steps.
        const bool stepped = b.vertexCount > kBlockVertices;
        for (std::size_t n = 0; n < b.used && runOk; ++n) {
            while (awaited < b.pieces.size() && b.pieces[awaited].first <= n) {
                pool.await(b.job, awaited);
                sincePump += b.pieces[awaited].vertices;
                ++awaited;
                if (stepped && sincePump >= kBlockVertices && awaited < b.pieces.size()) {
                    hooks.pumpMessages();
                    sincePump = 0;
                }
            }
            while (q < b.pieces.size() && b.pieces[q].last <= n)
                ++q;
            hooks.pumpWhenDue();
            PendingShape& r = b.records[n];
            if (r.content.empty()) {
                writer.writeEmptyRecord(r.number);
                continue;
            }
            const ShapeGeometry& g = r.g;
            Range rec = r.range;
            const Piece* refused = nullptr;
            if (q < b.pieces.size() && !b.pieces[q].part) {
                if (b.pieces[q].failed && b.pieces[q].failedRecord == n)
                    refused = &b.pieces[q];
            } else {
                for (std::size_t k = q; k < b.pieces.size() && b.pieces[k].part && b.pieces[k].first == n; ++k) {
                    const Piece& part = b.pieces[k];
                    if (part.failed) {
                        refused = &part;
                        break;
                    }
                    if (k == q) {
                        rec = part.range;
                    } else {
                        for (int axis = 0; axis < 3; ++axis) {
                            rec.widen(axis, part.range.lo[axis]);
                            rec.widen(axis, part.range.hi[axis]);
                        }
                    }
                }
            }
            if (refused) {
                runOk = false;
                errorText = refused->error;
                res.vertices += refused->failedVertex;
                break;
            }
            if (g.numPoints > 0) {
                res.vertices += g.numPoints;
                lastSource = r.lastSource;
                lastTarget = r.lastTarget;
                completeRecord(byteorder::at(r.content, 0), g, rec, file, fileZ);
            }
            writer.writeRecord(r.number, r.content);
            if (!writer.ok()) {
                runOk = false;
                errorText = geoText(GeoText::targetNotWritten);
            }
            if (g.numPoints > 0 && hooks.tick()) {
                if (hooks.showCoordinates)
                    hooks.showCoordinates(lastSource, lastTarget);
                hooks.showProgress(hooks.textOf(runtexts::kPoint) + ": " + std::to_string(res.vertices));
            }
        }
    };

    if (runOk) {
        Block* current = &blocks[0];
        Block* coming = &blocks[1];
        gather(*current);
        for (;;) {
            const bool more = !current->last;
            if (more)
                gather(*coming);
            write(*current);
            if (!runOk)
                dropped = true;
            pool.finish(current->job);
            current->job.reset();
            if (runOk && current->gatherError) {
                runOk = false;
                errorText = hooks.textOf(current->gatherError);
            }
            if (!more || !runOk)
                break;
            std::swap(current, coming);
        }
        // A run that ended early leaves pieces still with the threads.
        dropped = true;
        for (Block& b : blocks) {
            pool.finish(b.job);
            b.job.reset();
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
