// The about dialog: product title and version, a scrollable information
// text (the program's folders, the versions of the geodetic library, the
// graphics library and the runtime, the operating system, the computer's
// memory and the geodetic library's disclaimer), the maker's address, a
// note line, and buttons for the maker's and the product's web pages and a
// new e-mail to the maker. It changes no setting.
//
// Texts: section DLGURHEBER_CONTROL; DLGURHEBER_STRING: 1 caption, 2 the
// word before the version, 4 the heading of a library's version ("#" for
// the library's name), 5 operating system, 6 available memory, 7 and 9 the
// halves of the note line, 15 memory load, 16 program folder, 17 user
// folder, 18 user data folder, 19 total memory, 21 protocol folder.
#pragma once

#include <string>

#include "foundation/language.h"
#include "platform/controls.h"
#include "platform/dialogtemplate.h"
#include "platform/window.h"

// What the information text shows, gathered when the dialog opens.
struct ABOUTFACTS {
    std::string programDir;       // the folder of the program file
    std::string userDir;          // gcUserDir
    std::string protocolDir;      // gcProtocolDir
    std::string geodesyVersion;   // getdllversion
    std::string graphicsVersion;  // library version, blank, runtime name and version
    std::string operatingSystem;  // name and version
    double totalMemory = 0;       // bytes
    double availableMemory = 0;   // bytes
    double memoryLoad = 0;        // percent
    std::string disclaimer;       // getdisclaimer, as the library gives it
};

// The facts of this computer and program run.
ABOUTFACTS currentAboutFacts();

// The information text: ten blocks of a heading line (text + ":" CR LF)
// and a value line (TAB, value, CR LF), an empty line, then the disclaimer
// reshaped (reshapeDisclaimer).
std::string aboutInformation(const LanguageTexts& aTexts, const ABOUTFACTS& facts);

// The disclaimer as the dialog shows it: its first line (the library's
// name) is dropped; its second line follows unchanged with its CR LF; the
// rest, with "Trevanto" read as "PLANOVEXpro", is rewrapped into one
// paragraph of lines of at most 49 characters. A disclaimer with only one
// line break shows its second line alone; one without any line break is
// all rest (renamed and rewrapped).
std::string reshapeDisclaimer(const std::string& cDisclaimer);

// "NAME VERSION" of an os-release file's text (PRETTY_NAME when NAME is
// missing; VERSION_ID when VERSION is); "" when it names nothing.
std::string osReleaseName(const std::string& cOsRelease);

// Memory in bytes as kilobytes, a whole number followed by " KB".
std::string kilobytesText(double bytes);

// The web pages and the mail address of the maker.
std::string makerHomePage(const std::string& cLanguage);
std::string productPage(const std::string& cLanguage);
extern const char* const kMakerMailLink;

class DLGURHEBER_VO : public DIALOGWINDOW {
public:
    explicit DLGURHEBER_VO(WINDOW* oOwner);

    // The template "DLGURHEBER_VO".
    static const platform::DialogTemplate& dialogTemplate();

    virtual void URHEBEROK() {}
    virtual void URHEBERINTERNET() {}
    virtual void URHEBEREMAIL() {}
    virtual void URHEBERURL() {}

    FIXEDTEXT* titleText() const { return oDCTEXT1; }
    FIXEDTEXT* versionText() const { return oDCTEXT2; }
    MULTILINEEDIT* informationEdit() const { return oDCMULTILINEEDIT; }
    GROUPBOX* makerBox() const { return oDCGROUPBOX1; }
    FIXEDTEXT* addressText() const { return oDCTEXT5; }
    PUSHBUTTON* productButton() const { return oDCURHEBERURL; }
    FIXEDTEXT* noteText() const { return oDCTEXT4; }
    PUSHBUTTON* internetButton() const { return oDCURHEBERINTERNET; }
    PUSHBUTTON* mailButton() const { return oDCURHEBEREMAIL; }
    PUSHBUTTON* okButton() const { return oDCURHEBEROK; }

protected:
    FIXEDTEXT* oDCTEXT1 = nullptr;
    FIXEDTEXT* oDCTEXT2 = nullptr;
    MULTILINEEDIT* oDCMULTILINEEDIT = nullptr;
    GROUPBOX* oDCGROUPBOX1 = nullptr;
    FIXEDTEXT* oDCTEXT5 = nullptr;
    PUSHBUTTON* oDCURHEBERURL = nullptr;
    FIXEDTEXT* oDCTEXT4 = nullptr;
    PUSHBUTTON* oDCURHEBERINTERNET = nullptr;
    PUSHBUTTON* oDCURHEBEREMAIL = nullptr;
    PUSHBUTTON* oDCURHEBEROK = nullptr;
};

class DLGURHEBER : public DLGURHEBER_VO {
public:
    explicit DLGURHEBER(WINDOW* oOwner);

    void URHEBEROK() override;
    void CLOSE() override;
    void SPRACHE();
    void URHEBERINTERNET() override;
    void URHEBEREMAIL() override;
    void URHEBERURL() override;

    const LanguageTexts& texts() const { return _ATEXTE; }

private:
    LanguageTexts _ATEXTE;
};

// Opens the about dialog over the owner and runs it modally.
void openDlgUrheber(WINDOW& oOwner);
