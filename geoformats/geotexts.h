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

// The main-window texts (RunHooks::textOf) that the geometry formats show.
namespace mainText {
constexpr int kLine = 5;                // "Line": the label of a line's error
constexpr int kCancelled = 6;           // the transformation was cancelled
constexpr int kNoCoordinate = 23;       // the record holds no coordinate
constexpr int kCannotOpen = 27;         // a file that cannot be opened or created
constexpr int kShapeTypeUnsupported = 45;
constexpr int kFeaturesRead = 63;       // progress: "Features read: n"
constexpr int kFeaturesWritten = 64;    // progress: "Features written: n"
constexpr int kSourceIndexUsed = 65;    // protocol: the source's index file
constexpr int kTargetIndexCreated = 66; // protocol: the target's index file
constexpr int kRidTableCreated = 67;    // protocol: the target's table
constexpr int kNoHeightsIn3D = 77;      // hint: a 2D source in 3D mode
constexpr int kTwoDIn3D = 78;           // hint: 2D geometry written in 3D mode
}  // namespace mainText

enum class GeoText {
    featuresNotTransformed = 1,  // "#": count of features left out
    targetNotWritten = 2,
    tempNotCreated = 3,
    tempNotWritten = 4,
    tempNotRead = 5,
    coordinateTooLarge = 6,      // "#": id of the feature
    noPrjWritten = 7,
    coordinateNotANumber = 8,    // "#": id of the feature
    indexRecordsMissing = 9,     // "#": count of the records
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
