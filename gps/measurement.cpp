#include "gps/measurement.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "foundation/numbers.h"
#include "foundation/strings.h"
#include "foundation/text.h"
#include "geodesy/trevanto.h"
#include "gps/nmea.h"

namespace gps {

namespace {

constexpr std::uint16_t nmeaSystem = 32;
constexpr std::uint16_t wgs84 = 10;

std::string shown(double v, int width, int decimals) {
    return text::trimmedLeft(renderFixed(v, width, decimals));
}

// A record number: as many places as it needs, never asterisks.
std::string recorded(double v, int decimals) {
    return shown(v, 40, decimals);
}

bool bufferHasRmc(const std::string& buffer) {
    for (std::size_t i = buffer.find('$'); i != std::string::npos; i = buffer.find('$', i + 1))
        if (NMEATYPE(std::string_view(buffer).substr(i, 6)) == "RMC")
            return true;
    return false;
}

// The description as one record field: trimmed, ";" as ",", no line breaks.
std::string descriptionField(const std::string& text) {
    std::string d = text;
    for (char& c : d) {
        if (c == ';')
            c = ',';
        else if (static_cast<unsigned char>(c) < 32)
            c = ' ';
    }
    return FASTALLTRIMCHAR(d, "");
}

}  // namespace

GpsTransform trevantoTransform(const GpsTarget& t) {
    return [t](double lon, double lat, double h) {
        GpsTransformResult r;
        double x = 0, y = 0, hOut = 0;
        const char* text = nullptr;
        int32_t ok = t.threeD ? coordtrans3dex(lon, lat, nullptr, h, nmeaSystem, wgs84, 1000, 0, 0, &x, &y, &text,
                                               &hOut, t.coordSystem, t.refSystem, t.unit, t.zone, t.noZoneNumber)
                              : coordtransex(lon, lat, nullptr, nmeaSystem, wgs84, 1000, 0, 0, &x, &y, &text,
                                             t.coordSystem, t.refSystem, t.unit, t.zone, t.noZoneNumber);
        if (!ok) {
            const char* err = nullptr;
            geterrorcode(&err);
            r.error = err ? err : "";
            return r;
        }
        r.ok = true;
        if (!text || !*text) {  // a numeric target
            r.east = shown(x, 40, 5);
            r.north = shown(y, 40, 5);
        }
        if (t.threeD)
            r.height = shown(hOut, 40, 3);
        return r;
    };
}

std::vector<std::string> measurementLines(const std::string& buffer) {
    std::vector<std::string> lines;
    if (!bufferHasRmc(buffer))
        return lines;
    std::size_t start = buffer.find_first_not_of(' ');
    if (start == std::string::npos)
        return lines;
    std::vector<std::string> all;
    splitTokenRuns(std::string_view(buffer).substr(start), "\n", 0xFFFF, all);
    const std::size_t first = all.size() > GPS_BUFFER_LINES ? all.size() - GPS_BUFFER_LINES : 0;
    lines.assign(all.begin() + static_cast<std::ptrdiff_t>(first), all.end());
    if (!lines.empty() && lines.front().find('$') == std::string::npos)
        lines.erase(lines.begin());
    // A last line that is still arriving: neither its CR nor its checksum
    // has come. (Receivers that end their lines with a bare LF send no CR.)
    if (!lines.empty() && lines.back().find('\r') == std::string::npos) {
        const std::size_t dollar = lines.back().rfind('$');
        if (dollar == std::string::npos || !NMEASENTENCEOK(std::string_view(lines.back()).substr(dollar)))
            lines.pop_back();
    }
    return lines;
}

namespace {

// The values the boxes ask for; each is "done" once it is not wanted or has
// been taken from a sentence.
struct Pending {
    bool posDone, ellDone, normDone, speedDone, timeDone, satDone;

    explicit Pending(const GpsBoxes& box)
        : posDone(!(box[CHECKLAENGE] || box[CHECKBREITE] || box[CHECKOSTZ])),
          ellDone(!box[CHECKHOEHEE]),
          normDone(!box[CHECKHOEHEN]),
          speedDone(!(box[CHECKGESCHW] || box[CHECKRICHT])),
          timeDone(!box[CHECKZEIT]),
          satDone(!box[CHECKSATEL]) {}

