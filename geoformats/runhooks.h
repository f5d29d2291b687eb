// What the geometry readers and writers need of the file run around them,
// as a small set of callbacks, so that they know no window: the main
// window's numbered texts, the protocol, the notifications, the cancel
// request, the progress line and the message pump; and the point
// transformation of the run's request.
//
// Every callback may be left empty: an empty one does nothing (texts are
// then "Text n", cancel is never asked, ticks never come).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace geoformats {

struct GeoPoint {
    double x = 0;
    double y = 0;
    double z = 0;
};

// The result of transforming one point: ok with the point, or the error
// text of the failure.
struct TransformResult {
    bool ok = false;
    GeoPoint point;
    std::string error;
};

// Transforms one source point with the run's request (source and target
// sides, constants and multipliers included). withHeight: the point
// carries a height that is to be transformed (3D); otherwise z is ignored
// and the result's z is 0.0.
using PointTransform = std::function<TransformResult(const GeoPoint& source, bool withHeight)>;

struct RunHooks {
    // The main window's text n.
    std::function<std::string(int n)> text;
    // Appends one line (without line end) to the run's protocol, when open.
    std::function<void(const std::string& line)> protocol;
    // Shows an error notification (with the error sound).
    std::function<void(const std::string& text)> error;
    // Shows a hint (3D notices).
    std::function<void(const std::string& text)> hint;
    // True when the user asked to cancel the run.
    std::function<bool()> cancelRequested;
    // True, once, when the run's 500 ms tick came since the last call.
    std::function<bool()> takeTick;
    // Shows the progress line text.
    std::function<void(const std::string& text)> progress;
    // Shows the last source and target coordinate (on a tick).
    std::function<void(const GeoPoint& source, const GeoPoint& target)> showCoordinates;
    // Processes pending window messages.
    std::function<void()> pump;
    // Processes them when they were last processed a while ago; cheap
    // enough for every record or vertex of a long step. True when it
    // processed them.
    std::function<bool()> pulse;
    // 3D mode of the program.
    bool mode3D = false;
    // How many threads may call the point transformation at the same time
    // (1: only the calling thread). More than one only for a transformation
    // that is safe to call from several threads at once.
    unsigned workers = 1;

    std::string textOf(int n) const { return text ? text(n) : "Text " + std::to_string(n); }
    void protocolLine(const std::string& line) const {
        if (protocol)
            protocol(line);
    }
    void showError(const std::string& t) const {
        if (error)
            error(t);
    }
    void showHint(const std::string& t) const {
        if (hint)
            hint(t);
    }
    bool cancelled() const { return cancelRequested && cancelRequested(); }
    bool tick() const { return takeTick && takeTick(); }
    void showProgress(const std::string& t) const {
        if (progress)
            progress(t);
    }
    void pumpMessages() const {
        if (pump)
            pump();
    }
    bool pumpWhenDue() const { return pulse && pulse(); }
    // Between two vertices of a long step (one feature may hold millions):
    // the messages processed when due, and true when the user has asked to
    // stop the run. A cancel request comes in only with the messages, so it
    // is looked at only when they were processed; one that an earlier
    // processing brought is seen at the next one.
    bool interrupted() const { return pumpWhenDue() && cancelled(); }
};

}  // namespace geoformats
