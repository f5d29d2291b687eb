// The file run on a real main window: counters, protocol, notices, cancel,
// refusals, the target that stays as it was when a run does not end
// normally, and the protocol that is started fresh only once.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

#include "controls/buttons.h"
#include "filetrans/textnumsep.h"
#include "filetrans/texttarget.h"
#include "tests/filetrans/filetrans_fixture.h"

namespace {

using filetranstest::RunTest;

const std::string kBlockHead = "--------------------\r\nentry\r\nentry\r\nentry\r\n   -->\r\nentry\r\nentry\r\nentry\r\n"
                               "--------------------\r\n";

std::string head(const std::string& source, const std::string& target) {
    return std::string(50, '-') + "\r\n" + source + "\r\n   -->\r\n" + target + "\r\n" + kBlockHead;
}

TEST_F(RunTest, TenLinesWithTwoLeadingLinesAndOneBadLine) {
    DTAKOORDTRANS& w = window();
    fileSettingsOf(w)._NZEILENUEBERLESEN = 2;
    const std::string src = files + "in.txt", tgt = files + "out.txt";
    writeFileBytes(src, "Name;X;Y\r\n----\r\n1;2\r\n1.5;2.5\r\nx;y\r\n3;4\r\n5;6\r\n7;8\r\n9;10\r\n11;12\r\n");
    run(w, src, tgt);

    EXPECT_EQ(readFileBytes(tgt),
              "2.00;6.00\r\n3.00;7.50\r\n6.00;12.00\r\n10.00;18.00\r\n14.00;24.00\r\n18.00;30.00\r\n22.00;36.00\r\n");
    EXPECT_EQ(protocol(), head(src, tgt) + "Text 5 5: Text 23\r\n7 Text 9, 1 Text 7\r\n");
    EXPECT_EQ(lastNotice(), "7 Text 9, 1 Text 7");
    // Errors: no closing sound; the first error came with its own.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "SystemAsterisk"), 0);
    EXPECT_FALSE(glFileRunning);
    EXPECT_EQ(runStateOf(w)._NLAUFSTATUS, 0);
    EXPECT_EQ(runStateOf(w)._NHANDLEP, 0);
    EXPECT_EQ(folderEntries(files), (std::vector<std::string>{"in.txt", "out.txt"}));
}

TEST_F(RunTest, CleanRunPlaysTheSoundAndAppendsWhenExtending) {
    DTAKOORDTRANS& w = window();
    fileSettingsOf(w)._LDATEIERWEITERN = true;
    const std::string src = files + "in.txt", tgt = files + "out.txt";
    writeFileBytes(src, "1;2\n");
    writeFileBytes(tgt, "OLD\r\n");
    ::chmod(tgt.c_str(), 0640);
    run(w, src, tgt);
    EXPECT_EQ(readFileBytes(tgt), "OLD\r\n2.00;6.00\r\n");
    EXPECT_EQ(lastNotice(), "xxx");  // no error notice
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "SystemAsterisk"), 1);
    struct stat st {};
    ASSERT_EQ(::stat(tgt.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);  // the target keeps its permissions
}

TEST_F(RunTest, CancelAtOnceLeavesTheTargetAsItWas) {
    DTAKOORDTRANS& w = window();
    const std::string src = files + "in.txt", tgt = files + "out.txt";
    writeFileBytes(src, "1;2\r\n3;4\r\n");
    writeFileBytes(tgt, "OLD\r\n");
    platform::setMessagePump([&w] { w.BERECHNEN(); });
    run(w, src, tgt);
    EXPECT_EQ(protocol(), head(src, tgt) + "Text 5 1: Text 6\r\n0 Text 9, 1 Text 7\r\n");
    EXPECT_EQ(lastNotice(), "0 Text 9, 1 Text 7");
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(readFileBytes(tgt), "OLD\r\n");
    EXPECT_EQ(libraryCalls, 0);
    EXPECT_EQ(folderEntries(files), (std::vector<std::string>{"in.txt", "out.txt"}));
    EXPECT_EQ(runStateOf(w)._NLAUFSTATUS, 0);
}

