// Sounds: the named system sounds that the program plays with its messages,
// and the plain tone that stands in when a sound cannot be played. Both are
// asynchronous and never fail loudly; a machine without audio stays silent.
// Tests put recorders in place of the real players.
#pragma once

#include <functional>
#include <string>

namespace platform {

// Plays a system sound by its alias ("SystemHand", "SystemAsterisk",
// "SystemExclamation", "SystemQuestion", "SystemDefault", ...; letter case
// does not matter). False when the alias is unknown.
bool playSystemSound(const std::string& alias);

// Sounds a tone of the given frequency and length.
void playTone(int frequencyHz, int durationMs);

// Replace the real players (an empty function puts the real one back). The
// sound player is asked only for known aliases; its result is the result of
// playSystemSound.
void setSystemSoundPlayer(std::function<bool(const std::string& alias)> player);
void setTonePlayer(std::function<void(int frequencyHz, int durationMs)> player);

}  // namespace platform
