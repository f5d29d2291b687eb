// The numeric separator line reader's parsing and the text target's lines,
// case by case; every line reader read record by record and apart; the
// value limits.
#include <algorithm>
#include <memory>

#include "filetrans/scanvalues.h"
#include "filetrans/textnumsep.h"
#include "filetrans/texttarget.h"
#include "platform/fileio.h"
#include "tests/filetrans/filetrans_fixture.h"

namespace {

// before is checked in every case; x, y, h and after are checked only when the result is READ.
struct ParseCase {
    const char* name;
    std::string line;
    NUMSEPSETTINGS s;
    NUMSEPLINE::Result result;
    double x, y, h;
    const char* before;
    const char* after;
};

// Defaults: ";" as separator, position 0 and text copy on.
NUMSEPSETTINGS settings(const char* sep = ";", uint16_t position = 0, bool copy = true) {
    NUMSEPSETTINGS s;
    s.separator = sep;
    s.position = position;
    s.textCopy = copy;
    return s;
}

TEST(NumSepLine, ValuesAndTextsAroundThem) {
    // Combined with the decimal-comma line below: the values are read from field 2, the text
    // before keeps "n,1;" as it stands, and the comma in the text after becomes a point (";a.b").
    NUMSEPSETTINGS comma = settings(";", 2);
    comma.decimalComma = true;
    NUMSEPSETTINGS threeD = settings();
    threeD.threeD = true;
    NUMSEPSETTINGS swapped = settings();
    swapped.swapped = true;
    // Across these cases, position 0 reads only after the first separator, so "Name;12.5;7.5"
    // fails there and succeeds with position 2. Letters glued in front of a value become the text
    // before ("45a" in front of 789.12). With too few fields for position 3, the whole line "a;1"
    // is still reported as the text before.
    const ParseCase cases[] = {
        {"text around", "P12 4711.250;5432.10 end", settings(), NUMSEPLINE::READ, 4711.25, 5432.1, 0, "P12 ", " end"},
        {"quoted values", "\"12.5\";\"7.25\";x", settings(), NUMSEPLINE::READ, 12.5, 7.25, 0, "", ";x"},
        {"text glued to the value", "abc12.5;7", settings(), NUMSEPLINE::READ, 12.5, 7, 0, "abc", ""},
        {"only the first separator", "Name;12.5;7.5", settings(), NUMSEPLINE::NONUMBER, 0, 0, 0, "", ""},
        {"second field", "Name;12.5;7.5", settings(";", 2), NUMSEPLINE::READ, 12.5, 7.5, 0, "Name;", ""},
        {"blanks as separator", "1.0   2.0", settings(" "), NUMSEPLINE::READ, 1, 2, 0, "", ""},
        {"leading blank separator", " 1.0 2.0", settings(" "), NUMSEPLINE::NONUMBER, 0, 0, 0, "", ""},
        {"height after a blank", "1.0;2.0 3.0", threeD, NUMSEPLINE::READ, 1, 2, 3, "", ""},
        {"height missing", "1.0;2.0", threeD, NUMSEPLINE::NONUMBER, 0, 0, 0, "", ""},
        // The scans decide where a value ends; the rest is text of the line.
        {"one character after", "1;2x", settings(), NUMSEPLINE::READ, 1, 2, 0, "", "x"},
        {"a number and letters in front", "45a789.120;7", settings(), NUMSEPLINE::READ, 789.12, 7, 0, "45a", ""},
        {"decimal comma", "n,1;12,5;7,25;a,b", comma, NUMSEPLINE::READ, 12.5, 7.25, 0, "n,1;", ";a.b"},
        {"swapped", "5432.1;4711.25", swapped, NUMSEPLINE::READ, 4711.25, 5432.1, 0, "", ""},
        {"too few fields", "a;1", settings(";", 3), NUMSEPLINE::NONUMBER, 0, 0, 0, "a;1", ""},
        {"sign and lone point", "-.;+5", settings(), NUMSEPLINE::NONUMBER, 0, 0, 0, "", ""},
        {"negative values", "-1.5; -2", settings(), NUMSEPLINE::READ, -1.5, -2, 0, "", ""},
        {"empty separator", "1;2", settings(""), NUMSEPLINE::NONUMBER, 0, 0, 0, "", ""},
    };
    // before is compared even for lines that give no number, so a failed line must still report
    // its leading text.
    for (const ParseCase& c : cases) {
        const NUMSEPLINE r = parseNumSepLine(c.s, c.line);
        EXPECT_EQ(r.result, c.result) << c.name;
        if (r.result == NUMSEPLINE::READ) {
            EXPECT_DOUBLE_EQ(r.x, c.x) << c.name;
            EXPECT_DOUBLE_EQ(r.y, c.y) << c.name;
            EXPECT_DOUBLE_EQ(r.h, c.h) << c.name;
            EXPECT_EQ(r.after, c.after) << c.name;
        }
        EXPECT_EQ(r.before, c.before) << c.name;
    }
}

// The bound is inclusive: 100 passes xMax "100" and 100.001 does not. Once swapped, the first
// value is Y and has no limits, so 100.001 there passes, while the second value, now X, is checked
// against xMax.
TEST(NumSepLine, LimitsAndPointNames) {
    NUMSEPSETTINGS s = settings();
    s.limits = true;
    s.xMax = "100";
    EXPECT_EQ(parseNumSepLine(s, "100;5").result, NUMSEPLINE::READ);
    EXPECT_EQ(parseNumSepLine(s, "100.001;5").result, NUMSEPLINE::OUTSIDE);
    s.swapped = true;  // the first value is Y now, checked against Y's limits (none)
    EXPECT_EQ(parseNumSepLine(s, "100.001;5").result, NUMSEPLINE::READ);
    EXPECT_EQ(parseNumSepLine(s, "5;100.001").result, NUMSEPLINE::OUTSIDE);
    // The name comes from field 1 with its blanks trimmed ("P1"). The description loses its quotes
    // and keeps the separator inside them ("a;b"). With text copy off, no text before is reported.
    s = settings(";", 2, false);
    s.pointNames = true;
    s.nameField = 1;
    s.descriptionField = 4;
    const NUMSEPLINE r = parseNumSepLine(s, " P1 ;10;20;\"a;b\"");
    EXPECT_EQ(r.result, NUMSEPLINE::READ);
    EXPECT_EQ(r.name, "P1");
    EXPECT_EQ(r.description, "a;b");
    EXPECT_EQ(r.before, "");  // no text copy
}

// ---------------------------------------------------------------- text target

TEST(TextTarget, NumberTextsFollowTheWidthAndDecimalsRule) {
    // Automatic decimals give 9 places here. A fixed count of 0 gives no decimal point at all, so
    // the decimal-comma switch changes nothing.
    RUNSETTINGS w = filetranstest::textSettings();
    RUNTEXTS texts;
    RECORD s, t;
    t.x = 5432109.5;
    t.y = 3456789.25;
    w._LNACHKOMMAAUTO = true;
    EXPECT_EQ(textTargetLine(w, texts, s, t), "5432109.500000000;3456789.250000000");
    w._LNACHKOMMAAUTO = false;
    w._NNACHKOMMAANZAHL = 3;
    EXPECT_EQ(textTargetLine(w, texts, s, t), "5432109.500;3456789.250");
    w._NNACHKOMMAANZAHL = 0;
    t.x = 5432109.25;
    EXPECT_EQ(textTargetLine(w, texts, s, t), "5432109;3456789");
    w._LDEZIKOMMAZ = true;
    EXPECT_EQ(textTargetLine(w, texts, s, t), "5432109;3456789");  // no point, no comma
    w._LDEZIKOMMAZ = false;

    // With 13 as the limit, both values fill 17 characters: "123." plus 13 decimals, and "-123."
    // plus only 12, because the sign takes a place.
    w._LNACHKOMMAAUTO = true;
    w._NNKSMAXZX = w._NNKSMAXZY = 13;
    t.x = 123.25;
    t.y = -123.25;
    EXPECT_EQ(textTargetLine(w, texts, s, t), "123.2500000000000;-123.250000000000");

    // Without a separator each value fills a field of 10 characters and the two fields are joined
    // by one blank. Leading zeros fill that field after the sign ("-000012.50"), and the swapped
    // switch writes Y first.
    w._LNACHKOMMAAUTO = false;
    w._NNACHKOMMAANZAHL = 2;
    w._NNKSMAXZX = w._NNKSMAXZY = 9;
    w._LSEPARATORZIEL = false;
    t.x = 12.5;
    t.y = -12.5;
    EXPECT_EQ(textTargetLine(w, texts, s, t), "     12.50     -12.50");
    w._LNULLFUEHREND = true;
    EXPECT_EQ(textTargetLine(w, texts, s, t), "0000012.50 -000012.50");
    w._LKOORDVERTAUSCHTZ = true;
    EXPECT_EQ(textTargetLine(w, texts, s, t), "-000012.50 0000012.50");
}

// The source values are written in front of the target values, here with 2 decimals.
TEST(TextTarget, SourceInFrontAndWriteThroughTexts) {
    RUNSETTINGS w = filetranstest::textSettings();
    RUNTEXTS texts;
    RECORD s, t;
    s.x = 1;
    s.y = 2;
    t.x = 3;
    t.y = 4;
    w._LQUELLUNDZIEL = true;
    EXPECT_EQ(textTargetLine(w, texts, s, t), "1.00;2.00;3.00;4.00");
    w._LQUELLUNDZIEL = false;
    // With text copy on, the blank at the start of the text before and the blank at the end of the
    // text after are dropped ("P1;" and ";old"), while blanks inside the text after are kept (";
    // old").
    w._LTEXTKOPIE = true;
    texts._CTEXTVOR = " P1;";
    texts._CTEXTNACH = ";old ";
    EXPECT_EQ(textTargetLine(w, texts, s, t), "P1;3.00;4.00;old");
    texts._CTEXTVOR.clear();
    texts._CTEXTNACH = ";  old";
    EXPECT_EQ(textTargetLine(w, texts, s, t), "3.00;4.00;  old");
    w._LSEPARATORZIEL = false;
    texts._CTEXTVOR = "A ";
    texts._CTEXTZWISCHENXY.clear();
    texts._CTEXTNACH = " z";
    EXPECT_EQ(textTargetLine(w, texts, s, t), "A       3.00       4.00 z");
    // An alphanumeric target with leading zeros is padded with "*".
    w._LTEXTKOPIE = false;
    w._NKOORDTYPZ = 1;
    w._LNULLFUEHREND = true;
    // The text " 32U 123 " is trimmed to its 7 characters and padded on the left with 12 "*".
    t.text = " 32U 123 ";
    EXPECT_EQ(textTargetLine(w, texts, s, t), std::string(12, '*') + "32U 123");
}

}  // namespace