// A mouse button event on the calculate button, queued as the window
// system queues it while the program is busy.
void queueMouse(QWidget* button, QEvent::Type type) {
    const QPointF mid(button->width() / 2.0, button->height() / 2.0);
    QCoreApplication::postEvent(button, new QMouseEvent(type, mid, button->mapToGlobal(mid), Qt::LeftButton,
                                                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                                        Qt::NoModifier));
}

// A click on the calculate button that waits while the run is busy belongs
// to the run: taken after the run's end it is a cancel that comes too late,
// never the start of a second run. The same holds for a press made during
// the run whose release comes after it.
TEST_F(RunTest, AClickThatWaitedDuringTheRunStartsNoSecondRun) {
    struct Case {
        const char* what;
        bool releaseDuringRun;
    };
    const Case cases[] = {{"press and release during the run", true}, {"released after the run", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DTAKOORDTRANS& w = window();
        w.SHOW();
        QWidget* button = controlsOf(w).oCCBUTBERECHNEN->HANDLE();
        ASSERT_NE(button, nullptr);
        const std::string src = files + "in.txt", tgt = files + "out.txt";
        writeFileBytes(src, "1;2\r\n3;4\r\n5;6\r\n");
        writeFileBytes(tgt, "OLD\r\n");
        libraryCalls = 0;
        int pumps = 0;
        platform::setMessagePump([&] {
            // The click comes early in the run, but the run is too busy for
            // the queue until it has put its target in place: the click
            // waits for whatever pump comes after that, at the run's end or
            // later.
            if (glFileRunning && ++pumps == 2) {
                queueMouse(button, QEvent::MouseButtonPress);
                if (c.releaseDuringRun)
                    queueMouse(button, QEvent::MouseButtonRelease);
            }
            if (readFileBytes(tgt) != "OLD\r\n")
                QCoreApplication::processEvents();
        });
        run(w, src, tgt);
        platform::setMessagePump({});
        if (!c.releaseDuringRun)
            queueMouse(button, QEvent::MouseButtonRelease);
        QCoreApplication::processEvents();  // the window's own loop
        // One run, which had succeeded when the click was taken; never a
        // second run.
        EXPECT_EQ(libraryCalls, 3);
        EXPECT_EQ(readFileBytes(tgt), "2.00;6.00\r\n6.00;12.00\r\n10.00;18.00\r\n");
        EXPECT_EQ(runStateOf(w)._NLAUFSTATUS, 0);
        EXPECT_FALSE(glFileRunning);

        // The next click is a click of its own and runs again.
        queueMouse(button, QEvent::MouseButtonPress);
        queueMouse(button, QEvent::MouseButtonRelease);
        QCoreApplication::processEvents();
        EXPECT_EQ(libraryCalls, 6);
    }
}

TEST_F(RunTest, LaterErrorsPopUpAtMostOncePerTick) {
    DTAKOORDTRANS& w = window();
    const std::string src = files + "in.txt", tgt = files + "out.txt";
    writeFileBytes(src, "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\n");
    std::vector<std::string> shown;
    int pass = 0;
    platform::setMessagePump([&] {
        if (++pass == 4)
            timers->advance(500);
        if (shown.empty() || shown.back() != lastNotice())
            shown.push_back(lastNotice());
    });
    run(w, src, tgt);
    shown.push_back(lastNotice());
    // The first at once; the second meets the start tick and is dropped;
    // the third waits and shows at the next tick (pass 4), whose own error
    // is dropped; the last two wait for a tick that never comes.
    EXPECT_EQ(shown, (std::vector<std::string>{"xxx", "Text 5 1: Text 23", "Text 5 3: Text 23",
                                               "0 Text 9, 6 Text 7"}));
    // Every error is in the protocol regardless.
    for (int n = 1; n <= 6; ++n)
        EXPECT_NE(protocol().find("Text 5 " + std::to_string(n) + ": Text 23"), std::string::npos) << n;
}

TEST_F(RunTest, RejectedTransformationNamesTheLineAndTheLibraryText) {
    DTAKOORDTRANS& w = window();
    fileSettingsOf(w)._NZEILENUEBERLESEN = 1;
    const std::string src = files + "in.txt", tgt = files + "out.txt";
    writeFileBytes(src, "head\r\n666;1\r\n1;1\r\n");
    run(w, src, tgt);
    EXPECT_EQ(protocol(), head(src, tgt) + "Text 5 2: bad point\r\n1 Text 9, 1 Text 7\r\n");
    EXPECT_EQ(readFileBytes(tgt), "2.00;3.00\r\n");
}

TEST_F(RunTest, ErrorLinesGoIntoTheTextTargetWhenWanted) {
    DTAKOORDTRANS& w = window();
    fileSettingsOf(w)._LSCHREIBEFEHLER = true;
    const std::string src = files + "in.txt", tgt = files + "out.txt";
    writeFileBytes(src, "x\r\n1;1\r\n");
    run(w, src, tgt);
    EXPECT_EQ(readFileBytes(tgt), "Text 5 1: Text 23\r\n2.00;3.00\r\n");
}

// Every refusal shows its text, writes it to the protocol, closes what it
// opened and leaves the files on disk alone.
TEST_F(RunTest, RefusalsCloseWhatTheyOpened) {
    struct Case {
        std::string name;
        std::string source;
        std::string target;
        std::string notice;
    };
    const std::string emptySrc = files + "empty.txt", goodSrc = files + "good.txt", folder = files + "folder";
    writeFileBytes(emptySrc, "");
    writeFileBytes(goodSrc, "1;2\r\n");
    std::filesystem::create_directories(folder);
    const std::string oldTarget = files + "old.txt";
    const Case cases[] = {
        {"empty source", emptySrc, oldTarget, emptySrc + ": Text 28"},
        {"source is a folder", folder, oldTarget, folder + ": Text 27"},
        {"source missing", files + "gone.txt", oldTarget, files + "gone.txt: Text 27"},
        {"target folder missing", goodSrc, files + "nofolder/out.txt", files + "nofolder/out.txt: Text 27"},
        {"target is a folder", goodSrc, folder, folder + ": Text 27"},
    };
    for (const Case& c : cases) {
        DTAKOORDTRANS& w = window();
        writeFileBytes(oldTarget, "OLD\r\n");
        fileSettingsOf(w)._CDATEINAMEQ = c.source;
        fileSettingsOf(w)._CDATEINAMEZ = c.target;
        w.DATEIMODUSSETZEN();
        w.BERECHNEN();
        EXPECT_EQ(lastNotice(), c.notice) << c.name;
        const std::string p = protocol();
        EXPECT_GE(p.size(), c.notice.size() + 2) << c.name;
        EXPECT_EQ(p.substr(p.size() - c.notice.size() - 2), c.notice + "\r\n") << c.name;
        EXPECT_EQ(runStateOf(w)._NHANDLEP, 0) << c.name;
        EXPECT_EQ(readFileBytes(oldTarget), "OLD\r\n") << c.name;
        EXPECT_FALSE(glFileRunning) << c.name;
        EXPECT_EQ(folderEntries(files), (std::vector<std::string>{"empty.txt", "folder", "good.txt", "old.txt"}))
            << c.name;
    }
    // An alphanumeric notation with a shapefile: refused before anything opens.
    DTAKOORDTRANS& w = window();
    fileSettingsOf(w)._LTEXTQUELL = false;
    fileSettingsOf(w)._LSHAPEQUELL = true;
    selectionOf(w)._NKOORDTYPQ = 1;
    takeDirectChanges(w);
    fileSettingsOf(w)._CDATEINAMEQ = files + "x.shp";
    fileSettingsOf(w)._CDATEINAMEZ = oldTarget;
    w.DATEIMODUSSETZEN();
    w.BERECHNEN();
    EXPECT_EQ(lastNotice(), "Text 46");
    EXPECT_NE(protocol().find("\r\n\r\nText 46\r\n"), std::string::npos);
}

TEST_F(RunTest, FullDiskEndsInAnErrorWithSourceAndTargetUnchanged) {
    DTAKOORDTRANS& w = window();
    const std::string src = files + "in.txt", tgt = files + "full.txt";
    const std::string data = "1;2\r\n3;4\r\n";
    writeFileBytes(src, data);
    ASSERT_EQ(::symlink("/dev/full", tgt.c_str()), 0);
    run(w, src, tgt);
    EXPECT_EQ(lastNotice(), tgt + ": Text 19");
    EXPECT_NE(protocol().find(tgt + ": Text 19\r\n"), std::string::npos);
    EXPECT_EQ(protocol().find("Text 9"), std::string::npos);  // no success summary
    EXPECT_EQ(readFileBytes(src), data);
    EXPECT_TRUE(std::filesystem::is_symlink(tgt));
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "SystemAsterisk"), 0);
    EXPECT_FALSE(glFileRunning);
}

