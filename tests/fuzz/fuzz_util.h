// Small helpers shared by the fuzz targets: a scratch folder of the
// process, files written from the input, and a reader that takes values
// from the front of the input.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace pvxfuzz {

// A folder of this process under $TMPDIR (scripts/fuzz gives each target
// its own), with a trailing "/".
inline const std::string& scratch() {
    static const std::string dir = [] {
        const char* t = std::getenv("TMPDIR");
        std::string base = t && *t ? t : "/tmp";
        std::string tmpl = base + "/pvxfuzz-XXXXXX";
        if (!mkdtemp(tmpl.data()))
            std::abort();
        return tmpl + "/";
    }();
    return dir;
}

inline std::string writeFile(const std::string& name, const std::string& bytes) {
    const std::string path = scratch() + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// Hands each line of text to take as a line reader sees it: split at CR
// and LF, cut to the source line limit of 1000 characters, blank lines left
// out.
template <class TAKE>
void forEachSourceLine(const std::string& text, TAKE take) {
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, std::min<std::size_t>(end - start, 1000));
        if (line.find_first_not_of(" \t") != std::string::npos)
            take(line);
        start = end + 1;
    }
}

// Takes values from the front of the fuzz input; past its end every value
// is 0 and every text empty.
class Input {
public:
    Input(const uint8_t* data, size_t size) : p_(data), n_(size) {}
    uint8_t byte() {
        if (n_ == 0)
            return 0;
        --n_;
        return *p_++;
    }
    uint16_t u16() { return static_cast<uint16_t>(byte() | byte() << 8); }
    int32_t i32() {
        uint32_t v = 0;
        for (int k = 0; k < 4; ++k) v |= static_cast<uint32_t>(byte()) << (8 * k);
        return static_cast<int32_t>(v);
    }
    double f64() {
        uint64_t v = 0;
        for (int k = 0; k < 8; ++k) v |= static_cast<uint64_t>(byte()) << (8 * k);
        double d;
        std::memcpy(&d, &v, 8);
        return d;
    }
    // A text of up to max bytes, its length from one byte.
    std::string text(size_t max = 64) {
        size_t len = byte() % (max + 1);
        len = len < n_ ? len : n_;
        std::string s(reinterpret_cast<const char*>(p_), len);
        p_ += len;
        n_ -= len;
        return s;
    }
    std::string rest() {
        std::string s(reinterpret_cast<const char*>(p_), n_);
        p_ += n_;
        n_ = 0;
        return s;
    }
    size_t left() const { return n_; }

private:
    const uint8_t* p_;
    size_t n_;
};

}  // namespace pvxfuzz
