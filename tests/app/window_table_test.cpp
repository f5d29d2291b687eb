// Every window built from a template, as the mouse and the eye meet it, in
// German and English: the program is started (shell, main window), every
// tool window and dialog is opened the way the user opens it, and two
// tables are checked over each window's controls:
//  - the click table: at the centre of each enabled, visible control, the
//    widget that the window system's look-up finds there (the top window's
//    childAt, which routes the real mouse events, and QApplication::widgetAt)
//    is that control or a part of it;
//  - the caption table: every caption fits its control's box in the
//    control's own font, measured with QFontMetrics and the style's own text
//    rectangle of the control kind; a control that wraps or elides by design
//    is listed as such. Disabled captions keep a readable contrast to the
//    painted background under them.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/start.h"
#include "controls/buttonface.h"
#include "controls/buttons.h"
#include "controls/groupbox.h"
#include "foundation/globals.h"
#include "foundation/inifiles.h"
#include "geodesy/trevanto.h"
#include "gpsdialog/dlgdateityp.h"
#include "mainwin/dtakoordtrans.h"
#include "platform/ansi.h"
#include "platform/controls.h"
#include "platform/dbf.h"
#include "platform/guitimer.h"
#include "shell/libstart.h"
#include "shell/menucommands.h"
#include "shell/startup.h"
#include "shell/winshell.h"
#include "tests/mainwin/controls_access.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/testutil.h"
#include "tests/viewers/shape_bytes.h"
#include "viewers/install.h"

namespace {

// Controls whose caption wraps onto more lines or is cut short by design:
// the table checks their first word or their line height instead.
enum class ByDesign { wraps, elides };
struct DesignRow {
    const char* window;
    const char* control;
    ByDesign how;
    const char* why;
};
const DesignRow kByDesign[] = {
    {"DTAKOORDTRANS", "TEXT11", ByDesign::elides, "EPSG status line: the system's long name"},
    {"DTAKOORDTRANS", "TEXT12", ByDesign::elides, "EPSG status line: the system's long name"},
};

const DesignRow* designOf(const std::string& window, const std::string& control) {
    for (const DesignRow& r : kByDesign)
        if (window == r.window && control == r.control)
            return &r;
    return nullptr;
}

std::string describe(const QWidget* w) {
    if (!w)
        return "nothing";
    if (const CONTROL* c = CONTROL::fromHandle(w))
        return "control " + (c->NAME().empty() ? std::to_string(c->CONTROLID()) : c->NAME());
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (const CONTROL* c = CONTROL::fromHandle(p))
            return std::string(w->metaObject()->className()) + " inside control " + c->NAME();
    return std::string(w->metaObject()->className()) + " '" + w->objectName().toStdString() + "'";
}

std::string nameOf(const CONTROL& c) { return c.NAME().empty() ? "#" + std::to_string(c.CONTROLID()) : c.NAME(); }

// ---------------------------------------------------------------- click table

struct ClickResult {
    int checked = 0;
    int foundBySystem = 0;  // QApplication::widgetAt answered for the window
};

ClickResult clickTable(WINDOW& window, std::vector<std::string>& faults) {
    ClickResult result;
    const std::string where = window.CLASSNAME();
    for (CONTROL* c : window.GETALLCHILDREN()) {
        QWidget* w = c->HANDLE();
        if (!w || !w->isVisible() || !w->isEnabled() || w->width() <= 1 || w->height() <= 1)
            continue;
        // Texts, pictures and frames take no clicks: they let them through.
        if (w->testAttribute(Qt::WA_TransparentForMouseEvents))
            continue;
        ++result.checked;
        QWidget* top = w->window();
        const QPoint centre = w->mapToGlobal(w->rect().center());
        const QPoint inTop = top->mapFromGlobal(centre);
        if (!top->rect().contains(inTop)) {
            faults.push_back(where + " " + nameOf(*c) + ": its centre lies outside the window");
            continue;
        }
        QWidget* hit = top->childAt(inTop);
        if (hit != w && !w->isAncestorOf(hit))
            faults.push_back(where + " " + nameOf(*c) + ": a click at its centre reaches " + describe(hit));
        QWidget* system = QApplication::widgetAt(centre);
        if (system && system->window() == top) {
            ++result.foundBySystem;
            if (system != w && !w->isAncestorOf(system))
                faults.push_back(where + " " + nameOf(*c) + ": the window system finds " + describe(system));
        }
    }
    return result;
}

// ---------------------------------------------------------------- caption table

QString shownText(QString text) {
    // "&&" shows one ampersand, a single one marks the mnemonic.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// The rectangle a standard check box, radio button or push button has for
// its text, as the style lays it out.
QRect styleTextRect(QAbstractButton* b) {
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    if (qobject_cast<QCheckBox*>(b))
        return b->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, b);
    if (qobject_cast<QRadioButton*>(b))
        return b->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, b);
    QRect r = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
    if (!b->icon().isNull())
        r.setLeft(r.left() + b->iconSize().width() + 4);
    return r;
}

