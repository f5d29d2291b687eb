// The definition files of the user systems (*.kne, *.knk, *.knt): read
// with each kind line and line count, and every value taken as a number
// as the dialogs do.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tests/fuzz/fuzz_util.h"
#include "shell/tooldialog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pvxfuzz::Input in(data, size);
    static const struct {
        const char* kind;
        size_t lines;
    } kinds[] = {{"PLANOVEX KNE", 8}, {"PLANOVEX KNK", 20}, {"PLANOVEX KNT", 18}};
    const auto& k = kinds[in.byte() % 3];
    const std::string file = pvxfuzz::writeFile("f.knx", in.rest());
    std::vector<std::string> lines;
    if (deffile::readLines(file, k.kind, k.lines, lines) != deffile::ReadResult::ok)
        return 0;
    if (lines.size() < k.lines)
        __builtin_trap();  // missing lines are added empty
    for (const std::string& line : lines) numberOfText(line);
    return 0;
}
