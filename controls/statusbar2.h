// The status bar of the shell window. Of the four message types (1 menu,
// 2 control, 3 permanent, 4 error) the message area shows the highest type
// that has a text: a control description replaces a menu text, a menu text
// that arrives while a control description stands is only kept, and an
// empty text brings back the highest kept text at or below the level shown.
#pragma once

#include "platform/statusbar.h"

class STATUSBAR2 : public STATUSBAR {
public:
    // Removes the status bar the owner holds; the owner then assigns this
    // one (platform::setWindowStatusBar).
    explicit STATUSBAR2(WINDOW* owner);

    void SETMESSAGE(const std::optional<std::string>& text, int type = platform::MENUMESSAGE) override;
};
