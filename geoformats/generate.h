// The ArcInfo generate file in the file engine.
//
// A generate file is text of one of two kinds: a point file (one line "id,
// X, Y[, Z]" per point, one END at the end) or a line and polygon file
// (per feature an id line, its vertex lines and END; a second END at the
// end). The kind is decided from the whole content, never from the last
// few bytes: a file whose lines fit neither kind is an error, so garbage
// never passes as an empty success.
//
// importGenerate turns every feature into intermediate records (label
// point of a polygon with part -9999, rings closed, consecutive features
// with one id numbered as parts). A value that is no number is an error of
// its point or feature alone, as in every coordinate reader. A line the
// reader cannot take otherwise (a numeric line longer than 100 bytes, an id
// outside the record id's range, a feature of the wrong shape) is an error
// of the file, named with its line number; a read error ends the import as
// a failure.
//
// exportGenerate writes the feature groups of the intermediate file as
// generate text and the closing END, which is written in every case.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <vector>

#include "filetrans/formats.h"
#include "geoformats/runhooks.h"
#include "geoformats/shapeengine.h"
#include "geoformats/tempsatz.h"

namespace geoformats {

// The values of one numeric line (at most four); false when a value is no
// number, a number that runs on into other characters ("45a789.120",
// "1e5", "12-5") included.
bool scanGenerateNumbers(const std::string& line, std::vector<double>& numbers);

// Reads the generate text of in (seekable) into temp, which must be open.
// True when the whole source was read; otherwise the failure has been
// shown and written to the protocol. temp is left at its start.
// A point or feature with a value that is no number is left out and is an
// error of its own: its text ("Line <n>: " and the reader's no-coordinate
// text) goes to recordErrors, or, without that, is shown and written to
// the protocol at once; the import goes on.
bool importGenerate(std::istream& in, TempRecordFile& temp, const RunHooks& hooks,
                    std::vector<std::string>* recordErrors = nullptr);
bool importGenerate(const std::string& path, TempRecordFile& temp, const RunHooks& hooks,
                    std::vector<std::string>* recordErrors = nullptr);

// Writes the groups of temp as generate lines through writeLine (one line
// without its end each; false: the write failed). Groups holding a record
// that failed to transform are left out (a protocol line counts them).
bool exportGenerate(TempRecordFile& temp, const std::function<bool(const std::string&)>& writeLine,
                    const RunHooks& hooks);

class GENERREADER : public INTERMEDIATEREADER {
protected:
    bool importSource(const std::string& path, TempRecordFile& temp, const RunHooks& hooks) override;
};

class GENERWRITER : public INTERMEDIATEWRITER {
public:
    bool FINISH(RUNCONTEXT& run, bool cancelled) override;
};

// The generate rows of the engine's dispatch table.
void registerGenerateFormats();

}  // namespace geoformats