// ---------------------------------------------------------------- line readers

namespace {

// What one call of a line reader gave.
struct Answer {
    // END by default, so an Answer that nothing filled reads as the end of the source.
    LESESTATUS status = lesestatus::END;
    RECORD record;
    // The six write-through texts, in the order keepTexts copies them.
    std::string texts[6];
    std::string error;
    // Of the record, only x, y, h and text are compared.
    bool operator==(const Answer& o) const {
        return status == o.status && record.x == o.record.x && record.y == o.record.y && record.h == o.record.h &&
               record.text == o.record.text && std::equal(texts, texts + 6, o.texts) && error == o.error;
    }
};

// Copies the six texts in a fixed order: before, between X and Y, between Y and Z, after, point
// name and point description.
void keepTexts(const RUNTEXTS& t, Answer& a) {
    const std::string* from[6] = {&t._CTEXTVOR, &t._CTEXTZWISCHENXY, &t._CTEXTZWISCHENYZ,
                                  &t._CTEXTNACH, &t._CPUNKTNAME,      &t._CPUNKTBESCHR};
    for (int i = 0; i < 6; ++i)
        a.texts[i] = *from[i];
}

// Reads the whole source with a fresh reader: record by record (READ), or
// apart as a run reading ahead does (TAKELINE on the run, then PARSE on a
// copy of the record's texts, its error line written after the reader's).
std::vector<Answer> readAll(const RUNSETTINGS& w, const std::string& path, bool apart,
                            std::vector<std::string>& lines) {
    // The reader is looked up from the source key of the settings. If none is found, an empty list
    // is returned; apart mode also requires the reader to offer a line parser.
    filetranstest::SETTINGSRUN run(w, path);
    std::unique_ptr<COORDREADER> reader = findReader(sourceKeyOf(w));
    std::vector<Answer> answers;
    if (!reader)
        return answers;
    const LINEPARSER* parser = apart ? reader->lineParser(run) : nullptr;
    if (apart && !parser) {
        ADD_FAILURE() << "the reader offers no line parser";
        return answers;
    }
    // Counting stops at 49 calls, so a reader that never reports END still ends the read.
    for (int64_t counter = 1; counter < 50; ++counter) {
        Answer a;
        if (parser) {
            std::string line;
            a.status = reader->TAKELINE(run, line, a.error, counter);
            // The texts are copied before parsing, so each record is parsed on texts of its own,
            // as a worker thread would be. On any status other than READ the copy holds the run's
            // texts as they are.
            RUNTEXTS slot = run.texts;
            if (a.status == lesestatus::READ) {
                a.status = parser->PARSE(line, counter, a.record, textsOf(slot), a.error);
                // A parse error is appended after the lines the reader already wrote, the order in
                // which a run reading ahead records them.
                if (a.status == lesestatus::ERROR || a.status == lesestatus::ERROR_COPY)
                    run.lines.push_back(a.error);
            }
            keepTexts(slot, a);
        } else {
            a.status = reader->READ(run, a.record, a.error, counter);
            keepTexts(run.texts, a);
        }
        answers.push_back(a);
        if (a.status == lesestatus::END)
            break;
    }
    lines = run.lines;
    return answers;
}

}  // namespace

