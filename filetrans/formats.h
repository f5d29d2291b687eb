// The readers and writers of the file engine and the table that chooses
// them.
//
// A file run (rundriver.h) reads its source record by record with one
// COORDREADER and writes each transformed record with one COORDWRITER. Both
// are small classes, one per format and layout, made fresh for every run
// by a maker found in the dispatch table: the first row whose key fits the
// run's settings wins, as rows are tested in the order they were added.
//
// Adding a format (say the CSV source and target):
//   1. filetrans/csv.h / csv.cpp: a class CSVREADER : public COORDREADER
//      (a reader of one record per line derives LINEREADER, linesource.h,
//      and keeps only its settings and the finding of values in a line)
//      and a class CSVWRITER : public COORDWRITER, and a function
//      `void registerCsvFormats()` that calls addReader / addWriter with the
//      key and a maker for each.
//   2. one line calling it in addBuiltInFormats() (install.cpp), in the
//      order the rows are to be tried.
//   3. tests under tests/filetrans/, a fuzz target for a reader.
//
// What a reader and a writer see of the run is its RUNCONTEXT: the run's
// settings (RUNSETTINGS, taken from the main window once), the per-record
// texts _CTEXTVOR ... _CPUNKTBESCHR, the source handle, the target file,
// the transformation request, the protocol, the line filter and the few
// services of the run around a long step. Readers and writers never touch a control and never show a
// notice themselves: errors go back as texts and results.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "filetrans/lesestatus.h"
#include "foundation/runsettings.h"
#include "filetrans/targetfile.h"
#include "geodesy/transrequest.h"
#include "platform/fileio.h"
#include "platform/usual.h"

class RUNCONTEXT;

// ---------------------------------------------------------------- keys

enum class FILETYPE { none, text, csv, dbase, shape, generate, kml, gpx };

// Three-way match of a key: the row holds for either value, or only one.
enum class MATCH { any, yes, no };

// What selects a reader. The row fits when its type equals the source
// type and every MATCH field is `any` or agrees with the run.
struct SOURCEKEY {
    FILETYPE type = FILETYPE::none;
    MATCH alphanumeric = MATCH::any;     // _NKOORDTYPQ != 0
    MATCH lineIndependent = MATCH::any;  // _LZEILENUNAB (text sources)
    MATCH bySeparator = MATCH::any;      // _LSEPARATORQUELL (text sources)
    MATCH blankNotation = MATCH::any;    // alphanumeric text source in system 894
};

// What selects a writer: the target type and whether the run goes through
// the intermediate file (a shapefile or generate file takes part).
struct TARGETKEY {
    FILETYPE type = FILETYPE::none;
    MATCH intermediate = MATCH::any;
};

// ---------------------------------------------------------------- texts

// The main-window texts (RUNCONTEXT::text) that readers and writers show.
namespace runtext {
constexpr int kLine = 5;           // "Line": the label of a line reader's error
constexpr int kNoValue = 18;       // "holds no value.": behind a dBase field's name
constexpr int kLineTooLong = 21;   // a line of more than 1000 characters
constexpr int kLineEmpty = 22;     // a line of blanks
constexpr int kNoCoordinate = 23;  // the record holds no coordinate
constexpr int kNotDbase = 26;      // behind a file name without the dBase ending
constexpr int kCannotOpen = 27;    // a file that cannot be opened, read or created
constexpr int kFileEmpty = 28;     // an empty source
constexpr int kSourceFewFields = 29;   // a dBase source with fewer fields than needed ("#")
constexpr int kSourceFieldType = 30;   // a dBase coordinate field of the wrong type
constexpr int kTargetFewFields = 31;   // an extended dBase target with too few fields
constexpr int kTargetFieldType = 32;   // an extended dBase target with another field
constexpr int kPoint = 42;         // "Point": the label of a block reader's error
}  // namespace runtext

// ---------------------------------------------------------------- records

