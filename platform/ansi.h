// Text inside the program is ANSI: bytes of the system ANSI code page in a
// std::string. This layer converts at the boundaries (widgets, clipboard,
// file names) and between code pages, always through glibc iconv.
#pragma once

#include <QString>
#include <string>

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

// ANSI bytes of the system code page to and from Qt's text. Characters that
// the code page cannot hold become "?".
QString toQString(const std::string& ansi);
std::string fromQString(const QString& text);

}  // namespace platform
