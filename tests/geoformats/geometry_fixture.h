// What the tests of the geometry documents (KML, GPX) share: records of the
// intermediate file, an export of a record list into one string with the
// hooks that saw it, and the tools that read a document back.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "geoformats/runhooks.h"
#include "geoformats/tempsatz.h"
#include "tests/geoformats/hooks.h"
#include "tests/support/testutil.h"

namespace geometrytest {

inline geoformats::TEMPSATZ rec(int32_t rid, int32_t type, int32_t part, int32_t feature, double x, double y,
                                double z = 0) {
    geoformats::TEMPSATZ r;
    r.rid = rid, r.shapeType = type, r.part = part, r.feature = feature, r.x = x, r.y = y, r.z = z;
    return r;
}

struct Written {
    bool ok = false;
    std::string doc;
    RecordingHooks seen;
};

// exportKml or exportGpx.
using Exporter = bool (*)(geoformats::TempRecordFile&, const std::function<bool(const std::string&)>&,
                          const geoformats::RunHooks&, bool);

// The records written to an intermediate file in dir, exported in English.
inline Written exportRecords(Exporter exporter, const TempDir& dir, const std::vector<geoformats::TEMPSATZ>& recs,
                             bool mode3D = false) {
    Written w;
    w.seen.mode3D = mode3D;
    geoformats::TempRecordFile t;
    EXPECT_TRUE(t.create(dir.path(), false));
    for (const auto& r : recs)
        t.append(r);
    w.ok = exporter(t, [&w](const std::string& s) { w.doc += s; return true; }, w.seen.hooks(), false);
    return w;
}

inline bool haveTool(const char* tool) {
    return std::system((std::string("which ") + tool + " > /dev/null 2>&1").c_str()) == 0;
}

// stdout of a command, and its exit status.
inline std::string runOutput(const std::string& cmd, int* status = nullptr) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return out;
    std::array<char, 4096> buf;
    std::size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        out.append(buf.data(), n);
    const int rc = pclose(p);
    if (status)
        *status = rc;
    return out;
}

}  // namespace geometrytest
