#include "filetrans/runframe.h"

#include "filetrans/runtexts.h"
#include "foundation/notify.h"
#include "foundation/utilities.h"
#include "platform/usual.h"
#include "shell/protocol.h"

void RUNFRAME::openProtocol() {
    if (protocol_)
        protocol_->OPEN(host_);
}

void RUNFRAME::refused(const std::string& notice) {
    if (!protocol_)
        return;
    if (state()._LPROTOKOLLOFFEN && state()._NHANDLEP > 0) {
        protocol_->SEPARATOR(host_);
        protocol_->WRITELINE(host_, notice);
    }
    protocol_->CLOSE(host_);
}

void RUNFRAME::start(const std::string& source, const std::string& target) {
    glFileRunning = true;
    state()._LTIMERTICK = true;
    host_.runTimer(true);
    host_.controlAccess(false);
    savedStatus_ = host_.statusText();
    if (protocol_ && state()._LPROTOKOLLOFFEN)
        protocol_->SCHREIBEPROTOKOLLKOPF(host_, source, target);
}

void RUNFRAME::protocolLine(const std::string& line) {
    if (protocol_ && state()._LPROTOKOLLOFFEN)
        protocol_->WRITELINE(host_, line);
}

void RUNFRAME::showError(const std::string& text, const std::string& sound) {
    if (goMsg)
        goMsg->MELDUNGFEHLER(text, sound);
}

bool RUNFRAME::cancelRequested() const { return host_.runState()._NLAUFSTATUS == 2; }

bool RUNFRAME::tickCame() const { return host_.runState()._LTIMERTICK; }

bool RUNFRAME::takeTick() {
    if (!state()._LTIMERTICK)
        return false;
    state()._LTIMERTICK = false;
    return true;
}

void RUNFRAME::showCoordinates(const TRANSPOINT& source, const TRANSPOINT& target) {
    host_.showValues(source, target);
    if (goExtraParWin)
        goExtraParWin->AKTUALISIEREN();
}

void RUNFRAME::endError(const std::string& text, const std::string& sound) { notices_.push_back({text, sound, true}); }

void RUNFRAME::endSuccess(const std::string& text, const std::string& sound) {
    notices_.push_back({text, sound, false});
}

void RUNFRAME::summary(const std::string& text, bool withErrors) {
    if (withErrors)
        endError(text, "");
    else
        endSuccess(text, "");
    protocolLine(text);
}

bool RUNFRAME::commitOrDiscard(bool keep, const std::string& target, const std::function<bool()>& commit,
                               const std::function<void()>& discard) {
    if (!keep) {
        discard();
        return false;
    }
    if (commit())
        return true;
    const std::string line = target + ": " + text(runtexts::kTargetNotPutInPlace);
    endError(line, "SystemHand");
    protocolLine(line);
    return false;
}

void RUNFRAME::finish(const std::string& sound) {
    // The status text comes back after every run, cancelled or failed too:
    // the progress text must not stay for good, or every later run would
    // save and restore it.
    host_.setStatusText(savedStatus_);
    if (!sound.empty())
        TON(USUAL(sound));
    host_.controlAccess(true);
    host_.runTimer(false);
    glFileRunning = false;
    if (protocol_)
        protocol_->CLOSE(host_);
}

void RUNFRAME::showEndNotices() {
    // Unlocking may bring the program's window to the front: a notice shown
    // before that would end up underneath it, unseen.
    for (const NOTICE& n : notices_) {
        if (!goMsg)
            break;
        if (n.error)
            goMsg->MELDUNGFEHLER(n.text, n.sound);
        else
            goMsg->MELDUNGERFOLG(n.text, n.sound);
    }
    notices_.clear();
}
