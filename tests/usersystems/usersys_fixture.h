// A shell with the library started, one main window, numbered texts for the
// three user-system dialogs ("E n", "K n", "B n") and a file dialog that
// answers with a prepared name.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/notify.h"
#include "platform/filedialog.h"
#include "shell/tooldialog.h"
#include "tests/mainwin/mainwin_fixture.h"
#include "tests/support/dialoginput.h"

namespace usersystest {

class UserSysTest : public mainwintest::MainWinTest, protected dialogtest::DialogInput {
protected:
    std::string languageFile() const override {
        return mainwintest::numberedLanguageFile() + numberedSection("DLGELLIPSOID", "E", 12) +
               numberedSection("DLGKOORDSYS", "K", 12) + numberedSection("DLGBEZUGSYS", "B", 12);
    }
    void SetUp() override {
        MainWinTest::SetUp();
        platform::setFileDialogHandler(answerWith(chosenFile, requests));
    }
    void TearDown() override {
        platform::setFileDialogHandler(nullptr);
        MainWinTest::TearDown();
    }
    std::string lastError() const { return goMsg ? goMsg->GETFEHLER() : std::string(); }
    bool errorShown() const { return goMsg && goMsg->errorBox() && goMsg->errorBox()->ISVISIBLE(); }

    // Presses a radio as the user does.
    static void clickRadio(TOOLDIALOG& dlg, const std::string& name) {
        auto* r = dlg.control<RADIOBUTTON>(name);
        ASSERT_NE(r, nullptr) << name;
        r->PRESSED(true);
        CONTROLEVENT ev{r, name, false};
        dlg.BUTTONCLICK(ev);
    }

    TempDir files;
    std::string chosenFile;
    std::vector<platform::FileDialogRequest> requests;
};

}  // namespace usersystest
