// Fuzz target of the generate reader: the import of any bytes into
// intermediate records, and the export of what was imported.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "geoformats/generate.h"

namespace {

const std::string& folder() {
    static const std::string dir = [] {
        char tmpl[] = "/tmp/pvx-genfuzz-XXXXXX";
        const char* d = ::mkdtemp(tmpl);
        return std::string(d ? d : "/tmp") + "/";
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace geoformats;
    TempRecordFile temp;
    if (!temp.create(folder(), false))
        return 0;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    RunHooks hooks;
    std::vector<std::string> recordErrors;
    if (importGenerate(in, temp, hooks, &recordErrors) && temp.recordCount() > 0) {
        std::string out;
        exportGenerate(temp, [&out](const std::string& l) { out += l; return out.size() < (1u << 22); }, hooks);
    }
    return 0;
}
