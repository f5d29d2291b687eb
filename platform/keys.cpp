/*
 * Translates Qt key events into the numeric key codes and single characters that the program's key
 * handlers compare against. virtualKeyCode maps the digit, letter and function-key ranges
 * arithmetically and the other keys through a switch. It uses the keypad modifier to tell
 * number-pad digits and operators from main-keyboard ones. ansiCharacter turns the first character
 * of the event's text into one byte.
 */
#include "platform/keys.h"

#include <QKeyEvent>

#include "platform/ansi.h"

namespace platform {

int virtualKeyCode(const QKeyEvent& event) {
    const int key = event.key();
    const bool keypad = (event.modifiers() & Qt::KeypadModifier) != 0;
    // Qt's codes for '0'..'9' and 'A'..'Z' equal their ASCII values, so main-keyboard digits and
    // letters pass through unchanged, and 'a' and 'A' both give 0x41; keypad digits start at 0x60,
    // e.g. keypad 7 gives 0x67.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return keypad ? 0x60 + (key - Qt::Key_0) : key;  // VK_NUMPAD0.. or '0'..'9'
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key;  // 'A'..'Z'
    // F1..F24 are consecutive in both numberings, e.g. F5 gives 0x70 + 4 = 0x74.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 0x70 + (key - Qt::Key_F1);
    switch (key) {
        case Qt::Key_Backspace:
            return VK_BACK;
        case Qt::Key_Tab:
        // Shift+Tab arrives in Qt as Backtab and gets the same Tab code; the Shift state stays in
        // the event's modifiers.
        case Qt::Key_Backtab:
            return VK_TAB;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return VK_RETURN;
        case Qt::Key_Shift:
            return VK_SHIFT;
        case Qt::Key_Control:
            return VK_CONTROL;
        case Qt::Key_Alt:
            return VK_MENU;
        case Qt::Key_Pause:
            return 0x13;
        case Qt::Key_CapsLock:
            return 0x14;
        case Qt::Key_Escape:
            return VK_ESCAPE;
        case Qt::Key_Space:
            return VK_SPACE;
        case Qt::Key_PageUp:
            return 0x21;
        case Qt::Key_PageDown:
            return 0x22;
        case Qt::Key_End:
            return 0x23;
        case Qt::Key_Home:
            return 0x24;
        case Qt::Key_Left:
            return 0x25;
        case Qt::Key_Up:
            return 0x26;
        case Qt::Key_Right:
            return 0x27;
        case Qt::Key_Down:
            return 0x28;
        case Qt::Key_Print:
            return 0x2C;
        case Qt::Key_Insert:
            return 0x2D;
        case Qt::Key_Delete:
            return VK_DELETE;
        case Qt::Key_Help:
            return 0x2F;
        case Qt::Key_Meta:
            return 0x5B;
        case Qt::Key_Menu:
            return 0x5D;
        case Qt::Key_Asterisk:
            return keypad ? 0x6A : 0xBB;
        case Qt::Key_Plus:
            return keypad ? 0x6B : 0xBB;
        case Qt::Key_Minus:
            return keypad ? 0x6D : 0xBD;
        case Qt::Key_Period:
            return keypad ? 0x6E : 0xBE;
        case Qt::Key_Slash:
            return keypad ? 0x6F : 0xBF;
        case Qt::Key_Comma:
            return 0xBC;
        case Qt::Key_NumLock:
            return 0x90;
        case Qt::Key_ScrollLock:
            return 0x91;
        case Qt::Key_Semicolon:
            return 0xBA;
        case Qt::Key_Equal:
            return 0xBB;
        case Qt::Key_QuoteLeft:
            return 0xC0;
        case Qt::Key_BracketLeft:
            return 0xDB;
        case Qt::Key_Backslash:
            return 0xDC;
        case Qt::Key_BracketRight:
            return 0xDD;
        case Qt::Key_Apostrophe:
            return 0xDE;
        // Any key not listed gives 0.
        default:
            return 0;
    }
}

int ansiCharacter(const QKeyEvent& event) {
    const QString text = event.text();
    if (text.isEmpty())
        return 0;
    // Only the first character is converted; an empty conversion gives 0, and the byte is read as
    // unsigned, so characters above 127 come out as 128..255 rather than negative.
    const std::string bytes = fromQString(text.left(1));
    return bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]);
}

}  // namespace platform