// One record as read (source) or as transformed (target): X and Y of a
// numeric notation, the notation text of an alphanumeric one, the height.
using RECORD = TRANSPOINT;

// The texts a line reader leaves with a record and a text target writes
// around the values: _CTEXTVOR, _CTEXTZWISCHENXY, _CTEXTZWISCHENYZ,
// _CTEXTNACH, _CPUNKTNAME, _CPUNKTBESCHR. A view: the strings are the run's
// (textsOf) or a record's copies read ahead.
struct RECORDTEXTS {
    std::string* vor;
    std::string* zwischenXY;
    std::string* zwischenYZ;
    std::string* nach;
    std::string* name;
    std::string* beschr;
};
RECORDTEXTS textsOf(RUNTEXTS& texts);

// ---------------------------------------------------------------- parts apart

// What a line reader does with a line once it has been taken from the
// source, when that needs nothing but the line and settings that stay the
// same through the run. The run may then parse lines read ahead on worker
// threads (readahead.h), so PARSE must be safe to call from several threads
// at once and touch nothing but its arguments.
class LINEPARSER {
public:
    virtual ~LINEPARSER() = default;
    // The rest of READ for a line that TAKELINE answered READ for: the
    // values into record, the texts READ sets into texts. For ERROR and
    // ERROR_COPY the error text is set; unlike READ, PARSE leaves writing it
    // to the protocol to the caller.
    virtual LESESTATUS PARSE(const std::string& line, int64_t counter, RECORD& record, const RECORDTEXTS& texts,
                             std::string& error) const = 0;
};

// What a writer of one line per record writes for a transformed record,
// when the line needs nothing but the record, its texts and settings that
// stay the same through the run: lines may then be made on worker threads,
// so FORMAT must be safe to call from several threads at once.
class LINEFORMATTER {
public:
    virtual ~LINEFORMATTER() = default;
    // Sets out to exactly the bytes WRITE would write; texts change as
    // WRITE changes the run's.
    virtual void FORMAT(const RECORD& source, const RECORD& target, const RECORDTEXTS& texts,
                        std::string& out) const = 0;
};

// ---------------------------------------------------------------- reader

class COORDREADER {
public:
    virtual ~COORDREADER() = default;
    // Opens and checks the source (the file name is the settings'
    // _CDATEINAMEQ). On failure the reader has set the message (the file
    // name, ": " and a main-window text) with run.refuse() and closed what
    // it opened. The default opens a plain file for reading: text 27 when
    // it cannot be opened (also a folder), text 28 when it is empty.
    virtual bool OPEN(RUNCONTEXT& run);
    // Before the first record, after the KML/GPX question: geometry sources
    // convert themselves into intermediate records here. FALSE ends the run
    // (the reader has reported why).
    virtual bool PREPARE(RUNCONTEXT& run) { return true; }
    // Reads the next record. counter: the line counter for a reader that
    // counts lines (countsLines()), else the record counter; used only in
    // error texts. Values are meaningful only for READ; an error text only
    // for ERROR and ERROR_COPY, and then the reader has already written it
    // to the protocol (run.SCHREIBEFEHLER). For FILTERED_COPY, ERROR_COPY
    // and OUTSIDE_COPY the line to copy is left in the run's _CTEXTVOR.
    virtual LESESTATUS READ(RUNCONTEXT& run, RECORD& record, std::string& error, int64_t counter) = 0;
    // Closes the source (always called once at the end of a run that
    // opened it; must accept being called after a failed OPEN).
    virtual void CLOSE(RUNCONTEXT& run);
    // TRUE for a source read line by line (progress and error lines count
    // lines, labelled main-window text 5); FALSE counts records (text 42).
    virtual bool countsLines() const { return true; }
    // A reader that can hand the parsing of its lines out: its parser
    // (living as long as the reader; null when it cannot), and TAKELINE,
    // which does what READ does up to the parsing. TAKELINE's READ leaves
    // the line for LINEPARSER::PARSE in line; any other answer is the
    // record's, as READ would give it.
    virtual const LINEPARSER* lineParser(RUNCONTEXT& run) { return nullptr; }
    virtual LESESTATUS TAKELINE(RUNCONTEXT& run, std::string& line, std::string& error, int64_t counter) {
        return lesestatus::END;
    }
};

