// The numeric separator line reader of text sources on hostile lines: the
// first byte picks the options, the second the separator, the rest is split
// into lines as a source file would be.
#include <cstddef>
#include <cstdint>
#include <string>

#include "filetrans/textnumsep.h"
#include "tests/fuzz/fuzz_util.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const uint8_t flags = data[0];
    NUMSEPSETTINGS s;
    s.separator = std::string(1, static_cast<char>(data[1]));
    if (flags & 0x80)
        s.separator += ';';
    s.position = flags & 0x03;
    s.decimalComma = flags & 0x04;
    s.swapped = flags & 0x08;
    s.textCopy = flags & 0x10;
    s.threeD = flags & 0x20;
    s.limits = flags & 0x40;
    s.xMin = "-1000";
    s.yMax = "1e9";
    s.pointNames = true;
    s.nameField = 1 + (flags & 0x03);
    s.descriptionField = 3;
    const std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);
    pvxfuzz::forEachSourceLine(text, [&](const std::string& line) {
        parseNumSepLine(s, line);
    });
    return 0;
}
