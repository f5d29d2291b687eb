#include "gps/simulation.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <random>

#include "foundation/numbers.h"
#include "foundation/text.h"
#include "geodesy/trevanto.h"
#include "gps/nmea.h"

namespace gps {

namespace {

constexpr double twoPi = 6.283185307179586;
constexpr double knot = 0.51444;  // metres per second

std::string twoDigits(int v) {
    v = ((v % 100) + 100) % 100;
    return std::string{static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
}

std::string sentence(const std::string& body) {
    return "$" + body + "*" + NMEACHECKSUM(body) + "\r\n";
}

bool frontGeodesic(double lon0, double lat0, double lon1, double lat1, double& distance, double& azimuth) {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0, back = 0;
    if (!coordtrans4(lon0, lat0, 32, 10, &x0, &y0, 6, 10, 0) || !coordtrans4(lon1, lat1, 32, 10, &x1, &y1, 6, 10, 0))
        return false;
    return vincentyinverse(x0, y0, x1, y1, &distance, &azimuth, &back, 10) != 0;
}

}  // namespace

GpsSimTrack& programSimTrack() {
    static GpsSimTrack track;
    return track;
}

GpsSimClock localSimClock() {
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    GpsSimClock c;
    c.hour = t.tm_hour;
    c.minute = t.tm_min;
    c.second = t.tm_sec;
    c.day = t.tm_mday;
    c.month = t.tm_mon + 1;
    c.year = t.tm_year + 1900;
    return c;
}

double addNmeaMinutes(double nmea, double minutes) {
    const double sign = nmea < 0 ? -1.0 : 1.0;
    const double a = std::fabs(nmea);
    const double degrees = std::floor(a / 100.0);
    double total = degrees * 60.0 + (a - degrees * 100.0) + sign * minutes;
    const double outSign = total < 0 ? -sign : sign;
    total = std::fabs(total);
    double d = std::floor(total / 60.0);
    double m = total - d * 60.0;
    if (m >= 60.0) {  // rounding at the boundary
        d += 1.0;
        m -= 60.0;
    }
    return outSign * (d * 100.0 + m);
}

GpsSimStep SIMULATE(GpsSimTrack& track, double interval, const GpsSimSource& source) {
    const GpsSimClock clock = source.clock ? source.clock() : localSimClock();
    const std::string timeText = twoDigits(clock.hour) + twoDigits(clock.minute) + twoDigits(clock.second) + ".000";

    std::function<double()> random = source.random;
    if (!random) {
        auto gen = std::make_shared<std::mt19937>(
            static_cast<unsigned>(clock.hour * 3600 + clock.minute * 60 + clock.second));
        random = [gen] { return std::uniform_real_distribution<double>(0.0, 1.0)(*gen); };
    }
    const double r1 = random(), r2 = random(), r3 = random(), r4 = random();

    const double lon0 = track.longitude, lat0 = track.latitude, phi = track.phase;
    track.longitude = addNmeaMinutes(lon0, 2.0 * (0.01 * std::sin(phi) + 0.00075 * r1));
    track.latitude = addNmeaMinutes(lat0, 0.005 * std::sin(phi) + 0.01 + 0.00075 * r2);
    track.phase = phi <= twoPi ? phi + 0.025 : phi - twoPi + 0.025;

    const std::string lonText = FORMNUMZERO(track.longitude, 10, 4);
    const std::string latText = FORMNUMZERO(track.latitude, 9, 4);
    const double altitude = 3.0 + (r3 - 0.5) * 10.0;
    const std::string altText = FORMNUMZERO(altitude, 4, 1);

    double distance = 0, azimuth = 0;
    const bool measured = source.geodesic ? source.geodesic(lon0, lat0, track.longitude, track.latitude, distance, azimuth)
                                          : frontGeodesic(lon0, lat0, track.longitude, track.latitude, distance, azimuth);
    if (!measured || !std::isfinite(distance) || !std::isfinite(azimuth))
        distance = azimuth = 0;  // no speed and course rather than made-up ones
    const std::string speedText = text::trimmedLeft(renderFixed(interval > 0 ? distance / interval / knot : 0.0, 10, 6));
    const std::string courseText = text::trimmedLeft(renderFixed(azimuth, 10, 2));
    const std::string dateText = twoDigits(clock.day) + twoDigits(clock.month) + twoDigits(clock.year % 100);
    const std::string satText = twoDigits(static_cast<int>(std::lround(4.0 + 3.0 * r4)));

    GpsSimStep step;
    // One epoch: the GGA carries the time of the RMC it goes with.
    step.gga = sentence("GPGGA," + timeText + ",4735.5634,N,00739.3538,E,1," + satText + ",4.4," + altText + ",M,48.0,M,?,?");
    step.rmc = sentence("GPRMC," + timeText + ",A," + latText + ",N," + lonText + ",E," + speedText + "," +
                        courseText + "," + dateText + ",0.4,E,A");
    return step;
}

}  // namespace gps