// A writer whose third record fails stands for any failure on the way.
class FailingWriter : public COORDWRITER {
public:
    bool WRITE(RUNCONTEXT& run, const RECORD&, const RECORD&, int64_t n) override {
        return n < 3 && run.target().WRITE("new\r\n");
    }
};

TEST_F(RunTest, FailedExtensionKeepsTheOldBytes) {
    resetFileFormats(false);
    registerTextNumSepReader();
    TARGETKEY key;
    key.type = FILETYPE::text;
    addWriter(key, [] { return std::make_unique<FailingWriter>(); });
    DTAKOORDTRANS& w = window();
    fileSettingsOf(w)._LDATEIERWEITERN = true;
    const std::string src = files + "in.txt", tgt = files + "out.txt";
    writeFileBytes(src, "1;2\r\n3;4\r\n5;6\r\n7;8\r\n");
    writeFileBytes(tgt, "OLD\r\n");
    run(w, src, tgt);
    EXPECT_EQ(readFileBytes(tgt), "OLD\r\n");
    EXPECT_EQ(lastNotice(), tgt + ": Text 19");
    EXPECT_EQ(folderEntries(files), (std::vector<std::string>{"in.txt", "out.txt"}));
}

class RecordingKmlWriter : public COORDWRITER {
public:
    explicit RecordingKmlWriter(int* writes) : writes_(writes) {}
    bool WRITE(RUNCONTEXT& run, const RECORD&, const RECORD&, int64_t) override {
        ++*writes_;
        return run.target().WRITE("<Point/>\r\n");
    }

private:
    int* writes_;
};

