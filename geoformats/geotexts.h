// The geometry formats' own texts (language section GEOFORMATS_STRING),
// for what the main window's numbered texts do not cover: features left
// out because their coordinates failed to transform, target files that
// cannot be written, and the intermediate file. "#" in a text stands for a
// number or a name.
#pragma once

#include <cstdint>
#include <string>

#include "geoformats/runhooks.h"

namespace geoformats {

enum class GeoText {
    featuresNotTransformed = 1,  // "#": count of features left out
    targetNotWritten = 2,
    tempNotCreated = 3,
    tempNotWritten = 4,
    tempNotRead = 5,
    coordinateTooLarge = 6,      // "#": id of the feature
    noPrjWritten = 7,
};

// The text in the current language, "#" replaced by arg.
std::string geoText(GeoText which, const std::string& arg = std::string());

// Text n of a section of the language file, or fallbackText where the file
// has none; the first "#" replaced by arg.
std::string sectionText(const std::string& section, int n, const std::string& fallbackText, const std::string& arg);

class TempRecordFile;

// The end of an export from temp: a failed write becomes the error when
// there is no other, then a failed read or write of temp (the export may
// have missed records); features left out go to the protocol; an error is
// shown and goes to the protocol. True when there is no error.
bool endExport(const TempRecordFile& temp, const RunHooks& hooks, std::string error, bool writeFailed,
               uint64_t leftOut);

}  // namespace geoformats
