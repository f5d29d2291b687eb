// What the GPS dialog asks of the main window besides its commands: whether
// a file run is going, and its record file's settings as one value that the
// main window, which owns the file settings, applies.
#pragma once

#include <cstdint>
#include <string>

// A CSV source handed over by another window: where its values stand, the
// target type and the target's options. Applied on top of the default file
// settings; what it does not name keeps its default.
struct CSVSOURCEHANDOVER {
    using WORD = uint16_t;
    // Value numbers of the first coordinate, the point name and the point
    // description (0: none), and the leading lines to skip.
    WORD nReadPosition = 1;
    WORD nNamePosition = 0;
    WORD nDescriptionPosition = 0;
    WORD nSkipLines = 0;
    // "TXT", "CSV", "DBF", "KML" or "GPX"; any other code gives a text target.
    std::string cTargetType = "TXT";
    // KML and GPX as one line object; the take-over options.
    bool lLineObject = false;
    bool lTextTakeOver = false;
    bool lFilterTakeOver = false;
    bool lFieldTakeOver = false;
};

class GpsHandOverOffer {
public:
    virtual ~GpsHandOverOffer() = default;
    // TRUE while a file run goes or its cancellation is pending.
    virtual bool fileRunBusy() const = 0;
    // The default file settings with oSource on top, and the derived flags.
    virtual void takeCsvSource(const CSVSOURCEHANDOVER& oSource) = 0;
};
