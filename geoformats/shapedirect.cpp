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

namespace {

// One run of transformShapefile, its steps written out in their order (go()).
// Records are read in blocks. The vertices of a block are transformed in
// place in the records' contents, in small pieces on several threads when
// the transformation allows it, while this thread reads the next block and
// writes the one before; the records are completed and written one after
// the other in their order, so the target is the same whatever the number
// of threads.
class DIRECTRUN {
public:
    DIRECTRUN(const std::string& source, const std::string& target, const PointTransform& transform,
              const RunHooks& hooks, const std::string& targetPrj)
        : source_(source), target_(target), transform_(transform), hooks_(hooks), targetPrj_(targetPrj),
          pool_(hooks.workers) {}

    DirectRunResult go() {
        if (!openSource())
            return res_;
        createTarget();
        noteFilesMade();
        if (runOk_)
            transformRecords();
        closeSource();
        showLastCoordinates();
        finishMainFile();
        copyCompanions();
        writePrj();
        commitOrDiscard();
        writeHeldLines();
        endCancelled();
        res_.ok = runOk_;
        return res_;
    }

private:
    // The source, noted before it is opened: a change from here on is seen.
    // False when it cannot be opened.
    bool openSource() {
        sourceWatch_.TAKE(source_);
        if (!reader_.open(source_)) {
            res_.errorText = source_ + ": " + hooks_.textOf(runtexts::kCannotOpen);
            return false;
        }
        // Without an attribute table of its own the source gets a RID table
        // at the target; otherwise its table is copied with the other
        // companions.
        ridTable_ = !platform::fileExists(companionPath(source_, ".dbf"));
        // A cancelled run leaves the records done so far only where no
        // target stood before; an existing target is not traded for a part
        // of the new one.
        targetExisted_ = platform::fileExists(target_);
        return true;
    }

    // The source's header and the target's files under temporary names.
    void createTarget() {
        headerError_ = reader_.readHeader(header_);
        if (headerError_)
            fail(hooks_.textOf(headerError_));
        else if (!writer_.create(target_, header_, ridTable_, files_))
            fail(target_ + ": " + hooks_.textOf(runtexts::kCannotOpen));
    }

    // The protocol lines of the table and the indexes used and made.
    void noteFilesMade() {
        if (!runOk_)
            return;
        if (writer_.tableOpen())
            logLine(hooks_.textOf(runtexts::kRidTableMade) + ": " + writer_.tablePath(), true);
        if (reader_.indexUsed())
            logLine(hooks_.textOf(runtexts::kSourceIndexUsed) + ": " + reader_.indexPath());
        if (writer_.indexOpen())
            logLine(hooks_.textOf(runtexts::kTargetIndexMade) + ": " + writer_.indexPath(), true);
    }

    // Block after block: the next one is read and handed to the threads
    // while the one before is completed and written.
    void transformRecords() {
        for (Block& b : blocks_) {
            b.records.resize(kBlockRecords);
            b.work = [&b, this](std::size_t begin, std::size_t end) {
                for (std::size_t p = begin; p < end && !dropped_.load(std::memory_order_relaxed); ++p)
                    transformPiece(b, b.pieces[p], transform_);
            };
        }
        Block* current = &blocks_[0];
        Block* coming = &blocks_[1];
        gather(*current);
        for (;;) {
            const bool more = !current->last;
            if (more)
                gather(*coming);
            write(*current);
            if (!runOk_)
                dropped_ = true;
            pool_.finish(current->job);
            current->job.reset();
            if (runOk_ && current->gatherError)
                fail(hooks_.textOf(current->gatherError));
            if (!more || !runOk_)
                break;
            std::swap(current, coming);
        }
        // A run that ended early leaves pieces still with the threads.
        dropped_ = true;
        for (Block& b : blocks_) {
            pool_.finish(b.job);
            b.job.reset();
        }
    }

