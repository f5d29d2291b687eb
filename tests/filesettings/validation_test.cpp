// Corrections of the edits when the user leaves them, and of values loaded
// from outside.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filesettings/validation.h"

namespace {

struct LeaveCase {
    DLGDATEIEDIT edit;
    std::string typed;
    std::string shown;
};

TEST(Validation, SingleEditCorrections) {
    using E = DLGDATEIEDIT;
    const std::vector<LeaveCase> cases = {
        {E::SEPARATORQUELLWERT, "", "B"},   {E::SEPARATORQUELLWERT, " ", "B"},
        {E::SEPARATORQUELLWERT, ";", ";"},  {E::SEPARATORZIELWERT, "", "B"},
        {E::SEPARATORZIELWERT, "T", "T"},   {E::LESEPOSITION, "", "1"},
        {E::LESEPOSITION, "0", "1"},        {E::LESEPOSITION, "000", "1"},
        {E::LESEPOSITION, "999", "990"},    {E::LESEPOSITION, "998", "998"},
        {E::LESEPOSITION, "12", "12"},      {E::PUNKTBEZPOS, "0", ""},
        {E::PUNKTBEZPOS, "", ""},           {E::PUNKTBEZPOS, "999", "990"},
        {E::PUNKTBEZPOS, "5", "5"},         {E::PUNKTBESPOS, "0", ""},
        {E::PUNKTBESPOS, "999", "990"},     {E::ZEICHENXANZAHL, "1", ""},
        {E::ZEICHENXANZAHL, "0", ""},       {E::ZEICHENXANZAHL, "2", "2"},
        {E::ZEICHENXANZAHL, "21", "20"},    {E::ZEICHENXANZAHL, "99", "20"},
        {E::ZEICHENXANZAHL, "8", "8"},      {E::ZEICHENYANZAHL, "1", ""},
        {E::ZEICHENZANZAHL, "30", "20"},    {E::NACHKOMMAANZAHL, "", "0"},
        {E::NACHKOMMAANZAHL, "3", "3"},     {E::ZEILENUEBERLESEN, "", "0"},
        {E::ZEILENUEBERLESEN, "7", "7"},
    };
    for (const LeaveCase& c : cases) {
        DLGDATEIWERTE v;
        editText(v, c.edit) = c.typed;
        const bool changed = EDITVERLASSEN(v, c.edit, c.typed);
        EXPECT_EQ(editText(v, c.edit), c.shown) << editName(c.edit) << " '" << c.typed << "'";
        EXPECT_EQ(changed, c.shown != c.typed) << editName(c.edit) << " '" << c.typed << "'";
    }
}

TEST(Validation, WordsMoveUpInUpperCase) {
    DLGDATEIWERTE v;
    v.WORTSELEKT3 = "  haus ";
    // Left as empty as it was entered, yet the typed word moved: a change.
    EXPECT_TRUE(EDITVERLASSEN(v, DLGDATEIEDIT::WORTSELEKT3, ""));
    EXPECT_EQ(v.WORTSELEKT1, "HAUS");
    EXPECT_EQ(v.WORTSELEKT2, "");
    EXPECT_EQ(v.WORTSELEKT3, "");

    // Left without typing, but the words move up: a change all the same.
    DLGDATEIWERTE f;
    f.WORTFILTER2 = "a b";
    f.WORTFILTER3 = "C";
    EXPECT_TRUE(EDITVERLASSEN(f, DLGDATEIEDIT::WORTFILTER3, "C"));
    EXPECT_EQ(f.WORTFILTER1, "a b");  // moved as it stands
    EXPECT_EQ(f.WORTFILTER2, "C");
    EXPECT_EQ(f.WORTFILTER3, "");

    // Nothing to correct: no change.
    DLGDATEIWERTE same;
    same.WORTFILTER1 = "X";
    EXPECT_FALSE(EDITVERLASSEN(same, DLGDATEIEDIT::WORTFILTER1, "X"));
}

TEST(Validation, LimitsAreNormalisedAndOrdered) {
    DLGDATEIWERTE v;
    v.XMIN = "600";
    v.XMAX = " 400.500 ";
    EXPECT_TRUE(EDITVERLASSEN(v, DLGDATEIEDIT::XMAX, " 400.500 "));
    EXPECT_EQ(v.XMIN, "400.5");
    EXPECT_EQ(v.XMAX, "600");  // moved as it stood

    DLGDATEIWERTE empty;
    empty.YMIN = "9";
    EXPECT_FALSE(EDITVERLASSEN(empty, DLGDATEIEDIT::YMAX, ""));
    EXPECT_EQ(empty.YMIN, "9");
    EXPECT_EQ(empty.YMAX, "");

    DLGDATEIWERTE equal;
    equal.YMIN = "5.0";
    equal.YMAX = "5.0";
    EXPECT_FALSE(EDITVERLASSEN(equal, DLGDATEIEDIT::YMIN, "5.0"));
    EXPECT_EQ(equal.YMIN, "5.0");

    // A correction that gives back the text on entry is no change.
    DLGDATEIWERTE back;
    back.XMAX = "7";
    EXPECT_FALSE(EDITVERLASSEN(back, DLGDATEIEDIT::XMAX, "7.0"));
    EXPECT_EQ(back.XMAX, "7.0");

    DLGDATEIWERTE neg;
    neg.YMIN = "-3.25abc";
    EDITVERLASSEN(neg, DLGDATEIEDIT::YMIN, "");
    EXPECT_EQ(neg.YMIN, "-3.25");
}

// A limit whose whole part does not fit the limit's 12 characters would be
// shown as asterisks and read back as 0: it is refused, the edit keeps its
// text on entry and the refused text is handed back for the message.
TEST(Validation, LimitsTooLongToHoldAreRefused) {
    struct Case {
        DLGDATEIEDIT edit;
        std::string typed;
        bool refused;
        std::string shown;
    };
    using E = DLGDATEIEDIT;
    const std::string digits400(400, '7');
    const std::vector<Case> cases = {
        {E::XMIN, "1234567890123456789", true, "250.0"},
        {E::XMAX, "-123456789012", true, "250.0"},     // 13 characters with the sign
        {E::YMIN, digits400, true, "250.0"},            // no double holds it
        {E::YMAX, "9999999999999.5", true, "250.0"},
        {E::XMIN, "123456789012", false, "123456789012"},
        {E::XMAX, "-12345678901.75", false, "-12345678902"},
        {E::YMIN, "000000000000012.5", false, "12.5"},  // leading zeros count for nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.substr(0, 30));
        DLGDATEIWERTE v;
        editText(v, c.edit) = c.typed;
        std::string refused = "stale";
        EDITVERLASSEN(v, c.edit, "250.0", &refused);
        EXPECT_EQ(editText(v, c.edit), c.shown);
        EXPECT_EQ(refused, c.refused ? c.typed : std::string());
        EXPECT_EQ(limitFits(c.typed), !c.refused);
    }
}

TEST(Validation, LeadingNumber) {
    EXPECT_EQ(leadingNumber("  12x"), 12);
    EXPECT_EQ(leadingNumber("-1.5"), -1.5);
    EXPECT_EQ(leadingNumber(".5"), 0.5);
    EXPECT_EQ(leadingNumber("abc"), 0);
    EXPECT_EQ(leadingNumber(""), 0);
    EXPECT_EQ(leadingNumber("1e5"), 1);  // no exponent
}

// Values from outside get what a user could have typed.
TEST(Validation, AllValuesFromOutside) {
    DLGDATEIWERTE v;
    v.DATFORMQUELL = "KML";  // target-only code on the source side
    v.DATFORMZIEL = "XYZ";
    v.SEPARATORQUELLWERT = ";;";
    v.SEPARATORZIELWERT = " ";
    v.LESEPOSITION = "70000";
    v.PUNKTBEZPOS = "12abc";
    v.PUNKTBESPOS = "-4";
    v.ZEICHENXANZAHL = "123456789012345678901234567890";
    v.ZEICHENYANZAHL = "x";
    v.NACHKOMMAANZAHL = "12";
    v.ZEILENUEBERLESEN = "65536";
    v.WORTFILTER1 = "";
    v.WORTFILTER2 = " rot ";
    v.WORTFILTER3 = "gruen";
    v.XMIN = "9e999";
    v.XMAX = "1";
    VALIDIEREALLE(v);
    EXPECT_EQ(v.DATFORMQUELL, "TXT");
    EXPECT_EQ(v.DATFORMZIEL, "TXT");
    EXPECT_EQ(v.SEPARATORQUELLWERT, ";");
    EXPECT_EQ(v.SEPARATORZIELWERT, "B");
    EXPECT_EQ(v.LESEPOSITION, "990");
    EXPECT_EQ(v.PUNKTBEZPOS, "12");
    EXPECT_EQ(v.PUNKTBESPOS, "");
    EXPECT_EQ(v.ZEICHENXANZAHL, "20");
    EXPECT_EQ(v.ZEICHENYANZAHL, "");
    EXPECT_EQ(v.NACHKOMMAANZAHL, "9");
    EXPECT_EQ(v.ZEILENUEBERLESEN, "999");
    EXPECT_EQ(v.WORTFILTER1, "ROT");
    EXPECT_EQ(v.WORTFILTER2, "GRUEN");
    EXPECT_EQ(v.WORTFILTER3, "");
    EXPECT_EQ(v.XMIN, "1.0");
    EXPECT_EQ(v.XMAX, "9.0");
}

TEST(Validation, EditNames) {
    DLGDATEIEDIT e{};
    ASSERT_TRUE(editByName("ZEICHENYANZAHL", e));
    EXPECT_EQ(e, DLGDATEIEDIT::ZEICHENYANZAHL);
    EXPECT_STREQ(editName(DLGDATEIEDIT::YMAX), "YMAX");
    EXPECT_FALSE(editByName("DATEINAMEQ", e));
}

}  // namespace
