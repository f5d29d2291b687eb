/*
 * Converts text between the program's ANSI bytes, other code pages and Qt strings, always through
 * iconv. runIconv converts a whole text; convertCodePage uses it in strict mode, and the Qt
 * conversions use it in lossy mode. CodePageConverter keeps one iconv handle open for converting
 * piece by piece. The ANSI and OEM code page numbers live in two plain globals that are read on
 * each call. ansiKeepsAscii caches, per ANSI code page, whether pure ASCII text may skip iconv;
 * toQString, fromQString and utf8ToAnsi take that short path.
 */
#include "platform/ansi.h"

#include <iconv.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <vector>

namespace platform {
namespace {
int gAnsi = 1252;
int gOem = 850;

// Runs iconv over the whole input. With lossy set, characters that the
// target cannot hold become "?" instead of failing the conversion.
bool runIconv(const std::string& in, const std::string& from, const std::string& to, std::string& out,
              bool lossy) {
    out.clear();
    if (from.empty() || to.empty())
        return false;
    iconv_t cd = iconv_open(to.c_str(), from.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    // Four output bytes per input byte plus some slack fits most texts in one pass. When it does
    // not, the part written so far is already in result and the loop goes on with the buffer
    // emptied.
    std::vector<char> buf(in.size() * 4 + 16);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    std::string result;
    bool ok = true;
    while (true) {
        char* dst = buf.data();
        size_t dstLeft = buf.size();
        // An empty input goes straight to the flush form of the call, so it converts to an empty
        // result and returns true.
        size_t rc = srcLeft ? iconv(cd, &src, &srcLeft, &dst, &dstLeft) : iconv(cd, nullptr, nullptr, &dst, &dstLeft);
        result.append(buf.data(), dst - buf.data());
        if (rc != static_cast<size_t>(-1)) {
            if (srcLeft == 0) {
                // Flush any shift state.
                char* d2 = buf.data();
                size_t l2 = buf.size();
                iconv(cd, nullptr, nullptr, &d2, &l2);
                result.append(buf.data(), d2 - buf.data());
                break;
            }
            continue;
        }
        // E2BIG only means the buffer filled up; its contents were appended above, so the loop
        // goes on.
        if (errno == E2BIG)
            continue;
        // EILSEQ marks a sequence that the source does not allow or the target cannot hold, and
        // EINVAL marks one cut off at the end. Without lossy, either one fails the whole
        // conversion.
        if ((errno == EILSEQ || errno == EINVAL) && lossy && srcLeft > 0) {
            // Put "?" in place of one input character: a whole UTF-8
            // sequence, or one byte of a single-byte code page.
            size_t skip = 1;
            if (from == "UTF-8") {
                unsigned char lead = static_cast<unsigned char>(*src);
                // The lead byte gives the sequence length: 0xC3 skips 2 bytes, 0xE2 skips 3 and
                // 0xF0 skips 4. A stray continuation byte skips 1, and the skip never passes the
                // end of the input.
                skip = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
                if (skip > srcLeft)
                    skip = srcLeft;
            }
            result.push_back('?');
            src += skip;
            srcLeft -= skip;
            continue;
        }
        ok = false;
        break;
    }
    iconv_close(cd);
    // On failure out stays empty, as it was cleared at the start.
    if (!ok)
        return false;
    out.swap(result);
    return true;
}

bool allAscii(const char* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80)
            return false;
    return true;
}

bool allAscii(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// Whether the ANSI code page holds every ASCII character as that same byte,
// both ways (every code page a system uses for ANSI text does): then a
// text of ASCII characters alone needs no conversion, which spares an
// iconv set-up per text. iconv is asked once per code page.
bool ansiKeepsAscii() {
    // The code page asked last, shifted left, and the answer in bit 0.
    static std::atomic<long long> known{-1};
    const int page = gAnsi;
    // One atomic holds both the code page and the answer, so a reader never pairs the page of one
    // query with the answer of another; -1 means nothing has been asked yet.
    const long long k = known.load(std::memory_order_relaxed);
    if (k >= 0 && (k >> 1) == page)
        return (k & 1) != 0;
    std::string ascii(128, '\0');
    for (int c = 0; c < 128; ++c)
        ascii[static_cast<std::size_t>(c)] = static_cast<char>(c);
    std::string there, back;
    // Both directions must give back the 128 ASCII bytes unchanged. A page that iconv does not
    // know yields false, so its texts take the full conversion path.
    const bool keeps = runIconv(ascii, "UTF-8", iconvName(page), there, false) && there == ascii &&
                       runIconv(ascii, iconvName(page), "UTF-8", back, false) && back == ascii;
    known.store((static_cast<long long>(page) << 1) | (keeps ? 1 : 0), std::memory_order_relaxed);
    return keeps;
}
}  // namespace

int ansiCodePage() { return gAnsi; }
void setAnsiCodePage(int codePage) { gAnsi = codePage; }
int oemCodePage() { return gOem; }
void setOemCodePage(int codePage) { gOem = codePage; }

std::string iconvName(int codePage) {
    switch (codePage) {
    case 65001: return "UTF-8";
    case 1200: return "UTF-16LE";
    case 1201: return "UTF-16BE";
    case 20127: return "ASCII";
    case 28591: return "ISO-8859-1";
    case 28592: return "ISO-8859-2";
    case 28605: return "ISO-8859-15";
    case 20866: return "KOI8-R";
    case 21866: return "KOI8-U";
    default: break;
    }
    // The numbers 1250 to 1258 get the WINDOWS- names, so 1252 becomes WINDOWS-1252. Any other
    // positive number is tried as CPnnn, so 850 becomes CP850. Zero or a negative number gives an
    // empty name, which every converter here treats as unknown.
    if (codePage >= 1250 && codePage <= 1258)
        return "WINDOWS-" + std::to_string(codePage);
    if (codePage > 0)
        return "CP" + std::to_string(codePage);
    return "";
}

bool convertCodePage(const std::string& in, int fromCodePage, int toCodePage, std::string& out) {
    // Equal code pages copy the bytes without checking them, even when the page is unknown.
    if (fromCodePage == toCodePage) {
        out = in;
        return true;
    }
    return runIconv(in, iconvName(fromCodePage), iconvName(toCodePage), out, false);
}

CodePageConverter::CodePageConverter(int fromCodePage, int toCodePage) {
    std::string from = iconvName(fromCodePage);
    std::string to = iconvName(toCodePage);
    if (from.empty() || to.empty())
        return;
    iconv_t cd = iconv_open(to.c_str(), from.c_str());
    // A failed open leaves handle_ null, so isOpen gives false and convertPrefix returns 0.
    if (cd != reinterpret_cast<iconv_t>(-1))
        handle_ = cd;
}

CodePageConverter::~CodePageConverter() {
    if (handle_)
        iconv_close(static_cast<iconv_t>(handle_));
}

std::size_t CodePageConverter::convertPrefix(std::string_view in, std::string& out) {
    if (!handle_)
        return 0;
    iconv_t cd = static_cast<iconv_t>(handle_);
    // The reset makes each call independent of any shift state an earlier call left behind.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);  // fresh shift state
    char buf[4096];
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    while (srcLeft > 0) {
        char* dst = buf;
        size_t dstLeft = sizeof buf;
        size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf, dst - buf);
        // On a stop, src points at the first unconverted byte, so srcLeft gives the count returned
        // below: 10 single-byte characters with an invalid one at index 7 return 7.
        if (rc == static_cast<size_t>(-1) && errno != E2BIG)
            break;  // EILSEQ or EINVAL: stop before the sequence
    }
    char* dst = buf;
    size_t dstLeft = sizeof buf;
    // The flush appends any closing shift sequence, even after a stop.
    iconv(cd, nullptr, nullptr, &dst, &dstLeft);
    out.append(buf, dst - buf);
    return in.size() - srcLeft;
}

QString toQString(const std::string& ansi) {
    // Pure ASCII under a code page that keeps ASCII maps byte for byte to Latin-1, which needs no
    // iconv.
    if (allAscii(ansi.data(), ansi.size()) && ansiKeepsAscii())
        return QString::fromLatin1(ansi.data(), static_cast<int>(ansi.size()));
    std::string utf8;
    if (!runIconv(ansi, iconvName(gAnsi), "UTF-8", utf8, true))
        return QString::fromLatin1(ansi.data(), static_cast<int>(ansi.size()));
    return QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size()));
}

std::string fromQString(const QString& text) {
    if (allAscii(text) && ansiKeepsAscii()) {
        const QByteArray latin1 = text.toLatin1();
        return std::string(latin1.constData(), static_cast<std::size_t>(latin1.size()));
    }
    QByteArray utf8 = text.toUtf8();
    std::string out;
    if (!runIconv(std::string(utf8.constData(), utf8.size()), "UTF-8", iconvName(gAnsi), out, true))
        return text.toLatin1().toStdString();
    return out;
}

std::string utf8ToAnsi(const std::string& utf8) {
    // ASCII bytes are the same in UTF-8 and in a code page that keeps ASCII, so the input is
    // returned unchanged.
    if (allAscii(utf8.data(), utf8.size()) && ansiKeepsAscii())
        return utf8;
    return fromQString(QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size())));
}

}  // namespace platform
