/*
 * Plays named system sounds and tones through players that can be replaced at run time, falling
 * back to the desktop bell when none is set. Unknown aliases are refused before any player is
 * asked.
 */
#include "platform/sound.h"

#include <QApplication>

namespace platform {
namespace {

std::function<bool(const std::string&)> gSoundPlayer;
std::function<void(int, int)> gTonePlayer;

bool knownAlias(const std::string& alias) {
    static const char* const names[] = {
        "systemasterisk", "systemexclamation", "systemhand",         "systemquestion", "systemdefault",
        "systemexit",     "systemstart",       "systemnotification", ".default",
    };
    std::string lower;
    // Only ASCII capitals are lowered, so "SystemHand" becomes "systemhand" and matches.
    for (char c : alias) lower.push_back((c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c);
    for (const char* n : names)
        if (lower == n)
            return true;
    return false;
}

// The desktop's bell, where there is a desktop; silence otherwise.
void bell() {
    // The cast fails for a core application without widgets or when no application exists, and
    // then nothing sounds.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::beep();
}

}  // namespace

bool playSystemSound(const std::string& alias) {
    if (!knownAlias(alias))
        return false;
    if (gSoundPlayer)
        return gSoundPlayer(alias);
    bell();
    return true;
}

void playTone(int frequencyHz, int durationMs) {
    if (gTonePlayer) {
        gTonePlayer(frequencyHz, durationMs);
        return;
    }
    bell();
}

void setSystemSoundPlayer(std::function<bool(const std::string&)> player) {
    gSoundPlayer = std::move(player);
}
void setTonePlayer(std::function<void(int, int)> player) {
    gTonePlayer = std::move(player);
}

}  // namespace platform
