// The EPSG code field and its name label of each side always agree with the
// selection the side shows: a swap or a copy takes them along with the
// selections they name, and a language switch keeps a code in force and
// names it anew.
#include <gtest/gtest.h>

#include <string>

#include "mainwin/dtakoordtrans.h"
#include "tests/mainwin/mainwin_fixture.h"

namespace {

class EpsgLabels : public mainwintest::MainWinTest {
protected:
    void apply(DTAKOORDTRANS& w, bool source, const std::string& code) {
        (source ? controlsOf(w).oDCSLEEPSGQ : controlsOf(w).oDCSLEEPSGZ)->TEXTVALUE(code);
        source ? w.BUTEPSGQ() : w.BUTEPSGZ();
        ASSERT_EQ(label(w, source).rfind("EPSG " + code + ": ", 0), 0u) << label(w, source);
    }
    static std::string code(DTAKOORDTRANS& w, bool source) {
        return (source ? controlsOf(w).oDCSLEEPSGQ : controlsOf(w).oDCSLEEPSGZ)->TEXTVALUE();
    }
    static std::string label(DTAKOORDTRANS& w, bool source) {
        return (source ? controlsOf(w).oDCTEXT11 : controlsOf(w).oDCTEXT12)->CAPTION();
    }
    // The code a label names ("EPSG 31467: ..." gives "31467"), "" for text 83.
    static std::string named(DTAKOORDTRANS& w, bool source) {
        const std::string l = label(w, source);
        if (l == "Text 83")
            return "";
        if (l.rfind("EPSG ", 0) != 0)
            return "?" + l;
        return l.substr(5, l.find(':') - 5);
    }
};

}  // namespace

TEST_F(EpsgLabels, SwapAndCopyTakeCodesAlong) {
    struct Case {
        const char* operation;
        const char* sourceCode;  // "" none
        const char* targetCode;
        const char* sourceAfter;
        const char* targetAfter;
    } cases[] = {
        {"swap", "32632", "31467", "31467", "32632"},
        {"swap", "32632", "", "", "32632"},
        {"swap", "", "25832", "25832", ""},
        {"copy to target", "31467", "32632", "31467", "31467"},
        {"copy to source", "31467", "32632", "32632", "32632"},
        {"copy to target", "", "32632", "", ""},
    };
    DTAKOORDTRANS& w = makeMain();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + " " + c.sourceCode + " / " + c.targetCode);
        // Distinct selections first, then the codes (a side without a code
        // gets a system by hand).
        w.SYSTEMEINSTELLUNG("000400040003001000000000F000800010006001000000000F", 0, false);
        controlsOf(w).oDCSLEEPSGQ->TEXTVALUE("");
        controlsOf(w).oDCSLEEPSGZ->TEXTVALUE("");
        w.epsgFollowSelection(true, {});
        w.epsgFollowSelection(false, {});
        if (*c.sourceCode)
            apply(w, true, c.sourceCode);
        if (*c.targetCode)
            apply(w, false, c.targetCode);
        ASSERT_NE(w.sideSettingsHalf(true), w.sideSettingsHalf(false));
        const std::string op = c.operation;
        if (op == "swap")
            w.BUTEXCHANGE();
        else if (op == "copy to target")
            w.BUTSYNCZIEL();
        else
            w.BUTSYNCQUELL();
        for (bool source : {true, false}) {
            const std::string want = source ? c.sourceAfter : c.targetAfter;
            EXPECT_EQ(code(w, source), want) << (source ? "source" : "target");
            EXPECT_EQ(named(w, source), want) << label(w, source);
        }
    }
}

// The code of a side names the system the side shows: applying it again on
// a fresh window gives the same selection.
TEST_F(EpsgLabels, SwappedCodeStillDescribesItsSide) {
    DTAKOORDTRANS& w = makeMain();
    apply(w, true, "32632");
    apply(w, false, "31467");
    w.BUTEXCHANGE();
    const std::string sourceHalf = w.sideSettingsHalf(true);
    apply(w, true, code(w, true));
    EXPECT_EQ(w.sideSettingsHalf(true), sourceHalf);
}

TEST_F(EpsgLabels, LanguageSwitchKeepsCodeAndLabel) {
    DTAKOORDTRANS& w = makeMain();
    apply(w, true, "32632");
    controlsOf(w).oDCSLEEPSGZ->TEXTVALUE("");
    w.epsgFollowSelection(false, {});
    gcLanguage = "ger";
    w.SPRACHE();
    const std::string noCode = w._ASPRACHE(83);
    EXPECT_NE(noCode, "Text 83");  // the German file's text
    EXPECT_EQ(code(w, true), "32632");
    EXPECT_EQ(label(w, true).rfind("EPSG 32632: ", 0), 0u) << label(w, true);
    EXPECT_EQ(code(w, false), "");
    EXPECT_EQ(label(w, false), noCode);
    // A code that was typed but never applied shows that no code is in force.
    controlsOf(w).oDCSLEEPSGZ->TEXTVALUE("99999");
    gcLanguage = "eng";
    w.SPRACHE();
    EXPECT_EQ(label(w, false), "Text 83");
    EXPECT_EQ(label(w, true).rfind("EPSG 32632: ", 0), 0u) << label(w, true);
}