// Every line reader lets the run parse its lines apart (on worker threads),
// and parsing apart gives what reading record by record gives: statuses,
// values, write-through texts, point names, error texts and lines.
TEST(LineReaders, ParsingApartGivesWhatReadingGives) {
    struct Case {
        const char* name;
        bool csv, alphanumeric, bySeparator;
        const char* source;
    };
    const Case cases[] = {
        {"text, numeric, separator", false, false, true,
         "head\r\nP1;10.5;20.25;rest\r\nno number\r\nP3;5000;1;x\r\n\r\n  \r\nP6;-1;2\r\n"},
        {"text, numeric, columns", false, false, false,
         "head\r\nP1 10.5 20.25 rest\r\nno number\r\nP3 5000 1 x\r\n\r\nP6 -1 2\r\n"},
        {"text, alphanumeric, separator", false, true, true,
         "head\r\nP1;32U0512345;rest\r\n;;\r\n\r\nP4;33T0400000;\r\n"},
        {"text, alphanumeric, columns", false, true, false,
         "head\r\nP1 32U0512345 rest\r\n--\r\n\r\nP4 33T0400000\r\n"},
        {"CSV, numeric", true, false, true,
         "head\r\nP1;10.5;20.25;rest\r\nno;number\r\nP3;5000;1;x\r\n\r\n\"P;6\";-1;2\r\n"},
        {"CSV, alphanumeric", true, true, true, "head\r\nP1;32U0512345;rest\r\nP2;;x\r\n\r\nP4;33T0400000\r\n"},
    };
    resetFileFormats(true);
    const std::string folder = platform::makeTempFolder("pvx-linereaders");
    ASSERT_FALSE(folder.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RUNSETTINGS w = filetranstest::textSettings();
        w._LTEXTQUELL = !c.csv;
        w._LCSVQUELL = c.csv;
        w._LSEPARATORQUELL = c.bySeparator;
        w._NKOORDTYPQ = c.alphanumeric ? 1 : 0;
        // Separator sources are read from position 2 and column sources from position 3.
        w._NLESEPOSITION = c.bySeparator ? 2 : 3;
        w._NZEICHENXANZAHL = w._NZEICHENYANZAHL = 0;
        w._LFILTERN = true;
        // One line is skipped, so "head" is never parsed.
        w._NZEILENUEBERLESEN = 1;
        w._LTEXTKOPIE = w._LBEREICHKOPIE = w._LPUNKTNAMEN = true;
        w._LKMLZIEL = c.csv;
        w._NPUNKTBEZPOS = 1;
        w._LWERTBESCHRAENKEN = true;
        // An X bound of 1000 written with blanks around it; the value 5000 in the numeric sources
        // lies above it.
        w._CXMAX = " 1000 ";
        const std::string path = folder + "/source.txt";
        // Each case writes its own content over the same file.
        ASSERT_TRUE(platform::replaceFileContents(path, c.source));

        std::vector<std::string> linesRead, linesApart;
        const std::vector<Answer> read = readAll(w, path, false, linesRead);
        const std::vector<Answer> apart = readAll(w, path, true, linesApart);
        ASSERT_FALSE(read.empty());
        EXPECT_EQ(read.back().status, lesestatus::END);
        EXPECT_TRUE(std::any_of(read.begin(), read.end(), [](const Answer& a) { return a.status == lesestatus::READ; }));
        EXPECT_FALSE(linesRead.empty());
        // Both modes must agree on every answer, including error texts and write-through texts,
        // and on the lines they write.
        EXPECT_TRUE(read == apart);
        EXPECT_EQ(linesRead, linesApart);
    }
    platform::eraseFolder(folder);
}

// A limit is read once from the text the user wrote; a blank text sets no
// bound, a decimal comma reads as a point.
TEST(ValueLimits, TextsBecomeBoundsOnce) {
    // min and max are the texts a user wrote; outside tells whether the value must fall outside
    // the bounds they set.
    struct Case {
        const char* min;
        const char* max;
        double value;
        bool outside;
    };
    // Blank texts set no bound, even for -1e9 and 1e9. The bounds are inclusive: 10 passes "10"
    // and 9.99 does not. " 12,5" reads as 12.5, so 12.51 is outside. The unreadable text "abc"
    // still sets a lower bound that -1 falls outside.
    const Case cases[] = {
        {"", "", -1e9, false},        {"   ", " ", 1e9, false},     {"10", "", 9.99, true},
        {"10", "", 10, false},        {"", " 12,5", 12.51, true},  {"", "12.5 ", 12.5, false},
        {"-5", "5", -5.01, true},     {"-5", "5", 0, false},       {"abc", "", -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.min) + " .. " + c.max + ": " + std::to_string(c.value));
        // Each bound is built once from its text and then used for the check.
        const VALUELIMIT min(c.min), max(c.max);
        EXPECT_EQ(outsideLimits(c.value, min, max), c.outside);
    }
}
