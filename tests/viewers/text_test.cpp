// The text viewers and the protocol viewer: what they read, how they
// convert it, the read limit, refreshes and unreadable files.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QScrollBar>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "controls/multilineeditw.h"
#include "controls/prnstring.h"
#include "foundation/inifiles.h"
#include "platform/controls.h"
#include "platform/desktop.h"
#include "platform/devices.h"
#include "platform/fontdialog.h"
#include "shell/winshell.h"
#include "tests/viewers/viewer_fixture.h"
#include "viewers/protoviewer.h"
#include "viewers/textviewers.h"

namespace {

using viewertest::ViewerTest;

class TextViewerTest : public ViewerTest {};

// Lines "line NNNNN" with the given line end until the file has exactly
// size bytes (the last line is padded or cut to fit).
std::string linesOfSize(std::size_t size, const std::string& lineEnd) {
    std::string s;
    for (int n = 0; s.size() < size; ++n) {
        std::string line = "line " + std::to_string(100000 + n);
        s += line + lineEnd;
    }
    s.resize(size);
    return s;
}

TEST_F(TextViewerTest, EightBitTextInTheChosenCodePage) {
    const std::string file = files.file("points.txt");
    // "Mäßig" in code page 1252 with CR LF, then a line with a bare LF end.
    writeFileBytes(file, std::string("M\xE4\xDFig 1 2\r\nsecond\nthird"));
    DTATEXTQUELL v(nullptr, file);
    EXPECT_EQ(v.charsetLabel()->CAPTION(), "ANSI");
    EXPECT_EQ(v.shownTextUtf8(), "Mäßig 1 2\nsecond\nthird");
    EXPECT_TRUE(v.oemBox()->ISENABLED());
    EXPECT_TRUE(v.codePageEdit()->ISENABLED());
    EXPECT_EQ(v.codePageEdit()->TEXTVALUE(), "1252");

    // The same byte in other code pages: 0xE4 is "д" in 1251; with the OEM
    // box the system OEM code page (850) reads 0x84 as "ä".
    struct Case {
        std::string bytes;
        bool oem;
        std::string codePage;
        std::string label;
        std::string shown;
    };
    const Case cases[] = {
        {"\xE4.", false, "1251", "ANSI", "д."},
        {"\x84.", true, "1251", "OEM", "ä."},
        {"\xE4.", false, "9999", "ANSI", "ä."},  // unknown number: the system's ANSI page
        {"\xE4.", false, "abc", "ANSI", "ä."},
    };
    for (const Case& c : cases) {
        writeFileBytes(file, c.bytes);
        v.oemBox()->CHECKED(c.oem);
        v.codePageEdit()->TEXTVALUE(c.codePage);
        v.BUTAKTUAL();
        EXPECT_EQ(v.charsetLabel()->CAPTION(), c.label) << c.codePage;
        EXPECT_EQ(v.shownTextUtf8(), c.shown) << c.codePage;
    }
}

TEST_F(TextViewerTest, UnicodeFilesAndTheCodePageControls) {
    const std::string file = files.file("u.txt");
    struct Case {
        std::string bytes;
        std::string shown;
    };
    const Case cases[] = {
        {"\xEF\xBB\xBF"
         "Gr\xC3\xBC\xC3\x9F"
         "e\r\n",
         "Grüße\n"},  // UTF-8 with mark: no stray character
        {"Gr\xC3\xBC\xC3\x9F"
         "e",
         "Grüße"},  // UTF-8 without mark
        {std::string("\xFF\xFE"
                     "A\0\xE4\0",
                     6),
         "Aä"},                                       // UTF-16 LE with mark: first character shown
        {std::string("\xFE\xFF\0A\0\xE4", 6), "Aä"},  // UTF-16 BE with mark
    };
    DTATEXTQUELL v(nullptr, file);
    for (const Case& c : cases) {
        writeFileBytes(file, c.bytes);
        v.BUTAKTUAL();
        EXPECT_EQ(v.shownTextUtf8(), c.shown);
        EXPECT_FALSE(v.oemBox()->ISENABLED());
        EXPECT_FALSE(v.codePageEdit()->ISENABLED());
        EXPECT_FALSE(v.codePageLabel()->ISENABLED());
    }
    EXPECT_EQ(v.charsetLabel()->CAPTION(), "UTF16");
    writeFileBytes(file, "\xEF\xBB\xBFx");
    v.BUTAKTUAL();
    EXPECT_EQ(v.charsetLabel()->CAPTION(), "UTF8");
    // A following 8-bit file enables them again.
    writeFileBytes(file, "plain \xE4.");
    v.BUTAKTUAL();
    EXPECT_EQ(v.charsetLabel()->CAPTION(), "ANSI");
    EXPECT_TRUE(v.oemBox()->ISENABLED());
    EXPECT_TRUE(v.codePageEdit()->ISENABLED());
    EXPECT_TRUE(v.codePageLabel()->ISENABLED());
}

TEST_F(TextViewerTest, ReadLimitCutsBeforeTheLastLineEnd) {
    const std::string file = files.file("big.txt");
    const std::size_t limit = DTATEXTQUELL::kMaxBytes;
    // Exactly the limit, CR LF lines: treated as a longer file.
    std::string crlf = linesOfSize(limit, "\r\n");
    writeFileBytes(file, crlf);
    markNotices();
    DTATEXTQUELL v(nullptr, file);
    EXPECT_EQ(lastHint(), v.texts()(3));
    EXPECT_NE(v.texts()(3), "-");
    std::string expected = crlf.substr(0, crlf.rfind("\r\n"));
    std::string shown = v.shownTextUtf8();
    EXPECT_EQ(shown.size(), expected.size() - std::count(expected.begin(), expected.end(), '\r'));
    EXPECT_EQ(shown.substr(shown.size() - 11), expected.substr(expected.size() - 11));

    // Bare LF lines: the last complete line keeps its last character.
    std::string lf = linesOfSize(limit, "\n");
    writeFileBytes(file, lf);
    v.BUTAKTUAL();
    const std::string lfExpected = lf.substr(0, lf.rfind('\n'));
    EXPECT_EQ(v.shownTextUtf8(), lfExpected);

    // A much longer file: only the first part is read.
    std::string huge = linesOfSize(3 * 1024 * 1024, "\r\n");
    writeFileBytes(file, huge);
    markNotices();
    v.BUTAKTUAL();
    EXPECT_EQ(lastHint(), v.texts()(3));
    EXPECT_LT(v.shownTextUtf8().size(), limit);
    EXPECT_EQ(v.shownTextUtf8().substr(0, 11), "line 100000");

    // One byte below the limit: whole, no hint.
    std::string small = linesOfSize(limit - 1, "\r\n");
    writeFileBytes(file, small);
    markNotices();
    v.BUTAKTUAL();
    EXPECT_EQ(lastHint(), "<none>");
    EXPECT_EQ(v.shownTextUtf8().size(), small.size() - std::count(small.begin(), small.end(), '\r'));

    // UTF-16 at the limit is cut by whole code units, before the last LF.
    std::string wide;
    wide += "\xFF\xFE";
    while (wide.size() < limit) wide += std::string("a\0b\0\r\0\n\0", 8);
    wide.resize(limit);
    writeFileBytes(file, wide);
    v.BUTAKTUAL();
    const std::string u = v.shownTextUtf8();
    EXPECT_EQ(u.substr(0, 3), "ab\n");
    EXPECT_EQ(u.substr(u.size() - 2), "ab");
}

TEST_F(TextViewerTest, MissingEmptyAndChangedFiles) {
    const std::string file = files.file("t.txt");
    writeFileBytes(file, "first\r\n");
    DTATEXTZIEL v(nullptr, file);
    EXPECT_EQ(v.shownTextUtf8(), "first\n");

    // Changed on disk: the refresh shows the new text.
    writeFileBytes(file, "second\r\nthird\r\n");
    v.BUTAKTUAL();
    EXPECT_EQ(v.shownTextUtf8(), "second\nthird\n");

    // Missing: the cannot-read notice, view and label unchanged.
    markNotices();
    v.setFileName(files.file("none.txt"));
    v.BUTAKTUAL();
    EXPECT_EQ(lastError(), v.texts()(2));
    EXPECT_NE(v.texts()(2), "-");
    EXPECT_EQ(v.shownTextUtf8(), "second\nthird\n");
    EXPECT_EQ(v.charsetLabel()->CAPTION(), "ANSI");

    // Empty: view unchanged, label "---".
    const std::string empty = files.file("empty.txt");
    writeFileBytes(empty, "");
    v.setFileName(empty);
    v.BUTAKTUAL();
    EXPECT_EQ(v.shownTextUtf8(), "second\nthird\n");
    EXPECT_EQ(v.charsetLabel()->CAPTION(), "---");

    // A missing file at creation leaves an empty view.
    DTATEXTQUELL missing(nullptr, files.file("gone.txt"));
    EXPECT_EQ(missing.shownTextUtf8(), "");
}

TEST_F(TextViewerTest, SourceAndTargetRegisterUnderTheirKeysAndLeave) {
    const std::string file = files.file("t.txt");
    writeFileBytes(file, "x");
    {
        DTATEXTQUELL q(nullptr, file);
        DTATEXTZIEL z(nullptr, file);
        WINDOW* w = nullptr;
        ASSERT_TRUE(shell->WINGET("TEXTQUELL", &w));
        EXPECT_EQ(w, &q);
        ASSERT_TRUE(shell->WINGET("TEXTZIEL", &w));
        EXPECT_EQ(w, &z);
        EXPECT_EQ(z.CLASSNAME(), "DTATEXTZIEL");
        EXPECT_EQ(z.CAPTION(), z.texts()(1));
        EXPECT_NE(z.texts()(1), q.texts()(1));
        z.BUTBEENDEN();
        EXPECT_FALSE(shell->WINGET("TEXTZIEL"));
        EXPECT_TRUE(shell->WINGET("TEXTQUELL"));
    }
    EXPECT_FALSE(shell->WINGET("TEXTQUELL"));
    // Closing saved both profiles.
    EXPECT_EQ(GETINISTRING("TextQuellViewer", "Ansicht", userIni()).size(), 20u);
    EXPECT_EQ(GETINISTRING("TextZielViewer", "TextFont", userIni()).substr(13), "Lucida Sans Unicode");
}

TEST_F(TextViewerTest, FontButtonAndPrintButton) {
    const std::string file = files.file("t.txt");
    writeFileBytes(file,
                   "Gr\xC3\xBC\xC3\x9F"
                   "e \xE2\x82\xAC \xD0\x94\r\n");
    DTATEXTQUELL v(nullptr, file);
    const std::string before = v.fontString();
    EXPECT_EQ(before.substr(13), "Lucida Sans Unicode");

    // Cancelled: nothing changes.
    platform::setFontDialogHandler([](const platform::FontDialogRequest&) { return std::nullopt; });
    v.BUTFONT();
    EXPECT_EQ(v.fontString(), before);
    // Confirmed: font string and view font follow the choice.
    platform::FontDialogRequest asked;
    platform::setFontDialogHandler([&](const platform::FontDialogRequest& r) {
        asked = r;
        platform::FontSpec f = r.font;
        f.face = "Liberation Serif";
        f.hasFace = true;
        f.weight = 700;
        f.height = -16;
        return std::optional<platform::FontSpec>(f);
    });
    v.BUTFONT();
    platform::setFontDialogHandler({});
    EXPECT_TRUE(asked.flags & platform::CF_TTONLY);
    EXPECT_EQ(v.fontString(), "0700-0160000FLiberation Serif");
    EXPECT_TRUE(v.textControl()->GETFONT().BOLD());
    v.BUTBEENDEN();
    EXPECT_EQ(GETINISTRING("TextQuellViewer", "TextFont", userIni()), "0700-0160000FLiberation Serif");

    // Printing: into a PDF file after the printer set-up; the success notice.
    DTATEXTQUELL p(nullptr, file);
    const std::string pdf = files.file("out.pdf");
    goPrintingDevice = std::make_unique<platform::PRINTINGDEVICE>(platform::PRINTINGDEVICE::pdfFile(pdf));
    platform::setPrinterSetupHandler([](WINDOW*, platform::PRINTINGDEVICE&) { return true; });
    p.BUTDRUCKEN();
    platform::setPrinterSetupHandler({});
    EXPECT_GT(readFileBytes(pdf).size(), 100u);
    // Set-up cancelled: nothing printed.
    std::filesystem::remove(pdf);
    platform::setPrinterSetupHandler([](WINDOW*, platform::PRINTINGDEVICE&) { return false; });
    p.BUTDRUCKEN();
    platform::setPrinterSetupHandler({});
    EXPECT_FALSE(std::filesystem::exists(pdf));
    goPrintingDevice.reset();
}

// ---------------------------------------------------------------- protocol viewer

class ProtoViewerTest : public ViewerTest {};

TEST_F(ProtoViewerTest, ShowsCompleteLinesScrolledToTheEnd) {
    const std::string file = files.file("protocol.log");
    writeFileBytes(file, "run 1\r\nline a\r\nunfinished");
    DTATEXTPROTO v(nullptr, file);
    v.SHOW();
    EXPECT_EQ(v.textControl()->TEXTVALUE(), "run 1\r\nline a");

    // Ends with CR LF: shown without that line end.
    writeFileBytes(file, "run 1\r\nline a\r\n");
    v.BUTAKTUAL();
    EXPECT_EQ(v.textControl()->TEXTVALUE(), "run 1\r\nline a");

    // A new run appends many entries: they are at the bottom, in view.
    std::string more = "run 1\r\nline a\r\n";
    for (int n = 0; n < 400; ++n) more += "entry " + std::to_string(n) + "\r\n";
    writeFileBytes(file, more);
    v.BUTAKTUAL();
    const std::string shown = v.textControl()->TEXTVALUE();
    EXPECT_EQ(shown.substr(shown.size() - 9), "entry 399");
    auto* edit = qobject_cast<QPlainTextEdit*>(v.textControl()->HANDLE());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->verticalScrollBar()->value(), edit->verticalScrollBar()->maximum());
    EXPECT_GT(edit->verticalScrollBar()->maximum(), 0);

