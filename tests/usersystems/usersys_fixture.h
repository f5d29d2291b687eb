// A shell with the library started, one main window, numbered texts for the
// three user-system dialogs ("E n", "K n", "B n") and a file dialog that
// answers with a prepared name.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/notify.h"
#include "platform/filedialog.h"
#include "tests/mainwin/mainwin_fixture.h"
#include "shell/tooldialog.h"

namespace usersystest {

inline std::string numberedSection(const std::string& name, const std::string& prefix) {
    std::string s = "[" + name + "_STRING]\r\n";
    for (int n = 1; n <= 12; ++n) {
        char key[16];
        std::snprintf(key, sizeof key, "STRING_%03d", n);
        s += std::string(key) + "=" + prefix + " " + std::to_string(n) + "\r\n";
    }
    return s;
}

class UserSysTest : public mainwintest::MainWinTest {
protected:
    std::string languageFile() const override {
        return mainwintest::numberedLanguageFile() + numberedSection("DLGELLIPSOID", "E") +
               numberedSection("DLGKOORDSYS", "K") + numberedSection("DLGBEZUGSYS", "B");
    }
    void SetUp() override {
        MainWinTest::SetUp();
        platform::setFileDialogHandler([this](const platform::FileDialogRequest& r) {
            requests.push_back(r);
            platform::FileDialogResult res;
            res.accepted = !chosenFile.empty();
            if (res.accepted)
                res.files = {chosenFile};
            return res;
        });
    }
    void TearDown() override {
        platform::setFileDialogHandler(nullptr);
        MainWinTest::TearDown();
    }
    std::string lastError() const { return goMsg ? goMsg->GETFEHLER() : std::string(); }
    bool errorShown() const { return goMsg && goMsg->errorBox() && goMsg->errorBox()->ISVISIBLE(); }

    // The user types text into an edit: focus in, new text, focus out.
    static void typeInto(TOOLDIALOG& dlg, const std::string& name, const std::string& text) {
        SINGLELINEEDIT* edit = dlg.control<SINGLELINEEDIT>(name);
        ASSERT_NE(edit, nullptr) << name;
        CONTROLEVENT in{edit, name, true};
        dlg.EDITFOCUSCHANGE(in);
        edit->TEXTVALUE(text);
        CONTROLEVENT out{edit, name, false};
        dlg.EDITFOCUSCHANGE(out);
    }
    static std::string textOf(TOOLDIALOG& dlg, const std::string& name) {
        CONTROL* c = dlg.controlByName(name);
        return c ? c->TEXTVALUE() : std::string("<none>");
    }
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
