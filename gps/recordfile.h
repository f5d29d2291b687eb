// The GPS record file ("*.gps"): a header line and one record of 13
// semicolon-separated fields per measurement, CR LF line ends.
//
// The open file is held under the path it was opened with; changing the
// dialog's record-file name (a settings file loaded meanwhile) never moves
// the records elsewhere. Every write is checked: a record that cannot be
// written is kept and written before the next one, and the failure is
// reported (lastError, unwritten()), so no measurement is lost silently.
// The file is only ever extended when it is a GPS record file (it starts
// with the header) or empty; for any other existing file the owner is asked
// whether it may be replaced, as when extending is off.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/fileio.h"

namespace gps {

constexpr const char* GPS_RECORD_HEADER =
    "LonGPS;LatGPS;EllHgt;NormHgt;Speed;Direct;Time;NumSat;PointNum;EastCalc;NorthCalc;HgtCalc;Desc";

// The 13 fields of one record, in header order.
using GpsRecordFields = std::array<std::string, 13>;
// The record line (without CR LF): the fields joined by ";".
std::string recordLine(const GpsRecordFields& fields);

enum class RecordOpen {
    opened,        // an existing record file, extended
    created,       // a new file with its header
    cancelled,     // the owner did not allow replacing an existing file
    alreadyOpen,   // text 26
    noName,        // text 32
    badName,       // the name failed its check (protocol file, not a plain file ...)
    failed,        // cannot be created or opened: text 19
};

class GPSRECORDFILE {
public:
    GPSRECORDFILE() = default;
    ~GPSRECORDFILE() { close(); }
    GPSRECORDFILE(const GPSRECORDFILE&) = delete;
    GPSRECORDFILE& operator=(const GPSRECORDFILE&) = delete;

    // askReplace(path): may the existing file be replaced by a new record
    // file? Asked when extend is off, or when the file is not a record file.
    // protocolFile: never opened as a record file.
    RecordOpen open(const std::string& path, bool extend, const std::function<bool(const std::string&)>& askReplace,
                    const std::string& protocolFile = {});
    // Appends one record (CR LF added). FALSE when it could not be written;
    // it is then kept and tried again before the next record and at close.
    bool append(const std::string& line);
    // Closes; FALSE when records were still unwritten or the close failed.
    bool close();

    bool isOpen() const { return handle_ != platform::invalidFile; }
    const std::string& path() const { return path_; }
    std::size_t unwritten() const { return pending_.size(); }
    std::uint64_t written() const { return written_; }
    // The system error text of the last failure ("" none).
    const std::string& lastError() const { return lastError_; }

private:
    bool flushPending();

    platform::FileHandle handle_ = platform::invalidFile;
    std::string path_;
    std::int64_t end_ = 0;  // end of the last complete record
    std::vector<std::string> pending_;
    std::uint64_t written_ = 0;
    std::string lastError_;
    bool dirtyTail_ = false;
};

// Shows a record file: with the configured text editor (started with an
// argument vector: the program, then the file), else with the desktop's
// program for it, else with the last resort (a text editor of the
// desktop). FALSE when none worked (text 28).
struct RecordViewer {
    std::function<bool(const std::string& program, const std::vector<std::string>& args)> startProgram;
    std::function<bool(const std::string& path)> openWithDesktop;
    std::function<bool(const std::string& path)> lastResort;
};
bool viewRecordFile(const std::string& path, const std::string& editor, const RecordViewer& viewer);

}  // namespace gps
