// Key codes as the other platform numbers them (virtual-key codes): the
// program's key handlers compare against these numbers.
#pragma once

class QKeyEvent;

namespace platform {

constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_DELETE = 0x2E;

// The virtual-key code of a Qt key event; 0 for a key without one.
int virtualKeyCode(const QKeyEvent& event);
// The character of a key event as one ANSI byte (0 when it has none).
int ansiCharacter(const QKeyEvent& event);

}  // namespace platform
