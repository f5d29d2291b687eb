// The save/load-settings dialog and its owner protocol, and the settings
// owners' file dialogs.
#include "shell/dlgkonfig.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include "foundation/globals.h"
#include "foundation/language.h"
#include "platform/filedialog.h"
#include "shell/config.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/filedialog_answer.h"
#include "tests/support/testutil.h"

namespace {

// A settings owner that records the calls and what the dialog looked like
// while they ran.
class OwnerWindow : public DATAWINDOW, public SettingsFileOwner {
public:
    OwnerWindow() : DATAWINDOW(nullptr) {}
    void PROKONFSICHERN(const std::string& cDescription) override {
        saved.push_back(cDescription);
        // True only while the dialog is set, not destroyed and still has a window. This shows the
        // owner is called before the dialog ends.
        dialogOpenDuringCall = dialog && !dialog->isDestroyed() && dialog->HANDLE();
    }
    std::string PROKONFLADEN() override {
        ++loads;
        dialogOpenDuringCall = dialog && !dialog->isDestroyed() && dialog->HANDLE();
        return loadResult;
    }
    std::vector<std::string> saved;
    int loads = 0;
    // What `PROKONFLADEN` hands back to the dialog.
    std::string loadResult = "loaded";
    bool dialogOpenDuringCall = false;
    // Set by the test after the dialog is built, so the calls can look at it.
    DLGKONFIG* dialog = nullptr;
};

struct KonfigTest : ::testing::Test {
    std::vector<LANGUAGEROW> savedTable;
    std::string savedLanguage;
    std::string savedConfigDir;
    std::vector<std::string> helpTopics;

