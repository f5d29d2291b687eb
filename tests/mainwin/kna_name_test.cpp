// Saved settings are found again: a name typed without an extension is
// saved with the extension of the dialog's filter, the one the load dialog
// lists.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/mainwin/mainwin_fixture.h"

namespace {

class KnaName : public mainwintest::FileDialogTest {
protected:
    TempDir files;
};

}  // namespace

TEST_F(KnaName, NameWithoutExtensionIsSavedAsKna) {
    DTAKOORDTRANS& w = makeMain();
    answer = files.path() + "h4test";
    w.PROKONFSICHERN("h4 settings");
    EXPECT_TRUE(std::filesystem::exists(files.file("h4test.kna")));
    EXPECT_FALSE(std::filesystem::exists(files.file("h4test")));
    // The load dialog's filter lists it, and loading it gives the settings.
    answer = files.file("h4test.kna");
    ownOf(w)._CHKOM = "other";
    EXPECT_EQ(w.PROKONFLADEN(), "h4 settings");
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().filters.at(0).patterns, "*.kna");
}
