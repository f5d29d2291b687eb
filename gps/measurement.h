// One GPS measurement (the dialog's CALCULATE without its window): takes
// the receive buffer, reads the newest complete sentences, picks the values
// the boxes ask for, counts the point number, transforms the position,
// builds the display texts and the record, and writes the record.
//
// Lines: the newest 23 lines of the buffer are used (the triggering sentence
// is the newest), newest first. A line counts only when it is a whole
// sentence with a matching checksum (NMEASENTENCEOK); noise before its "$"
// is ignored. One measurement is one epoch: the UTC time of the newest RMC
// of any talker (of the newest valid GGA when no RMC has a time). Position,
// time, speed and course come from that RMC, heights and satellites only
// from a GGA of the same time (position and time too when the RMC has no
// valid fix); a value that the epoch lacks is empty, never taken from
// another second.
//
// Transformation: the measurement hands the position (NMEA form, system 32
// on WGS84) and the ellipsoidal height to a GpsTransform. The program plugs
// the main window's transformation request in there; trevantoTransform is
// the same call made straight on the geodesy front.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "gps/recordfile.h"
#include "gps/settings.h"

namespace gps {

struct GpsTransformResult {
    bool ok = false;
    std::string east;    // 5 decimals, no leading blanks ("" for a non-numeric target)
    std::string north;
    std::string height;  // 3 decimals in 3D, else ""
    std::string error;   // the library's text when !ok
};
// (longitude ddd mm.mmmm, latitude ddmm.mmmm, negative S/W; ellipsoidal height in metres)
using GpsTransform = std::function<GpsTransformResult(double longitude, double latitude, double height)>;

// The target side of a transformation on the geodesy front.
struct GpsTarget {
    std::uint16_t coordSystem = 6;
    std::uint16_t refSystem = 10;
    std::uint16_t unit = 1000;
    std::uint16_t zone = 0;
    std::int32_t noZoneNumber = 0;
    bool threeD = false;
};
// coordtransex / coordtrans3dex from system 32 on reference system 10.
GpsTransform trevantoTransform(const GpsTarget& target);

// What the dialog's controls say for one measurement.
struct GpsMeasureInput {
    GpsBoxes boxes{};
    std::string description;  // SLEPUNKTBESCH
    bool triggering = false;  // interval or real-time triggering runs
    bool transfer = false;    // the live hand-over is on
    bool threeD = false;      // the main window works in 3D
};

struct GpsMeasurement {
    bool abandoned = false;
    bool positionError = false;  // show text 15 as an error pop-up
    bool playSound = false;      // with the "SystemHand" sound
    int lastResult = 0;          // of the last parser call
    std::string lastSentence;    // the last sentence handed to a parser, without CR

    double longitude = 0, latitude = 0, ellHeight = 0, normHeight = 0, speed = 0, course = 0, time = 0;
    std::uint16_t satellites = 0;
    bool hasPosition = false, hasEllHeight = false, hasNormHeight = false, hasSpeed = false, hasTime = false,
         hasSatellites = false;

    // Display texts of the fields (SLELAENGE ... SLEPUNKTNUM, SLEOSTZ ...).
    std::string shownLongitude, shownLatitude, shownEllHeight, shownNormHeight, shownSpeed, shownCourse,
        shownTime, shownSatellites, shownPointNumber, shownEast, shownNorth, shownHeight;
    bool pointCounted = false;  // SLEPUNKTNUM takes shownPointNumber only then
    // TEXTGPSSATZ: the sentence, or text 15 when sentenceIsError.
    std::string shownSentence;
    bool sentenceIsError = false;

    bool plotPoint = false;       // NEWPOINT(longitude, latitude) of an open plot
    bool transformed = false;     // the hand-over ran
    std::string transformError;   // its failure text, for the error pop-up

    bool recorded = false;        // a record was due
    std::string record;           // its line, without CR LF
    bool recordWritten = false;   // and reached the file
    std::string recordError;
};

class GPSCALCULATION {
public:
    // buffer: what TAKEBUFFER returned. errorReported: the reception's flag
    // for the error sound of a triggering run. record: the open record file
    // or null.
    GpsMeasurement CALCULATE(const std::string& buffer, const GpsMeasureInput& in, bool& errorReported,
                             const GpsTransform& transform = {}, GPSRECORDFILE* record = nullptr);

    std::uint32_t pointNumber() const { return pointNumber_; }
    void setPointNumber(std::uint32_t n) { pointNumber_ = n; }

private:
    std::uint32_t pointNumber_ = 0;
    bool displayAlternate_ = false;  // _LANZEIGEWECHSEL
};

constexpr std::size_t GPS_BUFFER_LINES = 1024 / 48 + 2;  // 23

// The lines a measurement reads: the buffer split at LF (empty lines
// skipped, each keeping its CR), the newest GPS_BUFFER_LINES of them, without
// a first line whose start has left the buffer and a last line still
// arriving (neither its CR nor its checksum has come). Empty unless the buffer holds an RMC sentence of some talker.
std::vector<std::string> measurementLines(const std::string& buffer);

}  // namespace gps
