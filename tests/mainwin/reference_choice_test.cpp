// Which reference system a newly chosen coordinate system brings: the one
// the catalogue pairs with it when "automatic reference system" is ticked
// (or the system's reference is fixed), else the reference the side had.
// Germany - General pairs the 3-degree Gauss-Krueger systems with DHDN (1)
// and UTM with ETRS89 (4).
#include <gtest/gtest.h>

#include <string>

#include "mainwin/dtakoordtrans.h"
#include "tests/mainwin/mainwin_fixture.h"

namespace {

int num(const USUAL& v) {
    return v.isNumber() ? static_cast<int>(v.asNumber()) : -1;
}

int rowWith(const LISTBOX* l, int value) {
    for (int i = 1; i <= l->ITEMCOUNT(); ++i)
        if (num(l->GETITEMVALUE(i)) == value)
            return i;
    return 0;
}

class ReferenceChoice : public mainwintest::MainWinTest {};

}  // namespace

TEST_F(ReferenceChoice, GaussKruegerDhdnUnderGermanyGeneral) {
    struct Case {
        bool automatic;
        int system;
        int reference;  // expected after the choice
    } cases[] = {
        {false, 583, 4},  // ETRS89 stays: the user's reference is kept
        {false, 638, 4},
        {false, 2, 4},
        {true, 583, 1},   // the catalogue's pair: DHDN
        {true, 638, 1},
        {true, 2, 1},
        {true, 468, 4},   // Gauss-Krueger on ETRS89 keeps it
    };
    DTAKOORDTRANS& w = makeMain();
    for (const Case& c : cases) {
        SCOPED_TRACE("system " + std::to_string(c.system) + (c.automatic ? " automatic" : ""));
        // Germany - General with UTM on ETRS89, as the catalogue's first pair.
        w.SYSTEMEINSTELLUNG("000400040003000400000000F000400040003000400000000F", 0, false);
        ASSERT_EQ(num(w.COMBEZQ()), 4);
        w.SETAUTOBEZSYSTEM(c.automatic);
        const int row = rowWith(controlsOf(w).oDCCOMKOORDQ, c.system);
        ASSERT_GT(row, 0);
        controlsOf(w).oDCCOMKOORDQ->userSelect(row);
        EXPECT_EQ(num(w.COMKOORDQ()), c.system);
        EXPECT_EQ(num(w.COMBEZQ()), c.reference);
        EXPECT_TRUE(controlsOf(w).oDCCOMBEZQ->ISENABLED());  // not a fixed reference: the user may change it
    }
    w.SETAUTOBEZSYSTEM(false);
}

// A fresh window starts without the automatic reference system (the
// profile's "ParaBezAuto" is only "T" when the user ticked it).
TEST_F(ReferenceChoice, AutomaticReferenceIsOffByDefault) {
    DTAKOORDTRANS& w = makeMain();
    EXPECT_FALSE(controlsOf(w).oDCAUTOBEZSYSTEM->CHECKED());
}
