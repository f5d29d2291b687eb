// The window-output dialog: its window list, controls and size, the folder
// choice, help, cancel, and the shell commands that open it.
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "tests/printing/fenout_fixture.h"

using namespace fenouttest;

namespace {

class FenOutDialogTest : public FenOutTest {};

// The window-output dialog whose modal loop runs.
DLGFENOUT* runningDialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<DLGFENOUT*>(WINDOW::fromHandle(w)))
            if (d->isRunning())
                return d;
    return nullptr;
}

void closeDialogs() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(w))
            dialog->reject();
}

int captionsTop(const CONTROL* c) {
    return c->boundsFromTop().Y;
}

}  // namespace

TEST_F(FenOutDialogTest, TheListOffersTheShellThenTheVisibleRegisteredWindows) {
    DrawnWindow& viewer = addWindow("SHAPEQUELL", 2, 2, "Shape viewer");
    DrawnWindow& hidden = addWindow("TEXTQUELL", 2, 1, "Text viewer");
    hidden.HIDE();
    DrawnWindow& fractal = addWindow("FRAKTAL_1", 3, 2, "Fractal 1");

    for (uint16_t mode : {0, 1}) {
        DLGFENOUT d(shell.get(), mode);
        ASSERT_EQ(d.rowCount(), 3) << mode;
        ASSERT_EQ(d.rows().size(), 3u);
        const FENOUTROW& main = d.rows()[0];
        EXPECT_EQ(main.window, shell.get());
        EXPECT_EQ(main.caption, gcProductTitle + " " + gcVersion + " (main window)");
        EXPECT_EQ(main.imageName, "pvx_MainWin");
        EXPECT_EQ(main.printKind, 1);
        EXPECT_EQ(main.kind, 0);
        EXPECT_EQ(d.rows()[1].window, &viewer);
        EXPECT_EQ(d.rows()[1].caption, "Shape viewer");
        EXPECT_EQ(d.rows()[1].printKind, 2);
        EXPECT_EQ(d.rows()[2].window, &fractal);
        EXPECT_EQ(d.rows()[2].imageName, "pvx_FRAKTAL_1");
        // Fractal windows are printed as pictures of their form.
        EXPECT_EQ(d.rows()[2].printKind, mode == 0 ? 1 : 2);
        EXPECT_EQ(d.rows()[2].kind, 3);
        ASSERT_EQ(d.checkBoxes().size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(d.checkBoxes()[i]->CONTROLID(), 171 + i);
            EXPECT_EQ(d.checkBoxes()[i]->CAPTION(), d.rows()[i].caption);
            EXPECT_FALSE(d.checkBoxes()[i]->CHECKED());
        }
        EXPECT_EQ(d.CAPTION(), "Output windows");
        EXPECT_EQ(d.radioButtons().size(), mode == 1 ? 2u : 0u);
    }
}

TEST_F(FenOutDialogTest, ASingleRowIsTickedFromTheStart) {
    DLGFENOUT d(shell.get(), 0);
    ASSERT_EQ(d.rowCount(), 1);
    EXPECT_TRUE(d.checkBoxes()[0]->CHECKED());
}

TEST_F(FenOutDialogTest, TheDialogGrowsByItsRowsAndTheButtonsMoveDown) {
    addWindow("GPSMON", 2, 1, "Monitor");
    addWindow("TEXTZIEL", 2, 1, "Target");
    DLGFENOUT_VO plain(shell.get());
    const int plainHeight = plain.CANVASAREA().HEIGHT;
    const int plainButtonTop = captionsTop(plain.outputButton());

    DLGFENOUT print(shell.get(), 0);
    EXPECT_EQ(print.CANVASAREA().HEIGHT - plainHeight, 56);
    EXPECT_EQ(captionsTop(print.outputButton()) - plainButtonTop, 56);
    EXPECT_EQ(captionsTop(print.helpButton()) - plainButtonTop, 56);
    EXPECT_EQ(captionsTop(print.checkBoxes()[2]), 39);
    EXPECT_EQ(print.checkBoxes()[2]->boundsFromTop().X, 5);
    EXPECT_EQ(print.checkBoxes()[2]->boundsFromTop().WIDTH, print.CANVASAREA().WIDTH - 10);
    EXPECT_EQ(print.checkBoxes()[2]->boundsFromTop().HEIGHT, 18);

    DLGFENOUT save(shell.get(), 1);
    EXPECT_EQ(save.CANVASAREA().HEIGHT - plainHeight, 99);
    EXPECT_EQ(captionsTop(save.cancelButton()) - plainButtonTop, 99);
    ASSERT_EQ(save.radioButtons().size(), 2u);
    RADIOBUTTON* gif = save.radioButtons()[0];
    RADIOBUTTON* bmp = save.radioButtons()[1];
    EXPECT_EQ(gif->CONTROLID(), 190);
    EXPECT_EQ(bmp->CONTROLID(), 191);
    EXPECT_EQ(captionsTop(gif), 63);
    EXPECT_EQ(captionsTop(bmp), 82);
    EXPECT_EQ(gif->CAPTION(), "GIF image (*.gif)");
    EXPECT_EQ(bmp->CAPTION(), "BMP image (*.bmp)");
    EXPECT_TRUE(gif->PRESSED());
    EXPECT_FALSE(bmp->PRESSED());
    // One of the two is pressed at a time.
    bmp->click();
    EXPECT_TRUE(bmp->PRESSED());
    EXPECT_FALSE(gif->PRESSED());
}

