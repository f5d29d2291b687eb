// The dBase source readers on hostile tables: the table is opened through
// the table driver, checked as a source is before a run, and every record
// is read with the options that the last byte of the input picks.
#include <cstddef>
#include <cstdint>
#include <string>

#include "filetrans/dbasefile.h"
#include "platform/dbf.h"
#include "tests/fuzz/fuzz_util.h"

namespace dbf = platform::dbf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const std::string file = pvxfuzz::writeFile("t.dbf", std::string(reinterpret_cast<const char*>(data), size));
    if (!dbf::useArea(file, "QUELL", {"DBFNTX"}, true, true))
        return 0;
    const uint8_t flags = data[size - 1];
    DBASESETTINGS s;
    s.position = static_cast<uint16_t>(flags & 0x03);
    s.alphanumeric = flags & 0x04;
    s.threeD = flags & 0x08;
    s.decimalComma = flags & 0x10;
    s.swapped = flags & 0x20;
    s.limits = flags & 0x40;
    s.xMin = "-1000";
    s.yMax = "1e9";
    s.copyFields = flags & 0x80;
    s.pointNames = true;
    s.nameField = static_cast<uint16_t>((flags >> 4) & 0x07);
    s.descriptionField = 70;
    int needed = 0;
    if (dbaseSourceCheck(s, "QUELL", needed) == 0) {
        int rows = 0;
        for (; !dbf::eof("QUELL") && rows < 2000; dbf::skip("QUELL"), ++rows) {
            const DBASERECORD r = readDbaseRecord(s, "QUELL");
            if (r.result == DBASERECORD::NOVALUE && (r.badField < 1 || r.badField > needed))
                __builtin_trap();  // an error names a coordinate field
            for (const std::string& t : r.before)
                dbasePadded(t, 17, true);
        }
    }
    dbf::closeArea("QUELL");
    return 0;
}
