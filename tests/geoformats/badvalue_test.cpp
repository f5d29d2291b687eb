// One answer for a bad number in every reader whose field holds exactly one
// value: a value that is a number followed by other characters is an error
// of its record, with the same protocol line, in CSV, dBase and generate
// sources alike; the records around it are transformed. (Text sources find
// where a value ends themselves and keep the text around it.)
#include <filesystem>
#include <functional>

#include "geoformats/install.h"
#include "platform/dbf.h"
#include "tests/filetrans/filetrans_fixture.h"

namespace {

namespace dbf = platform::dbf;

class BadValueTest : public filetranstest::RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        installGeoFormats();
    }
    void TearDown() override {
        dbf::closeAllAreas();
        RunTest::TearDown();
    }
};

// A table of two character fields X and Y with these rows.
void makeTable(const std::string& file, const std::vector<std::pair<std::string, std::string>>& rows) {
    ASSERT_TRUE(dbf::createTable(file, {{"X", 'C', 17, 0}, {"Y", 'C', 17, 0}}));
    ASSERT_TRUE(dbf::useArea(file, "MAKE", {"DBFNTX"}, false, false));
    for (const auto& [x, y] : rows) {
        ASSERT_TRUE(dbf::appendBlank("MAKE"));
        ASSERT_TRUE(dbf::fieldPut("MAKE", 1, dbf::FieldValue::ofText(x)));
        ASSERT_TRUE(dbf::fieldPut("MAKE", 2, dbf::FieldValue::ofText(y)));
    }
    ASSERT_TRUE(dbf::closeArea("MAKE"));
}

TEST_F(BadValueTest, ANumberFollowedByOtherCharactersIsTheSameRecordErrorInEveryOneValueField) {
    struct Reader {
        const char* name;
        // Sets the source (and a target it can go to); writes the source
        // with a first record whose X is value and a good second one.
        std::function<std::string(DTAKOORDTRANS&, const std::string& value)> source;
        std::string target;
        // A blank divides two values here, so " 7 8" is no single value.
        bool blankDivides;
    };
    const Reader readers[] = {
        {"CSV",
         [this](DTAKOORDTRANS& w, const std::string& v) {
             fileSettingsOf(w)._LTEXTQUELL = false;
             fileSettingsOf(w)._LCSVQUELL = true;
             writeFileBytes(files + "in.csv", v + ";7.5\r\n1;2\r\n");
             return files + "in.csv";
         },
         "out.txt", false},
        {"dBase",
         [this](DTAKOORDTRANS& w, const std::string& v) {
             fileSettingsOf(w)._LTEXTQUELL = false;
             fileSettingsOf(w)._LDBASEQUELL = true;
             fileSettingsOf(w)._NLESEPOSITION = 1;
             std::filesystem::remove(files + "in.dbf");
             makeTable(files + "in.dbf", {{v, "7.5"}, {"1", "2"}});
             return files + "in.dbf";
         },
         "out.txt", false},
        {"generate",
         [this](DTAKOORDTRANS& w, const std::string& v) {
             fileSettingsOf(w)._LTEXTQUELL = fileSettingsOf(w)._LTEXTZIEL = false;
             fileSettingsOf(w)._LGENERQUELL = fileSettingsOf(w)._LGENERZIEL = true;
             writeFileBytes(files + "in.gen", "11," + v + ",7.5\r\n12,1,2\r\nEND\r\n");
             return files + "in.gen";
         },
         "out.gen", true},
    };
    struct Case {
        const char* value;
        bool decimalComma;
    };
    const Case cases[] = {{"45a789.120", false}, {"12,5x", true}, {"1e", false},
                          {" 7 8", false},       {"1.2.3", false}, {"12.5m", false}};
    for (const Reader& reader : readers) {
        for (const Case& c : cases) {
            if (reader.blankDivides && std::string(c.value).find(' ') != std::string::npos)
                continue;
            SCOPED_TRACE(std::string(reader.name) + ", value \"" + c.value + "\"");
            DTAKOORDTRANS& w = window();
            const std::string src = reader.source(w, c.value);
            fileSettingsOf(w)._LDEZIKOMMAQ = c.decimalComma;
            std::filesystem::remove(protoDir + "protocol.log");
            std::filesystem::remove(files + reader.target);
            libraryCalls = 0;
            run(w, src, files + reader.target);
            EXPECT_EQ(libraryCalls, 1);
            const std::string p = protocol();
            EXPECT_NE(p.find("Text 5 1: Text 23\r\n"), std::string::npos) << p;
            EXPECT_NE(p.find("1 Text 9, 1 Text 7"), std::string::npos) << p;
        }
    }
}

}  // namespace