    // Installs the English table and records help topics. The config folder is saved because the
    // file-dialog tests move it.
    void SetUp() override {
        savedTable = gaLanguages;
        savedLanguage = gcLanguage;
        savedConfigDir = gcConfigDir;
        gaLanguages = buildLanguageTable(shelltest::sourceResources());
        gcLanguage = "eng";
        setHelpDisplay([this](const std::string& topic) { helpTopics.push_back(topic); });
    }
    // Clears the handlers, restores the globals and flushes deferred deletions left by destroyed
    // dialogs.
    void TearDown() override {
        setHelpDisplay(nullptr);
        platform::setFileDialogHandler(nullptr);
        gaLanguages = savedTable;
        gcLanguage = savedLanguage;
        gcConfigDir = savedConfigDir;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

}  // namespace

TEST_F(KonfigTest, LayoutAndTexts) {
    OwnerWindow owner;
    DLGKONFIG d(&owner, "Project A");
    // Six controls, with IDs 100 to 105 in this order.
    ASSERT_EQ(d.GETALLCHILDREN().size(), 6u);
    const int ids[] = {100, 101, 102, 103, 104, 105};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(d.GETALLCHILDREN()[static_cast<std::size_t>(i)]->CONTROLID(), ids[i]);
    // The canvas is 250 by 50 dialog units, turned into pixels with the base units of the dialog
    // font.
    const DIMENSION base = platform::dialogBaseUnits(FONT("MS Shell Dlg", 8));
    EXPECT_EQ(d.CANVASAREA().WIDTH, platform::dialogUnitsToPixelsX(250, base));
    EXPECT_EQ(d.CANVASAREA().HEIGHT, platform::dialogUnitsToPixelsY(50, base));
    EXPECT_EQ(d.textControl()->GETFONT(), FONT("Arial", 10, true));
    EXPECT_EQ(d.descriptionEdit()->GETFONT(), FONT("Arial", 8, true));
    EXPECT_EQ(d.OWNER(), &owner);
    // Caption and controls from the English file.
    EXPECT_EQ(d.CAPTION(), "Save / load settings");
    EXPECT_EQ(d.saveButton()->CAPTION(), "Save settings");
    EXPECT_EQ(d.cancelButton()->GETHYPERLABEL().DESCRIPTION,
              "Closes the window without saving or loading anything.");
    EXPECT_EQ(d.descriptionEdit()->TEXTVALUE(), "Project A");

    // The texts are read at construction, so only the dialog built after this switch is in German.
    gcLanguage = "ger";
    DLGKONFIG g(&owner, "");
    EXPECT_EQ(g.CAPTION(), "Einstellung sichern / laden");
    EXPECT_EQ(g.loadButton()->CAPTION(), "Einstellung laden");
    // An empty description shows text 2.
    EXPECT_EQ(g.descriptionEdit()->TEXTVALUE(), "Ohne Bezeichnung");
    EXPECT_EQ(g.texts()(2), "Ohne Bezeichnung");
}

TEST_F(KonfigTest, ButtonsCallTheOwnerWhileOpenThenEnd) {
    // `button` picks which control ends the dialog; `saved` and `loads` are what the owner must
    // have seen.
    struct Case {
        const char* name;
        std::string description;
        const char* typed;  // nullptr: not edited
        int button;         // 0 save, 1 load, 2 cancel, 3 close box
        std::vector<std::string> saved;
        int loads;
    } cases[] = {
        // An empty description: text 2 is in the edit and is what is saved.
        {"save unedited empty", "", nullptr, 0, {"No description"}, 0},
        {"save edited", "Old", "  New text ", 0, {"  New text "}, 0},
        {"load", "Old", "typed", 1, {}, 1},
        {"cancel", "Old", "typed", 2, {}, 0},
        {"close box", "Old", "typed", 3, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OwnerWindow owner;
        DLGKONFIG d(&owner, c.description);
        owner.dialog = &d;
        if (c.typed)
            d.descriptionEdit()->TEXTVALUE(c.typed);
        switch (c.button) {
            case 0:
                d.saveButton()->click();
                break;
            case 1:
                d.loadButton()->click();
                break;
            case 2:
                d.cancelButton()->click();
                break;
            default:
                // Closing the window handle is the close box; it calls neither owner method.
                d.HANDLE()->close();
                break;
        }
        EXPECT_TRUE(d.isDestroyed());
        EXPECT_EQ(owner.saved, c.saved);
        EXPECT_EQ(owner.loads, c.loads);
        // Only Save and Load call the owner, and they do so while the dialog is still open.
        if (c.button <= 1) {
            EXPECT_TRUE(owner.dialogOpenDuringCall);
        }
        // `description()` keeps the text given at construction, whatever was typed into the edit.
        EXPECT_EQ(d.description(), c.description);
    }
}

// Reads the edit as the dialog ends.
class ProbeKonfig : public DLGKONFIG {
public:
    using DLGKONFIG::DLGKONFIG;
    // The edit is read only on the first `DESTROY`, while the controls still exist, and the base
    // class then ends the dialog.
    void DESTROY() override {
        if (!isDestroyed())
            editAtEnd = descriptionEdit()->TEXTVALUE();
        DLGKONFIG::DESTROY();
    }
    std::string editAtEnd;
};

TEST_F(KonfigTest, LoadPutsTheOwnersAnswerIntoTheEdit) {
    OwnerWindow owner;
    owner.loadResult = "From the file";
    ProbeKonfig d(&owner, "Before");
    // The owner's answer is put into the edit before the dialog ends.
    d.loadButton()->click();
    EXPECT_EQ(d.editAtEnd, "From the file");
    EXPECT_TRUE(d.isDestroyed());
}

TEST_F(KonfigTest, HelpKeepsTheDialogOpenAndOtherOwnersAreNotCalled) {
    // A plain window without the settings-owner interface.
    DATAWINDOW plain(nullptr);
    DLGKONFIG d(&plain, "x");
    d.helpButton()->click();
    EXPECT_EQ(helpTopics, (std::vector<std::string>{"a_konfiguration"}));
    EXPECT_FALSE(d.isDestroyed());
    // A window without the protocol: the buttons only end the dialog.
    d.saveButton()->click();
    EXPECT_TRUE(d.isDestroyed());
    // A null owner is handled the same way: the button just ends the dialog.
    DLGKONFIG n(nullptr, "y");
    n.loadButton()->click();
    EXPECT_TRUE(n.isDestroyed());
}

TEST_F(KonfigTest, ShownModally) {
    OwnerWindow owner;
    DLGKONFIG d(&owner, "Modal");
    // Runs inside the modal loop of `SHOW`. The edit is changed and Save clicked, which ends the
    // loop.
    QTimer::singleShot(0, [&] {
        d.descriptionEdit()->TEXTVALUE("Edited");
        d.saveButton()->click();
    });
    d.SHOW();
    EXPECT_TRUE(d.isDestroyed());
    EXPECT_EQ(owner.saved, (std::vector<std::string>{"Edited"}));
}

// ---------------------------------------------------------------- the owners' file dialogs

TEST_F(KonfigTest, SettingsFileDialogsStartInTheConfigFolderAndMoveIt) {
    TempDir dir;
    // The dialogs start in `gcConfigDir`, pointed here at a temporary folder.
    gcConfigDir = dir.path();
    std::vector<platform::FileDialogRequest> asked;
    std::string answer;
    platform::setFileDialogHandler(testsupport::answerFileDialog(answer, asked));
    const std::vector<std::string> patterns{"*.kna", "*.*"};
    const std::vector<std::string> descriptions{"Settings", "All"};

    // Cancelled: nothing chosen, the folder stays.
    EXPECT_EQ(settingsFileToSave(nullptr, "*.kna", "Save", patterns, descriptions), "");
    EXPECT_EQ(gcConfigDir, dir.path());
    ASSERT_EQ(asked.size(), 1u);
    const platform::FileDialogRequest& save = asked[0];
    EXPECT_FALSE(save.open);
    // The proposed name is the config folder followed by the default pattern.
    EXPECT_EQ(save.fileName, dir.path() + "*.kna");
    EXPECT_EQ(save.initialDirectory, dir.path());
    EXPECT_EQ(save.caption, "Save");
    ASSERT_EQ(save.filters.size(), 2u);
    EXPECT_EQ(save.filters[0].patterns, "*.kna");
    EXPECT_EQ(save.filters[0].description, "Settings");
    EXPECT_EQ(save.filterIndex, 1);
    EXPECT_TRUE(save.flags & platform::OFN_HIDEREADONLY);
    // Saving asks before an existing file is replaced.
    EXPECT_TRUE(save.flags & platform::OFN_OVERWRITEPROMPT);

    // A chosen name moves the folder there; the name keeps its case.
    answer = dir.path() + "Sub/Set.KNA";
    // The config folder becomes the chosen file's folder with a slash, and the returned name is
    // the answer exactly as given.
    EXPECT_EQ(settingsFileToLoad(nullptr, "*.kna", "Load", patterns, descriptions), answer);
    EXPECT_EQ(gcConfigDir, dir.path() + "Sub/");
    const platform::FileDialogRequest& load = asked.back();
    EXPECT_TRUE(load.open);
    EXPECT_FALSE(load.flags & platform::OFN_OVERWRITEPROMPT);
    EXPECT_TRUE(load.flags & platform::OFN_FILEMUSTEXIST);
    // The next dialog starts there.
    answer.clear();
    // The next dialog starts in the moved folder.
    settingsFileToSave(nullptr, "*.knk", "Save", {"*.knk"}, {"User systems"});
    EXPECT_EQ(asked.back().fileName, dir.path() + "Sub/*.knk");
    EXPECT_EQ(asked.back().initialDirectory, dir.path() + "Sub/");
}

TEST_F(KonfigTest, TheRealSaveDialogAsksBeforeReplacingAFile) {
    TempDir dir;
    gcConfigDir = dir.path();
    // An existing file, so that confirming its name brings up the replace question.
    writeFileBytes(dir.file("old.kna"), "PLANOVEX KNA\r\n");
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "replace" : "keep");
        bool asked = false;
        // The question that follows the confirmed name is answered; a
        // refused name leaves the file dialog open, to be cancelled.
        QTimer answer;
        answer.setSingleShot(true);
        // When the question box is the active modal widget, the timer answers it with Yes or No.
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                asked = true;
                box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
            }
        });
        // The file dialog: type the existing file's name and confirm it.
        QTimer pick;
        pick.setSingleShot(true);
        // Types the existing name and accepts. The answer timer is started first, so that it can
        // fire while the question is up. If the name was refused, the file dialog is still visible
        // and is rejected, so that the call returns.
        QObject::connect(&pick, &QTimer::timeout, [&] {
            auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(fd, nullptr);
            auto* name = fd->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            name->setText("old.kna");
            answer.start(50);
            static_cast<QDialog*>(fd)->accept();
            if (fd->isVisible())
                static_cast<QDialog*>(fd)->reject();
        });
        pick.start(50);
        // Blocks in the real file dialog until the `pick` timer ends it.
        const std::string chosen = settingsFileToSave(nullptr, "*.kna", "Save", {"*.kna"}, {"Settings"});
        EXPECT_TRUE(asked);
        // On Yes the full path is returned; on No the dialog was cancelled, so the result is
        // empty.
        EXPECT_EQ(chosen, replace ? dir.file("old.kna") : "");
    }
}
