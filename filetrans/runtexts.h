// Numbers of the main window's texts that file runs show and log, named
// once for the file run, the protocol and the shapefile runs.
#pragma once

namespace runtexts {

constexpr int kLine = 5;                   // progress and error lines of sources read by line
constexpr int kCancelled = 6;
constexpr int kErrors = 7;
constexpr int kTransformed = 9;            // "<n> coordinates transformed"
constexpr int kNotShp = 13;
constexpr int kNotGen = 14;
constexpr int kTargetNotWritten = 19;
constexpr int kNoReaderOrWriter = 24;
constexpr int kTargetNotPutInPlace = 25;
constexpr int kCannotOpen = 27;
constexpr int kFileEmpty = 28;
constexpr int kError = 41;
constexpr int kPoint = 42;                 // progress and error lines of sources read by record
constexpr int kNoAlphanumericGeometry = 46;
constexpr int kCannotCopy = 51;
constexpr int kNotKml = 56;
constexpr int kSourceIndexUsed = 65;
constexpr int kTargetIndexMade = 66;
constexpr int kRidTableMade = 67;
constexpr int kAskWgs84Target = 71;
constexpr int kNoSourceHeights = 77;
constexpr int kNotGpx = 88;
constexpr int kSourceChanged = 89;
constexpr int kBatchWgs84Target = 90;
constexpr int kNotRegularFile = 91;        // a source that is a device, a pipe or a folder

}  // namespace runtexts
