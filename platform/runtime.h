// What the program expects of its application runtime: the process-wide
// decimal separator, the message pump, the last-file-error indicator and the
// one conversion of world values to device pixels.
#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// The runtime's process-wide decimal separator (a single byte, "." or ",").
// Number formatting never depends on it; code that shows numbers may.
char decimalSeparator();
void setDecimalSeparator(char c);

// Processes pending window messages, so that long operations stay
// responsive. Tests may put their own pump in place of the real one.
void pumpMessages();
void setMessagePump(std::function<void()> pump);  // empty: the real one

}  // namespace platform

// The last file error of the runtime's file functions: 0 after success,
// 257 at the end of a file, otherwise the system error code.
uint32_t FError();
void setFError(uint32_t code);

// World-to-device rounding: round half away from zero, saturating at the
// 32-bit integer range; NaN gives 0.
int32_t R(double value);