// ---------------------------------------------------------------- writer

class COORDWRITER {
public:
    virtual ~COORDWRITER() = default;
    // Opens the target (the settings' _CDATEINAMEZ) into run.target() or its
    // own store, after checking its name. On failure the writer has set the
    // message with run.refuse(). The default: a plain target file, extended
    // when _LDATEIERWEITERN is set (text 27 when it cannot be prepared).
    virtual bool OPEN(RUNCONTEXT& run);
    // Writes one transformed record. source: as read, after the source
    // adjustments (numeric) or the notation as read; target: after the
    // target adjustments. nRecord: the running number of the record among
    // those written (1, 2, 3 ...). FALSE: the write failed; the run ends.
    virtual bool WRITE(RUNCONTEXT& run, const RECORD& source, const RECORD& target, int64_t nRecord) = 0;
    // Copies the run's _CTEXTVOR through as one line (filtered lines,
    // lines with errors or values outside the limits). Only plain-file
    // targets copy; the default writes _CTEXTVOR + CR LF.
    virtual bool COPYLINE(RUNCONTEXT& run);
    // After the loop (also after a cancellation): closing lines, the
    // conversion of intermediate records. cancelled: the user stopped the
    // run. FALSE: the run failed (the writer has reported why).
    virtual bool FINISH(RUNCONTEXT& run, bool cancelled) { return true; }
    // Puts the result in place of the target (the default commits
    // run.target()); called only when the run ended normally. FALSE: the
    // target could not be put in place.
    virtual bool COMMIT(RUNCONTEXT& run);
    // Drops what was written; the old target stays as it was.
    virtual void DISCARD(RUNCONTEXT& run);
    // Whether the protocol's error lines may go into this target as well
    // (text targets with _LSCHREIBEFEHLER).
    virtual bool takesErrorLines() const { return false; }
    // A writer whose lines can be made apart from the run: its formatter
    // (living as long as the writer), null when it cannot. The run then
    // writes the formatted bytes to run.target() instead of calling WRITE.
    virtual const LINEFORMATTER* lineFormatter(RUNCONTEXT& run) { return nullptr; }
};

// A writer of one line per record that lets the run make its lines apart:
// FORMAT makes the line, WRITE writes it with the run's texts.
class LINEWRITER : public COORDWRITER, protected LINEFORMATTER {
public:
    bool WRITE(RUNCONTEXT& run, const RECORD& source, const RECORD& target, int64_t nRecord) override;
    const LINEFORMATTER* lineFormatter(RUNCONTEXT& run) override;

protected:
    // The run's settings and the systems of both sides, taken at the first
    // record (they cannot change during a run).
    const RUNSETTINGS* settings_ = nullptr;
    uint16_t systemSource_ = 0, systemTarget_ = 0;

private:
    void takeSystems(RUNCONTEXT& run);
    std::string line_;
};

// ---------------------------------------------------------------- table

using READERMAKER = std::function<std::unique_ptr<COORDREADER>()>;
using WRITERMAKER = std::function<std::unique_ptr<COORDWRITER>()>;

