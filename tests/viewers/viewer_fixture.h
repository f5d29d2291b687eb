// The viewers' tests run on a real shell with one main window over a
// scratch installation that holds the program's own language files.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <string>

#include "foundation/notice.h"
#include "foundation/notify.h"
#include "tests/mainwin/mainwin_fixture.h"

namespace viewertest {

class ViewerTest : public mainwintest::MainWinTest {
protected:
    // The installed language files, viewers' sections included.
    std::string languageFile() const override { return std::string(); }

    // The text of the latest hint and error notices; markNotices puts a
    // marker in place so that a test can tell whether a new one came.
    void markNotices() {
        goMsg->MELDUNGHINWEIS("<none>");
        goMsg->MELDUNGFEHLER("<none>");
    }
    // (The box wraps long texts; the breaks are taken out again.)
    std::string lastHint() const {
        std::string shown = goMsg->hintBox() ? goMsg->hintBox()->shownText() : std::string();
        std::string text;
        for (char c : shown)
            if (c != '\n' && c != '\r')
                text += c;
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    }
    std::string lastError() const { return goMsg->GETFEHLER(); }

    TempDir files;
};

}  // namespace viewertest
