// A text file for appending log lines, optionally stamped with the date and
// the time, and for reading it back line by line. Operations never raise
// errors: they answer false or an empty line and leave the file system's
// error code in LASTERROR.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/fileio.h"

class GCSLOGFILE {
public:
    // Opens the file: an existing one is opened shared for reading and
    // writing when lAppend is set, otherwise emptied; a missing one is
    // created. nLineLength is the longest line READLINE returns.
    explicit GCSLOGFILE(const std::string& cFileName = "Test.log", bool lLineBreak = true, bool lDate = false,
                        bool lTime = false, bool lAppend = true, uint32_t nLineLength = 256);
    ~GCSLOGFILE();
    GCSLOGFILE(const GCSLOGFILE&) = delete;
    GCSLOGFILE& operator=(const GCSLOGFILE&) = delete;

    // Appends one entry: the stamps that are switched on, the text, and CR
    // LF with the line-break switch. Text that could not be written stays
    // pending and goes out with the next WRITE or CLOSE.
    bool WRITE(const std::string& cText = "");
    // Appends the line and CR LF as they stand (no stamps, no pending text).
    bool WRITELINE(const std::string& cLine = "");
    // The next line from the current position, without its line break, cut
    // to the line length.
    std::string READLINE();
    void GOTOP();
    void GOBOTTOM();
    // Moves by nOffset from the start (0), the current position (1) or the
    // end (2); true when the new position is not at the end of the file.
    bool SEEK(int64_t nOffset, int nOrigin = 1);
    // Writes what is pending and closes the file; true when it is closed or
    // was not open.
    bool CLOSE();

    const std::string& BUFFER() const { return buffer_; }
    bool ISOPEN() const { return open_; }
    uint32_t LASTERROR() const { return lastError_; }
    const std::string& FILENAME() const { return fileName_; }
    // EOF: the position is at the end of the file (EOF itself is a C macro).
    bool ISEOF() const;
    // The number of lines from the current position to the end; the
    // position is at the end afterwards.
    uint32_t LINECOUNT();
    // The file size in bytes; the position is at the end afterwards.
    int64_t SIZE();

    // The stamp source: "YYYYMMDD" and "hh:mm:ss" of the moment. Tests put a
    // fixed clock in place; empty restores the real one.
    struct Stamp {
        std::string date;
        std::string time;
    };
    static void setClock(std::function<Stamp()> clock);

private:
    bool writePending();

    platform::FileHandle handle_ = platform::invalidFile;
    std::string buffer_;
    bool lineBreak_;
    bool date_;
    bool time_;
    bool open_ = false;
    uint32_t lastError_ = 0;
    std::string fileName_;
    uint32_t lineLength_;
};