TEST_F(RunTest, CancelAtTheKmlQuestionLeavesTheTargetAsItWas) {
    int writes = 0;
    TARGETKEY key;
    key.type = FILETYPE::kml;
    addWriter(key, [&writes] { return std::make_unique<RecordingKmlWriter>(&writes); });
    DTAKOORDTRANS& w = window();
    choose(controlsOf(w).oDCCOMKOORDZ, 3);  // not geographic: the question comes
    fileSettingsOf(w)._LTEXTZIEL = false;
    fileSettingsOf(w)._LKMLZIEL = true;
    const std::string src = files + "in.txt", tgt = files + "map.kml";
    writeFileBytes(src, "1;2\r\n");
    writeFileBytes(tgt, "OLD KML\r\n");
    reply = platform::IDCANCEL;
    run(w, src, tgt);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Text 71");
    EXPECT_EQ(lastNotice(), "Text 6");
    EXPECT_EQ(protocol(), head(src, tgt) + "Text 6\r\n");
    EXPECT_EQ(readFileBytes(tgt), "OLD KML\r\n");
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(folderEntries(files), (std::vector<std::string>{"in.txt", "map.kml"}));

    // No: the run goes on in the chosen target system.
    boxes.clear();
    reply = platform::IDNO;
    w.BERECHNEN();
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(readFileBytes(tgt), "<Point/>\r\n");
}

