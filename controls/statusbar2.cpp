#include "controls/statusbar2.h"

#include "foundation/text.h"
#include "platform/window.h"

namespace {

// Empty for the message levels: nothing but blanks, tabs, CR and LF.
bool isEmptyMessage(const std::string& s) { return text::isBlank(s, text::kBlankTabLineEnd); }

}  // namespace

STATUSBAR2::STATUSBAR2(WINDOW* owner) : STATUSBAR(owner) {
    if (STATUSBAR* old = platform::windowStatusBar(owner); old && old != this)
        old->DESTROY();
}

void STATUSBAR2::SETMESSAGE(const std::optional<std::string>& text, int type) {
    if (!text || !hasMessageTable())
        return;
    if (type < platform::MENUMESSAGE || type > platform::ERRORMESSAGE)
        return;
    storeLastText(type, *text);
    if (type == platform::ERRORMESSAGE && !isEmptyMessage(*text) && ERRORMESSAGEBEEP())
        beep();

    const bool isSet = !isEmptyMessage(*text) || type == platform::MENUMESSAGE;
    if (isSet)
        setTableText(type, *text);

    if (type >= currentLevel()) {
        if (isSet) {
            SETTEXT(*text);
            setLevel(type);
            resetTimeoutCount();
        } else {
            int level = currentLevel();
            for (; level > 0; --level) {
                const std::optional<std::string> stored = tableText(level);
                if (stored && !isEmptyMessage(*stored))
                    break;
            }
            SETTEXT(level > 0 ? *tableText(level) : std::string());
            setLevel(level);
            if (level > 0)
                resetTimeoutCount();
        }
    }
    if (type == platform::MENUMESSAGE && TIMEOUT() > 0)
        markTransient();
}
