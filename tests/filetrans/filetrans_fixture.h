// A main window with the file engine installed, a protocol folder and a
// file folder in a scratch directory, and a recording library in place of
// the geodesy: X doubles, Y triples, the height gains 1; an X of 666 fails
// with "bad point". Texts are the numbered "Text n" of the scratch language
// file, so a test can tell which text was used.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "filetrans/formats.h"
#include "filetrans/rundriver.h"
#include "foundation/notify.h"
#include "geodesy/transrequest.h"
#include "mainwin/koordtrans_runhost.h"
#include "mainwin/runsettings_build.h"
#include "platform/runtime.h"
#include "platform/sound.h"
#include "shell/config.h"
#include "shell/rundescription.h"
#include "tests/filetrans/fakehost.h"
#include "tests/mainwin/mainwin_fixture.h"

namespace filetranstest {

// The settings of a text-to-text run as window() below sets them, without a
// window: separator ";" on both sides, two fixed decimals, nine decimals
// at most on every value, systems 6 and references 10 on both sides.
inline RUNSETTINGS textSettings() {
    RUNSETTINGS s;
    s._LTEXTQUELL = s._LTEXTZIEL = true;
    s._LSEPARATORQUELL = s._LSEPARATORZIEL = true;
    s._CSEPARATORQUELL = s._CSEPARATORZIEL = ";";
    s._NLESEPOSITION = 1;
    s._NZEICHENXANZAHL = s._NZEICHENYANZAHL = s._NZEICHENZANZAHL = 99;
    s._NNACHKOMMAANZAHL = 2;
    s._NNKSMAXZX = s._NNKSMAXZY = s._NNKSMAXZH = 9;
    s._NNKSMAXQX = s._NNKSMAXQY = s._NNKSMAXQH = 9;
    s.systemSource = s.systemTarget = 6;
    s.referenceSource = s.referenceTarget = 10;
    return s;
}

// The description of a run of these settings with this request. A request
// that names no systems takes the settings' systems, and the notation
// kinds and the 3D switch of the settings, as the main window builds its
// request: the description takes the systems and the switch from the
// request.
inline RUNDESCRIPTION describe(const RUNSETTINGS& s, TRANSREQUEST r = TRANSREQUEST()) {
    r.source.alphanumeric = s._NKOORDTYPQ != 0;
    r.target.alphanumeric = s._NKOORDTYPZ != 0;
    if (r.source.system == 0 && r.source.reference == 0) {
        r.source.system = s.systemSource;
        r.source.reference = s.referenceSource;
    }
    if (r.target.system == 0 && r.target.reference == 0) {
        r.target.system = s.systemTarget;
        r.target.reference = s.referenceTarget;
    }
    r.threeD = s.threeD;
    return RUNDESCRIPTION(s, s, r);
}

// A run without a window, for a reader on its own: the settings as given,
// the texts "Text n", the source file opened for reading; error and
// protocol lines are kept in order.
class SETTINGSRUN : public RUNCONTEXT {
public:
    SETTINGSRUN(const RUNSETTINGS& settings, const std::string& sourcePath) : settings_(settings) {
        source = platform::openFile(sourcePath, platform::FileAccess::read);
    }
    ~SETTINGSRUN() override {
        if (source > 0)
            platform::closeFile(source);
    }
    const RUNSETTINGS& settings() const override { return settings_; }
    const TRANSREQUEST& request() const override { return request_; }
    std::string text(int n) const override { return "Text " + std::to_string(n); }
    void refuse(const std::string& file, const std::string& message) override {
        lines.push_back(file + ": " + message);
    }
    void SCHREIBEFEHLER(const std::string& line) override { lines.push_back(line); }
    LESESTATUS FILTERZEILE(const std::string& line, int64_t nLine) override {
        return ::FILTERZEILE(settings_, texts, line, nLine);
    }
    void protocolLine(const std::string& line) override { lines.push_back(line); }
    bool cancelRequested() const override { return false; }
    bool takeTick() override { return false; }
    void showProgress(const std::string&) override {}
    void showCoordinates(const RECORD&, const RECORD&) override {}

