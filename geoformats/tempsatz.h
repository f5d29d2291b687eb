// The intermediate record file of a geometry file run: a flat file of
// fixed 40-byte records (TEMPSATZ), one per vertex or point, that carries
// besides X, Y and Z the feature a vertex belongs to, its part, the
// feature's shape type and its identifier (RID).
//
// Layout of a record, all fields little-endian, no header, no gaps:
//   0 RID (int32), 4 shape type (int32), 8 part number (int32, -9999 marks
//   the label point of a generate polygon), 12 feature number (int32),
//   16 X, 24 Y, 32 Z (IEEE doubles).
//
// Each run gets a file of its own under a unique name, removed when the
// object ends, so two program instances never share records. Records are
// held in blocks in memory, so the in-place rewrite of the record just read
// costs no seek of its own; every write result is checked (writeFailed()).
//
// Failed transformations: in object mode the run reads a record
// (LESEKOORDTEMP) and rewrites it (SCHREIBEKOORDTEMP) only when its
// transformation succeeded. A record read and not rewritten before the next
// read, a rewind or the end of the loop still holds source coordinates; the
// file notes it, and the feature groups that contain such a record say so
// (FeatureGroup::failed), so no converter writes source coordinates into a
// target as if they were transformed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace geoformats {

struct TEMPSATZ {
    int32_t rid = 0;
    int32_t shapeType = 0;
    int32_t part = 0;
    int32_t feature = 0;
    double x = 0;
    double y = 0;
    double z = 0;
};

constexpr int32_t labelPointPart = -9999;
constexpr uint64_t tempRecordSize = 40;

void encodeTempRecord(const TEMPSATZ& r, unsigned char* out40);
TEMPSATZ decodeTempRecord(const unsigned char* in40);

// The identification prefix that a text target line carries for a record:
// with a separator "RID:" rid sep "Shp:" type sep "Prt:" part sep "Rec:"
// feature; without one each number zero-filled to 12, 2, 5 and 5 places,
// the four items separated by single blanks (43 characters). A number
// wider than its place is written in full; a negative number carries its
// sign before the zeros.
std::string identificationPrefix(const TEMPSATZ& r, bool separatorForm, const std::string& separator);

class TempRecordFile {
public:
    // LESEKOORDTEMP results (the run's read status codes).
    static constexpr int recordRead = 0;
    static constexpr int readError = 1;
    static constexpr int endOfData = 2;

    TempRecordFile() = default;
    ~TempRecordFile();
    TempRecordFile(const TempRecordFile&) = delete;
    TempRecordFile& operator=(const TempRecordFile&) = delete;

    // Creates an empty file under a unique name in folder. objectMode: the
    // run rewrites the records it reads (geometry source and geometry
    // target); otherwise SCHREIBEKOORDTEMP appends point records.
    bool create(const std::string& folder, bool objectMode);
    // Opens an existing record file as it stands (kept at the end); for
    // reading files made elsewhere.
    bool openExisting(const std::string& path, bool objectMode);
    // Closes the file and removes it when this object created it.
    void close();
    bool isOpen() const { return _fd >= 0; }
    const std::string& path() const { return _path; }
    bool objectMode() const { return _objectMode; }

    // Appends one whole record at the end of the file; false (nothing
    // appended) once a read or write of the file has failed.
    bool append(const TEMPSATZ& r);
    // Moves to the first record.
    void rewind();
    // Reads the next record: recordRead with its X, Y, Z, or endOfData (the
    // arguments untouched). A trailing piece shorter than a record is never
    // read as one. readError (arguments untouched) once a read or write of
    // the file has failed: the records can no longer be trusted.
    int LESEKOORDTEMP(double& nX, double& nY, double& nZ);
    // The record that the last LESEKOORDTEMP returned.
    const TEMPSATZ& lastRecord() const { return _last; }
    // Object mode: replaces X, Y and Z of the record just read (RID, type,
    // part and feature number stay). Otherwise appends a point record with
    // RID = feature number = nRecord, part 1 and shape type 1, or 11 with
    // lWith3D. False when nothing could be written, and always once a read
    // or write of the file has failed.
    bool SCHREIBEKOORDTEMP(double nX, double nY, double nZ, int64_t nRecord, bool lWith3D);
    // Ends the record loop: a record read but not rewritten counts as failed.
    void endLoop();

    // Number of records in the file.
    uint64_t recordCount() const { return _count; }
    // Records noted as failed (positions from 0, ascending).
    const std::vector<uint64_t>& failedRecords() const { return _failed; }
    bool isFailed(uint64_t position) const;
    // True once a write or read of the file failed.
    bool ioFailed() const { return _ioFailed; }

    // Reads the record at a position (from 0); false behind the end.
    bool recordAt(uint64_t position, TEMPSATZ& r);

private:
    bool flushBlock();
    bool loadBlock(uint64_t first);
    void noteUnwritten();

    int _fd = -1;
    std::string _path;
    bool _ownsFile = false;
    bool _objectMode = false;
    uint64_t _count = 0;       // whole records in the file
    uint64_t _cursor = 0;      // position of the next record to read
    std::vector<unsigned char> _block;
    uint64_t _blockFirst = 0;  // position of the block's first record
    uint64_t _blockLen = 0;    // records held
    bool _dirty = false;
    bool _ioFailed = false;
    TEMPSATZ _last;
    bool _pending = false;     // _last was read and not rewritten yet
    uint64_t _pendingPos = 0;
    std::vector<uint64_t> _failed;
};

// One feature group: the consecutive records sharing a feature number.
struct FeatureGroup {
    std::vector<TEMPSATZ> entries;
    uint64_t firstPosition = 0;  // position of the first entry in the file
    bool failed = false;         // an entry still holds untransformed values
};

// Reads the file group by group from its start, holding at most one
// record ahead.
class FeatureGroupReader {
public:
    explicit FeatureGroupReader(TempRecordFile& file);
    // The next group; false when the file holds no further record. goOn,
    // when given, is asked after each record of the group (a group may hold
    // millions): false stops the reading there and answers false too, the
    // group left incomplete (the reader is not to be used again).
    bool next(FeatureGroup& group, const std::function<bool()>& goOn = {});

private:
    TempRecordFile& _file;
    uint64_t _pos = 0;
};

}  // namespace geoformats
