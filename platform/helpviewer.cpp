/*
 * Shows the pages of one help folder in a single viewer window that is built on first use. pageOf
 * resolves a keyword through the folder's index file, which loadIndex reads once into a map. SHOW
 * falls back to the contents keyword's page when the keyword's own page is missing, builds the
 * window (a top-level QWidget holding a QTextBrowser) on its first call, and loads the page into
 * it. The viewer and browser are held by QPointer, so they read as null once the widgets are
 * deleted, whether by DESTROY or by Qt together with the owner window.
 */
#include "platform/helpviewer.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>
#include <fstream>
#include <sstream>

#include "platform/ansi.h"
#include "platform/desktop.h"
#include "platform/fileio.h"
#include "platform/textops.h"
#include "platform/window.h"

namespace platform {

const char* const kHelpContents = "HelpContents";
const char* const kHelpIndex = "HelpIndex";
const char* const kHelpIndexFile = "topics.idx";

namespace {

// Decodes with Qt's file-name encoding, so a path with non-ASCII bytes still names the same file
// in the file URL.
QString pathText(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// The viewer's size: 720 x 560, or less where the screen has less room
// (at 200% a 1280 x 1024 screen holds 640 x 512), so that its text wraps
// inside the screen and its frame's buttons stay on it. The window
// manager's frame takes some of the room too.
QSize viewerSize() {
    QSize size(720, 560);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect room = screen->availableGeometry();
        // Example: with 640 x 512 of room the bound is 624 x 464, so a 720 x 560 viewer shrinks to
        // 624 x 464.
        const int frameWidth = 16, frameHeight = 48;
        size = size.boundedTo(QSize(room.width() - frameWidth, room.height() - frameHeight));
        // A floor of 200 x 150 keeps the window usable on a tiny or misreported screen; it wins
        // over the bound above.
        size = size.expandedTo(QSize(200, 150));
    }
    return size;
}

}  // namespace

// A null owner, or an owner whose widget has since gone, gives a parentless top-level viewer.
HELPDISPLAY::HELPDISPLAY(const std::string& folder, WINDOW* owner) : folder_(folder) {
    if (owner)
        owner_ = owner->HANDLE();
}

HELPDISPLAY::~HELPDISPLAY() {
    DESTROY();
}

// Only the window is deleted; the browser is its child and dies with it, so only the browser's
// pointer is cleared.
void HELPDISPLAY::DESTROY() {
    if (viewer_)
        delete viewer_.data();
    viewer_ = nullptr;
    browser_ = nullptr;
}

QWidget* HELPDISPLAY::viewerWindow() const {
    return viewer_.data();
}
QTextBrowser* HELPDISPLAY::browser() const {
    return browser_.data();
}

void HELPDISPLAY::loadIndex() const {
    if (indexLoaded_)
        return;
    // The flag is set before the file is opened, so a missing or unreadable index leaves an empty
    // map and is not read again.
    indexLoaded_ = true;
    std::ifstream in(folder_ + kHelpIndexFile, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        line = trimChars(line, " \t\r");
        if (line.empty() || line[0] == ';')
            continue;
        // Splits at the first '=', so a page name may itself contain '='; e.g. " Foo = a.htm "
        // gives key "Foo" and page "a.htm".
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = trimChars(line.substr(0, eq), " \t\r");
        const std::string page = trimChars(line.substr(eq + 1), " \t\r");
        if (!key.empty() && !page.empty())
            index_.emplace(key, page);  // the first line of a keyword counts
    }
}

std::string HELPDISPLAY::pageOf(const std::string& keyword) const {
    loadIndex();
    if (const auto it = index_.find(keyword); it != index_.end())
        return it->second;
    // With several keys that differ only in case, the one first in the map's byte order wins, e.g.
    // "Abc" before "abc".
    const std::string wanted = asciiLower(keyword);
    for (const auto& [key, page] : index_)
        if (asciiLower(key) == wanted)
            return page;
    return {};
}

bool HELPDISPLAY::SHOW(const std::string& keyword, HelpLookup lookup) {
    std::string page = pageOf(keyword);
    // found is true only for the keyword's own existing page; with neither it nor the contents
    // page present, the browser is cleared but the window is still shown.
    bool found = !page.empty() && fileExists(folder_ + page);
    if (!found) {
        page = pageOf(kHelpContents);
        if (!page.empty() && !fileExists(folder_ + page))
            page.clear();
    }
    shownKeyword_ = keyword;
    shownLookup_ = lookup;
    shownPage_ = page.empty() ? std::string() : folder_ + page;

    if (!viewer_) {
        auto* window = new QWidget(owner_.data(), Qt::Window);
        // Closing the window hides it without deleting it, so viewer_ stays valid and the next
        // SHOW only shows and raises it.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* view = new QTextBrowser(window);
        // Link clicks are handled by the anchorClicked handler below instead of by QTextBrowser
        // itself.
        view->setOpenLinks(false);
        layout->addWidget(view);
        // A raw pointer is enough in the lambdas: each connection uses the browser or the window
        // as its context object, so it is removed when that widget is destroyed.
        QTextBrowser* raw = view;
        // Links between the pages stay in the viewer; web addresses go to
        // the desktop's program for them.
        QObject::connect(view, &QTextBrowser::anchorClicked, view, [raw](const QUrl& link) {
            const QUrl target = raw->source().resolved(link);
            if (target.isLocalFile() || target.scheme().isEmpty())
                raw->setSource(target);
            else
                openUrl(fromQString(target.toString()));
        });
        QObject::connect(view, &QTextBrowser::sourceChanged, window,
                         [window, raw](const QUrl&) { window->setWindowTitle(raw->documentTitle()); });
        window->resize(viewerSize());
        viewer_ = window;
        browser_ = view;
    }
    if (shownPage_.empty())
        browser_->clear();
    else
        browser_->setSource(QUrl::fromLocalFile(pathText(shownPage_)));
    viewer_->show();
    viewer_->raise();
    viewer_->activateWindow();
    return found;
}

}  // namespace platform
