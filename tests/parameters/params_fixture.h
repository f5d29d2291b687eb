// A real main window on a real shell (tests/mainwin/mainwin_fixture.h) with
// the parameter windows' makers installed and their numbered texts in the
// scratch English language file as "<CLASS> n", so that a test can tell
// which text a window used.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/notify.h"
#include "foundation/numbers.h"
#include "parameters/install.h"
#include "platform/messagebox.h"
#include "platform/sound.h"
#include "tests/mainwin/mainwin_fixture.h"

namespace paramtest {

// Builds one INI section for a class: numberedSection("DLGNTV2", 2) gives "[DLGNTV2_STRING]"
// followed by STRING_001=DLGNTV2 1 and STRING_002=DLGNTV2 2, each line ending in CR LF.
inline std::string numberedSection(const std::string& cls, int count) {
    std::string f = "[" + cls + "_STRING]\r\n";
    for (int n = 1; n <= count; ++n) {
        char key[24];
        // The keys are zero-padded to three digits, and the 24-byte buffer holds the key for any
        // int n.
        std::snprintf(key, sizeof key, "STRING_%03d", n);
        f += std::string(key) + "=" + cls + " " + std::to_string(n) + "\r\n";
    }
    return f;
}

// Adds the parameter windows to the main window fixture, silences system sounds and answers every
// message box with answer, recording its text in questions.
class ParamTest : public mainwintest::MainWinTest {
protected:
    void SetUp() override {
        MainWinTest::SetUp();
        installParameterWindows();
        platform::setSystemSoundPlayer([](const std::string&) { return true; });
        // The handler reads answer when each box appears, so a test can change the answer between
        // commands.
        platform::setMessageBoxHandler([this](const platform::MessageBoxRequest& r) {
            questions.push_back(r.text);
            return answer;
        });
    }
    void TearDown() override {
        platform::setMessageBoxHandler({});
        platform::setSystemSoundPlayer({});
        MainWinTest::TearDown();
    }
    std::string languageFile() const override {
        // The counts set how many numbered texts each class finds; DLGNTV2 has texts up to
        // "DLGNTV2 14".
        return mainwintest::numberedLanguageFile() + numberedSection("DLGSUMMULT", 2) +
               numberedSection("DLGAKTPAR", 6) + numberedSection("DLGEXTRAPAR", 2) +
               numberedSection("DLGNTV2", 14);
    }

    // A list offering exactly the one value, selected.
    static void choose(COMBOBOX* list, double value) {
        list->FILLUSING({{"entry", USUAL(value)}});
        list->SELECTITEM(1);
    }
    // Fills each list of the main window with a single selected value; kind 6 also picks unit 1000
    // and any other kind picks unit 1, while the source zone is always 0.
    static void select(DTAKOORDTRANS& w, double qk, double qb, double zk, double zb, double zoneZ = 0) {
        choose(controlsOf(w).oDCCOMKOORDQ, qk);
        choose(controlsOf(w).oDCCOMBEZQ, qb);
        choose(controlsOf(w).oDCCOMEINHQ, qk == 6 ? 1000 : 1);
        choose(controlsOf(w).oDCCOMSTRQ, 0);
        choose(controlsOf(w).oDCCOMKOORDZ, zk);
        choose(controlsOf(w).oDCCOMBEZZ, zb);
        choose(controlsOf(w).oDCCOMEINHZ, zk == 6 ? 1000 : 1);
        choose(controlsOf(w).oDCCOMSTRZ, zoneZ);
        w.OHNESTRQ(USUAL(true));
        w.OHNESTRZ(USUAL(true));
    }
    static std::string text(const USUAL& u) { return u.isString() ? u.asString() : std::string(); }

    DTAKOORDTRANS& window() {
        DTAKOORDTRANS& w = makeMain();
        // Fixed selection values, so every test starts from the same settings.
        selectionOf(w)._NNKSMAXQ = selectionOf(w)._NNKSMAXZ = 8;
        selectionOf(w)._NNKSMAXQH = selectionOf(w)._NNKSMAXZH = 11;
        selectionOf(w)._NNKSSOLLQ = selectionOf(w)._NNKSSOLLZ = 3;
        return w;
    }

    int answer = platform::IDYES;
    std::vector<std::string> questions;
};

}  // namespace paramtest
