// The colour chooser of the platform, with a handler that tests put in
// place of the real, modal one.
#pragma once

#include <functional>
#include <optional>

#include "platform/guitypes.h"

class WINDOW;

// The colour chooser: owner and start colour; after SHOW its COLOR is the
// chosen colour, or the start colour when the user cancelled.
class PALETTEDIALOG {
public:
    PALETTEDIALOG(WINDOW* oOwner, const ::COLOR& oStart);
    void SHOW();
    const ::COLOR& COLOR() const { return colour_; }

private:
    WINDOW* owner_;
    ::COLOR colour_;
};

// Tests put a handler in place of the real, modal chooser: it returns the
// chosen colour, or nullopt for a cancelled chooser.
using ColourChooserHandler = std::function<std::optional<::COLOR>(WINDOW* oOwner, const ::COLOR& oStart)>;
void setColourChooserHandler(ColourChooserHandler handler);  // empty: the real one
