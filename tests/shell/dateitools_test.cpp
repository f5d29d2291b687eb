// The file-tools dialog: opening state, the enable rules, the program and
// folder choosers, and the checks of Apply.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <filesystem>

#include "foundation/globals.h"
#include "foundation/notify.h"
#include "platform/filedialog.h"
#include "shell/config.h"
#include "shell/dlgdateitools.h"
#include "shell/startup.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/filedialog_answer.h"
#include "tests/support/testutil.h"

namespace {

struct ToolsTest : ::testing::Test {
    // Temporary folder that serves as the user folder, so every path the dialog sees lives inside
    // it.
    TempDir dir;
    // The language table, language and user folder are saved here and put back in TearDown,
    // because the tests change these globals.
    std::vector<LANGUAGEROW> savedTable;
    std::string savedLanguage, savedUserDir;
    std::unique_ptr<DLGMSG> msg;
    std::vector<std::string> helpTopics;
    std::string editor, dbase, protocol;  // existing program files and folder

    // Switches to the English table, points the user folder at the temp folder and creates two
    // small script files and two folders. It then sets the text editor as internal with a path,
    // and the dBase editor as external with an empty path.
    void SetUp() override {
        savedTable = gaLanguages;
        savedLanguage = gcLanguage;
        savedUserDir = gcUserDir;
        gaLanguages = buildLanguageTable(shelltest::sourceResources());
        gcLanguage = "eng";
        gcUserDir = dir.path();
        editor = dir.file("bin/Editor");
        dbase = dir.file("bin/tables");
        protocol = dir.file("Protocols/");
        std::filesystem::create_directories(dir.file("bin"));
        std::filesystem::create_directories(protocol);
        std::filesystem::create_directories(dir.file("Other"));
        writeFileBytes(editor, "#!/bin/sh\n");
        writeFileBytes(dbase, "#!/bin/sh\n");
        glTextIntern = true;
        glDBaseIntern = false;
        gcTextEditor = editor;
        gcDBaseEditor = "";
        gcProtocolDir = protocol;
        // The fixture's own message service is installed as `goMsg`, so that error notifications
        // land where `lastError` can read them.
        msg = std::make_unique<DLGMSG>();
        goMsg = msg.get();
        // Help requests are recorded instead of shown, so a test can check the topic.
        setHelpDisplay([this](const std::string& topic) { helpTopics.push_back(topic); });
    }
    // The handlers are cleared first, and the message service is destroyed before `goMsg` is
    // cleared. Finally, deferred deletions are flushed so that widgets of destroyed dialogs are
    // gone before the next test.
    void TearDown() override {
        setHelpDisplay(nullptr);
        setFolderDialogHandler(nullptr);
        platform::setFileDialogHandler(nullptr);
        msg->DESTROY();
        msg.reset();
        goMsg = nullptr;
        gaLanguages = savedTable;
        gcLanguage = savedLanguage;
        gcUserDir = savedUserDir;
        glTextIntern = glDBaseIntern = true;
        gcTextEditor.clear();
        gcDBaseEditor.clear();
        gcProtocolDir.clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The last error notification ("xxx" when none was shown).
    std::string lastError() const { return msg->GETFEHLER(); }
};

}  // namespace

TEST_F(ToolsTest, OpensWithTheSettingsAndFollowsTheTicks) {
    // The dialog takes its ticks, paths and folder from the globals at construction.
    DLGEDITOR d(nullptr);
    EXPECT_EQ(d.CAPTION(), "File tools");
    EXPECT_EQ(d.GETALLCHILDREN().size(), 14u);
    EXPECT_EQ(d.applyButton()->CONTROLID(), 113);
    EXPECT_EQ(d.applyButton()->CAPTION(), "Apply");
    EXPECT_EQ(d.textEdit()->GETFONT(), FONT("Arial", 10, true));
    EXPECT_TRUE(d.textCheck()->CHECKED());
    EXPECT_EQ(d.textEdit()->TEXTVALUE(), editor);
    // The text path is disabled because the internal text editor is ticked; the dBase path is
    // enabled because its box is not.
    EXPECT_FALSE(d.textEdit()->ISENABLED());
    EXPECT_FALSE(d.textSearch()->ISENABLED());
    EXPECT_FALSE(d.dbaseCheck()->CHECKED());
    EXPECT_TRUE(d.dbaseEdit()->ISENABLED());
    EXPECT_TRUE(d.dbaseSearch()->ISENABLED());
    EXPECT_EQ(d.protocolEdit()->TEXTVALUE(), protocol);

    // Unticking enables the path with its text kept; ticking disables it.
    d.textCheck()->click();
    EXPECT_TRUE(d.textEdit()->ISENABLED());
    EXPECT_TRUE(d.textSearch()->ISENABLED());
    EXPECT_EQ(d.textEdit()->TEXTVALUE(), editor);
    d.dbaseCheck()->click();
    EXPECT_FALSE(d.dbaseEdit()->ISENABLED());
    EXPECT_FALSE(d.dbaseSearch()->ISENABLED());
    d.textCheck()->click();
    EXPECT_FALSE(d.textEdit()->ISENABLED());
    EXPECT_EQ(d.textEdit()->TEXTVALUE(), editor);

    d.helpButton()->click();
    EXPECT_EQ(helpTopics, (std::vector<std::string>{"a_editoreinstellung"}));
    EXPECT_FALSE(d.isDestroyed());
    // Cancel takes nothing over.
    d.protocolEdit()->TEXTVALUE("");
    d.cancelButton()->click();
    EXPECT_TRUE(d.isDestroyed());
    EXPECT_TRUE(glTextIntern);
    EXPECT_FALSE(glDBaseIntern);
    EXPECT_EQ(gcProtocolDir, protocol);
}

TEST_F(ToolsTest, ApplyChecksChangedValuesOneAfterTheOther) {
    // One Apply scenario: the field texts to enter, which boxes to click first, and whether the
    // dialog ends. It also holds the last notification and the globals expected afterwards.
    struct Case {
        const char* name;
        std::string text, dbaseText, folder;
        bool tickText, tickDbase;  // click the boxes first
        bool ends;
        std::string error;  // the last notification; "xxx" none
        std::string textEditor, dbaseEditor, protocolDir;
        bool textIntern, dbaseIntern;
    };
    const std::string userData = dir.path() + "UserData/";
    const std::string other = dir.file("Other");
    const Case cases[] = {
        {"clear program and folder", "", "", "", false, false, true, "xxx", "", "", userData, true, false},
        {"folder gets its slash, blanks go", "  " + editor + " ", dbase, other, true, true, true, "xxx",
         editor, dbase, other + "/", false, true},
        {"wrong program, good folder", dir.file("bin/none"), "", other + "/", true, true, false,
         "The program given does not exist.", editor, "", other + "/", false, true},
        {"two failures: the later text", dir.file("bin/none"), "", dir.file("gone"), false, false, false,
         "The folder given does not exist.", editor, "", protocol, true, false},
        {"wrong dBase program only", editor, dir.file("none"), protocol, false, false, false,
         "The program given does not exist.", editor, "", protocol, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The globals are reset for every case, because a successful Apply in the previous case
        // changed them.
        gcTextEditor = editor;
        gcDBaseEditor = "";
        gcProtocolDir = protocol;
        glTextIntern = true;
        glDBaseIntern = false;
        DLGMSG fresh;  // a new service starts with "xxx"
        // Each case gets a new message service, so the notification checked is only its own.
        goMsg = &fresh;
        DLGEDITOR d(nullptr);
        if (c.tickText)
            d.textCheck()->click();
        if (c.tickDbase)
            d.dbaseCheck()->click();
        d.textEdit()->TEXTVALUE(c.text);
        d.dbaseEdit()->TEXTVALUE(c.dbaseText);
        d.protocolEdit()->TEXTVALUE(c.folder);
        d.applyButton()->click();
        EXPECT_EQ(d.isDestroyed(), c.ends);
        EXPECT_EQ(fresh.GETFEHLER(), c.error);
        EXPECT_EQ(gcTextEditor, c.textEditor);
        EXPECT_EQ(gcDBaseEditor, c.dbaseEditor);
        EXPECT_EQ(gcProtocolDir, c.protocolDir);
        EXPECT_EQ(glTextIntern, c.textIntern);
        EXPECT_EQ(glDBaseIntern, c.dbaseIntern);
        // A failed check leaves the input; Apply may be clicked again.
        if (!c.ends) {
            EXPECT_EQ(d.textEdit()->TEXTVALUE(), c.text);
            // Valid values then let a second Apply end the dialog.
            d.textEdit()->TEXTVALUE(editor);
            d.dbaseEdit()->TEXTVALUE("");
            d.protocolEdit()->TEXTVALUE(protocol);
            d.applyButton()->click();
            EXPECT_TRUE(d.isDestroyed());
        }
        // The case's service is destroyed before it leaves scope, and the fixture's service is put
        // back.
        fresh.DESTROY();
        goMsg = msg.get();
    }
}

TEST_F(ToolsTest, UnchangedFieldsAreNotTested) {
    // The program and the folder vanished since they were set.
    gcDBaseEditor = dir.file("gone/prog");
    gcProtocolDir = dir.file("gone/");
    DLGEDITOR d(nullptr);
    d.applyButton()->click();
    EXPECT_TRUE(d.isDestroyed());
    EXPECT_EQ(lastError(), "xxx");
    EXPECT_EQ(gcDBaseEditor, dir.file("gone/prog"));
    EXPECT_EQ(gcProtocolDir, dir.file("gone/"));
}

// The fields show the file system's UTF-8 names in ANSI, and a name typed
// there opens the file of that name; a name the code page cannot show is
// kept as long as its field is left alone.
TEST_F(ToolsTest, NamesOutsideAsciiShowAndStayUsable) {
    // The literal is split so that the hex escape does not take in the letters after it.
    const std::string books = dir.file("B\xC3\xBC" "cher/");  // UTF-8 on disk
    const std::string cyrillic = dir.file("\xD0\x96/");
    std::filesystem::create_directories(books);
    std::filesystem::create_directories(cyrillic);
    writeFileBytes(books + "edit", "#!/bin/sh\n");
    writeFileBytes(cyrillic + "tables", "#!/bin/sh\n");
    gcTextEditor = books + "edit";
    gcDBaseEditor = cyrillic + "tables";
    gcProtocolDir = books;
    DLGEDITOR d(nullptr);
    // The field shows the single-byte form of the UTF-8 name.
    EXPECT_EQ(d.textEdit()->TEXTVALUE(), dir.file("B\xFC" "cher/edit"));
    // A character the code page cannot show appears as '?'.
    EXPECT_EQ(d.dbaseEdit()->TEXTVALUE(), dir.file("?/tables"));
    // A folder typed with an umlaut is the UTF-8 folder on disk.
    d.protocolEdit()->TEXTVALUE(dir.file("B\xFC" "cher"));
    d.applyButton()->click();
    EXPECT_TRUE(d.isDestroyed());
    EXPECT_EQ(lastError(), "xxx");
    // The untouched fields keep their original UTF-8 paths, although the '?' shown could not name
    // the file.
    EXPECT_EQ(gcTextEditor, books + "edit");
    EXPECT_EQ(gcDBaseEditor, cyrillic + "tables");
    EXPECT_EQ(gcProtocolDir, books);
}

TEST_F(ToolsTest, ProgramAndFolderChoosers) {
    // Every file-dialog request is recorded in `asked`, and `answer` is what the dialog returns;
    // the test treats an empty answer as a cancel.
    std::vector<platform::FileDialogRequest> asked;
    std::string answer;
    platform::setFileDialogHandler(testsupport::answerFileDialog(answer, asked));
    std::vector<std::string> folderAsked;
    std::string folderAnswer;
    // The folder chooser records "title|start" and returns `folderAnswer`; the owner must be a
    // real window.
    setFolderDialogHandler([&](WINDOW* owner, const std::string& title, const std::string& start) {
        folderAsked.push_back(title + "|" + start);
        EXPECT_NE(owner, nullptr);
        return folderAnswer;
    });
    // The text editor is made external so that its search button is enabled.
    glTextIntern = false;
    DLGEDITOR d(nullptr);

    // A path given: start in its folder with its name; cancelled: kept.
    d.textSearch()->click();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].open);
    EXPECT_EQ(asked[0].owner, &d);
    EXPECT_EQ(asked[0].fileName, editor);
    // The dialog starts in the folder of the current path, with a trailing slash, and the path
    // itself is the proposed name.
    EXPECT_EQ(asked[0].initialDirectory, dir.file("bin/"));
    EXPECT_EQ(asked[0].caption, gcProductTitle + " -- Program for text files");
    ASSERT_EQ(asked[0].filters.size(), 2u);
    EXPECT_EQ(asked[0].filters[0].description, "Programs");
    EXPECT_EQ(asked[0].filters[1].description, "All files");
    EXPECT_EQ(asked[0].filterIndex, 1);
    EXPECT_TRUE(asked[0].flags & platform::OFN_HIDEREADONLY);
    // The empty answer counts as a cancel, and the field keeps its path.
    EXPECT_EQ(d.textEdit()->TEXTVALUE(), editor);