// Adds a row at the end of the table.
void addReader(const SOURCEKEY& key, READERMAKER maker);
void addWriter(const TARGETKEY& key, WRITERMAKER maker);
// Empties both tables (tests) and, with lBuiltIn, adds the program's own
// formats again (registerFileFormats).
void resetFileFormats(bool lBuiltIn);
// Adds the rows of a file type whose reader is made for a numeric or an
// alphanumeric notation (READER(bool alphanumeric)) and whose writer serves
// both.
template <class READER, class WRITER>
void addFormatsOf(FILETYPE type) {
    SOURCEKEY key;
    key.type = type;
    key.alphanumeric = MATCH::no;
    addReader(key, [] { return std::make_unique<READER>(false); });
    key.alphanumeric = MATCH::yes;
    addReader(key, [] { return std::make_unique<READER>(true); });
    TARGETKEY target;
    target.type = type;
    addWriter(target, [] { return std::make_unique<WRITER>(); });
}
// Adds the program's formats, once per table reset.
void registerFileFormats();
// The one list of the program's own formats (install.cpp); called by
// registerFileFormats.
void addBuiltInFormats();

// The settings of a run as the table sees them.
SOURCEKEY sourceKeyOf(const RUNSETTINGS& settings);
TARGETKEY targetKeyOf(const RUNSETTINGS& settings);
FILETYPE sourceTypeOf(const RUNSETTINGS& settings);
FILETYPE targetTypeOf(const RUNSETTINGS& settings);

// The maker of the first row that fits; null when none fits.
std::unique_ptr<COORDREADER> findReader(const SOURCEKEY& key);
std::unique_ptr<COORDWRITER> findWriter(const TARGETKEY& key);

// ---------------------------------------------------------------- the run

// What a reader and a writer see of the run (rundriver.cpp owns it).
class RUNCONTEXT {
public:
    virtual ~RUNCONTEXT() = default;
    // The settings of the run, taken once before anything was opened.
    virtual const RUNSETTINGS& settings() const = 0;
    // The request the run transforms with (built once before the loop).
    virtual const TRANSREQUEST& request() const = 0;
    // Main-window text n.
    virtual std::string text(int n) const = 0;
    // The source handle of a plain source (0 when none is open), settable
    // by a reader's OPEN.
    platform::FileHandle source = 0;
    // The texts of the record in hand (RUNTEXTS).
    RUNTEXTS texts;
    // Where a reader of blocks stands in its source (bytes read so far).
    int64_t readOffset = 0;
    // The plain target file (writers that write a plain file use it).
    TARGETFILE& target() { return target_; }
    // Refuses the opening: shows "<file>: <text>" (or the text alone when
    // file is empty) as the error notice; the run writes it to the protocol.
    virtual void refuse(const std::string& file, const std::string& message) = 0;
    // One error line: into a text target that takes error lines, then into
    // the protocol when it is open.
    virtual void SCHREIBEFEHLER(const std::string& line) = 0;
    // The line filter (FILTERZEILE): READ (0), FILTERED_COPY (4) with the
    // line in _CTEXTVOR, or FILTERED_DROP (5).
    virtual LESESTATUS FILTERZEILE(const std::string& line, int64_t nLine) = 0;

    // What a long step inside a reader or writer (a geometry conversion)
    // needs of the run around it:
    // one line into the protocol when it is open (nothing else);
    virtual void protocolLine(const std::string& line) = 0;
    // whether the user asked to stop the run;
    virtual bool cancelRequested() const = 0;
    // TRUE, once, when the run's progress tick came since the last call;
    virtual bool takeTick() = 0;
    // the progress text in the status line;
    virtual void showProgress(const std::string& text) = 0;
    // the last source and target coordinates in the program's fields;
    virtual void showCoordinates(const RECORD& source, const RECORD& target) = 0;
    // the window's messages pumped when they were last pumped a while ago
    // (RUNFRAME::pulse): cheap enough to call for every record or vertex;
    // answers whether it pumped.
    virtual bool pulse() { return false; }

protected:
    TARGETFILE target_;
};

// The line filter on its own, for readers and tests: leading lines, blank
// lines, filter words and selection words of the run's settings; a line
// to copy goes into the texts' _CTEXTVOR.
LESESTATUS FILTERZEILE(const RUNSETTINGS& settings, RUNTEXTS& texts, const std::string& cLine, int64_t nLine);
