// The alphanumeric line and block readers on hostile bytes: the first byte
// picks the reader and the options, the second the notation and height
// widths; the rest is read line by line and as one byte stream.
#include <cstddef>
#include <cstdint>
#include <string>

#include "filetrans/textalpha.h"
#include "tests/fuzz/fuzz_util.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const uint8_t flags = data[0];
    ALPHASETTINGS s;
    s.kind = static_cast<ALPHAKIND>(flags & 0x03);
    s.threeD = flags & 0x04;
    s.decimalComma = flags & 0x08;
    s.position = static_cast<uint16_t>((flags >> 4) & 0x03);
    s.separator = (flags & 0x40) ? " " : ";";
    s.width = data[1] & 0x1f;
    s.heightWidth = static_cast<uint16_t>(data[1] >> 5);
    s.textCopy = true;
    s.pointNames = flags & 0x80;
    s.nameField = 1;
    s.descriptionField = static_cast<uint16_t>(data[1] >> 6);
    const std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);
    pvxfuzz::forEachSourceLine(text, [&](const std::string& line) {
        const ALPHALINE r = parseAlphaLine(s, line);
        if (r.ok && r.notation.size() > line.size())
            __builtin_trap();
    });
    auto read = [&](int64_t off, std::size_t count, std::string& out) -> int64_t {
        out = off < static_cast<int64_t>(text.size()) ? text.substr(static_cast<std::size_t>(off), count) : "";
        return static_cast<int64_t>(out.size());
    };
    int64_t offset = 0;
    bool failed = false;
    for (int calls = 0; calls < 100000; ++calls) {
        const int64_t before = offset;
        const ALPHABLOCK r = alphaBlockNext(s, read, offset, failed);
        if (r.status == lesestatus::END)
            break;
        if (offset <= before)
            __builtin_trap();  // a block reader that does not move on never ends
    }
    return 0;
}