    // Empty: unchanged view. Missing: the cannot-read notice, unchanged view.
    writeFileBytes(file, "");
    v.BUTAKTUAL();
    EXPECT_EQ(v.textControl()->TEXTVALUE(), shown);
    markNotices();
    v.setFileName(files.file("none.log"));
    v.BUTAKTUAL();
    EXPECT_EQ(lastError(), v.texts()(2));
    EXPECT_EQ(v.textControl()->TEXTVALUE(), shown);
    EXPECT_TRUE(shell->WINGET("TEXTPROTO"));
}

// Protocol lines start with "Line N:", and a run's error lines are long: the
// view shows the last line with the left edge of the text, never scrolled
// sideways to the end of that line.
TEST_F(ProtoViewerTest, OpensAtTheLastLineWithTheLeftEdgeInView) {
    const std::string file = files.file("protocol.log");
    std::string s;
    for (int n = 1; n <= 200; ++n)
        s += "Line " + std::to_string(n) + ": " + std::string(400, 'x') + " outside the NTv2 grid\r\n";
    writeFileBytes(file, s);
    DTATEXTPROTO v(nullptr, file);
    v.SHOW();
    auto* edit = qobject_cast<QPlainTextEdit*>(v.textControl()->HANDLE());
    ASSERT_NE(edit, nullptr);
    EXPECT_GT(edit->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(edit->horizontalScrollBar()->value(), 0);
    EXPECT_GT(edit->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(edit->verticalScrollBar()->value(), edit->verticalScrollBar()->maximum());
    // The caret stands at the start of the last line.
    EXPECT_EQ(edit->textCursor().blockNumber(), 199);
    EXPECT_EQ(edit->textCursor().positionInBlock(), 0);
}

TEST_F(ProtoViewerTest, ReadsOnlyTheEndOfALongProtocol) {
    const std::string file = files.file("protocol.log");
    const std::size_t limit = DTATEXTPROTO::kMaxBytes;
    struct Case {
        std::size_t size;
        bool hint;
    };
    for (const Case c : {Case{limit, true}, Case{limit - 1, false}, Case{5 * limit + 3, true}}) {
        // Lines of 14 bytes, then a last line of "Z" that fills the size.
        std::string s;
        while (c.size - s.size() >= 26) s += "line " + std::to_string(1000000 + s.size() / 13) + "\r\n";
        s += std::string(c.size - s.size() - 2, 'Z') + "\r\n";
        writeFileBytes(file, s);
        markNotices();
        DTATEXTPROTO v(nullptr, file);
        const std::string shown = v.textControl()->TEXTVALUE();
        if (c.hint) {
            const std::string tail = s.substr(s.size() - limit);
            EXPECT_EQ(lastHint(), v.texts()(3)) << c.size;
            // The incomplete first line is dropped.
            const std::string expected = tail.substr(tail.find('\n') + 1, tail.size() - tail.find('\n') - 3);
            EXPECT_EQ(shown, expected) << c.size;
        } else {
            EXPECT_EQ(lastHint(), "<none>");
            EXPECT_EQ(shown, s.substr(0, s.size() - 2));
        }
        EXPECT_EQ(shown.back(), 'Z');
    }
}

}  // namespace
