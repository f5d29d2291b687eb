#include "foundation/utilities.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dbf.h"
#include "platform/sound.h"
#include "tests/support/testutil.h"

TEST(ByteOrder, BigEndianTable) {
    struct Case {
        std::string bytes;
        int32_t value;
    } cases[] = {
        {std::string("\x00\x00\x27\x0A", 4), 9994},      {std::string("\xFF\xFF\xFF\xFF", 4), -1},
        {std::string("\x80\x00\x00\x00", 4), INT32_MIN}, {std::string("\x7F\xFF\xFF\xFF", 4), INT32_MAX},
        {std::string("\x00\x00\x00\x00", 4), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CHBIGENDTOL(c.bytes), c.value);
        EXPECT_EQ(CHLTOBIGEND(c.value), c.bytes);
    }
    EXPECT_EQ(CHBIGENDTOL(std::string("\x00\x00\x27\x0A\x55", 5)), 9994);
    EXPECT_EQ(CHBIGENDTOL("ab"), 0);
}

TEST(ArrayClone, DeepCopiesAndSharing) {
    EXPECT_FALSE(ACLONE2(nullptr));
    EXPECT_TRUE(ACLONE2(makeArray())->empty());

    ARRAY inner = makeArrayOf({1, 2});
    USUALOBJECT obj = std::make_shared<int>(5);
    ARRAY src = makeArrayOf({inner, "text", obj, ARRAY()});
    ARRAY copy = ACLONE2(src);
    ASSERT_EQ(copy->size(), 4u);
    ARRAY innerCopy = (*copy)[0].asArray();
    EXPECT_NE(innerCopy, inner);
    EXPECT_EQ(*innerCopy, *inner);
    (*innerCopy)[0] = 99;
    EXPECT_EQ((*inner)[0].asNumber(), 1.0);  // the source is untouched
    EXPECT_EQ((*copy)[1].asString(), "text");
    EXPECT_EQ((*copy)[2].asObject(), obj);  // objects are shared
    EXPECT_TRUE((*copy)[3].isArray());
    EXPECT_FALSE((*copy)[3].asArray());

    ARRAY twice = makeArrayOf({inner, inner});
    ARRAY twiceCopy = ACLONE2(twice);
    EXPECT_EQ((*twiceCopy)[0].asArray(), (*twiceCopy)[1].asArray());
    EXPECT_NE((*twiceCopy)[0].asArray(), inner);

    ARRAY self = makeArrayOf({1});
    self->push_back(self);
    ARRAY selfCopy = ACLONE2(self);
    EXPECT_EQ((*selfCopy)[1].asArray(), selfCopy);
    EXPECT_NE(selfCopy, self);
    self->clear();  // break the cycles
    selfCopy->clear();
}

TEST(Sounds, TonFallsBackToTheTone) {
    std::vector<std::string> sounds;
    std::vector<std::pair<int, int>> tones;
    bool canPlay = true;
    platform::setSystemSoundPlayer([&](const std::string& a) {
        sounds.push_back(a);
        return canPlay;
    });
    platform::setTonePlayer([&](int hz, int ms) { tones.push_back({hz, ms}); });

    TON("SystemHand");
    TON();
    TON(USUAL(3));  // no text: the default sound
    EXPECT_EQ(sounds, (std::vector<std::string>{"SystemHand", "SystemExclamation", "SystemExclamation"}));
    EXPECT_TRUE(tones.empty());

    TON("NoSuchSound");
    TON("");
    ASSERT_EQ(tones.size(), 2u);
    EXPECT_EQ(tones[0], std::make_pair(500, 111));
    canPlay = false;  // a machine that cannot play the sound
    TON("SystemAsterisk");
    EXPECT_EQ(tones.size(), 3u);

    platform::setSystemSoundPlayer(nullptr);
    platform::setTonePlayer(nullptr);
    TON("SystemAsterisk");  // the real players: silent without audio, never fails
    TON("NoSuchSound");
}

TEST(DbUseUniversal, OpensTablesUnderTheirAlias) {
    TempDir dir;
    EXPECT_FALSE(DBUSEUNIVERSAL(dir.file("fehlt.dbf"), "QUELL", true, true));
    EXPECT_FALSE(platform::dbf::areaExists("QUELL"));
    ASSERT_TRUE(platform::dbf::createTable(dir.file("rid.dbf"), {{"RID", 'N', 12, 0}}));
    EXPECT_TRUE(DBUSEUNIVERSAL(dir.file("rid.dbf"), "TABLE", true, false));
    EXPECT_TRUE(platform::dbf::areaExists("table"));
    EXPECT_EQ(platform::dbf::fieldCount("TABLE"), 1);
    platform::dbf::closeAllAreas();
}
