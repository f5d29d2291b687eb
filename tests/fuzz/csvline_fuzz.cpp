// The CSV readers on hostile lines: the first byte picks the options and the
// field position, the second the separator, the rest is split into lines as
// a source file would be and read by both the numeric and the alphanumeric
// reader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "filetrans/csvfile.h"
#include "tests/fuzz/fuzz_util.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const uint8_t flags = data[0];
    CSVSETTINGS s;
    s.separator = std::string(1, static_cast<char>(data[1]));
    s.position = static_cast<uint16_t>(flags & 0x03);
    s.decimalComma = flags & 0x04;
    s.swapped = flags & 0x08;
    s.keepTexts = flags & 0x10;
    s.threeD = flags & 0x20;
    s.limits = flags & 0x40;
    s.xMin = "-1000";
    s.yMax = "1e9";
    s.pointNames = flags & 0x80;
    s.nameField = static_cast<uint16_t>(1 + (flags & 0x03));
    s.descriptionField = 3;
    const std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);
    pvxfuzz::forEachSourceLine(text, [&](const std::string& line) {
        parseCsvNumLine(s, line);
        parseCsvAlphaLine(s, line);
    });
    return 0;
}