    // An empty path starts in the user folder; a choice keeps its case.
    answer = dir.file("bin/MyTables");
    // The file is created so that the chosen program exists when Apply checks it.
    writeFileBytes(answer, "");
    d.dbaseSearch()->click();
    // With an empty dBase path, the start is the user folder and the name is that folder plus "*".
    EXPECT_EQ(asked[1].fileName, dir.path() + "*");
    EXPECT_EQ(asked[1].initialDirectory, dir.path());
    EXPECT_EQ(asked[1].caption, gcProductTitle + " -- Program for dBase files");
    EXPECT_EQ(d.dbaseEdit()->TEXTVALUE(), answer);

    // The folder: start in the field's folder; a choice gets its slash.
    d.protocolSearch()->click();
    EXPECT_EQ(d.protocolEdit()->TEXTVALUE(), protocol);
    folderAnswer = dir.file("Other");
    d.protocolSearch()->click();
    // Both calls start in the protocol folder, since the first returned nothing and left the field
    // as it was.
    EXPECT_EQ(folderAsked,
              (std::vector<std::string>{
                  gcProductTitle + " -- Folder for protocol and Google Earth files|" + protocol,
                  gcProductTitle + " -- Folder for protocol and Google Earth files|" + protocol}));
    EXPECT_EQ(d.protocolEdit()->TEXTVALUE(), dir.file("Other/"));

    // A zero timer fires once `SHOW` has entered its modal loop. Its Apply ends that loop, so
    // `SHOW` returns with the dialog destroyed.
    QTimer::singleShot(0, [&] { d.applyButton()->click(); });
    d.SHOW();
    EXPECT_TRUE(d.isDestroyed());
    EXPECT_EQ(gcDBaseEditor, dir.file("bin/MyTables"));
    EXPECT_EQ(gcProtocolDir, dir.file("Other/"));
}
