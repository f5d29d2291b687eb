// The help display: the program's own help pages (HTML in one folder per
// language) shown in an in-program viewer window over QTextBrowser.
//
// A page set is a folder holding the pages and the index file "topics.idx",
// which maps keywords to pages, one "keyword=page" per line (";" starts a
// comment line; CR LF or LF). A topic keyword ("a_koordinatentrafo") and
// the two keywords of the whole help ("HelpContents" for the table of
// contents, "HelpIndex" for the keyword index) are all looked up there: an
// exact match first, else one that differs only in letter case. A keyword
// that the index does not name shows the contents page.
#pragma once

#include <QPointer>
#include <map>
#include <memory>
#include <string>

class QTextBrowser;
class QWidget;
class WINDOW;

namespace platform {

// How SHOW looks a keyword up: as a topic keyword (A-keyword) or as a
// keyword of the whole help.
enum class HelpLookup { keyword, alink };

// The keywords of the whole help.
extern const char* const kHelpContents;  // "HelpContents"
extern const char* const kHelpIndex;     // "HelpIndex"
// The index file of a page set.
extern const char* const kHelpIndexFile;  // "topics.idx"

class HELPDISPLAY {
public:
    // folder: the page set, ending in "/"; owner: the window the viewer
    // stays with (its viewer window closes with it), or null.
    explicit HELPDISPLAY(const std::string& folder, WINDOW* owner = nullptr);
    ~HELPDISPLAY();
    HELPDISPLAY(const HELPDISPLAY&) = delete;
    HELPDISPLAY& operator=(const HELPDISPLAY&) = delete;

    const std::string& FOLDER() const { return folder_; }

    // Shows the page of the keyword in the viewer window (made on first
    // use, raised afterwards); true when the index names a page for it and
    // that page exists, false when the contents page stands in for it.
    bool SHOW(const std::string& keyword, HelpLookup lookup = HelpLookup::keyword);
    // Closes the viewer window; the display can show again later.
    void DESTROY();

    // The page file that the index names for a keyword ("" for none).
    std::string pageOf(const std::string& keyword) const;
    // What was shown last: the keyword, its lookup kind and the page's full
    // path ("" before the first SHOW).
    const std::string& shownKeyword() const { return shownKeyword_; }
    HelpLookup shownLookup() const { return shownLookup_; }
    const std::string& shownPage() const { return shownPage_; }
    // The viewer window (null before the first SHOW and after DESTROY).
    QWidget* viewerWindow() const;
    QTextBrowser* browser() const;

private:
    void loadIndex() const;

    std::string folder_;
    QPointer<QWidget> owner_;
    // Read on the first look-up.
    mutable std::map<std::string, std::string> index_;
    mutable bool indexLoaded_ = false;
    QPointer<QWidget> viewer_;
    QPointer<QTextBrowser> browser_;
    std::string shownKeyword_;
    HelpLookup shownLookup_ = HelpLookup::keyword;
    std::string shownPage_;
};

}  // namespace platform
