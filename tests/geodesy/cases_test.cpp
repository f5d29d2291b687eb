// Runs the transformation cases kept as data in tests/data/geodesy/*.txt
// (format in tests/data/geodesy/README.md): one case per line, checked
// against fixed values, PROJ's cs2cs or an expected failure text.
#include "tests/geodesy/geodesy_fixture.h"

#include "geodesy/util.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

struct SideSel {
    uint16_t sys = 0, ref = 0, unit = 1000, zone = 1000;
    int32_t noZone = 0;
};

struct Value {
    bool isText = false;
    std::string text;
    std::vector<double> v;
};

bool parseSide(const std::string& s, SideSel& out) {
    auto w = geodesy::words(s);
    if (w.size() != 5) return false;
    long long n[5];
    for (int i = 0; i < 5; ++i)
        if (!geodesy::parseInt(w[size_t(i)], n[i])) return false;
    out = {uint16_t(n[0]), uint16_t(n[1]), uint16_t(n[2]), uint16_t(n[3]), int32_t(n[4])};
    return true;
}

bool parseValue(const std::string& s, Value& out) {
    if (!s.empty() && s.front() == '\'') {
        if (s.size() < 2 || s.back() != '\'') return false;
        out.isText = true;
        out.text = s.substr(1, s.size() - 2);
        return true;
    }
    for (const auto& w : geodesy::words(s)) {
        char* end = nullptr;
        double d = std::strtod(w.c_str(), &end);  // "nan" is a value a case may pass
        if (end != w.c_str() + w.size()) return false;
        out.v.push_back(d);
    }
    return true;
}

// One transformation; false with the library's text when it fails.
bool run(const SideSel& s, const Value& in, const SideSel& t, bool threeD, Value& out) {
    double x = in.isText ? 0 : in.v[0], y = in.isText ? 0 : in.v[1], h = threeD ? in.v[2] : 0;
    const char* text = in.isText ? in.text.c_str() : nullptr;
    double xo = 123, yo = 456, ho = 789;
    const char* textOut = nullptr;
    int32_t ok = threeD ? coordtrans3dex(x, y, text, h, s.sys, s.ref, s.unit, s.zone, s.noZone, &xo, &yo, &textOut, &ho,
                                         t.sys, t.ref, t.unit, t.zone, t.noZone)
                        : coordtransex(x, y, text, s.sys, s.ref, s.unit, s.zone, s.noZone, &xo, &yo, &textOut, t.sys,
                                       t.ref, t.unit, t.zone, t.noZone);
    out = {};
    if (textOut && *textOut) {
        out.isText = true;
        out.text = textOut;
    }
    out.v = {xo, yo};
    if (threeD) out.v.push_back(ho);
    return ok != 0;
}

void resetSettings() {
    setlanguage(2);
    setcoordarea(0);
    setntvbinautofile("");
    setntvbinautodir("");
}

}  // namespace

TEST_F(GeodesyTest, CasesFromTheCheckFiles) {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(std::string(PVX_TEST_DATA) + "/geodesy"))
        if (e.path().extension() == ".txt") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());
    int cases = 0;
    for (const auto& file : files) {
        resetSettings();
        std::ifstream in(file);
        std::string line;
        int lineNo = 0;
        bool header = false;
        while (std::getline(in, line)) {
            ++lineNo;
            std::string where = file.filename().string() + ":" + std::to_string(lineNo);
            std::string l = geodesy::trim(line);
            if (l.empty() || l[0] == '#') continue;
            if (l[0] == '@') {
                auto w = geodesy::words(l);
                ASSERT_EQ(w.size(), 2u) << where;
                bool ok = w[0] == "@grid"         ? setntvbinaryfile(w[1].c_str()) != 0
                          : w[0] == "@gridfolder" ? setntvbinautodir(w[1].c_str()) != 0
                          : w[0] == "@area"       ? setcoordarea(std::stoi(w[1])) != 0
                          : w[0] == "@language"   ? setlanguage(uint16_t(std::stoi(w[1]))) != 0
                                                  : false;
                ASSERT_TRUE(ok) << where << ": " << l << ": " << lastError();
                continue;
            }
            auto f = geodesy::split(l, '|');
            ASSERT_EQ(f.size(), 8u) << where << ": eight columns";
            if (!header) {
                ASSERT_EQ(l, "name | from | to | input | expected | tolerance | back | failure") << where;
                header = true;
                continue;
            }
            SCOPED_TRACE(where + " " + f[0]);
            SideSel s, t;
            Value input, expected;
            ASSERT_TRUE(parseSide(f[1], s) && parseSide(f[2], t)) << "from/to";
            ASSERT_TRUE(parseValue(f[3], input)) << "input";
            ASSERT_TRUE(input.isText || input.v.size() == 2 || input.v.size() == 3) << "input";
            bool threeD = !input.isText && input.v.size() == 3;
            ++cases;
            Value out;
            bool ok = run(s, input, t, threeD, out);
            if (!f[7].empty()) {
                EXPECT_FALSE(ok) << "the case must fail";
                EXPECT_NE(lastError().find(f[7]), std::string::npos) << lastError();
                EXPECT_EQ(out.v[0], 123) << "outputs must stay as they were";
                EXPECT_EQ(out.v[1], 456) << "outputs must stay as they were";
                continue;
            }
            ASSERT_TRUE(ok) << lastError();
            if (f[4].rfind("cs2cs ", 0) == 0) {
                size_t arrow = f[4].find("=>");
                ASSERT_NE(arrow, std::string::npos) << "cs2cs FROM => TO";
                auto r = cs2cs(geodesy::trim(f[4].substr(6, arrow - 6)), geodesy::trim(f[4].substr(arrow + 2)),
                               {{input.v[0], input.v[1], threeD ? input.v[2] : 0.0}}, threeD);
                ASSERT_EQ(r.size(), 1u) << "cs2cs gave no value";
                expected.v = {r[0][0], r[0][1]};
                if (threeD) expected.v.push_back(r[0][2]);
            } else {
                ASSERT_TRUE(parseValue(f[4], expected)) << "expected";
            }
            std::vector<double> tol;
            {
                Value tv;
                ASSERT_TRUE(parseValue(f[5], tv) && !tv.v.empty()) << "tolerance";
                tol = tv.v;
            }
            if (expected.isText) {
                EXPECT_EQ(out.text, expected.text);
            } else {
                ASSERT_GE(expected.v.size(), 2u);
                EXPECT_NEAR(out.v[0], expected.v[0], tol[0]);
                EXPECT_NEAR(out.v[1], expected.v[1], tol[0]);
                if (threeD && expected.v.size() > 2) {
                    EXPECT_NEAR(out.v[2], expected.v[2], tol.size() > 1 ? tol[1] : tol[0]);
                }
            }
            if (!f[6].empty()) {
                Value tb, back;
                ASSERT_TRUE(parseValue(f[6], tb) && !tb.v.empty()) << "back";
                ASSERT_TRUE(run(t, out, s, threeD, back)) << "way back: " << lastError();
                if (input.isText) {
                    EXPECT_EQ(back.text, input.text);
                } else {
                    EXPECT_NEAR(back.v[0], input.v[0], tb.v[0]) << "way back";
                    EXPECT_NEAR(back.v[1], input.v[1], tb.v[0]) << "way back";
                    if (threeD) {
                        EXPECT_NEAR(back.v[2], input.v[2], tb.v.size() > 1 ? tb.v[1] : 2e-3) << "way back";
                    }
                }
            }
        }
        EXPECT_TRUE(header) << file;
    }
    EXPECT_GT(cases, 40);
}
