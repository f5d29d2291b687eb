// The clipboard of the desktop as the program sees it: one object whose
// texts are ANSI; the conversion happens here.
#pragma once

#include <string>

namespace platform {

class CLIPBOARD {
public:
    // The text on the clipboard ("" when it holds none).
    std::string RETRIEVESTRING() const;
    // Puts a text on the clipboard, replacing what it held.
    void INSERT(const std::string& text);
    // Empties the clipboard.
    void CLEAR();
    // True when the clipboard holds data of any kind.
    bool HASDATA() const;
};

}  // namespace platform
