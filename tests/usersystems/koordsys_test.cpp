#include "usersystems/dlgkoordsys.h"

#include "geodesy/trevanto.h"
#include "shell/config.h"
#include "tests/usersystems/usersys_fixture.h"

namespace {

using usersystest::UserSysTest;

// The number of parameters the library lists for a type.
int parameterCount(uint16_t type) {
    const char* names = nullptr;
    if (!getusercoordpar(type, &names) || !names)
        return -1;
    int n = 0;
    std::string text = names;
    std::size_t pos = 0;
    while (pos < text.size() && n < 8) {
        std::size_t end = text.find("\r\n", pos);
        if (end == std::string::npos)
            end = text.size();
        if (end == pos)
            break;
        ++n;
        pos = end + 2;
    }
    return n;
}

class KoordSysTest : public UserSysTest {
protected:
    std::unique_ptr<DLGKOORDSYS> open() {
        auto dlg = std::make_unique<DLGKOORDSYS>();
        dlg->SHOW();
        return dlg;
    }
    // The radio of a type in system n.
    static std::string radioOf(int n, uint16_t type) {
        const auto& types = DLGKOORDSYS::typeNumbers(n);
        for (int i = 0; i < 16; ++i)
            if (types[i] == type) {
                char buf[16];
                std::snprintf(buf, sizeof buf, "RADIO%d%02d", n, i + 1);
                return buf;
            }
        return "";
    }
};

TEST_F(KoordSysTest, CopyInDefaultsAndLimits) {
    DTAKOORDTRANS& m = makeMain();
    userSystemsOf(m)._NKOORD1 = 0;   // no system 1: reset through the main window
    userSystemsOf(m)._NKOORD2 = 40;  // above 16: shown as type 16
    userSystemsOf(m)._NPAR18 = 7.5;
    userSystemsOf(m)._NPAR21 = 12.25;
    userSystemsOf(m)._CKKOM = "";
    auto dlg = open();
    EXPECT_EQ(dlg->type(1), 2);
    EXPECT_EQ(userSystemsOf(m)._NKOORD1, 2);
    EXPECT_DOUBLE_EQ(userSystemsOf(m)._NPAR11, -177);
    EXPECT_DOUBLE_EQ(userSystemsOf(m)._NPAR15, 0.9996);
    EXPECT_DOUBLE_EQ(userSystemsOf(m)._NPAR18, 7.5);  // parameter 8 untouched
    EXPECT_EQ(dlg->parameterText(1, 2, 1), "-177.0");
    EXPECT_EQ(dlg->parameterText(1, 2, 5), "0.9996");
    EXPECT_EQ(dlg->type(2), 16);
    EXPECT_EQ(dlg->parameterText(2, 16, 1), "12.25");
    EXPECT_TRUE(dlg->control<RADIOBUTTON>(radioOf(1, 2))->PRESSED());
    EXPECT_TRUE(dlg->control<RADIOBUTTON>(radioOf(2, 16))->PRESSED());
    EXPECT_EQ(dlg->description(), "K 4");
    EXPECT_TRUE(dlg->isApplied());
    // Edits beyond the type's parameter count are empty and disabled.
    const int n = parameterCount(2);
    ASSERT_GT(n, 0);
    for (int i = 1; i <= 8; ++i) {
        auto* e = dlg->control<SINGLELINEEDIT>("PAR1" + std::to_string(i));
        EXPECT_EQ(e->ISENABLED(), i <= n) << i;
        if (i > n) {
            EXPECT_EQ(e->TEXTVALUE(), "");
        }
    }
}

TEST_F(KoordSysTest, TextsKeptPerTypeAndApplied) {
    DTAKOORDTRANS& m = makeMain();
    m.STANDARDKOORDSYS(3);
    auto dlg = open();
    typeInto(*dlg, "PAR11", "9");
    EXPECT_EQ(textOf(*dlg, "PAR11"), "9.0");
    EXPECT_EQ(dlg->parameterText(1, 2, 1), "9.0");
    EXPECT_FALSE(dlg->isApplied());
    clickRadio(*dlg, radioOf(1, 3));
    EXPECT_EQ(dlg->type(1), 3);
    EXPECT_EQ(textOf(*dlg, "PAR11"), "");
    clickRadio(*dlg, radioOf(1, 2));
    EXPECT_EQ(textOf(*dlg, "PAR11"), "9.0");
    // Re-entering the same value in another notation changes nothing.
    dlg->SPEICHERN();
    EXPECT_TRUE(dlg->isApplied());
    typeInto(*dlg, "PAR11", "9.000");
    EXPECT_TRUE(dlg->isApplied());
    EXPECT_EQ(userSystemsOf(m)._NKOORD1, 2);
    EXPECT_DOUBLE_EQ(userSystemsOf(m)._NPAR11, 9);
    EXPECT_EQ(userSystemsOf(m)._CKKOM, "K 4");
    // The library describes system 1000 with the new central meridian.
    const char* text = nullptr;
    ASSERT_TRUE(getcoordsys(1000, &text));
    EXPECT_NE(std::string(text).find('9'), std::string::npos);
}

TEST_F(KoordSysTest, CompletenessRule) {
    DTAKOORDTRANS& m = makeMain();
    m.STANDARDKOORDSYS(3);
    auto dlg = open();
    const int n = parameterCount(2);
    ASSERT_GE(n, 2);
    // System 2 partly filled: system 1 pushed, system 2 cleared, notice.
    typeInto(*dlg, "PAR22", "");
    dlg->SPEICHERN();
    EXPECT_EQ(userSystemsOf(m)._NKOORD1, 2);
    EXPECT_EQ(userSystemsOf(m)._NKOORD2, 0);
    EXPECT_EQ(lastError(), "K 2");
    EXPECT_FALSE(dlg->isApplied());
    // Both systems emptied: both cleared, nothing pushed, no notice.
    goMsg->HIDEFEHLER();
    for (int s = 1; s <= 2; ++s)
        for (int i = 1; i <= n; ++i) typeInto(*dlg, "PAR" + std::to_string(s) + std::to_string(i), "");
    userSystemsOf(m)._CKKOM = "old";
    dlg->SPEICHERN();
    EXPECT_EQ(userSystemsOf(m)._NKOORD1, 0);
    EXPECT_EQ(userSystemsOf(m)._NKOORD2, 0);
    EXPECT_EQ(userSystemsOf(m)._CKKOM, "old");
    EXPECT_FALSE(dlg->isApplied());
}

TEST_F(KoordSysTest, ResetOnlyOnYes) {
    DTAKOORDTRANS& m = makeMain();
    m.STANDARDKOORDSYS(3);
    auto dlg = open();
    typeInto(*dlg, "PAR11", "3");
    dlg->SPEICHERN();
    reply = platform::IDNO;
    dlg->BUTSTANDARD();
    EXPECT_DOUBLE_EQ(userSystemsOf(m)._NPAR11, 3);
    EXPECT_EQ(boxes.back().text, "K 3");
    reply = platform::IDYES;
    dlg->BUTSTANDARD();
    EXPECT_DOUBLE_EQ(userSystemsOf(m)._NPAR11, -177);
    EXPECT_EQ(textOf(*dlg, "PAR11"), "-177.0");
    EXPECT_EQ(dlg->description(), "K 4");
}

TEST_F(KoordSysTest, DefinitionFileWrittenAndReadBack) {
    DTAKOORDTRANS& m = makeMain();
    m.STANDARDKOORDSYS(3);
    auto dlg = open();
    const std::string path = files.path() + "sys.knk";
    chosenFile = path;
    dlg->PROKONFSICHERN("Zone \xFC");
    std::string expected = "PLANOVEX KNK\r\n02\r\n02\r\n";
    for (int s = 0; s < 2; ++s)
        expected += "-177.0\r\n6.0\r\n500000.0\r\n0.0\r\n0.9996\r\n0.0\r\n0.0\r\n0.0\r\n";
    expected += "Zone \xFC\r\n";
    EXPECT_EQ(readFileBytes(path), expected);
    EXPECT_EQ(userSystemsOf(m)._CKKOM, "");  // only the next apply carries it over

    // Load a file with other types and a partly filled system 2.
    std::string file = "PLANOVEX KNK\r\n03\r\n05\r\n";
    for (int i = 0; i < 8; ++i) file += std::to_string(10 + i) + ".5\r\n";
    file += "1.0\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nLoaded\r\n";
    writeFileBytes(path, file);
    EXPECT_EQ(dlg->PROKONFLADEN(), "Loaded");
    EXPECT_EQ(dlg->type(1), 3);
    EXPECT_EQ(dlg->type(2), 5);
    EXPECT_EQ(dlg->parameterText(1, 3, 1), "10.5");
    EXPECT_EQ(userSystemsOf(m)._NKOORD1, 3);
    EXPECT_DOUBLE_EQ(userSystemsOf(m)._NPAR11, 10.5);
    if (parameterCount(5) > 1) {
        EXPECT_EQ(userSystemsOf(m)._NKOORD2, 0);
        EXPECT_EQ(lastError(), "K 2");
        EXPECT_FALSE(dlg->isApplied());
    }
    EXPECT_EQ(userSystemsOf(m)._CKKOM, "Loaded");
}

TEST_F(KoordSysTest, DamagedFilesAreRefused) {
    DTAKOORDTRANS& m = makeMain();
    m.STANDARDKOORDSYS(3);
    auto dlg = open();
    const std::string path = files.path() + "bad.knk";
    chosenFile = path;
    const std::string cases[] = {
        "PLANOVEX KND\r\n02\r\n02\r\n",  // other kind
        "PLANOVEX KNK\r\n00\r\n02\r\n",  // type 0
        "PLANOVEX KNK\r\n17\r\n02\r\n",  // type beyond the tables
        "PLANOVEX KNK\r\n02\r\nxx\r\n",  // no number
        "PLANOVEX KNK\r\n",              // types missing
        "PLANOVEX KNK\r\n02\r\n02\r\n" + std::string(2000, 'x') + "\r\n",
    };
    for (const std::string& bytes : cases) {
        writeFileBytes(path, bytes);
        EXPECT_EQ(dlg->PROKONFLADEN(), "K 4");
        EXPECT_EQ(lastError(), path + ": K 9");
        EXPECT_EQ(dlg->type(1), 2);
        EXPECT_EQ(userSystemsOf(m)._NKOORD1, 2);
    }
}

}  // namespace