TEST_F(FenOutDialogTest, TheLayoutHasItsThreeButtonsAndGermanDefaults) {
    const platform::DialogTemplate& t = DLGFENOUT_VO::dialogTemplate();
    EXPECT_EQ(t.width, 235);
    EXPECT_EQ(t.height, 17);
    ASSERT_EQ(t.controls.size(), 3u);
    EXPECT_EQ(t.controls[2].name, "SELECTWEITER");
    EXPECT_EQ(t.controls[2].text, "Ausgeben");
    gcLanguage = "ger";
    DLGFENOUT d(shell.get(), 0);
    EXPECT_EQ(d.outputButton()->CAPTION(), "Ausgeben");
    EXPECT_EQ(d.cancelButton()->CAPTION(), "Abbrechen");
    EXPECT_EQ(d.CAPTION(), "Fenster ausgeben");
    EXPECT_EQ(d.rows()[0].caption, gcProductTitle + " " + gcVersion + " (Hauptfenster)");
}

TEST_F(FenOutDialogTest, TheFolderKeepsItsCaseAndEndsInOneSlash) {
    gcImageDir = tmp.path() + "Last/";
    DLGFENOUT d(shell.get(), 1);
    const struct {
        std::optional<std::string> answer;
        std::string folder;
    } cases[] = {
        {tmp.path() + "My Images", tmp.path() + "My Images/"},
        {tmp.path() + "Shots/", tmp.path() + "Shots/"},
        {std::string("/"), "/"},
    };
    for (const auto& c : cases) {
        folderAnswer = c.answer;
        EXPECT_EQ(d.GETFOLDER(), c.folder);
        EXPECT_EQ(gcImageDir, c.folder);
    }
    ASSERT_EQ(folderRequests.size(), 3u);
    EXPECT_EQ(folderRequests[0].startFolder, tmp.path() + "Last/");
    EXPECT_EQ(folderRequests[0].title, gcProductTitle + " -- Choose the folder for the window images");
    EXPECT_EQ(folderRequests[0].owner, &d);
    EXPECT_EQ(folderRequests[1].startFolder, tmp.path() + "My Images/");

    folderAnswer.reset();
    EXPECT_EQ(d.GETFOLDER(), "");
    EXPECT_EQ(gcImageDir, "/");
}

TEST_F(FenOutDialogTest, HelpShowsTheModesTopicAndLeavesTheDialogOpen) {
    for (uint16_t mode : {0, 1}) {
        DLGFENOUT d(shell.get(), mode);
        d.helpButton()->click();
        EXPECT_EQ(shell->helpDisplay()->shownKeyword(), mode == 0 ? "a_auswahldrucken" : "a_auswahlgraphik");
        EXPECT_FALSE(d.isDestroyed());
    }
}

TEST_F(FenOutDialogTest, TheShellCommandsOpenTheDialogInTheirModeAndCancelDoesNothing) {
    installWindowOutput();
    DrawnWindow& w = addWindow("SHAPEZIEL", 2, 2, "Shapes");
    for (const char* command : {"PRODRUCKEN", "PROSPEICHERN"}) {
        int seenMode = -1;
        std::size_t seenRows = 0;
        int tries = 0;
        std::function<void()> answer = [&] {
            DLGFENOUT* d = runningDialog();
            if (!d) {
                // The dialog's loop has not started yet.
                if (++tries < 200) {
                    QTimer::singleShot(5, answer);
                    return;
                }
                ADD_FAILURE() << "no window-output dialog runs";
                closeDialogs();
                return;
            }
            seenMode = d->mode();
            seenRows = d->rows().size();
            for (CHECKBOX* box : d->checkBoxes()) box->CHECKED(true);
            d->cancelButton()->click();
        };
        QTimer::singleShot(0, answer);
        ASSERT_TRUE(shell->runCommand(command));
        EXPECT_EQ(seenMode, std::string(command) == "PRODRUCKEN" ? 0 : 1);
        EXPECT_EQ(seenRows, 2u);
    }
    EXPECT_EQ(setups, 0);
    EXPECT_TRUE(folderRequests.empty());
    EXPECT_TRUE(w.surfaces.empty() || std::find(w.surfaces.begin(), w.surfaces.end(), 1) == w.surfaces.end());
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST_F(FenOutDialogTest, TheCloseBoxReleasesTheRunTimeControls) {
    addWindow("GPSMON", 2, 1, "Monitor");
    DLGFENOUT d(shell.get(), 1);
    const std::size_t before = d.GETALLCHILDREN().size();
    ASSERT_EQ(before, 3u + 2u + 2u);
    d.ENDWINDOW();
    EXPECT_EQ(d.GETALLCHILDREN().size(), 3u);
    EXPECT_TRUE(d.rows().empty());
    EXPECT_TRUE(d.checkBoxes().empty());
    EXPECT_TRUE(d.radioButtons().empty());
    EXPECT_EQ(d.RESULT(), 0);
}
