/*
 * Stores a run's intermediate vertex records in a flat file of 40-byte records and reads them
 * back, either one by one or grouped by feature. TempRecordFile keeps one block of up to 4096
 * records in memory. Reads load the block that holds the cursor, appends fill a block at the
 * file's tail, and rewriting the record just read patches that block, which goes back to the file
 * when another block is loaded, on rewind or on close. Each read marks its record as pending; if
 * no rewrite clears the mark before the next read, a rewind or endLoop(), its position is noted as
 * failed. FeatureGroupReader then collects consecutive records by feature number and flags any
 * group that holds a noted position.
 */
#include "geoformats/tempsatz.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>

#include "foundation/byteorder.h"
#include "geoformats/binfile.h"
#include "platform/heldfile.h"

namespace geoformats {

namespace {

constexpr uint64_t blockRecords = 4096;

std::string decimal(int64_t v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Zero-filled to width places; the sign, when there is one, stands first.
std::string zeroFilled(int64_t v, size_t width) {
    // Example: -42 at width 5 gives room 4 and digits 0042, so the result is -0042; 123456 at
    // width 2 stays 123456.
    std::string digits = decimal(v < 0 ? -v : v);
    const size_t room = width - (v < 0 ? 1 : 0);
    if (digits.size() < room)
        digits.insert(0, room - digits.size(), '0');
    return (v < 0 ? "-" : "") + digits;
}

}  // namespace

void encodeTempRecord(const TEMPSATZ& r, unsigned char* p) {
    byteorder::putLeI32(p, r.rid);
    byteorder::putLeI32(p + 4, r.shapeType);
    byteorder::putLeI32(p + 8, r.part);
    byteorder::putLeI32(p + 12, r.feature);
    byteorder::putLeF64(p + 16, r.x);
    byteorder::putLeF64(p + 24, r.y);
    byteorder::putLeF64(p + 32, r.z);
}

TEMPSATZ decodeTempRecord(const unsigned char* p) {
    TEMPSATZ r;
    r.rid = byteorder::leI32(p);
    r.shapeType = byteorder::leI32(p + 4);
    r.part = byteorder::leI32(p + 8);
    r.feature = byteorder::leI32(p + 12);
    r.x = byteorder::leF64(p + 16);
    r.y = byteorder::leF64(p + 24);
    r.z = byteorder::leF64(p + 32);
    return r;
}

std::string identificationPrefix(const TEMPSATZ& r, bool separatorForm, const std::string& separator) {
    if (separatorForm)
        return "RID:" + decimal(r.rid) + separator + "Shp:" + decimal(r.shapeType) + separator + "Prt:" +
               decimal(r.part) + separator + "Rec:" + decimal(r.feature);
    // Example: RID 7, type 5, part 1 and feature 3 give RID:000000000007 Shp:05 Prt:00001
    // Rec:00003.
    return "RID:" + zeroFilled(r.rid, 12) + " Shp:" + zeroFilled(r.shapeType, 2) + " Prt:" + zeroFilled(r.part, 5) +
           " Rec:" + zeroFilled(r.feature, 5);
}

// ---- TempRecordFile ----

TempRecordFile::~TempRecordFile() { close(); }

bool TempRecordFile::create(const std::string& folder, bool objectMode) {
    close();
    int fd = -1;
    // Intermediate files of runs that were killed go first; those of live
    // runs (other program instances) are held and stay.
    platform::removeUnheldFiles(folder, "planovex-", kUniqueNameLength, ".tmp");
    // The file comes back already open on fd; this object owns it and removes it in close().
    _path = makeUniqueFile(folder, "planovex-", ".tmp", fd);
    if (_path.empty())
        return false;
    _fd = fd;
    _ownsFile = true;
    _objectMode = objectMode;
    _block.assign(blockRecords * tempRecordSize, 0);  // 160 KiB
    return true;
}

bool TempRecordFile::openExisting(const std::string& path, bool objectMode) {
    close();
    _fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (_fd < 0)
        return false;
    struct stat st {};
    if (::fstat(_fd, &st) != 0) {
        close();
        return false;
    }
    _path = path;
    _ownsFile = false;
    _objectMode = objectMode;
    // Integer division leaves out a trailing piece, e.g. 85 bytes count as 2 records.
    _count = static_cast<uint64_t>(st.st_size) / tempRecordSize;
    _block.assign(blockRecords * tempRecordSize, 0);
    return true;
}

void TempRecordFile::close() {
    if (_fd >= 0) {
        flushBlock();
        ::close(_fd);
        if (_ownsFile)
            ::unlink(_path.c_str());
    }
    _fd = -1;
    _path.clear();
    _ownsFile = false;
    _count = 0;
    _cursor = 0;
    _blockFirst = 0;
    _blockLen = 0;
    _dirty = false;
    _pending = false;
    _failed.clear();
    _ioFailed = false;
    _block.clear();
    _block.shrink_to_fit();
}

bool TempRecordFile::flushBlock() {
    if (!_dirty || _fd < 0)
        return true;
    // _dirty is cleared before the write, so a failed block is not written again; _ioFailed stays
    // set until close().
    _dirty = false;
    if (!writeAllAt(_fd, _block.data(), _blockLen * tempRecordSize, _blockFirst * tempRecordSize)) {
        _ioFailed = true;
        return false;
    }
    return true;
}

bool TempRecordFile::loadBlock(uint64_t first) {
    // The single buffer is reused, so changes to the current block must reach the file before it
    // is overwritten.
    if (!flushBlock())
        return false;
    _blockFirst = first;
    _blockLen = 0;
    if (first >= _count)
        return true;
    const uint64_t want = std::min<uint64_t>(blockRecords, _count - first);
    uint64_t got = 0;
    if (!readAllAt(_fd, _block.data(), want * tempRecordSize, first * tempRecordSize, got))
        _ioFailed = true;
    _blockLen = got / tempRecordSize;
    // Example: with 100 records expected from position 4000 and only 60 arriving, _count becomes
    // 4060 and later reads stop there.
    if (_blockLen < want)
        _count = first + _blockLen;  // a short read ends the data
    return _blockLen > 0;
}

bool TempRecordFile::append(const TEMPSATZ& r) {
    if (_fd < 0 || _ioFailed)
        return false;
    // The block must be the tail of the file with room left.
    if (_blockFirst + _blockLen != _count || _blockLen == blockRecords) {
        if (!flushBlock())
            return false;
        _blockFirst = _count;
        _blockLen = 0;
    }
    encodeTempRecord(r, _block.data() + _blockLen * tempRecordSize);
    ++_blockLen;
    ++_count;
    _dirty = true;
    return !_ioFailed;
}

void TempRecordFile::noteUnwritten() {
    if (_pending && _objectMode) {
        // This keeps _failed ascending and free of duplicates, as isFailed()'s binary search
        // needs; a position not above the last noted one is not added.
        if (_failed.empty() || _failed.back() < _pendingPos)
            _failed.push_back(_pendingPos);
    }
    _pending = false;
}

void TempRecordFile::rewind() {
    noteUnwritten();
    flushBlock();
    _cursor = 0;
}

void TempRecordFile::endLoop() { noteUnwritten(); }

int TempRecordFile::LESEKOORDTEMP(double& nX, double& nY, double& nZ) {
    // The previous record, if it was read and not rewritten, is noted as failed before the cursor
    // moves on.
    noteUnwritten();
    // A failed read or flush (here or earlier) is no end of the data.
    if (_ioFailed)
        return readError;
    if (_fd < 0 || _cursor >= _count)
        return endOfData;
    if (_cursor < _blockFirst || _cursor >= _blockFirst + _blockLen) {
        // loadBlock() may shorten _count after a short read, so the cursor is checked again.
        if (!loadBlock(_cursor) || _cursor >= _count)
            return _ioFailed ? readError : endOfData;
    }
    _last = decodeTempRecord(_block.data() + (_cursor - _blockFirst) * tempRecordSize);
    nX = _last.x;
    nY = _last.y;
    nZ = _last.z;
    _pending = true;
    _pendingPos = _cursor;
    ++_cursor;
    return recordRead;
}

bool TempRecordFile::SCHREIBEKOORDTEMP(double nX, double nY, double nZ, int64_t nRecord, bool lWith3D) {
    if (_fd < 0 || _ioFailed)
        return false;
    if (_objectMode) {
        // Only the record just read can be rewritten, and only while it is still in the held
        // block; otherwise nothing is written.
        if (!_pending || _pendingPos < _blockFirst || _pendingPos >= _blockFirst + _blockLen)
            return false;
        unsigned char* p = _block.data() + (_pendingPos - _blockFirst) * tempRecordSize;
        byteorder::putLeF64(p + 16, nX);
        byteorder::putLeF64(p + 24, nY);
        byteorder::putLeF64(p + 32, nZ);
        _last.x = nX;
        _last.y = nY;
        _last.z = nZ;
        _dirty = true;
        _pending = false;
        return true;
    }
    TEMPSATZ r;
    r.rid = static_cast<int32_t>(nRecord);
    r.shapeType = lWith3D ? 11 : 1;
    r.part = 1;
    r.feature = static_cast<int32_t>(nRecord);
    r.x = nX;
    r.y = nY;
    r.z = nZ;
    return append(r);
}

bool TempRecordFile::isFailed(uint64_t position) const {
    // Relies on _failed being ascending, as noteUnwritten() keeps it.
    return std::binary_search(_failed.begin(), _failed.end(), position);
}

bool TempRecordFile::recordAt(uint64_t position, TEMPSATZ& r) {
    if (_fd < 0 || position >= _count)
        return false;
    // This neither moves the cursor nor clears a pending record, but it may replace the held block
    // after writing it back.
    if (position < _blockFirst || position >= _blockFirst + _blockLen) {
        if (!loadBlock(position) || position >= _count)
            return false;
    }
    r = decodeTempRecord(_block.data() + (position - _blockFirst) * tempRecordSize);
    return true;
}

// ---- FeatureGroupReader ----

FeatureGroupReader::FeatureGroupReader(TempRecordFile& file) : _file(file) { _file.endLoop(); }

bool FeatureGroupReader::next(FeatureGroup& group, const std::function<bool()>& goOn) {
    group.entries.clear();
    group.failed = false;
    group.firstPosition = _pos;
    TEMPSATZ r;
    if (!_file.recordAt(_pos, r))
        return false;
    // The record that ends a group is read again by the next call; e.g. features 3, 3, 7 give a
    // group at positions 0 and 1, then one starting at 2.
    const int32_t feature = r.feature;
    do {
        group.entries.push_back(r);
        // One noted position marks the whole group as failed.
        if (_file.isFailed(_pos))
            group.failed = true;
        ++_pos;
        // _pos has already passed the records taken, so a stopped group cannot be resumed.
        if (goOn && !goOn())
            return false;
    } while (_file.recordAt(_pos, r) && r.feature == feature);
    return true;
}

}  // namespace geoformats