    // Reads a block and hands it to the threads. A read error is reported
    // after the records before it, which may end the run with an error of
    // their own first.
    void gather(Block& b) {
        hooks_.pumpMessages();
        b.used = 0;
        b.vertexCount = 0;
        b.gatherError = 0;
        b.last = false;
        while (b.used < b.records.size() && b.vertexCount < kBlockVertices) {
            hooks_.pumpWhenDue();
            if (hooks_.cancelled()) {
                res_.cancelled = true;
                b.last = true;
                break;
            }
            PendingShape& r = b.records[b.used];
            int32_t words = 0;
            int error = 0;
            const auto step = reader_.next(r.number, r.content, words, error);
            if (step == ShapeSourceReader::Step::end) {
                b.last = true;
                res_.missingRecords = reader_.missingRecords();
                if (res_.missingRecords > 0)
                    logLine(reader_.indexPath() + ": " +
                            geoText(GeoText::indexRecordsMissing, std::to_string(res_.missingRecords)));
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
                if (!hintShown_ && gathered_ + b.vertexCount == 0 && hooks_.mode3D && r.g.type != 0 &&
                    !shapeCarriesZ(r.g.type)) {
                    hooks_.showHint(hooks_.textOf(runtexts::kNoSourceHeights));
                    hintShown_ = true;
                }
                b.vertexCount += r.g.numPoints;
            }
            ++b.used;
        }
        gathered_ += b.vertexCount;
        cutPieces(b);
        b.job = pool_.post(b.pieces.size(), 1, b.work);
    }

    // Completes and writes the records of a block in their order, up to a
    // vertex the library refused: the record would be half transformed, so
    // the run ends there and leaves no target.
    void write(Block& b) {
        std::size_t awaited = 0;  // pieces done
        std::size_t q = 0;        // the first piece of the record in hand
        uint64_t sincePump = 0;
        // A single long record pumps the messages between its steps.
        const bool stepped = b.vertexCount > kBlockVertices;
        for (std::size_t n = 0; n < b.used && runOk_; ++n) {
            while (awaited < b.pieces.size() && b.pieces[awaited].first <= n) {
                pool_.await(b.job, awaited);
                sincePump += b.pieces[awaited].vertices;
                ++awaited;
                if (stepped && sincePump >= kBlockVertices && awaited < b.pieces.size()) {
                    hooks_.pumpMessages();
                    sincePump = 0;
                }
            }
            while (q < b.pieces.size() && b.pieces[q].last <= n)
                ++q;
            hooks_.pumpWhenDue();
            PendingShape& r = b.records[n];
            if (r.content.empty()) {
                writer_.writeEmptyRecord(r.number);
                continue;
            }
            Range rec = r.range;
            if (const Piece* refused = rangeOfParts(b, q, n, rec)) {
                fail(refused->error);
                res_.vertices += refused->failedVertex;
                break;
            }
            writeRecord(r, rec);
        }
    }

    // The range of record n from its pieces when it was cut into parts
    // (from piece q on); the piece with a vertex the library refused, if any.
    static const Piece* rangeOfParts(const Block& b, std::size_t q, std::size_t n, Range& rec) {
        if (q < b.pieces.size() && !b.pieces[q].part)
            return b.pieces[q].failed && b.pieces[q].failedRecord == n ? &b.pieces[q] : nullptr;
        for (std::size_t k = q; k < b.pieces.size() && b.pieces[k].part && b.pieces[k].first == n; ++k) {
            const Piece& part = b.pieces[k];
            if (part.failed)
                return &part;
            if (k == q) {
                rec = part.range;
            } else {
                for (int axis = 0; axis < 3; ++axis) {
                    rec.widen(axis, part.range.lo[axis]);
                    rec.widen(axis, part.range.hi[axis]);
                }
            }
        }
        return nullptr;
    }

    // A transformed record: its box into its content, written, counted and
    // shown on a tick.
    void writeRecord(PendingShape& r, const Range& rec) {
        const ShapeGeometry& g = r.g;
        if (g.numPoints > 0) {
            res_.vertices += g.numPoints;
            lastSource_ = r.lastSource;
            lastTarget_ = r.lastTarget;
            completeRecord(byteorder::at(r.content, 0), g, rec, file_, fileZ_);
        }
        writer_.writeRecord(r.number, r.content);
        if (!writer_.ok())
            fail(geoText(GeoText::targetNotWritten));
        if (g.numPoints > 0 && hooks_.tick()) {
            if (hooks_.showCoordinates)
                hooks_.showCoordinates(lastSource_, lastTarget_);
            hooks_.showProgress(hooks_.textOf(runtexts::kPoint) + ": " + std::to_string(res_.vertices));
        }
    }

    // A source cut short or replaced meanwhile ended like a whole one.
    void closeSource() {
        reader_.close();
        if (runOk_ && !res_.cancelled && !sourceWatch_.UNCHANGED())
            fail(source_ + ": " + hooks_.textOf(runtexts::kSourceChanged));
    }

    void showLastCoordinates() {
        if (res_.vertices > 0 && hooks_.showCoordinates)
            hooks_.showCoordinates(lastSource_, lastTarget_);
    }

