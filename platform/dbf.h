// dBase tables: the runtime's DBF table drivers over shapelib. Tables are
// used in work areas that are named by an alias (letter case does not
// matter); each area has a current record. Field numbers count from 1.
//
// The driver names "CAVODBF", "DBFNTX" and "DBFMDX" are accepted; all read
// and write dBase III/IV tables without memo fields or indexes.
//
// Program-wide settings: records marked as deleted are hidden from
// goTop/skip/eof (default on); ANSI mode (default on) stores and returns
// character data unchanged and creates tables marked ANSI, while with it off
// new tables are marked OEM and the character data of OEM tables is
// converted between the OEM and the ANSI code page (ansi.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::dbf {

struct FieldSpec {
    std::string name;  // up to 10 characters, kept in upper case
    char type = 'C';   // C character, N numeric, F float, L logical, D date
    int width = 10;
    int decimals = 0;
};

// A field value. text is always filled: the stored characters of a
// character field (trailing blanks kept), the trimmed digits of a numeric
// field, "T"/"F" (or "" when blank) of a logical one and "YYYYMMDD" (or "")
// of a date; number is filled for numeric fields (blank reads as 0), logic
// for logical fields. Kind none: no such area or field.
struct FieldValue {
    enum class Kind { none, text, number, logic, date };
    Kind kind = Kind::none;
    std::string text;
    double number = 0;
    bool logic = false;

    static FieldValue ofText(std::string s);
    static FieldValue ofNumber(double d);
    static FieldValue ofLogic(bool b);
    static FieldValue ofDate(std::string yyyymmdd);
};

bool isKnownDriver(const std::string& driver);
void setDefaultDriver(const std::string& driver);  // "DBFMDX" unless set
std::string defaultDriver();
void setAnsi(bool on);
bool ansi();
void setDeletedHidden(bool on);
bool deletedHidden();

// Opens a table in a new work area under alias with the first known driver
// of the list; shared lets other openers in, exclusive keeps them out (and
// fails while someone else has the table open). False when the alias is in
// use, no driver is known, or the file is missing, locked or no dBase
// table; no area is opened then. The current record is the first one.
bool useArea(const std::string& file, const std::string& alias, const std::vector<std::string>& drivers,
             bool shared, bool readOnly);
// Tables are opened and created under the name given, whatever its
// extension (shapelib alone would append ".dbf"), so a temporary file can
// stand in for a table until it is renamed.
//
// Creates a table with these fields (a file of that name is replaced) and
// closes it again; false too when it could not be written whole. driver "" is the default driver. False for an unknown
// driver, a field that dBase cannot hold, or a file that cannot be written.
bool createTable(const std::string& file, const std::vector<FieldSpec>& fields,
                 const std::string& driver = "");
// Closes a work area; false when there is none of that alias, or when a
// write to its table failed (a full disk, a device), so that a table that
// did not reach the disk whole is never taken for written.
bool closeArea(const std::string& alias);
// True once a write to the table of the area failed; the area stays open.
bool writeFailed(const std::string& alias);
void closeAllAreas();
bool areaExists(const std::string& alias);

std::vector<FieldSpec> structure(const std::string& alias);
int fieldCount(const std::string& alias);
std::optional<FieldSpec> fieldSpec(const std::string& alias, int field);
// True when the table is marked ANSI (or carries no mark), false for OEM.
bool tableIsAnsi(const std::string& alias);

// The physical number of records, deleted ones included.
long recordCount(const std::string& alias);
// The current record, from 1; recordCount + 1 at the end of the table.
long recordNumber(const std::string& alias);
bool goTop(const std::string& alias);
// Moves by n records (hidden records are passed over). False without area.
bool skip(const std::string& alias, long n = 1);
// True behind the last record (and without area).
bool eof(const std::string& alias);
bool isDeleted(const std::string& alias);
bool deleteRecord(const std::string& alias);

// The value of a field of the current record (a blank record at the end of
// the table).
FieldValue fieldGet(const std::string& alias, int field);
// Stores a value into a field of the current record: texts are padded with
// blanks or cut to the field's width, numbers are written with the field's
// decimals (a number too wide for the field fills it with "*"). False for
// a read-only area, the end of the table, or a value that the field cannot
// take (a number for a character field, a text that is no number for a
// numeric field, ...).
bool fieldPut(const std::string& alias, int field, const FieldValue& value);
// Appends a blank record, which becomes the current record. Changes of a
// record reach the file when another record is read or appended, the new
// record count when the area is closed.
bool appendBlank(const std::string& alias);
// Copies up to maxRecords records, from the first record on, into a new
// table of the same structure and character set (a file of that name is
// replaced). Hidden deleted records are not copied.
bool copyRecords(const std::string& alias, const std::string& file, long maxRecords);

// A new table written front to back in one pass, for the targets of long
// runs: records reach the file through a buffer, where the work-area
// functions seek and write once or twice for every record. The table is
// the one createTable makes, with the same records appendBlank and
// fieldPut would store.
class TableWriter {
public:
    TableWriter() = default;
    // An unfinished table is finished.
    ~TableWriter();
    TableWriter(const TableWriter&) = delete;
    TableWriter& operator=(const TableWriter&) = delete;

    // Creates the table (a file of that name is replaced); false as
    // createTable, or when the new file cannot be opened for writing.
    bool create(const std::string& file, const std::vector<FieldSpec>& fields, const std::string& driver = "");
    // Appends one record, the values in field order (missing ones stay
    // blank). False for a value that its field cannot take (the field then
    // stays blank) or a write that failed.
    bool append(const std::vector<FieldValue>& values);
    // Writes the end mark and the record count and closes the file; false
    // when any write failed or the table was never created.
    bool finish();
    long records() const { return static_cast<long>(count_); }
    bool isOpen() const { return fd_ >= 0; }
    // True once a write failed (a value its field cannot take is no failure).
    bool failed() const { return fd_ >= 0 && !ok_; }

private:
    bool flush();

    int fd_ = -1;
    std::vector<FieldSpec> fields_;
    int oemCodePage_ = 0;
    std::string buffer_;
    std::string record_;
    std::size_t recordLength_ = 0;
    std::uint32_t count_ = 0;
    bool ok_ = false;
};

}  // namespace platform::dbf