double luminance(QColor c) {
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double contrast(QColor a, QColor b) {
    double la = luminance(a), lb = luminance(b);
    if (la < lb)
        std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

struct CaptionCheck {
    std::string control;
    std::string text;
    QRect box;       // where the text may go
    QSize needed;    // what it takes in the control's font
    bool wrapped = false;
};

void captionTable(WINDOW& window, std::vector<std::string>& faults, const QImage& picture) {
    const std::string where = window.CLASSNAME();
    for (CONTROL* c : window.GETALLCHILDREN()) {
        QWidget* w = c->HANDLE();
        if (!w || !w->isVisible() || w->width() <= 1 || w->height() <= 1)
            continue;
        const std::string name = nameOf(*c);
        const DesignRow* design = designOf(where, c->NAME());
        const QFontMetrics fm(w->font());
        QString text;
        QRect box;
        bool wraps = false;
        if (auto* shaped = dynamic_cast<GSHAPEDPUSHBUTTON*>(c)) {
            text = platform::toQString(shaped->CAPTION());
            if (text.isEmpty())
                continue;
            int flags = 0;
            const QRect r = buttonCaptionRect(*shaped, w->font(), shaped->CAPTION(), &flags);
            wraps = (flags & Qt::TextWordWrap) != 0;
            box = QRect(r.x(), std::max(0, r.y()), r.width(), std::min(w->height(), r.bottom() + 1) - std::max(0, r.y()));
            if (const BITMAP* bmp = shaped->IMAGEBITMAP(); bmp && bmp->isValid() && !shaped->_LSTRETCH) {
                // A picture under the caption is light enough to read the
                // caption on: its darkest pixel there against the ink.
                const QImage picture = bmp->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
                const BUTTONPICTUREPLACE p = placeButtonPicture(*shaped, picture.width(), picture.height(), 2);
                const QSize need = fm.size(Qt::TextSingleLine, text);
                const QRect textRect(box.x() + (box.width() - need.width()) / 2,
                                     box.y() + (box.height() - need.height()) / 2, need.width(), need.height());
                const QRect under = textRect & QRect(p.x, p.y, p.dw, p.dh);
                const QRgb key = picture.pixel(0, 0);
                const QColor ink = shaped->TEXTCOLOR() ? shaped->TEXTCOLOR()->toQColor()
                                                      : GETSYSCOLOR(COLOR_GRAYTEXT).toQColor();
                double worst = 100;
                for (int y = under.top(); y <= under.bottom(); ++y)
                    for (int x = under.left(); x <= under.right(); ++x) {
                        const QRgb px = picture.pixel(x - p.x + p.srcX, y - p.y + p.srcY);
                        if (px != key)
                            worst = std::min(worst, contrast(ink, QColor(px)));
                    }
                if (worst < 4.5)
                    faults.push_back(where + " " + name + ": the picture hides the caption \"" + text.toStdString() +
                                     "\" (contrast " + std::to_string(worst) + ")");
            }
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            text = b->text();
            box = styleTextRect(b);
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            if (!l->pixmap().isNull())
                continue;
            text = l->text();
            box = l->contentsRect();
            wraps = l->wordWrap();
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            text = g->title();
            if (auto* trans = dynamic_cast<GTRANSGROUPBOX*>(c)) {
                box = QRect(10, 0, trans->_NBOXWIDTH - 10 - 4, w->height());
            } else {
                QStyleOptionGroupBox opt;
                opt.initFrom(g);
                opt.text = g->title();
                opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
                box = QRect(0, 0, g->width() - 8, g->height());
            }
        } else {
            continue;
        }
        text = shownText(text);
        if (text.trimmed().isEmpty())
            continue;

        // Disabled captions stay readable on the painted background.
        if (!w->isEnabled() && !picture.isNull()) {
            const QPalette::ColorRole role = qobject_cast<QLabel*>(w) ? QPalette::WindowText : QPalette::ButtonText;
            const QColor ink = w->palette().color(QPalette::Disabled, role);
            const QPoint at = w->mapTo(w->window(), QPoint(0, 0));
            const QPoint sample(std::clamp(at.x() + box.right(), 0, picture.width() - 1),
                                std::clamp(at.y() + box.center().y(), 0, picture.height() - 1));
            const QColor ground = picture.pixelColor(sample);
            if (contrast(ink, ground) < 3.0)
                faults.push_back(where + " " + name + ": disabled caption " + ink.name().toStdString() + " on " +
                                 ground.name().toStdString() + " is hard to read");
        }

        if (design && design->how == ByDesign::elides)
            continue;  // the line is cut short by design; only its height counts
        QSize need;
        if (wraps) {
            const QRect r = fm.boundingRect(QRect(0, 0, box.width(), 100000), Qt::TextWordWrap, text);
            need = r.size();
            // A single word longer than the box would be cut.
            for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                need.setWidth(std::max(need.width(), fm.horizontalAdvance(word)));
        } else {
            need = QSize(0, 0);
            const QStringList lines = text.split(QLatin1Char('\n'));
            for (const QString& line : lines)
                need.setWidth(std::max(need.width(), fm.horizontalAdvance(line)));
            need.setHeight(fm.height() + (static_cast<int>(lines.size()) - 1) * fm.lineSpacing());
        }
        const bool wide = need.width() > box.width();
        // A line may lose its descent space to the box's edge; more is cut.
        const bool tall = need.height() > box.height() + fm.descent();
        if (wide || tall) {
            std::ostringstream s;
            s << where << " " << name << ": \"" << text.toStdString() << "\" needs " << need.width() << " x "
              << need.height() << ", its box has " << box.width() << " x " << box.height()
              << (wraps ? " (wrapped)" : "");
            faults.push_back(s.str());
        }
    }
}

// ---------------------------------------------------------------- the program

class WindowTables : public shelltest::ShellTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        GEODETICLIBRARY lib;
        lib.setdllinit = [] { return ::setdllinit(); };
        lib.geterrorcode = [](const char** text) { return ::geterrorcode(text); };
        lib.setmultithreading = [](int32_t on) { return ::setmultithreading(on); };
        lib.setstaticuse = [](int32_t on) { return ::setstaticuse(on); };
        lib.setstringallocate = [](int32_t on) { return ::setstringallocate(on); };
        setGeodeticLibrary(lib);
        timers = std::make_unique<platform::ManualTimers>();
        std::filesystem::create_directories(userDir());
        WRITEINISTRING("Copyright", "Version", "PLANOVEXpro 23.25", userIni());
        WRITEINISTRING("Config", "Begruessung", "F", userIni());
        WRITEINISTRING("Config", "Sprache", GetParam(), userIni());
        // The real screen, so that windows lie where widgetAt looks.
        platform::setScreenProvider(nullptr);
        installWindowMakers();
    }
    void TearDown() override {
        releaseStartedWindows();
        timers.reset();
        ShellTest::TearDown();
    }

    void checkWindow(WINDOW& window) {
        ASSERT_TRUE(window.HANDLE()) << window.CLASSNAME();
        seen.insert(window.CLASSNAME());
        QWidget* top = window.HANDLE()->window();
        top->raise();
        top->activateWindow();
        QApplication::processEvents();
        const ClickResult clicks = clickTable(window, clickFaults);
        EXPECT_GT(clicks.checked, 0) << window.CLASSNAME() << " has no control to click";
        checkedControls += clicks.checked;
        foundBySystem += clicks.foundBySystem;
        captionTable(window, captionFaults, top->grab().toImage());
    }

    // Opens a modal dialog with `open` and checks it while it runs, then
    // closes it as Esc would.
    void checkModal(const std::string& what, const std::function<void()>& open) {
        bool checked = false;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            WINDOW* w = modal ? WINDOW::fromHandle(modal) : nullptr;
            if (!w)
                return;
            poll.stop();
            checkWindow(*w);
            checked = true;
            if (auto* d = dynamic_cast<DIALOGWINDOW*>(w))
                d->ENDDIALOG(0);
            else
                w->ENDWINDOW();
        });
        poll.start();
        open();
        poll.stop();
        EXPECT_TRUE(checked) << what << " opened no dialog";
    }

    // The GPS dialog's position plot and raw monitor, as its buttons open
    // them, and its modal target type chooser.
    void checkGpsWindows(WINSHELL& shell, WINDOW& gps) {
        for (const auto& [button, key] : {std::pair{"BUTDIAGRAMM", "GPSPOS"}, std::pair{"BUTMONITOR", "GPSMON"}}) {
            gps.runCommand(button);
            QApplication::processEvents();
            WINDOW* w = nullptr;
            if (shell.WINGET(key, &w) && w)
                checkWindow(*w);
            else
                ADD_FAILURE() << button << " opened no " << key << " window";
        }
        checkModal("DLGDATEITYP", [&] {
            DLGDATEITYP chooser(&gps);
            chooser.SHOW();
        });
    }

    // One viewer of each kind, over a small file of its kind.
    void checkViewers() {
        TempDir files;
        const std::string text = files.file("points.txt");
        writeFileBytes(text, "P1;7.5;50.25\r\nP2;8.5;51.25\r\n");
        const std::string table = files.file("points.dbf");
        ASSERT_TRUE(platform::dbf::createTable(table, {{"PUNKT", 'C', 8, 0}}));
        using viewertest::be32;
        using viewertest::led;
        const std::string shape = files.file("points.shp");
        writeFileBytes(shape, be32(9994) + std::string(20, '\0') + be32(50) + std::string(4, '\0') +
                                  std::string("\x01\0\0\0", 4) + led(100) + led(200) + led(300) + led(300) +
                                  std::string(32, '\0'));
        for (const auto& [key, file] : {std::pair{"TEXTQUELL", text}, std::pair{"TEXTZIEL", text},
                                        std::pair{"TEXTPROTO", text}, std::pair{"DBASEQUELL", table},
                                        std::pair{"DBASEZIEL", table}, std::pair{"SHAPEQUELL", shape},
                                        std::pair{"SHAPEZIEL", shape}}) {
            std::unique_ptr<WINDOW> viewer = makeViewer(key, file);
            ASSERT_TRUE(viewer) << key;
            viewer->HANDLE()->window()->show();
            QApplication::processEvents();
            checkWindow(*viewer);
        }
    }

    std::unique_ptr<platform::ManualTimers> timers;
    std::vector<std::string> clickFaults;
    std::vector<std::string> captionFaults;
    std::set<std::string> seen;
    int checkedControls = 0;
    int foundBySystem = 0;
};

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines)
        s += "  " + l + "\n";
    return s;
}