    std::vector<std::string> lines;

private:
    RUNSETTINGS settings_;
    TRANSREQUEST request_;
};

class RunTest : public mainwintest::MainWinTest {
protected:
    void SetUp() override {
        MainWinTest::SetUp();
        platform::setSystemSoundPlayer([this](const std::string& alias) {
            sounds.push_back(alias);
            return true;
        });
        setTransLibrary([this](const LIBRARYCALL& c) {
            ++libraryCalls;
            LIBRARYANSWER a;
            if (c.x == 666) {
                a.error = "bad point";
                return a;
            }
            a.ok = true;
            a.x = c.x * 2;
            a.y = c.y * 3;
            a.h = c.h + 1;
            return a;
        });
        engine = std::make_shared<FILEENGINEIMPL>();
        DTAKOORDTRANS::setFileEngine(engine);
        resetFileFormats(true);
        protoDir = tmp.path() + "proto/";
        files = tmp.path() + "files/";
        std::filesystem::create_directories(protoDir);
        std::filesystem::create_directories(files);
        gcProtocolDir = protoDir;
        glConfirmFileRun = false;
    }
    void TearDown() override {
        platform::setMessagePump({});
        platform::setSystemSoundPlayer({});
        setTransLibrary({});
        DTAKOORDTRANS::setFileEngine(nullptr);
        resetFileFormats(true);
        MainWinTest::TearDown();
    }

    // A list of the main window offering exactly the one value, selected;
    // the window takes it as a choice of its own.
    void choose(COMBOBOX* list, double value) {
        list->FILLUSING({{"entry", USUAL(value)}});
        list->SELECTITEM(1);
        if (main)
            takeDirectChanges(*main);
    }

    // A window set for text to text, separator ";" on both sides, two
    // fixed decimals, systems 6/10 on both sides.
    DTAKOORDTRANS& window() {
        DTAKOORDTRANS& w = makeMain();
        for (auto* l : {controlsOf(w).oDCCOMKOORDQ, controlsOf(w).oDCCOMKOORDZ}) choose(l, 6);
        for (auto* l : {controlsOf(w).oDCCOMBEZQ, controlsOf(w).oDCCOMBEZZ}) choose(l, 10);
        for (auto* l : {controlsOf(w).oDCCOMEINHQ, controlsOf(w).oDCCOMEINHZ}) choose(l, 1000);
        for (auto* l : {controlsOf(w).oDCCOMSTRQ, controlsOf(w).oDCCOMSTRZ}) choose(l, 0);
        selectionOf(w)._NKOORDTYPQ = selectionOf(w)._NKOORDTYPZ = 0;
        w.STANDARDDATEIPARA();
        fileSettingsOf(w)._LSEPARATORQUELL = true;
        fileSettingsOf(w)._LSEPARATORZIEL = true;
        fileSettingsOf(w)._LNACHKOMMAAUTO = false;
        fileSettingsOf(w)._NNACHKOMMAANZAHL = 2;
        selectionOf(w)._NNKSMAXZX = selectionOf(w)._NNKSMAXZY = selectionOf(w)._NNKSMAXZH = 9;
        selectionOf(w)._NNKSMAXQX = selectionOf(w)._NNKSMAXQY = selectionOf(w)._NNKSMAXQH = 9;
        takeDirectChanges(w);
        w.SETLOGIC();
        return w;
    }

    // Names the files and runs (what the test set in the window directly
    // taken first).
    void run(DTAKOORDTRANS& w, const std::string& source, const std::string& target) {
        takeDirectChanges(w);
        w.SETLOGIC();
        ASSERT_TRUE(w.ACTIVATEDATEIQ(source));
        ASSERT_TRUE(w.ACTIVATEDATEIZ(target));
        ASSERT_TRUE(w._LDATEIMODUS);
        w.BERECHNEN();
    }

    // Hands the window's run to the engine directly, as the calculate
    // command does once the user agreed (expects _NLAUFSTATUS 1; what the
    // test set in the window directly is taken first).
    void runEngine(DTAKOORDTRANS& w) {
        takeDirectChanges(w);
        KOORDTRANSRUNHOST host(w);
        engine->BERECHNENDATEI(host, describeRun(w));
    }

    // Runs the settings' source file into their target file, named here, on
    // a host without a window, as the calculate command hands a run to the
    // engine; the copy-through flags follow the settings first.
    void runWithoutWindow(RUNSETTINGS s, const std::string& source, const std::string& target) {
        s._CDATEINAMEQ = source;
        s._CDATEINAMEZ = target;
        s.SETLOGIC();
        FakeHost host;
        host.state._NLAUFSTATUS = 1;
        engine->BERECHNENDATEI(host, describe(s));
    }

    std::string protocol() const { return readFileBytes(protoDir + "protocol.log"); }
    std::string lastNotice() const { return goMsg ? goMsg->GETFEHLER() : std::string(); }
    std::vector<std::string> folderEntries(const std::string& folder) const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::shared_ptr<FILEENGINEIMPL> engine;
    std::string protoDir, files;
    std::vector<std::string> sounds;
    int libraryCalls = 0;
};

}  // namespace filetranstest