    bool ggaValuesDone() const { return posDone && ellDone && normDone && timeDone && satDone; }

    // The position and the time come from the newest sentence of either
    // kind that has them.
    void takePosition(GpsMeasurement& m, double lon, double lat) {
        if (posDone)
            return;
        m.longitude = lon;
        m.latitude = lat;
        m.hasPosition = posDone = true;
    }
    void takeTime(GpsMeasurement& m, double time) {
        if (timeDone)
            return;
        m.time = time;
        m.hasTime = timeDone = true;
    }
};

// The RMC and GGA sentences of the lines, newest first: whole ones with a
// matching checksum only, without their CR; noise before the "$" is ignored.
std::vector<std::string> measuredSentences(const std::vector<std::string>& lines) {
    std::vector<std::string> sentences;
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        const std::size_t dollar = it->rfind('$');
        if (dollar == std::string::npos)
            continue;
        std::string sentence = it->substr(dollar);
        if (!NMEASENTENCEOK(sentence))
            continue;  // cut, noisy or with a wrong checksum: never measured
        if (!sentence.empty() && sentence.back() == '\r')
            sentence.pop_back();
        const std::string type = NMEATYPE(sentence);
        if (type == "RMC" || type == "GGA")
            sentences.push_back(std::move(sentence));
    }
    return sentences;
}

// The epoch of the measurement: the UTC time of the newest RMC, valid or
// not (the triggering one); without an RMC that has a time, the newest
// valid GGA's (fromGga then says so). The values of the RMC and the GGA of
// that time belong together; those of other times never mix in.
std::optional<double> epochOf(const std::vector<std::string>& sentences, bool& fromGga) {
    fromGga = false;
    for (const std::string& sentence : sentences)
        if (NMEATYPE(sentence) == "RMC") {
            double lon = 0, lat = 0, time = 0, speed = 0, course = 0;
            if (LESERMC(sentence, lon, lat, time, speed, course) != NMEA_SHORT)
                return NMEATIME(sentence);
            break;
        }
    for (const std::string& sentence : sentences) {
        double lon = 0, lat = 0, ell = 0, norm = 0, time = 0;
        std::uint16_t sats = 0;
        if (NMEATYPE(sentence) == "GGA" && LESEGGA(sentence, lon, lat, ell, norm, time, sats) == NMEA_VALID) {
            fromGga = true;
            return NMEATIME(sentence);
        }
    }
    return std::nullopt;
}

// The epoch's RMC gives position, time, speed and course. Only the newest
// RMC is of the epoch; an older one is of an earlier second.
void takeFromRmc(const std::vector<std::string>& sentences, Pending& want, GpsMeasurement& m) {
    for (const std::string& sentence : sentences) {
        if (NMEATYPE(sentence) != "RMC")
            continue;
        m.lastSentence = sentence;
        double lon = 0, lat = 0, time = 0, speed = 0, course = 0;
        m.lastResult = LESERMC(sentence, lon, lat, time, speed, course);
        if (m.lastResult == NMEA_VALID) {
            want.takePosition(m, lon, lat);
            want.takeTime(m, time);
            if (!want.speedDone) {
                m.speed = speed;
                m.course = speed == 0.0 ? 0.0 : course;
                m.hasSpeed = want.speedDone = true;
            }
        }
        return;
    }
}

// A GGA of the epoch's time gives the heights and satellites, and position
// and time when the RMC has no valid fix.
void takeFromGga(const std::vector<std::string>& sentences, const std::optional<double>& epoch, Pending& want,
                 GpsMeasurement& m) {
    for (const std::string& sentence : sentences) {
        if (m.abandoned || want.ggaValuesDone())
            break;
        if (NMEATYPE(sentence) != "GGA" || !epoch || NMEATIME(sentence) != epoch)
            continue;
        m.lastSentence = sentence;
        double lon = 0, lat = 0, ell = 0, norm = 0, time = 0;
        std::uint16_t sats = 0;
        GgaHeights heights;
        m.lastResult = LESEGGA(sentence, lon, lat, ell, norm, time, sats, &heights);
        if (m.lastResult != NMEA_VALID)
            continue;
        want.takePosition(m, lon, lat);
        if (!want.ellDone && heights.hasEllipsoidal) {
            m.ellHeight = ell;
            m.hasEllHeight = want.ellDone = true;
        }
        if (!want.normDone && heights.hasNormal) {
            m.normHeight = norm;
            m.hasNormHeight = want.normDone = true;
        }
        want.takeTime(m, time);
        if (!want.satDone) {
            m.satellites = sats;
            m.hasSatellites = want.satDone = true;
        }
    }
}

// Choosing: the values the boxes ask for, from the sentences of one epoch
// of the buffer. No complete line abandons the measurement.
void chooseValues(const std::string& buffer, const GpsBoxes& box, GpsMeasurement& m) {
    Pending want(box);
    const std::vector<std::string> lines = measurementLines(buffer);
    if (lines.empty())
        m.abandoned = true;
    const std::vector<std::string> sentences = measuredSentences(lines);
    bool epochFromGga = false;
    const std::optional<double> epoch = epochOf(sentences, epochFromGga);
    if (!epochFromGga && !(want.posDone && want.timeDone && want.speedDone))
        takeFromRmc(sentences, want, m);
    takeFromGga(sentences, epoch, want, m);
}

// Checking: a wanted position that no sentence gave abandons the
// measurement with an error. In a triggering run the error sounds once
// until a measurement succeeds again (errorReported carries that).
void checkPosition(const GpsBoxes& box, bool triggering, bool& errorReported, GpsMeasurement& m) {
    if (box[CHECKLAENGE] && !m.hasPosition) {
        m.positionError = true;
        m.playSound = !triggering || !errorReported;
        if (triggering)
            errorReported = true;
        m.abandoned = true;
    } else {
        errorReported = false;
    }
}

// Point numbers run from 1 to 65533. An abandoned measurement leaves the
// number and its field as they are.
void countPoint(const GpsBoxes& box, std::uint32_t& pointNumber, GpsMeasurement& m) {
    if (!m.abandoned) {
        ++pointNumber;
        if (pointNumber >= 65534)
            pointNumber = 1;
    }
    m.pointCounted = !m.abandoned;
    if (m.pointCounted)
        m.shownPointNumber = box[CHECKPUNKTNUM] ? std::to_string(pointNumber) : std::string();
}

// Display: the texts of the value fields; a wanted value that the epoch
// lacks shows as dashes.
void showValues(const GpsBoxes& box, GpsMeasurement& m) {
    const bool ok = !m.abandoned;
    auto valueOr = [](bool has, double v, int w, int d) { return has ? shown(v, w, d) : std::string(w, '-'); };
    if (box[CHECKBREITE] && ok) {
        m.shownLongitude = shown(m.longitude, 11, 4);
        m.shownLatitude = shown(m.latitude, 10, 4);
    }
    if (box[CHECKHOEHEE] && ok)
        m.shownEllHeight = valueOr(m.hasEllHeight, m.ellHeight, 8, 2);
    if (box[CHECKHOEHEN] && ok)
        m.shownNormHeight = valueOr(m.hasNormHeight, m.normHeight, 8, 2);
    if (box[CHECKGESCHW] && ok) {
        m.shownSpeed = valueOr(m.hasSpeed, m.speed, 9, 4);
        m.shownCourse = valueOr(m.hasSpeed, m.course, 9, 4);
    }
    if (box[CHECKZEIT] && ok)
        m.shownTime = valueOr(m.hasTime, m.time, 11, 4);
    if (box[CHECKSATEL] && (m.lastResult == NMEA_NOFIX || m.lastResult == NMEA_VALID))
        m.shownSatellites = valueOr(m.hasSatellites, m.satellites, 2, 0);
    m.plotPoint = ok && box[CHECKBREITE] && m.hasPosition;
}

// The sentence line alternates between the error and the sentence while
// failed measurements follow each other in a triggering run.
void showSentence(bool triggering, bool& alternate, GpsMeasurement& m) {
    if (!m.abandoned) {
        m.shownSentence = m.lastSentence;
        alternate = false;
    } else if (!triggering || alternate) {
        m.sentenceIsError = true;
        alternate = false;
    } else {
        m.shownSentence = m.lastSentence;
        alternate = true;
    }
}

// What the hand-over to the transformation gives the record.
struct HandOver {
    bool on = false;
    std::string east, north, height;
};

// The live hand-over: the position (with the ellipsoidal height when it is
// wanted) goes through the transformation, and its result is shown. A
// measurement that cannot hand over records blank coordinate fields.
HandOver handOver(const GpsMeasureInput& in, const GpsTransform& transform, GpsMeasurement& m) {
    const GpsBoxes& box = in.boxes;
    HandOver h;
    h.on = in.transfer && box[CHECKOSTZ];
    if (!h.on)
        return h;
    if (!m.abandoned && m.hasPosition && transform) {
        const double height = box[CHECKHOEHEE] && m.hasEllHeight ? m.ellHeight : 0.0;
        GpsTransformResult r = transform(m.longitude, m.latitude, height);
        m.transformed = true;
        if (r.ok) {
            h.east = r.east;
            h.north = r.north;
            h.height = r.height;
        } else {
            m.transformError = r.error.empty() ? std::string("transformation failed") : r.error;
        }
        m.shownEast = h.east;
        m.shownNorth = h.north;
        m.shownHeight = box[CHECKHOEHEE] && in.threeD ? h.height : std::string();
    } else {
        h.east = h.north = std::string(17, ' ');
    }
    return h;
}

// Record: the fields of the wanted values that the measurement has, as one
// line appended to the open record file.
void writeRecord(const GpsMeasureInput& in, std::uint32_t pointNumber, const HandOver& h, GPSRECORDFILE* record,
                 GpsMeasurement& m) {
    if (m.abandoned || !record || !record->isOpen())
        return;
    const GpsBoxes& box = in.boxes;
    GpsRecordFields f;
    if (box[CHECKBREITE]) {
        f[0] = recorded(m.longitude, 4);
        f[1] = recorded(m.latitude, 4);
    }
    if (box[CHECKHOEHEE] && m.hasEllHeight)
        f[2] = recorded(m.ellHeight, 2);
    if (box[CHECKHOEHEN] && m.hasNormHeight)
        f[3] = recorded(m.normHeight, 2);
    if (box[CHECKGESCHW] && m.hasSpeed) {
        f[4] = recorded(m.speed, 4);
        f[5] = recorded(m.course, 4);
    }
    if (box[CHECKZEIT] && m.hasTime)
        f[6] = recorded(m.time, 4);
    if (box[CHECKSATEL] && m.hasSatellites)
        f[7] = std::to_string(m.satellites);
    if (box[CHECKPUNKTNUM])
        f[8] = std::to_string(pointNumber);
    if (h.on) {
        f[9] = h.east;
        f[10] = h.north;
        if (box[CHECKHOEHEE] && in.threeD)
            f[11] = h.height;
    }
    if (box[CHECKPUNKTBESCH])
        f[12] = descriptionField(in.description);
    m.recorded = true;
    m.record = recordLine(f);
    m.recordWritten = record->append(m.record);
    if (!m.recordWritten)
        m.recordError = record->lastError();
}

}  // namespace

GpsMeasurement GPSCALCULATION::CALCULATE(const std::string& buffer, const GpsMeasureInput& in, bool& errorReported,
                                         const GpsTransform& transform, GPSRECORDFILE* record) {
    GpsMeasurement m;
    chooseValues(buffer, in.boxes, m);
    checkPosition(in.boxes, in.triggering, errorReported, m);
    countPoint(in.boxes, pointNumber_, m);
    showValues(in.boxes, m);
    showSentence(in.triggering, displayAlternate_, m);
    const HandOver h = handOver(in, transform, m);
    writeRecord(in, pointNumber_, h, record, m);
    return m;
}

}  // namespace gps
