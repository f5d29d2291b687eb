/*
 * Checks and locates the fields of shape record contents, reads a source shapefile record by
 * record, and writes a target shapefile with its index and RID table. locateShape() fills a
 * ShapeGeometry with byte offsets only after each count and part index has been checked against
 * the content length, and partStart() reads part indices through those offsets. A
 * ShapeSourceReader is used by calling open(), then readHeader() to take the file length, then
 * next() until it answers end or error. With an index, each entry sets the read position; without
 * one, records are taken back to back. ShapeTargetWriter writes the given header first and patches
 * the file lengths into it in finish().
 */
#include "geoformats/shapelayout.h"

#include "foundation/byteorder.h"
#include "foundation/utilities.h"
#include "platform/dbf.h"

namespace geoformats {

namespace {

using byteorder::leU32;

}  // namespace

// Types outside this list make locateShape() answer errorShapeType before any field is located.
bool shapeTypeHandled(int32_t type) {
    switch (type) {
    case 0: case 1: case 3: case 5: case 8: case 11: case 13: case 15: case 18:
    case 21: case 23: case 25: case 28: case 31:
        return true;
    default:
        return false;
    }
}

uint32_t ShapeGeometry::partStart(const std::string& content, uint32_t k) const {
    // A record without parts, or a k at or past the part count, answers 0 instead of reading
    // beyond the part indices that locateShape() checked.
    if (!multiPart || k >= numParts)
        return 0;
    // Part indices are 4 bytes each from partStarts, even for type 31, whose part types follow
    // after all the indices; e.g. part 2 is read at 44 + 8 = 52.
    return leU32(content, partStarts + 4ull * k);
}

int locateShape(const std::string& content, ShapeGeometry& g) {
    // Reset first so that no offset from an earlier content survives into this one.
    g = ShapeGeometry();
    const uint64_t len = content.size();
    if (len < 4)
        return errorDamaged;
    g.type = byteorder::leI32(content, 0);
    if (!shapeTypeHandled(g.type))
        return errorShapeType;
    switch (g.type) {
    case 0:
        return 0;
    case 1: case 11: case 21:
        g.numPoints = 1;
        g.points = 4;
        if (g.type == 11) {
            g.zRead = true;
            g.zValues = 20;
        }
        // The type's 4 bytes plus X and Y make 20; a PointZ (11) also needs its Z at 20..27, hence
        // 28.
        return len >= (g.type == 11 ? 28u : 20u) ? 0 : errorDamaged;
    case 8: case 18: case 28: {
        g.hasBox = true;
        // Type, box (4..35) and the point count at 36 take 40 bytes, which must be present before
        // the count can be read.
        if (len < 40)
            return errorDamaged;
        g.numPoints = leU32(content, 36);
        g.points = 40;
        // 64-bit sums: no count can wrap the check.
        uint64_t need = 40 + 16ull * g.numPoints;
        // MultiPointZ: the Z range comes right after the points, then 8 bytes of Z per point. With
        // 3 points the points end at 88, zRange is 88, zValues is 104 and need is 128.
        if (g.type == 18) {
            g.zRead = true;
            g.zRange = need;
            g.zValues = need + 16;
            need += 16 + 8ull * g.numPoints;
        }
        return len >= need ? 0 : errorDamaged;
    }
    default: {  // 3, 13, 23, 5, 15, 25, 31
        g.hasBox = true;
        g.multiPart = true;
        if (len < 44)
            return errorDamaged;
        g.numParts = leU32(content, 36);
        g.numPoints = leU32(content, 40);
        g.partStarts = 44;
        // A MultiPatch (31) stores a 4-byte part type for each part after the part indices, so its
        // points start 8 bytes per part after 44.
        const uint64_t perPart = g.type == 31 ? 8 : 4;
        g.points = 44 + perPart * g.numParts;
        // Example, a polygon (5) with 2 parts and 10 points: points at 52, need 212; for a
        // PolygonZ (15) zRange is 212, zValues 228 and need 308.
        uint64_t need = g.points + 16ull * g.numPoints;
        if (g.type == 13 || g.type == 15) {
            g.zRead = true;
            g.zRange = need;
            g.zValues = need + 16;
            need += 16 + 8ull * g.numPoints;
        }
        if (len < need)
            return errorDamaged;
        // A MultiPatch's Z range is only noted when 16 more bytes follow; zRead stays false, so
        // its Z values are not read or transformed.
        if (g.type == 31 && len >= need + 16)
            g.storedZRange = need;
        // Part indices must lie among the points and never run backwards.
        uint32_t previous = 0;
        for (uint32_t k = 0; k < g.numParts; ++k) {
            const uint32_t start = leU32(content, g.partStarts + 4ull * k);
            // Example with 5 points: indices 0, 3, 3 pass; 0, 5 fails (past the last point) and 0,
            // 3, 2 fails (backwards). Without points every index must be 0.
            if ((g.numPoints > 0 && start >= g.numPoints) || (g.numPoints == 0 && start != 0) || start < previous)
                return errorDamaged;
            previous = start;
        }
        return 0;
    }
    }
}

// ---- ShapeSourceReader ----

bool ShapeSourceReader::open(const std::string& shpPath) {
    // close() first resets the position, file length and missing count left by any earlier file.
    close();
    if (!_main.open(shpPath))
        return false;
    const std::string shx = companionPath(shpPath, ".shx");
    // The index is optional: when it does not open, _indexPath stays empty and next() reads the
    // main file sequentially.
    if (_index.open(shx)) {
        _indexPath = shx;
        // The index begins with a 100-byte header like the main file's; its 8-byte entries follow.
        _index.seek(shapeHeaderSize);
    }
    return true;
}

void ShapeSourceReader::close() {
    _main.close();
    _index.close();
    _missing = 0;
    _indexPath.clear();
    _fileLength = 0;
    _pos = shapeHeaderSize;
}

int ShapeSourceReader::readHeader(std::string& header) {
    _main.seek(0);
    if (_main.read(shapeHeaderSize, header) < shapeHeaderSize)
        return errorDamaged;
    if (byteorder::beI32(header, 0) != shapeFileCode)
        return errorNotShapefile;
    const int32_t words = byteorder::beI32(header, 24);
    // The header counts 16-bit words, so 50 words give 100 bytes, a file holding only its header.
    // A length of 0 or below gives 0, and next() then answers end at once.
    _fileLength = words > 0 ? 2ull * static_cast<uint64_t>(words) : 0;
    _pos = shapeHeaderSize;
    return 0;
}

uint64_t ShapeSourceReader::entriesLeft() const {
    const uint64_t size = _index.size();
    const uint64_t at = _index.position();
    // It is called after an entry was read, so the +1 counts that entry. Example: a 100-byte
    // header and 3 entries make 124 bytes; after the first entry the position is 108, giving 16 /
    // 8 + 1 = 3.
    return size > at ? (size - at) / 8 + 1 : 1;
}

ShapeSourceReader::Step ShapeSourceReader::next(int32_t& number, std::string& content, int32_t& lengthWords,
                                                int& error) {
    error = 0;
    content.clear();
    bool haveEntry = false;
    int64_t entryWords = -1;
    if (_index.isOpen()) {
        unsigned char entry[8];
        const uint64_t got = _index.read(entry, 8);
        // Running out of entries ends cleanly, with no records counted as missing.
        if (got == 0)
            return Step::end;
        if (got < 8) {
            error = errorDamaged;
            return Step::error;
        }
        const int32_t offsetWords = byteorder::beI32(entry);
        // An entry that points behind the main file ends the records; it and
        // every entry after it list records that the main file lacks.
        if (offsetWords < 0) {
            _missing = entriesLeft();
            return Step::end;  // as far behind the file length as can be
        }
        // Each entry sets the record position itself, so records are read in index order wherever
        // they lie in the main file.
        _pos = 2ull * static_cast<uint64_t>(offsetWords);
        entryWords = byteorder::beI32(entry + 4);
        haveEntry = true;
    }
    // Without an index, _pos is where the previous record ended, starting at 100.
    if (_pos >= _fileLength) {
        if (haveEntry)
            _missing = entriesLeft();
        return Step::end;
    }
    unsigned char head[8];
    _main.seek(_pos);
    const uint64_t got = _main.read(head, 8);
    if (got == 0) {
        if (haveEntry)
            _missing = entriesLeft();
        return Step::end;
    }
    if (got < 8) {
        error = errorDamaged;
        return Step::error;
    }
    _pos += 8;
    number = byteorder::beI32(head);
    const int64_t headerWords = byteorder::beI32(head + 4);
    // p is the word offset of the content just after the 8-byte record header; lw is the file
    // length in words.
    const int64_t p = static_cast<int64_t>(_pos / 2);
    const int64_t lw = static_cast<int64_t>(_fileLength / 2);
    int64_t chosen = -1;
    // When the index entry and the record header disagree, the index length wins if it fits inside
    // the file length, otherwise the header length if that fits. Example: p 54, lw 500, index 10,
    // header 600: 10 is taken. If neither fits, the record is damaged.
    if (haveEntry && entryWords != headerWords && entryWords >= 0 && p + entryWords <= lw)
        chosen = entryWords;
    else if (headerWords >= 0 && p + headerWords <= lw)
        chosen = headerWords;
    if (chosen < 0) {
        error = errorDamaged;
        return Step::error;
    }
    lengthWords = static_cast<int32_t>(chosen);
    const uint64_t bytes = 2ull * static_cast<uint64_t>(chosen);
    if (bytes > 0) {
        if (_main.read(bytes, content) < bytes) {
            error = errorDamaged;
            return Step::error;
        }
        _pos += bytes;
    }
    return Step::record;
}

// ---- ShapeTargetWriter ----

std::string newShapeHeader() {
    // The file length at 24 stays 0 here; finish() writes it.
    std::string h(shapeHeaderSize, '\0');
    byteorder::putBeI32(byteorder::at(h, 0), shapeFileCode);
    byteorder::putLeI32(byteorder::at(h, 28), shapeVersion);
    return h;
}

void putHeaderBox(std::string& header, const double box[4]) {
    for (int k = 0; k < 4; ++k)
        byteorder::putLeF64(byteorder::at(header, 36 + 8 * k), box[k]);
}

void putHeaderZRange(std::string& header, double zMin, double zMax) {
    byteorder::putLeF64(byteorder::at(header, 68), zMin);
    byteorder::putLeF64(byteorder::at(header, 76), zMax);
}

bool ShapeTargetWriter::create(const std::string& shpPath, const std::string& header, bool ridTable,
                               TargetFiles& files) {
    const std::string mainTmp = files.add(shpPath);
    // files.add() gives the temporary name for the final path; an empty name or a failed create
    // leaves no target at all.
    if (mainTmp.empty() || !_main.create(mainTmp))
        return false;
    // Without an index or a RID table the target is still a shapefile.
    _indexFinal = companionPath(shpPath, ".shx");
    const std::string indexTmp = files.add(_indexFinal);
    // The index is dropped from the target files and indexPath() answers empty, while the main
    // file goes on alone.
    if (indexTmp.empty() || !_index.create(indexTmp)) {
        files.drop(indexTmp);
        _indexFinal.clear();
    }
    _main.write(header);
    if (_index.isOpen())
        _index.write(header);
    if (ridTable) {
        _tableFinal = companionPath(shpPath, ".dbf");
        const std::string tableTmp = files.add(_tableFinal);
        if (!tableTmp.empty() && _table.create(tableTmp, {{"RID", 'N', 12, 0}})) {
            _tableOpen = true;
        } else {
            files.drop(tableTmp);
            _tableFinal.clear();
        }
    }
    return _main.ok();
}

void ShapeTargetWriter::writeRecord(int32_t number, const std::string& content) {
    unsigned char head[8];
    // This is the record header's own position, taken before writing; e.g. the first record, after
    // the 100-byte header, lies at 50 words, as its index entry says.
    const uint64_t offset = _main.length();
    const int32_t words = static_cast<int32_t>(content.size() / 2);
    byteorder::putBeI32(head, number);
    byteorder::putBeI32(head + 4, words);
    _main.write(head, 8);
    _main.write(content);
    if (_index.isOpen()) {
        unsigned char entry[8];
        byteorder::putBeI32(entry, static_cast<int32_t>(offset / 2));
        byteorder::putBeI32(entry + 4, words);
        _index.write(entry, 8);
    }
    // Every record, including an empty one from writeEmptyRecord(), gets a RID row, so table rows
    // stay in step with the records.
    appendRid(number);
}

void ShapeTargetWriter::appendRid(int32_t number) {
    // A failed append leaves _tableOk false for good; ok() and finish() report it.
    if (_tableOpen && !_table.append({platform::dbf::FieldValue::ofNumber(static_cast<double>(number))}))
        _tableOk = false;
}

void ShapeTargetWriter::writeEmptyRecord(int32_t number) { writeRecord(number, std::string()); }

bool ShapeTargetWriter::finish(std::string header) {
    if (_tableOpen) {
        if (!_table.finish())
            _tableOk = false;
        // Clearing the flag keeps appendRid() and a second finish() away from the completed table.
        _tableOpen = false;
    }
    // The header is taken by value, so patching the lengths leaves the caller's copy unchanged; a
    // header of the wrong size is replaced by a fresh one.
    if (header.size() != shapeHeaderSize)
        header = newShapeHeader();
    byteorder::putBeI32(byteorder::at(header, 24), static_cast<int32_t>(_main.length() / 2));
    if (_main.isOpen())
        _main.rewrite(0, header.data(), shapeHeaderSize);
    if (_index.isOpen()) {
        // The index length differs from the main file's: 100 bytes plus 8 per record, e.g. 3
        // records give 124 bytes, which is 62 words.
        byteorder::putBeI32(byteorder::at(header, 24), static_cast<int32_t>(_index.length() / 2));
        _index.rewrite(0, header.data(), shapeHeaderSize);
    }
    bool good = _tableOk;
    if (_index.isOpen() && !_index.close())
        good = false;
    if (!_main.close())
        good = false;
    return good;
}

}  // namespace geoformats
