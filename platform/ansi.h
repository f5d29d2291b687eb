// Text inside the program is ANSI: bytes of the system ANSI code page in a
// std::string. This layer converts at the boundaries (widgets, clipboard,
// file names) and between code pages, always through glibc iconv.
#pragma once

#include <QString>
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The system ANSI and OEM code pages (Windows numbers); settings, default
// 1252 and 850.
int ansiCodePage();
void setAnsiCodePage(int codePage);
int oemCodePage();
void setOemCodePage(int codePage);

// The iconv name of a Windows code page number (65001 UTF-8, 1200 UTF-16LE,
// 1201 UTF-16BE, 1250..1258 WINDOWS-125x, others CPnnn); "" when iconv
// does not know it.
std::string iconvName(int codePage);

// Converts bytes from one code page to another. False when a code page is
// unknown or a byte cannot be converted; out is then left empty.
bool convertCodePage(const std::string& in, int fromCodePage, int toCodePage, std::string& out);

// One open conversion from one code page to another, for converting piece by
// piece: convertPrefix converts from the start of in up to its end or up to
// the first byte sequence that is invalid or incomplete in the source, or
// that the target cannot hold; it appends the result to out and returns the
// number of input bytes used (in.size() when everything converted).
class CodePageConverter {
public:
    CodePageConverter(int fromCodePage, int toCodePage);
    ~CodePageConverter();
    CodePageConverter(const CodePageConverter&) = delete;
    CodePageConverter& operator=(const CodePageConverter&) = delete;

    // False when iconv does not know one of the code pages.
    bool isOpen() const { return handle_ != nullptr; }
    std::size_t convertPrefix(std::string_view in, std::string& out);

private:
    void* handle_ = nullptr;
};

// ANSI bytes of the system code page to and from Qt's text. Characters that
// the code page cannot hold become "?".
QString toQString(const std::string& ansi);
std::string fromQString(const QString& text);
// UTF-8 bytes (data files, system names) to the ANSI code page, with the same
// replacement rules.
std::string utf8ToAnsi(const std::string& utf8);

}  // namespace platform