TEST_F(RunTest, ProtocolStartsFreshOnlyOncePerProgramStart) {
    const std::string log = protoDir + "protocol.log";
    writeFileBytes(log, "FROM THE LAST START\r\n");
    DTAKOORDTRANS& w = window();
    const std::string src = files + "in.txt", tgt = files + "out.txt";
    writeFileBytes(src, "1;2\r\n");
    run(w, src, tgt);
    EXPECT_EQ(protocol().find("FROM THE LAST START"), std::string::npos);
    const std::string first = protocol();

    // An opening that fails (the name is taken by a folder for a while) ...
    std::filesystem::rename(log, protoDir + "kept");
    std::filesystem::create_directory(log);
    w.BERECHNEN();
    EXPECT_FALSE(runStateOf(w)._LPROTOKOLLOFFEN);
    std::filesystem::remove(log);
    std::filesystem::rename(protoDir + "kept", log);
    // ... does not make the next one erase what was logged since the start.
    w.BERECHNEN();
    EXPECT_EQ(protocol().substr(0, first.size()), first);
    EXPECT_EQ(protocol(), first + "\r\n" + head(src, tgt) + "1 Text 9\r\n");
}

// Closing the extra-values window while the run pumps messages: the run
// never touches it afterwards (AddressSanitizer would see it). The window
// is found where the program finds it, in the shell's registry.
TEST_F(RunTest, ExtraValuesWindowClosedDuringTheRun) {
    struct Extra : WINDOW, AktualisierenOffer {
        int* count;
        explicit Extra(int* c) : WINDOW(nullptr), count(c) { goShell->REGISTERCHILD(this, "EXTRAPAR", 1, "", 1); }
        ~Extra() override { goShell->REMOVECHILD(this); }
        void AKTUALISIEREN(bool) override { ++*count; }
    };
    DTAKOORDTRANS& w = window();
    int refreshed = 0;
    auto extra = std::make_unique<Extra>(&refreshed);
    ASSERT_EQ(extraValuesWindow(), extra.get());
    const std::string src = files + "in.txt", tgt = files + "out.txt";
    writeFileBytes(src, "1;2\r\n3;4\r\n5;6\r\n");
    int pass = 0;
    platform::setMessagePump([&] {
        timers->advance(500);
        if (++pass == 2)
            extra.reset();
    });
    run(w, src, tgt);
    EXPECT_EQ(refreshed, 1);  // the first record only
    EXPECT_EQ(lastNotice(), "xxx");
    EXPECT_EQ(readFileBytes(tgt), "2.00;6.00\r\n6.00;12.00\r\n10.00;18.00\r\n");
}

TEST_F(RunTest, BinarySourceAndOddNamesGiveErrorsNotACrash) {
    DTAKOORDTRANS& w = window();
    std::string bytes;
    for (int i = 0; i < 4096; ++i)
        bytes += static_cast<char>((i * 7919) & 0xff);
    bytes += "\r\n1;2\r\n" + std::string(1500, '7') + ";1\r\n";
    const std::string src = files + "in \"put\" \xc3\xa9.bin", tgt = files + "out 'put' \xc3\xa9.txt";
    writeFileBytes(src, bytes);
    run(w, src, tgt);
    EXPECT_FALSE(glFileRunning);
    const std::string out = readFileBytes(tgt);
    EXPECT_NE(out.find("2.00;6.00\r\n"), std::string::npos);
    EXPECT_NE(protocol().find("Text 21"), std::string::npos);  // the line longer than 1000 characters
    EXPECT_EQ(readFileBytes(src), bytes);
}

TEST_F(RunTest, NoReaderForTheTypeIsRefusedClearly) {
    DTAKOORDTRANS& w = window();
    // A table with the text target only: no reader fits a CSV source.
    resetFileFormats(false);
    registerTextTarget();
    fileSettingsOf(w)._LTEXTQUELL = false;
    fileSettingsOf(w)._LCSVQUELL = true;
    const std::string src = files + "in.csv", tgt = files + "out.txt";
    writeFileBytes(src, "1;2\r\n");
    run(w, src, tgt);
    EXPECT_EQ(lastNotice(), src + ": Text 24");
    EXPECT_FALSE(std::filesystem::exists(tgt));
}

// ---------------------------------------------------------------- file mode

