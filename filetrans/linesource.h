// Taking one line from a text or CSV source: the frame every line reader
// shares before it looks for values.
//
// A line is at most 1000 characters. A longer line is one error record (the
// rest of it is passed over, so it never turns into further records that
// could be transformed); a line of exactly 1000 characters with its CR LF is
// an ordinary line. A source that can no longer be read gives one error and
// then the end of the data, so nothing passes silently.
#pragma once

#include <cstdint>
#include <string>

#include "filetrans/formats.h"

constexpr uint32_t kSourceLineLimit = 1000;

// Reads the next line into line and answers:
//   READ: a line to look at (not empty, not filtered);
//   END: no line left (or the source failed before);
//   ERROR: too long (text 21) or the source failed (text 27); the error text
//          is set and written to the protocol;
//   FILTERED_COPY / FILTERED_DROP: from the line filter when it is on;
//   ERROR_COPY / ERROR: an empty line (text 22), ERROR_COPY when
//          copyEmpty (the empty line is then written through as _CTEXTVOR).
// readFailed keeps the failed state of the source between calls.
LESESTATUS takeSourceLine(RUNCONTEXT& run, std::string& line, std::string& error, int64_t counter,
                          bool copyEmpty, bool& readFailed);

// Reads the next line of at most kSourceLineLimit characters; a longer line
// is consumed to its end and reported by tooLong (line then holds its first
// characters). FALSE at the end of the file or after a failed read
// (failed set).
bool readSourceLine(platform::FileHandle h, std::string& line, bool& tooLong, bool& failed);

// The error text of a reader: label, blank, counter, ": ", message.
std::string readerErrorText(const std::string& label, int64_t counter, const std::string& message);

// The reader's error: the text is composed, written to the protocol and
// returned in error.
void readerError(RUNCONTEXT& run, std::string& error, int label, int64_t counter, int message);

// A line's point name and description become the run's current ones when
// point names are read; an empty one keeps the last.
void takePointNames(const RUNSETTINGS& settings, RUNTEXTS& texts, const std::string& name,
                    const std::string& description);

// A value text that is a whole number and nothing else, once blanks around
// it are removed: an optional sign, digits with at most one point, at
// least one digit. Empty texts, a lone sign or point and "12abc" are none.
bool isPlainNumber(const std::string& text, double& value);
