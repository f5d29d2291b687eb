// Message boxes: one call that every window uses for its questions and
// notes, with Windows' box types and replies. Tests install a handler in
// place of the real box.
#pragma once

#include <functional>
#include <string>

class WINDOW;

namespace platform {

// Box types: buttons (low 4 bits), icon, default button.
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
constexpr unsigned MB_YESNOCANCEL = 0x3;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_RETRYCANCEL = 0x5;
constexpr unsigned MB_ICONHAND = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONEXCLAMATION = 0x30;
constexpr unsigned MB_ICONASTERISK = 0x40;
constexpr unsigned MB_DEFBUTTON2 = 0x100;
constexpr unsigned MB_DEFBUTTON3 = 0x200;

// Replies.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

struct MessageBoxRequest {
    WINDOW* owner = nullptr;
    std::string caption;  // ANSI
    std::string text;     // ANSI; LF or CR LF breaks lines
    unsigned type = MB_OK;
    bool beep = false;
};

using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;
// Puts a handler in place of the real, modal box; empty: the real one.
void setMessageBoxHandler(MessageBoxHandler handler);

// Shows a modal message box owned by the window (or by none) and returns
// the reply; closing the box counts as Cancel, or as No for a Yes/No box.
int messageBox(WINDOW* owner, const std::string& caption, const std::string& text, unsigned type,
               bool beep = false);

// A Yes/No question with the question icon and a beep; true on Yes.
bool askQuestion(WINDOW* owner, const std::string& caption, const std::string& text);

// The caption (ANSI, mnemonic '&' marks included) that the platform's
// message boxes give the button of a reply: IDOK to IDNO, or 9 for Help.
// "" for any other number, and when no GUI application runs.
std::string standardButtonCaption(int id);

}  // namespace platform

// The runtime's text box object: made with owner, caption, text and type,
// shown with SHOW(), which returns the reply.
class TEXTBOX {
public:
    TEXTBOX(WINDOW* owner, std::string caption, std::string text, unsigned type = platform::MB_OK)
        : owner_(owner), caption_(std::move(caption)), text_(std::move(text)), type_(type) {}
    void BEEP(bool on) { beep_ = on; }
    int SHOW() const { return platform::messageBox(owner_, caption_, text_, type_, beep_); }

private:
    WINDOW* owner_;
    std::string caption_, text_;
    unsigned type_;
    bool beep_ = false;
};