TEST_F(RunTest, SameFileAndProtocolFileAreRefusedOnEveryPath) {
    DTAKOORDTRANS& w = window();
    const std::string a = files + "a.txt", link = files + "link.txt";
    writeFileBytes(a, "1;2\r\n");
    ASSERT_EQ(::symlink(a.c_str(), link.c_str()), 0);

    // The same file through a link and through another spelling.
    EXPECT_TRUE(w.ACTIVATEDATEIQ(a));
    EXPECT_FALSE(w.ACTIVATEDATEIZ(link));
    EXPECT_EQ(lastNotice(), "Text 15");
    EXPECT_EQ(fileSettingsOf(w)._CDATEINAMEZ, "");
    EXPECT_EQ(fileSettingsOf(w)._CDATEINAMEQ, a);
    EXPECT_FALSE(w._LDATEIMODUS);
    EXPECT_FALSE(w.ACTIVATEDATEIZ(files + "sub/../a.txt"));
    EXPECT_FALSE(w._LDATEIMODUS);

    // The protocol file, spelled in other letter case.
    std::string upper = protoDir + "PROTOCOL.LOG";
    EXPECT_FALSE(w.ACTIVATEDATEIZ(upper));
    EXPECT_EQ(lastNotice(), "Text 16");
    EXPECT_FALSE(w.ACTIVATEDATEIZ(protoDir + "protocol.log"));

    // A good target enters file mode; the source fields become read-only.
    EXPECT_TRUE(w.ACTIVATEDATEIZ(files + "b.txt"));
    EXPECT_TRUE(w._LDATEIMODUS);
    EXPECT_TRUE(glFileMode);
    // Nothing changes during a run.
    glFileRunning = true;
    EXPECT_FALSE(w.ACTIVATEDATEIZ(files + "c.txt"));
    w.DEACTIVATEDATEIEN();
    EXPECT_EQ(fileSettingsOf(w)._CDATEINAMEZ, files + "b.txt");
    glFileRunning = false;
    w.DEACTIVATEDATEIEN();
    EXPECT_EQ(fileSettingsOf(w)._CDATEINAMEQ, "");
    EXPECT_FALSE(w._LDATEIMODUS);

    // A profile (and so a configuration file) with both names on one file.
    DTAKOORDTRANS::PROFILLISTE profile = w.PROFILPRG2ARRAY();
    for (auto& [key, value] : profile) {
        if (key == "ParaDateiQ")
            value = a;
        if (key == "ParaDateiZ")
            value = link;
    }
    w.PROFILARRAY2PRG(profile);
    EXPECT_EQ(lastNotice(), "Text 15");
    EXPECT_EQ(fileSettingsOf(w)._CDATEINAMEQ, a);
    EXPECT_EQ(fileSettingsOf(w)._CDATEINAMEZ, "");
    EXPECT_FALSE(w._LDATEIMODUS);
}

// ---------------------------------------------------------------- single entries

TEST_F(RunTest, SingleCalculationsWriteOneBlockAndNewValuesOnly) {
    DTAKOORDTRANS& w = window();
    selectionOf(w)._NNKSMAXQ = selectionOf(w)._NNKSMAXZ = 3;
    auto calculate = [&w](const char* x, const char* y) {
        w.KOORDQX(USUAL(std::string(x)));
        w.KOORDQY(USUAL(std::string(y)));
        runStateOf(w)._LPROTOKOLLIEREN = true;
        w.BERECHNEN();
        runStateOf(w)._LPROTOKOLLIEREN = false;
    };
    calculate("1", "2");
    calculate("3", "4");
    calculate("3", "4");  // the same again adds nothing
    runStateOf(w)._LPROTOKOLLIEREN = false;
    w.KOORDQX(USUAL(std::string("5")));
    w.BERECHNEN();  // not asked for by the user: no entry
    const std::string block = std::string(50, '-') + "\r\n" + kBlockHead.substr(22);
    EXPECT_EQ(protocol(), block +
                              "0000000000001.000 0000000000002.000 --> 0000000000002.000 0000000000006.000\r\n"
                              "0000000000003.000 0000000000004.000 --> 0000000000006.000 0000000000012.000\r\n");
}

// ---------------------------------------------------------------- the end of a run

