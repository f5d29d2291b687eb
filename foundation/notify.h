// The notification service: the error, success and hint messages of all
// windows go through the one DLGMSG in goMsg. Each message shows for 15
// seconds in its own timed notice box (notice.h) in the top-left corner of
// the screen (10 pixels in, inside the part that panels leave free), never
// over the program window's menu bar (placeOver), without taking the focus,
// with a system sound. The service
// remembers the last error text and keeps an error flag that callers clear
// before an operation and test afterwards.
#pragma once

#include <memory>
#include <string>

#include "foundation/language.h"
#include "foundation/notice.h"
#include "platform/guitypes.h"

// The pictures of the three boxes (64 x 64 pixels).
class BMPFEHLER : public BITMAP {
public:
    BMPFEHLER() : BITMAP(std::string("bmpFehler")) {}
};
class BMPERFOLG : public BITMAP {
public:
    BMPERFOLG() : BITMAP(std::string("bmpErfolg")) {}
};
class BMPHINWEIS : public BITMAP {
public:
    BMPHINWEIS() : BITMAP(std::string("bmpHinweis")) {}
};

class DLGMSG {
public:
    // Loads the texts (section DLGMSG_STRING) and creates the error, success
    // and hint boxes, hidden, titled with texts 1, 2 and 3.
    DLGMSG();
    ~DLGMSG();
    DLGMSG(const DLGMSG&) = delete;
    DLGMSG& operator=(const DLGMSG&) = delete;

    // An error notification; with lForce FALSE nothing happens while the
    // error flag is set. Sets the flag.
    DLGMSG& MELDUNGFEHLER(const std::string& cText, const std::string& cSound = "SystemHand", bool lForce = true);
    DLGMSG& MELDUNGERFOLG(const std::string& cText, const std::string& cSound = "SystemAsterisk");
    DLGMSG& MELDUNGHINWEIS(const std::string& cText, const std::string& cSound = "SystemExclamation");
    void SPRACHE();
    // The text of the last error notification ("xxx" before the first).
    const std::string& GETFEHLER() const { return _CFEHLER; }
    // Sets the error flag when given, and returns it.
    bool STATUSFEHLER(std::optional<bool> lSet = std::nullopt);
    void HIDEFEHLER();
    void HIDEERFOLG();
    void HIDEHINWEIS();
    // Destroys the three boxes and clears goMsg (when it is this service).
    void DESTROY();
    // The program's window, whose menu bar the boxes keep clear of: a stack
    // that would cover it starts below it (null: none). The window must
    // outlive the service or be taken back.
    void placeOver(WINDOW* program) { _OPROGRAMM = program; }
    // The screen point where the stack starts unless the menu bar is there.
    POINT stackOrigin() const;

    // The boxes, for those who look at what is shown (null after DESTROY).
    WAITBOX* errorBox() const { return _OFEHLER.get(); }
    WAITBOX* successBox() const { return _OERFOLG.get(); }
    WAITBOX* hintBox() const { return _OHINWEIS.get(); }
    const LanguageTexts& texts() const { return _ASPRACHE; }

private:
    void notify(WAITBOX* own, std::string& last, const std::string& text, const std::string& sound,
                WAITBOX* second, WAITBOX* third);
    static std::unique_ptr<WAITBOX> makeBox(const std::string& title, const BITMAP& picture);

    LanguageTexts _ASPRACHE;
    bool _LFEHLER = false;
    std::string _CSPRACHE;
    std::string _CFEHLER = "xxx";
    std::string _CERFOLG = "xxx";
    std::string _CHINWEIS = "xxx";
    std::unique_ptr<WAITBOX> _OFEHLER;
    std::unique_ptr<WAITBOX> _OERFOLG;
    std::unique_ptr<WAITBOX> _OHINWEIS;
    WINDOW* _OPROGRAMM = nullptr;
};
