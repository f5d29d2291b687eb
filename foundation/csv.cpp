#include "foundation/csv.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "foundation/numbers.h"

namespace {

char sepByte(std::string_view s) { return s.empty() ? ';' : s[0]; }
char quoteByte(std::string_view s) { return s.empty() ? '"' : s[0]; }

// One pass over the line with the reading rules of csv.h. The handler gets:
//   bool atLimit()                 asked before each byte (true ends the scan)
//   void begin()                   a field begins (first content byte or an
//                                  empty field at a separator)
//   void byte(char c)              a content byte of the open field
//   std::size_t room()             how many content bytes may follow before
//                                  the limit (at least 1 unless atLimit())
//   void bytes(const char*, n)     n content bytes of the open field
//   bool end(uint32_t pos, bool quoted)  the field ends at the separator at
//                                  1-based position pos; false ends the scan
// Returns the quoted mark of the field that was being read when the scan
// ended (false after a final separator).
template <typename Handler>
bool scanCsv(std::string_view line, char sep, char quote, Handler& h) {
    const std::size_t n = line.size();
    const char* p = line.data();
    bool quoting = false, open = false, quoted = false;
    std::size_t i = 0;
    while (i < n) {
        if (h.atLimit())
            return quoted;
        const char c = p[i];
        if (c == quote) {
            if (!quoting) {
                if (i == 0 || p[i - 1] == sep) {
                    quoting = quoted = true;  // dropped; does not open the field
                } else {
                    if (!open) {
                        open = true;
                        h.begin();
                    }
                    h.byte(c);
                }
                ++i;
                continue;
            }
            // A run of quote bytes inside quoting: each pair is one quote;
            // an odd one left over closes the quoting before the separator
            // or the line end, and is content anywhere else.
            std::size_t j = i + 1;
            while (j < n && p[j] == quote)
                ++j;
            const std::size_t k = j - i;
            const bool odd = k % 2 == 1;
            const bool closes = odd && (j == n || p[j] == sep);
            for (std::size_t emit = k / 2 + (odd && !closes ? 1 : 0); emit > 0; --emit) {
                if (h.atLimit())
                    return quoted;
                if (!open) {
                    open = true;
                    h.begin();
                }
                h.byte(quote);
            }
            if (closes)
                quoting = false;
            i = j;
            continue;
        }
        if (c == sep && !quoting) {
            if (!open)
                h.begin();
            if (!h.end(static_cast<uint32_t>(i + 1), quoted))
                return quoted;
            open = quoted = false;
            ++i;
            continue;
        }
        // Content: take the whole stretch up to the next quote (or, outside
        // quoting, separator) at once, but no more than the field has room for.
        if (!open) {
            open = true;
            h.begin();
        }
        std::size_t j = i + 1;
        if (quoting) {
            while (j < n && p[j] != quote)
                ++j;
        } else {
            while (j < n && p[j] != quote && p[j] != sep)
                ++j;
        }
        const std::size_t take = std::min(j - i, h.room());
        h.bytes(p + i, take);
        i += take;
    }
    return quoted;
}

// Finds field `field`: counts fields, notes the separators around it and
// its content length, and optionally copies its content.
struct FieldFinder {
    uint32_t field;
    std::string* copy;  // may be null
    uint32_t counter = 0;
    uint32_t sepBefore = 0, sepAfter = 0, length = 0;

    bool atLimit() const { return counter == field && length == CSV_FIELD_LIMIT; }
    std::size_t room() const { return counter == field ? CSV_FIELD_LIMIT - length : SIZE_MAX; }
    void begin() { ++counter; }
    void byte(char c) {
        if (counter == field) {
            ++length;
            if (copy)
                copy->push_back(c);
        }
    }
    void bytes(const char* p, std::size_t n) {
        if (counter == field) {
            length += static_cast<uint32_t>(n);
            if (copy)
                copy->append(p, n);
        }
    }
    bool end(uint32_t pos, bool) {
        if (counter + 1 == field)
            sepBefore = pos;
        if (counter >= field) {
            sepAfter = pos;
            return false;
        }
        return true;
    }
};

// Collects each field's content and hands every field, the one after the
// last separator included, to sink(content, quoted). Content that stands in
// one piece in the line is handed over from the line itself; only a field
// broken up by quotes is put together in the 2048-byte buffer.
template <typename Sink>
struct FieldSplitter {
    Sink& sink;
    const char* piece = nullptr;  // content in the line, while contiguous
    std::size_t len = 0;
    bool inBuffer = false;
    char buf[CSV_FIELD_LIMIT];