// A KML writer whose closing step pumps messages as a long conversion does;
// the user presses cancel meanwhile. stops: the step gives up at the cancel,
// as the shapefile export does; otherwise it completes anyway.
class SlowFinishWriter : public COORDWRITER {
public:
    SlowFinishWriter(DTAKOORDTRANS* w, bool stops) : w_(w), stops_(stops) {}
    bool WRITE(RUNCONTEXT& run, const RECORD&, const RECORD&, int64_t) override {
        return run.target().WRITE("<Point/>\r\n");
    }
    bool FINISH(RUNCONTEXT&, bool cancelled) override {
        if (cancelled)
            return true;
        w_->BERECHNEN();  // the cancel button, while the target is written
        return !(stops_ && runStateOf(*w_)._NLAUFSTATUS == 2);
    }

private:
    DTAKOORDTRANS* w_;
    bool stops_;
};

TEST_F(RunTest, ACancelWhileTheTargetIsWrittenIsACancelNotASuccess) {
    DTAKOORDTRANS* current = nullptr;
    bool stopping = false;
    TARGETKEY key;
    key.type = FILETYPE::kml;
    addWriter(key, [&] { return std::make_unique<SlowFinishWriter>(current, stopping); });
    for (const bool stops : {true, false}) {
        DTAKOORDTRANS& w = window();
        current = &w;
        stopping = stops;
        fileSettingsOf(w)._LTEXTZIEL = false;
        fileSettingsOf(w)._LKMLZIEL = true;
        const std::string src = files + "in.txt", tgt = files + "map.kml";
        writeFileBytes(src, "1;2\r\n");
        writeFileBytes(tgt, "OLD KML\r\n");
        std::filesystem::remove(protoDir + "protocol.log");
        goMsg->HIDEERFOLG();
        goMsg->STATUSFEHLER(false);
        sounds.clear();
        run(w, src, tgt);
        const std::string summary = "1 Text 9, 1 Text 7";
        EXPECT_EQ(lastNotice(), summary) << stops;
        EXPECT_TRUE(goMsg->STATUSFEHLER()) << stops;
        EXPECT_FALSE(goMsg->successBox()->ISVISIBLE()) << stops;
        const std::string p = protocol();
        EXPECT_EQ(p.substr(p.size() - summary.size() - 2), summary + "\r\n") << stops;
        EXPECT_EQ(readFileBytes(tgt), "OLD KML\r\n") << stops;
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "SystemAsterisk"), 0) << stops;
        EXPECT_EQ(runStateOf(w)._NLAUFSTATUS, 0);
    }
}

TEST_F(RunTest, TheStatusTextComesBackAfterACancelledRun) {
    DTAKOORDTRANS& w = window();
    ASSERT_NE(controlsOf(w).oDCTEXT6, nullptr);
    const std::string pattern = "0.000 (decimals)";
    controlsOf(w).oDCTEXT6->CAPTION(pattern);
    const std::string src = files + "in.txt", tgt = files + "out.txt";
    std::string lines;
    for (int n = 0; n < 5000; ++n)
        lines += std::to_string(n) + ";2\r\n";
    writeFileBytes(src, lines);
    std::string progress;
    platform::setMessagePump([&] {
        // The first progress text is in place: the user cancels.
        if (progress.empty() && controlsOf(w).oDCTEXT6->CAPTION() != pattern) {
            progress = controlsOf(w).oDCTEXT6->CAPTION();
            w.BERECHNEN();
        }
    });
    run(w, src, tgt);
    EXPECT_EQ(progress.substr(0, 8), "Text 5: ");
    EXPECT_NE(lastNotice().find("Text 7"), std::string::npos);
    EXPECT_EQ(controlsOf(w).oDCTEXT6->CAPTION(), pattern);
    // The next run saves and restores the pattern, not a stale progress text.
    platform::setMessagePump({});
    writeFileBytes(src, "1;2\r\n");
    w.BERECHNEN();
    EXPECT_EQ(controlsOf(w).oDCTEXT6->CAPTION(), pattern);
}

class NoRecordsReader : public COORDREADER {
public:
    LESESTATUS READ(RUNCONTEXT&, RECORD&, std::string&, int64_t) override { return lesestatus::END; }
};

