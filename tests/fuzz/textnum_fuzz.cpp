// The numeric column line reader and the two line-independent readers on
// hostile bytes: the first byte picks the options, the second and third the
// character counts; the rest is read line by line and as one byte stream.
#include <cstddef>
#include <cstdint>
#include <string>

#include "filetrans/textnum.h"
#include "tests/fuzz/fuzz_util.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3)
        return 0;
    const uint8_t flags = data[0];
    NUMVALSETTINGS s;
    s.position = static_cast<uint16_t>(flags & 0x07);
    s.countX = data[1] & 0x1f;
    s.countY = data[2] & 0x1f;
    s.countZ = static_cast<uint16_t>((data[1] >> 5) + 1);
    s.leadingBlanks = flags & 0x08;
    s.decimalComma = flags & 0x10;
    s.threeD = flags & 0x20;
    s.limits = flags & 0x40;
    s.swapped = flags & 0x80;
    s.xMin = "-1000";
    s.yMax = "1e9";
    s.textCopy = true;
    s.pointNames = true;
    s.nameField = 1;
    s.descriptionField = data[2] >> 5;
    const std::string text(reinterpret_cast<const char*>(data) + 3, size - 3);
    pvxfuzz::forEachSourceLine(text, [&](const std::string& line) {
        parseNumValLine(s, line);
    });
    auto read = [&](int64_t off, std::size_t count, std::string& out) -> int64_t {
        out = off < static_cast<int64_t>(text.size()) ? text.substr(static_cast<std::size_t>(off), count) : "";
        return static_cast<int64_t>(out.size());
    };
    for (bool bySeparator : {true, false}) {
        int64_t offset = 0;
        bool failed = false;
        for (int calls = 0; calls < 100000; ++calls) {
            const int64_t before = offset;
            const NUMBLOCK r = numBlockNext(s, bySeparator, ";", read, offset, failed);
            if (r.status == lesestatus::END)
                break;
            if (offset <= before)
                __builtin_trap();  // a block reader that does not move on never ends
        }
    }
    return 0;
}