    // The header takes the target's box and Z range; the main file, its
    // index and table are closed.
    void finishMainFile() {
        if (runOk_) {
            const double box[4] = {file_.lo[0], file_.lo[1], file_.hi[0], file_.hi[1]};
            putHeaderBox(header_, box);
            putHeaderZRange(header_, file_.lo[2], file_.hi[2]);
            if (!writer_.finish(header_))
                fail(geoText(GeoText::targetNotWritten));
        } else if (!headerError_) {
            writer_.finish(header_);
        }
    }

    bool keepTarget() const { return !(res_.cancelled && targetExisted_); }

    // Companion files: every file of the source's base name but the main
    // file, the index and settings files, under the target's base name with
    // its extension in lower case.
    void copyCompanions() {
        if (!runOk_ || !keepTarget())
            return;
        const std::string folder = folderOf(source_);
        const std::string stem = source_.substr(folder.size(), source_.size() - folder.size() - 4);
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
            const std::string to = companionPath(target_, text::lowerAscii(extAsListed));
            if (!platform::fileExists(from))
                continue;
            logLine(std::string(20, '-'));
            logLine(from);
            logLine("   -->");
            logLine(to);
            const std::string tmp = files_.add(to);
            if (tmp.empty() || !copyWholeFile(from, tmp, [this] { hooks_.pumpWhenDue(); })) {
                fail(from + ": " + hooks_.textOf(runtexts::kCannotCopy));
                break;
            }
        }
    }

    // The target's own system, and no spatial index of other coordinates.
    void writePrj() {
        if (!runOk_ || !keepTarget())
            return;
        const std::string prj = companionPath(target_, ".prj");
        if (targetPrj_.empty()) {
            logLine(geoText(GeoText::noPrjWritten));
            files_.removeAtCommit(prj);
        } else {
            const std::string tmp = files_.add(prj);
            if (tmp.empty() || !writeWholeFile(tmp, targetPrj_))
                fail(geoText(GeoText::targetNotWritten));
        }
        for (const char* ext : kSpatialIndexes)
            files_.removeAtCommit(companionPath(target_, ext));
    }

    // The target files take their names, or are removed.
    void commitOrDiscard() {
        if (runOk_ && keepTarget()) {
            res_.committed = files_.commit();
            if (!res_.committed)
                fail(geoText(GeoText::targetNotWritten));
        } else {
            files_.discard();
        }
    }

    // The protocol lines, those that name a file created only when the
    // files were put in place.
    void writeHeldLines() {
        for (const HeldLine& line : held_)
            if (!line.namesCreated || res_.committed)
                hooks_.protocolLine(line.text);
    }

    void endCancelled() {
        if (runOk_ && res_.cancelled)
            fail(hooks_.textOf(runtexts::kCancelled));
    }

    void fail(const std::string& text) {
        runOk_ = false;
        res_.errorText = text;
    }
    void logLine(const std::string& text, bool namesCreated = false) { held_.push_back({text, namesCreated}); }

    const std::string& source_;
    const std::string& target_;
    const PointTransform& transform_;
    const RunHooks& hooks_;
    const std::string& targetPrj_;

    DirectRunResult res_;
    bool runOk_ = true;
    SOURCEWATCH sourceWatch_;
    ShapeSourceReader reader_;
    bool ridTable_ = false;
    bool targetExisted_ = false;
    std::string header_;
    int headerError_ = 0;
    TargetFiles files_;
    ShapeTargetWriter writer_;
    // The protocol lines wait for the end of the run: those that name a
    // file created are written only when the files were put in place.
    struct HeldLine {
        std::string text;
        bool namesCreated;
    };
    std::vector<HeldLine> held_;

    Range file_;  // box (axes 0, 1) and Z range (axis 2)
    bool fileZ_ = false;
    bool hintShown_ = false;
    uint64_t gathered_ = 0;  // vertices read so far
    GeoPoint lastSource_, lastTarget_;

    WorkPool pool_;
    Block blocks_[2];
    // Set when the run ends early: what the threads still hold is dropped.
    std::atomic<bool> dropped_{false};
};

}  // namespace

DirectRunResult transformShapefile(const std::string& source, const std::string& target,
                                   const PointTransform& transform, const RunHooks& hooks,
                                   const std::string& targetPrj) {
    return DIRECTRUN(source, target, transform, hooks, targetPrj).go();
}

}  // namespace geoformats
