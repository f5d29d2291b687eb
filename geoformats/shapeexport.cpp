/*
 * Writes a run's intermediate records out as a shapefile. FeatureGroupReader hands out one group
 * of records per feature, and each group becomes one shape record: its content is built as
 * little-endian bytes and handed to ShapeTargetWriter under the group's RID. The file header's
 * shape type and bounding box are gathered on the way and filled in only at the end, after the
 * loop. The files sit under temporary names in a TargetFiles; either the caller or the export's
 * own end commits or discards them.
 */
#include <algorithm>

#include "foundation/byteorder.h"
#include "geoformats/binfile.h"
#include "geoformats/geotexts.h"
#include "geoformats/shapeformats.h"
#include "geoformats/shapelayout.h"

namespace geoformats {

namespace {

// The type a group is written as, with its Z flag; false for a type that
// cannot be written (MultiPatch and anything outside the table).
bool writtenType(int32_t stored, int32_t& type, bool& withZ) {
    // Types 21, 23, 25 and 28 map to 1, 3, 5 and 8 without Z, so their measure values are not
    // carried over; the Z types keep themselves, and any other value refuses the group.
    switch (stored) {
    case 1: case 21: type = 1; withZ = false; return true;
    case 11: type = 11; withZ = true; return true;
    case 3: case 23: type = 3; withZ = false; return true;
    case 13: type = 13; withZ = true; return true;
    case 5: case 25: type = 5; withZ = false; return true;
    case 15: type = 15; withZ = true; return true;
    case 8: case 28: type = 8; withZ = false; return true;
    case 18: type = 18; withZ = true; return true;
    default: return false;
    }
}

// A running minimum and maximum: set starts it at one record, widen takes in each further one; the
// Z range moves only when z is true.
struct Box {
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0, zmin = 0, zmax = 0;
    void set(const TEMPSATZ& e, bool z) {
        xmin = xmax = e.x;
        ymin = ymax = e.y;
        if (z)
            zmin = zmax = e.z;
    }
    void widen(const TEMPSATZ& e, bool z) {
        xmin = std::min(xmin, e.x);
        xmax = std::max(xmax, e.x);
        ymin = std::min(ymin, e.y);
        ymax = std::max(ymax, e.y);
        if (z) {
            zmin = std::min(zmin, e.z);
            zmax = std::max(zmax, e.z);
        }
    }
};

// Appends v as 4 little-endian bytes, the byte order of the shape record content.
void putI32(std::string& s, int32_t v) {
    unsigned char b[4];
    byteorder::putLeI32(b, v);
    s.append(reinterpret_cast<const char*>(b), 4);
}

void putF64(std::string& s, double v) {
    unsigned char b[8];
    byteorder::putLeF64(b, v);
    s.append(reinterpret_cast<const char*>(b), 8);
}

}  // namespace

bool exportShapefile(TempRecordFile& temp, const std::string& shpPath, const RunHooks& hooks,
                     ExportResult* result, const ExportOptions& options) {
    ExportResult local;
    // Without a caller's result the counts go to a local that is dropped; either way they start
    // from zero.
    ExportResult& res = result ? *result : local;
    res = ExportResult();

    TargetFiles ownFiles;
    // Without options.files the export owns the temporary files and commits or discards them
    // itself below.
    TargetFiles& files = options.files ? *options.files : ownFiles;
    ShapeTargetWriter writer;
    std::string header = newShapeHeader();
    std::string errorText;
    // A failed create returns before any group is read, reporting once through the hooks.
    if (!writer.create(shpPath, header, true, files)) {
        errorText = shpPath + ": " + hooks.textOf(mainText::kCannotOpen);
        hooks.showError(errorText);
        hooks.protocolLine(errorText);
        return false;
    }
    // The files created are named once they were written whole.
    std::vector<std::string> created;
    // Kept back and written to the protocol only after the export ends without error.
    if (writer.indexOpen())
        created.push_back(hooks.textOf(mainText::kTargetIndexCreated) + ": " + writer.indexPath());
    if (writer.tableOpen())
        created.push_back(hooks.textOf(mainText::kRidTableCreated) + ": " + writer.tablePath());

    bool firstShape = true;
    bool anyGroup = false;
    int32_t fileType = 0;
    bool lastZ = false;
    Box fileBox;
    FeatureGroupReader groups(temp);
    FeatureGroup group;
    std::string content;
    // Asked for every vertex (a feature may hold millions): the messages
    // processed when due, and false once a cancel was taken there.
    bool cancelled = false;
    // Latches a cancel, so that after one interrupt every later call returns false without asking
    // the hooks again.
    auto goOn = [&hooks, &cancelled] {
        if (!cancelled && hooks.interrupted())
            cancelled = true;
        return !cancelled;
    };
    while (true) {
        hooks.pumpMessages();
        if (hooks.cancelled()) {
            errorText = hooks.textOf(mainText::kCancelled);
            break;
        }
        // Running out of groups ends the loop; no group at all counts as an error, so an empty
        // intermediate file fails the export.
        if (!groups.next(group, goOn)) {
            if (cancelled)
                errorText = hooks.textOf(mainText::kCancelled);
            else if (!anyGroup)
                errorText = hooks.textOf(mainText::kNoCoordinate);
            break;
        }
        anyGroup = true;
        auto& entries = group.entries;
        size_t start = 0;
        // A leading label-point entry is renumbered as part 1 and passed over (start 1) for the
        // box and for the vertices of multi-part shapes.
        if (entries.front().part == labelPointPart) {
            entries.front().part = 1;
            start = 1;
        }
        int32_t type = 0;
        bool withZ = false;
        // An unwritable type ends the whole export, even for a group that has failed.
        if (!writtenType(entries.front().shapeType, type, withZ)) {
            errorText = hooks.textOf(mainText::kShapeTypeUnsupported);
            break;
        }
        // Checked after the type, so a failed group of a known type is only counted and skipped.
        if (group.failed) {
            // Source coordinates must not pass for transformed ones.
            ++res.featuresNotTransformed;
            continue;
        }
        if (firstShape && hooks.mode3D && !withZ)
            hooks.showHint(hooks.textOf(mainText::kTwoDIn3D));
        // In 3D mode a 2D type becomes its Z type: 3 is written as 13, taking z from the records.
        if (hooks.mode3D && !withZ) {
            withZ = true;
            type += 10;
        }
        if (hooks.tick()) {
            hooks.showProgress(hooks.textOf(mainText::kFeaturesWritten) + ": " + std::to_string(entries.front().feature));
            hooks.pumpMessages();
        }
        const bool multiPart = type == 3 || type == 5 || type == 13 || type == 15;
        const bool multiPoint = type == 8 || type == 18;
        // A multipoint keeps the label entry as a point of its own, because first is 0 for it.
        const size_t first = multiPoint ? 0 : start;
        const size_t count = entries.size() > first ? entries.size() - first : 0;
        std::vector<int32_t> partStarts;
        // Part offsets count from first. For example, parts 1,1,2,2,2 give the starts 0 and 2.
        if (multiPart) {
            for (size_t i = first; i < entries.size(); ++i)
                if (i == first || entries[i].part != entries[i - 1].part)
                    partStarts.push_back(static_cast<int32_t>(i - first));
            if (partStarts.empty())
                partStarts.push_back(0);
        }
        // Mixed shape types leave 0 as the file's type in the header.
        if (firstShape)
            fileType = type;
        else if (type != fileType)
            fileType = 0;
        // For a group holding only the label entry, start 1 is clamped to 0, so the box never
        // reads past the last entry.
        const size_t boxFrom = std::min(start, entries.size() - 1);
        if (firstShape)
            fileBox.set(entries[boxFrom], withZ);
        for (size_t i = boxFrom; i < entries.size(); ++i)
            fileBox.widen(entries[i], withZ);
        firstShape = false;

        content.clear();
        putI32(content, type);
        // A point writes a single vertex (the one at boxFrom); a Z point adds its z and a zero
        // measure.
        if (type == 1 || type == 11) {
            const TEMPSATZ& e = entries[boxFrom];
            putF64(content, e.x);
            putF64(content, e.y);
            if (type == 11) {
                putF64(content, e.z);
                putF64(content, 0.0);
            }
        } else {
            // With no vertices the shape's box stays all zeros.
            Box shapeBox;
            if (count > 0) {
                shapeBox.set(entries[first], withZ);
                for (size_t i = first; i < entries.size(); ++i)
                    shapeBox.widen(entries[i], withZ);
            }
            putF64(content, shapeBox.xmin);
            putF64(content, shapeBox.ymin);
            putF64(content, shapeBox.xmax);
            putF64(content, shapeBox.ymax);
            if (multiPart)
                putI32(content, static_cast<int32_t>(partStarts.size()));
            putI32(content, static_cast<int32_t>(count));
            for (int32_t s : partStarts)
                putI32(content, s);
            // These vertex loops stop early once a cancel is taken; the check at 324 then keeps
            // the incomplete content from being written.
            for (size_t i = first; i < entries.size() && goOn(); ++i) {
                putF64(content, entries[i].x);
                putF64(content, entries[i].y);
            }
            if (withZ) {
                putF64(content, shapeBox.zmin);
                putF64(content, shapeBox.zmax);
                for (size_t i = first; i < entries.size() && goOn(); ++i)
                    putF64(content, entries[i].z);
                // The measure range and one measure per vertex, all zero.
                putF64(content, 0.0);
                putF64(content, 0.0);
                for (size_t i = first; i < entries.size(); ++i)
                    putF64(content, 0.0);
            }
        }
        if (cancelled) {
            errorText = hooks.textOf(mainText::kCancelled);
            break;
        }
        writer.writeRecord(entries.front().rid, content);
        lastZ = withZ;
        ++res.shapesWritten;
        // A failed write stops the loop; the finish below still writes the header over the shapes
        // written so far.
        if (!writer.ok())
            break;
    }

    // Offset 32 of the main header holds the file's shape type.
    byteorder::putLeI32(byteorder::at(header, 32), fileType);
    const double box[4] = {fileBox.xmin, fileBox.ymin, fileBox.xmax, fileBox.ymax};
    putHeaderBox(header, box);
    // The Z range goes into the header only when the last shape written had Z.
    if (lastZ)
        putHeaderZRange(header, fileBox.zmin, fileBox.zmax);
    const bool written = writer.finish(header);
    // A failed finish replaces any earlier message, a cancel included.
    if (!written)
        errorText = geoText(GeoText::targetNotWritten);
    if (errorText.empty() && temp.ioFailed())
        errorText = geoText(GeoText::tempNotWritten);
    // Only a whole export takes the target's place; after a cancel or an
    // error an existing target stays as it was.
    if (!options.files) {
        if (errorText.empty()) {
            res.committed = files.commit();
            if (!res.committed)
                errorText = geoText(GeoText::targetNotWritten);
        } else {
            files.discard();
        }
    }
    // The created files are named only when the export succeeded, even when the caller is left to
    // commit them.
    if (errorText.empty())
        for (const std::string& line : created)
            hooks.protocolLine(line);
    if (res.featuresNotTransformed > 0) {
        const std::string leftOut = geoText(GeoText::featuresNotTransformed, std::to_string(res.featuresNotTransformed));
        // A count of left-out features is the error only when nothing else failed; otherwise it
        // goes to the protocol as a line.
        if (errorText.empty() && options.leftOutIsError)
            errorText = leftOut;
        else
            hooks.protocolLine(leftOut);
    }
    if (!errorText.empty()) {
        hooks.showError(errorText);
        hooks.protocolLine(errorText);
        return false;
    }
    return true;
}

}  // namespace geoformats