    explicit FieldSplitter(Sink& s) : sink(s) {}
    bool atLimit() const { return len == CSV_FIELD_LIMIT; }
    std::size_t room() const { return CSV_FIELD_LIMIT - len; }
    void begin() {}
    void toBuffer() {
        if (!inBuffer) {
            if (len > 0)
                std::memcpy(buf, piece, len);
            inBuffer = true;
        }
    }
    void byte(char c) {
        toBuffer();
        buf[len++] = c;
    }
    void bytes(const char* p, std::size_t n) {
        if (len == 0 && !inBuffer) {
            piece = p;
        } else if (inBuffer || p != piece + len) {
            toBuffer();
            std::memcpy(buf + len, p, n);
        }
        len += n;
    }
    std::string_view content() const { return std::string_view(inBuffer ? buf : piece, len); }
    bool end(uint32_t, bool quoted) {
        sink(content(), quoted);
        len = 0;
        inBuffer = false;
        return true;
    }
};

template <typename Sink>
void splitLine(std::string_view line, char sep, char quote, Sink& sink) {
    FieldSplitter<Sink> splitter(sink);
    const bool quoted = scanCsv(line, sep, quote, splitter);
    sink(splitter.content(), quoted);
}

// An upper bound of the elements of a line: its separator bytes plus one.
std::size_t maxFields(std::string_view line, char sep) {
    return 1 + static_cast<std::size_t>(std::count(line.begin(), line.end(), sep));
}

// Writes one field at out and returns the end: quoted when asked or when it
// holds the separator or the quote, every quote doubled. out has room for
// 2 * size + 2 bytes. Fields are short: copied byte by byte, and written a
// second time, quoted, only when the first copy met a separator or quote.
char* writeField(std::string_view text, char sep, char quote, bool quoteAll, char* out) {
    if (!quoteAll) {
        bool special = false;
        char* w = out;
        for (char c : text) {
            *w++ = c;
            special |= (c == sep) | (c == quote);
        }
        if (!special)
            return w;
    }
    *out++ = quote;
    for (char c : text) {
        *out++ = c;
        if (c == quote)
            *out++ = quote;
    }
    *out++ = quote;
    return out;
}

}  // namespace

bool FASTFIELDSEPLENCSV(std::string_view cLine, std::string_view cSep, std::string_view cQuote, uint16_t nField,
                        uint32_t& nSepBefore, uint32_t& nSepAfter, uint32_t& nLength) {
    if (cLine.empty())
        return false;
    FieldFinder f{nField == 0 ? 1u : nField, nullptr};
    scanCsv(cLine, sepByte(cSep), quoteByte(cQuote), f);
    if (f.counter < f.field) {
        nSepBefore = nSepAfter = nLength = 0;
        return false;
    }
    nSepBefore = f.sepBefore;
    nSepAfter = f.sepAfter;
    nLength = f.length;
    return true;
}

std::string FASTTOKENCSVCOUNT(std::string_view cLine, std::string_view cSep, std::string_view cQuote,
                              uint16_t nField) {
    std::string out;
    if (cLine.empty())
        return out;
    FieldFinder f{nField == 0 ? 1u : nField, &out};
    scanCsv(cLine, sepByte(cSep), quoteByte(cQuote), f);
    return out;
}

ARRAY FASTTOKENCSVARRAY(std::string_view cLine, std::string_view cSep, std::string_view cQuote, bool lNumeric) {
    ARRAY result = makeArray();
    if (cLine.empty())
        return result;
    const char sep = sepByte(cSep);
    result->reserve(maxFields(cLine, sep));
    auto sink = [&](std::string_view content, bool quoted) {
        if (lNumeric && !quoted)
            result->emplace_back(content.empty() ? 0.0 : readNumber(content));
        else
            result->emplace_back(std::string(content));
    };
    splitLine(cLine, sep, quoteByte(cQuote), sink);
    return result;
}

std::string FASTWRITECSVARRAY(const ARRAY& aFields, std::string_view cSep, std::string_view cQuote,
                              bool lQuoteAll) {
    std::string out;
    if (!aFields || aFields->empty())
        return out;
    const char sep = sepByte(cSep);
    const char quote = quoteByte(cQuote);
    std::size_t room = 0;
    for (const USUAL& u : *aFields)
        room += 2 * u.asString().size() + 3;
    out.resize(room);
    char* w = &out[0];
    bool first = true;
    for (const USUAL& u : *aFields) {
        if (!first)
            *w++ = sep;
        first = false;
        w = writeField(u.asString(), sep, quote, lQuoteAll, w);
    }
    out.resize(w - out.data());
    return out;
}

void splitCsvFields(std::string_view line, std::string_view sep, std::string_view quote,
                    std::vector<std::string>& out) {
    std::size_t used = 0;
    if (!line.empty()) {
        auto sink = [&](std::string_view content, bool) {
            if (used == out.size())
                out.emplace_back();
            out[used++].assign(content.data(), content.size());
        };
        splitLine(line, sepByte(sep), quoteByte(quote), sink);
    }
    out.resize(used);
}

void joinCsvFields(const std::vector<std::string>& fields, std::string_view sep, std::string_view quote,
                   bool quoteAll, std::string& out) {
    out.clear();
    if (fields.empty())
        return;
    const char s = sepByte(sep);
    const char q = quoteByte(quote);
    std::size_t room = 0;
    for (const std::string& f : fields)
        room += 2 * f.size() + 3;
    out.resize(room);
    char* w = &out[0];
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i)
            *w++ = s;
        w = writeField(fields[i], s, q, quoteAll, w);
    }
    out.resize(w - out.data());
}