// Generate sources and generate, KML and GPX targets must carry their name
// ending (in any letter case); another name is refused before anything is
// written, with the text that names the ending.
TEST_F(RunTest, GeometryFileNamesNeedTheirEnding) {
    int writes = 0;
    for (const FILETYPE type : {FILETYPE::generate, FILETYPE::kml, FILETYPE::gpx}) {
        TARGETKEY key;
        key.type = type;
        addWriter(key, [&writes] { return std::make_unique<RecordingKmlWriter>(&writes); });
    }
    SOURCEKEY genSource;
    genSource.type = FILETYPE::generate;
    addReader(genSource, [] { return std::make_unique<NoRecordsReader>(); });
    const std::string src = files + "in.txt";
    writeFileBytes(src, "1;2\r\n");
    struct Case {
        bool genSource;
        FILETYPE target;
        std::string source, targetName;
        std::string refusedName;  // empty: accepted
        int text;
    };
    const Case cases[] = {
        {true, FILETYPE::text, src, files + "out.txt", src, 14},
        {false, FILETYPE::generate, src, files + "out.txt", files + "out.txt", 14},
        {false, FILETYPE::kml, src, files + "o.txt", files + "o.txt", 56},
        {false, FILETYPE::gpx, src, files + "o.kml", files + "o.kml", 88},
        {false, FILETYPE::kml, src, files + "map.KML", "", 0},
        {false, FILETYPE::gpx, src, files + "track.gpx", "", 0},
    };
    for (const Case& c : cases) {
        DTAKOORDTRANS& w = window();
        fileSettingsOf(w)._LTEXTQUELL = !c.genSource;
        fileSettingsOf(w)._LGENERQUELL = c.genSource;
        fileSettingsOf(w)._LTEXTZIEL = c.target == FILETYPE::text;
        fileSettingsOf(w)._LGENERZIEL = c.target == FILETYPE::generate;
        fileSettingsOf(w)._LKMLZIEL = c.target == FILETYPE::kml;
        fileSettingsOf(w)._LGPXZIEL = c.target == FILETYPE::gpx;
        fileSettingsOf(w)._CDATEINAMEQ = c.source;
        fileSettingsOf(w)._CDATEINAMEZ = c.targetName;
        w.DATEIMODUSSETZEN();
        const int before = writes;
        w.BERECHNEN();
        if (c.refusedName.empty()) {
            EXPECT_EQ(writes, before + 1) << c.targetName;
            std::filesystem::remove(c.targetName);
            continue;
        }
        const std::string notice = c.refusedName + ": Text " + std::to_string(c.text);
        EXPECT_EQ(lastNotice(), notice) << c.targetName;
        const std::string p = protocol();
        EXPECT_EQ(p.substr(p.size() - notice.size() - 2), notice + "\r\n") << c.targetName;
        EXPECT_EQ(writes, before) << c.targetName;
        EXPECT_FALSE(std::filesystem::exists(c.targetName)) << c.targetName;
        EXPECT_FALSE(glFileRunning);
    }
}

// A batch runs unattended: a KML target outside geographic WGS84 asks no
// question; it takes geographic WGS84, as KML calls for, and logs that.
TEST_F(RunTest, ABatchAnswersTheKmlQuestionItselfAndLogsIt) {
    int writes = 0;
    TARGETKEY key;
    key.type = FILETYPE::kml;
    addWriter(key, [&writes] { return std::make_unique<RecordingKmlWriter>(&writes); });
    DTAKOORDTRANS& w = window();
    choose(controlsOf(w).oDCCOMKOORDZ, 3);
    fileSettingsOf(w)._LTEXTZIEL = false;
    fileSettingsOf(w)._LKMLZIEL = true;
    const std::string src = files + "in.txt", tgt = files + "map.kml";
    writeFileBytes(src, "1;2\r\n");
    reply = platform::IDCANCEL;  // what a box would get, were one shown
    glBatchRunning = true;
    run(w, src, tgt);
    glBatchRunning = false;
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(writes, 1);
    EXPECT_NE(protocol().find("\r\nText 90\r\n"), std::string::npos);
    EXPECT_EQ(w.TRANSAUFTRAG().target.system, 6);
}

}  // namespace
