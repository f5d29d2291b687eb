#include "foundation/lineread.h"

#include <cmath>

#include "platform/runtime.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr double kFailed = 4294967295.0;

// Position of the first CR or LF among n bytes, or n. One pass over the
// bytes, 16 at a time where the processor allows.
std::size_t findLineEnd(const char* p, std::size_t n) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; i + 16 <= n; i += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
        if (mask)
            return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    }
#endif
    for (; i < n; ++i)
        if (p[i] == '\r' || p[i] == '\n')
            return i;
    return n;
}

}  // namespace

double FSEEKLARGE(platform::FileHandle hFile, double nOffset, uint32_t nMethod) {
    double magnitude = std::isnan(nOffset) ? 0.0 : std::floor(std::fabs(nOffset));
    if (magnitude >= 9223372036854775808.0 || nMethod > 2)  // beyond any 64-bit file position
        return kFailed;
    int64_t offset = static_cast<int64_t>(magnitude);
    if (nOffset < 0)
        offset = -offset;
    int64_t pos = platform::seekFile(hFile, offset, static_cast<int>(nMethod));
    return pos < 0 ? kFailed : static_cast<double>(pos);
}

std::string FREADLINELARGE(platform::FileHandle hFile, uint32_t nMaxLen) {
    std::string line;
    FREADLINELARGE(hFile, nMaxLen, line);
    return line;
}

void FREADLINELARGE(platform::FileHandle hFile, uint32_t nMaxLen, std::string& line) {
    line.clear();
    // Two bytes beyond the chunk show whether a line end continues there.
    const char* data = nullptr;
    int64_t shown = platform::peekFile(hFile, static_cast<std::size_t>(nMaxLen) + 2, &data);
    if (shown < 0)
        return;  // peekFile has set the error code
    std::size_t got = static_cast<std::size_t>(shown);
    std::size_t n = got < nMaxLen ? got : nMaxLen;
    if (n == 0) {
        setFError(257);
        return;
    }
    std::size_t end = findLineEnd(data, n);
    line.assign(data, end);
    std::size_t consumed;
    if (end < n) {
        consumed = end + 1;
        if (data[end] == '\r' && end + 1 < got && data[end + 1] == '\n')
            consumed = end + 2;  // CR LF, also when the LF lies just past the chunk
    } else {
        consumed = n;
        if (n == nMaxLen && got > n) {
            // The chunk ended right before a line end: it belongs to this line.
            if (data[n] == '\n')
                consumed = n + 1;
            else if (data[n] == '\r')
                consumed = (got > n + 1 && data[n + 1] == '\n') ? n + 2 : n + 1;
        }
    }
    platform::seekFile(hFile, static_cast<int64_t>(consumed), 1);
    setFError(0);
}
