// Feeds arbitrary bytes through the GPS reception as a receiver would send
// them: the ring, the RMC detector and triggering, the measurement (which
// splits lines, checks sentences and parses RMC and GGA of any talker), the
// parsers on their own, and the settings-file reader's line handling.
#include <cstddef>
#include <cstdint>
#include <string>

#include "gps/measurement.h"
#include "gps/nmea.h"
#include "gps/reception.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    gps::GpsTriggerMemory memory;
    gps::NMEARECEPTION rec(memory);
    gps::GPSCALCULATION calc;
    gps::GpsMeasureInput in;
    for (int b = 0; b < gps::GPS_BOX_COUNT; ++b)
        in.boxes[b] = (size >> (b % 8)) & 1;
    in.boxes[gps::CHECKLAENGE] = true;
    in.transfer = true;
    in.description = text.substr(0, 40);
    bool reported = false;
    gps::NMEARECEPTION::Hooks hooks;
    hooks.portOpen = [] { return true; };
    hooks.measure = [&] {
        gps::GpsMeasurement m = calc.CALCULATE(rec.TAKESENTENCES(), in, reported, [](double, double, double) {
            gps::GpsTransformResult r;
            r.ok = true;
            r.east = r.north = "1.00000";
            return r;
        });
        (void)m;
    };
    rec.setHooks(hooks);
    rec.setIntervalText("1");
    rec.BUTTRIGGSTART(true);
    for (unsigned char c : text)
        if (rec.RECEIVE(c))
            rec.TRIGGER();
    if (rec.FINISHEPOCH())
        rec.TRIGGER();
    gps::GpsMeasurement last = calc.CALCULATE(text, in, reported);
    (void)last;

    double lon, lat, time, speed, course, ell, norm;
    std::uint16_t sats;
    gps::LESERMC(text, lon, lat, time, speed, course);
    gps::LESEGGA(text, lon, lat, ell, norm, time, sats);
    gps::NMEASENTENCEOK(text);
    gps::NMEATYPE(text);
    gps::NMEATIME(text);
    gps::NMEACHECKSUM(text);
    return 0;
}