TEST_P(WindowTables, EveryControlTakesItsClickAndShowsItsWholeCaption) {
    ASSERT_EQ(STARTUP(), STARTRESULT::running);
    WINSHELL* shell = startedShell();
    ASSERT_NE(shell, nullptr);
    ASSERT_NE(goMainWin, nullptr);
    shell->HANDLE()->activateWindow();
    QApplication::processEvents();
    checkWindow(*goMainWin);
    // The notation hints of every geographic system (the widest patterns)
    // on both sides.
    auto* main = dynamic_cast<DTAKOORDTRANS*>(goMainWin);
    ASSERT_NE(main, nullptr);
    int geographic = 0;
    for (int row = 1; row <= controlsOf(*main).oDCCOMKOORDQ->ITEMCOUNT(); ++row) {
        const std::string name = controlsOf(*main).oDCCOMKOORDQ->GETITEM(row);
        if (name.find("eogra") == std::string::npos)
            continue;
        ++geographic;
        controlsOf(*main).oDCCOMKOORDQ->userSelect(row);
        for (int z = 1; z <= controlsOf(*main).oDCCOMKOORDZ->ITEMCOUNT(); ++z)
            if (controlsOf(*main).oDCCOMKOORDZ->GETITEM(z) == name) {
                controlsOf(*main).oDCCOMKOORDZ->userSelect(z);
                break;
            }
        QApplication::processEvents();
        EXPECT_NE(controlsOf(*main).oDCTEXT5->CAPTION(), "") << "no notation hint for " << name;
        std::cout << name << ": " << controlsOf(*main).oDCTEXT5->CAPTION() << " | "
                  << controlsOf(*main).oDCTEXT6->CAPTION() << "\n";
        captionTable(*goMainWin, captionFaults, goMainWin->HANDLE()->window()->grab().toImage());
    }
    EXPECT_GT(geographic, 1);

    // The tool windows, as the Window menu opens them.
    const std::pair<const char*, const char*> tools[] = {
        {"PRONTV2", "NTV2"},          {"PROSUMMULT", "SUMMULT"},       {"PROAKTUELLEPARAMETER", "AKTPAR"},
        {"PROUSERKOORDSYSTEM", "KOORDSYS"}, {"PROUSERBEZUGSSYSTEM", "BEZSYS"}, {"PROUSERELLIPSOID", "ELLIPSOID"},
        {"PROEXTRAPARAMETER", "EXTRAPAR"}, {"PROGPS", "GPS"},            {"PRODATEIPARAMETER", "DATEIKONF"},
    };
    for (const auto& [command, key] : tools) {
        shell->runCommand(command);
        QApplication::processEvents();
        WINDOW* tool = nullptr;
        if (!shell->WINGET(key, &tool) || !tool)
            continue;  // not built in this program
        checkWindow(*tool);
        if (std::string(key) == "GPS")
            checkGpsWindows(*shell, *tool);
        shell->runCommand(command);  // closes it again
        QApplication::processEvents();
    }

    checkViewers();

    // The dialogs of the menu and of the main window's buttons.
    for (const char* command : {"PROSPRACHE", "PROFARBENEINSTELLEN", "PROEDITOREINSTELLEN", "PRODRUCKEN",
                                "PROSPEICHERN", "HILURHEBERHINWEIS"})
        checkModal(command, [&] { shell->runCommand(command); });
    checkModal("BUTKONFIGURATION", [&] { goMainWin->runCommand("BUTKONFIGURATION"); });

    for (const char* expected : {"DTAKOORDTRANS", "DLGSUMMULT", "DLGAKTPAR", "DLGKOORDSYS", "DLGBEZUGSYS",
                                 "DLGELLIPSOID", "DLGNTV2", "DLGEXTRAPAR", "DLGFARBEN", "DLGURHEBER", "DLGGPS",
                                 "DLGDATEI", "DTAGPSPOS", "DTAGPSMON", "DLGDATEITYP", "DTATEXTQUELL",
                                 "DTATEXTZIEL", "DTATEXTPROTO", "DTADBASEQUELL", "DTADBASEZIEL", "DTASHAPEQUELL",
                                 "DTASHAPEZIEL"})
        EXPECT_TRUE(seen.count(expected)) << expected << " was not checked";
    std::string all;
    for (const std::string& s : seen)
        all += s + " ";
    std::cout << "windows checked: " << all << "(" << checkedControls << " controls, " << foundBySystem
              << " found by QApplication::widgetAt)\n";
    // The window system's own look-up answers on this platform too.
    EXPECT_GT(foundBySystem, checkedControls / 2);
    EXPECT_TRUE(clickFaults.empty()) << "clicks that miss their control:\n" << joined(clickFaults);
    EXPECT_TRUE(captionFaults.empty()) << "captions that do not fit:\n" << joined(captionFaults);
}

INSTANTIATE_TEST_SUITE_P(Languages, WindowTables, ::testing::Values("ger", "eng"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
