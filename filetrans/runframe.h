// The frame around every file run, the file engine's (rundriver.cpp) and the
// one-pass shapefile run's (geoformats/shapeengine.cpp) alike:
//   - a refused run: its notice into the protocol, the protocol closed;
//   - start: glFileRunning, the progress tick (the host's run timer), the
//     window's controls locked, the status text saved, the protocol head;
//   - while it runs: protocol lines, the cancel request, the tick, the
//     progress text and the values shown, and the pulse: the window's
//     messages pumped at least every kPulseMs, however long a step of the
//     run takes, so that a cancel click is taken while the run still goes;
//   - the end: the summary (protocol at once, notice later), the target
//     committed or discarded, the status text back, the sound, the input
//     that waited during the run taken as the run's, the controls unlocked, the tick stopped, glFileRunning cleared, the protocol closed;
//     the notices that end a run are shown last, once the window is unlocked,
//     so that they stay on top of it.
// The frame reaches the window only through its host (shell/runhost.h).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "filetrans/protocol.h"
#include "shell/runhost.h"

class RUNFRAME {
public:
    // How often at most a run leaves the window's messages waiting.
    static constexpr int kPulseMs = 50;

    // protocol may be null: nothing is logged then.
    RUNFRAME(RUNHOST& host, PROTOKOLL* protocol);
    ~RUNFRAME();
    RUNFRAME(const RUNFRAME&) = delete;
    RUNFRAME& operator=(const RUNFRAME&) = delete;

    RUNHOST& host() { return host_; }
    RUNSTATE& state() { return host_.runState(); }
    std::string text(int n) const { return host_.text(n); }

    // TRUE when the file at path exists and is neither a regular file nor
    // a folder (a device, a pipe, a socket): no source a run reads to its
    // end. A folder is a file that cannot be opened.
    static bool notRegularFile(const std::string& path);

    // Opens the protocol (a failure does not stop the run).
    void openProtocol();
    // A run refused before it started: the notice after a separator into the
    // protocol, which is closed.
    void refused(const std::string& notice);
    // The start of a run of source into target.
    void start(const std::string& source, const std::string& target);

    // One line into the protocol, when it is open.
    void protocolLine(const std::string& line);
    // An error notice now (with the sound alias, "" for none).
    static void showError(const std::string& text, const std::string& sound);
    // The user asked to stop the run.
    bool cancelRequested() const;
    // The progress tick came since it was last taken; takeTick takes it.
    bool tickCame() const;
    bool takeTick();
    // Pumps the window's messages when kPulseMs passed since the last pulse
    // that pumped (from start to finish; nothing outside them); answers
    // whether it pumped. A clock of its own says when, so a call costs a
    // load and is cheap enough for every record or vertex of the steps that
    // pump no other way.
    bool pulse();
    void showProgress(const std::string& text) { host_.setStatusText(text); }
    // The values in the window's fields; showCoordinates also refreshes the
    // extra-values window, when one is open.
    void showValues(const TRANSPOINT& source, const TRANSPOINT& target) { host_.showValues(source, target); }
    void showCoordinates(const TRANSPOINT& source, const TRANSPOINT& target);
    // The extra-values window, through the host: whether it is open, and
    // its refresh (nothing while it is closed).
    bool extraValuesOpen() const { return host_.extraValuesOpen(); }
    void refreshExtraValues(bool recalculate = false) { host_.refreshExtraValues(recalculate); }

    // Notices shown at the very end (after finish).
    void endError(const std::string& text, const std::string& sound);
    void endSuccess(const std::string& text, const std::string& sound);
    // The summary line: into the protocol now, as an end notice (an error
    // notice when the run had errors) later.
    void summary(const std::string& text, bool withErrors);
    // The target takes the result (commit) only when keep; otherwise it is
    // discarded. A failed commit is an error of the run (notice and protocol
    // line naming the target); answers whether the target was committed.
    bool commitOrDiscard(bool keep, const std::string& target, const std::function<bool()>& commit,
                         const std::function<void()>& discard);
    // The status text back, the sound (none for ""), the controls unlocked,
    // the tick stopped, glFileRunning cleared, the protocol closed.
    void finish(const std::string& sound);
    // The end notices, in their order.
    void showEndNotices();

private:
    struct NOTICE {
        std::string text;
        std::string sound;
        bool error;
    };

    class PACER;

    RUNHOST& host_;
    PROTOKOLL* protocol_;
    std::unique_ptr<PACER> pacer_;
    std::string savedStatus_;
    std::vector<NOTICE> notices_;
};
