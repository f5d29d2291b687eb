// The text viewers: the current source file (DTATEXTQUELL) and target file
// (DTATEXTZIEL) of a file transformation as read-only text. At most the
// first 131072 bytes are read; the character set is recognised (8-bit,
// UTF-8, UTF-16), the text is converted to UTF-16 and shown in a Unicode
// edit. For 8-bit text the user picks the OEM code page or an ANSI code
// page by number; the change takes effect at the next refresh.
#pragma once

#include <cstddef>
#include <string>

#include "platform/fileio.h"
#include "platform/guitypes.h"
#include "viewers/viewerbasis.h"

class CHECKBOX;
class FIXEDTEXT;
class MULTILINEEDITW;
class SINGLELINEEDIT;

class DTATEXTQUELL : public DTAVIEWERBASIS {
public:
    // The most bytes read from the start of the file.
    static constexpr std::size_t kMaxBytes = 131072;

    // Registers under "TEXTQUELL", places the window from its profile,
    // builds the row and reads the file. Not shown yet.
    DTATEXTQUELL(WINDOW* oOwner, const std::string& cFileName);
    ~DTATEXTQUELL() override;

    void DESTROY() override;
    void PROFILLADEN() override;
    void PROFILSICHERN() override;
    // Reads _CFILENAME again and shows it.
    void BUTAKTUAL() override;
    // Registration with the shell under the class's key.
    virtual void INITSELF();

    // ---- what the viewer shows, for the family and tests ----
    MULTILINEEDITW* textControl() const { return _OMLETEXT; }
    CHECKBOX* oemBox() const { return _OCHECKOEM; }
    SINGLELINEEDIT* codePageEdit() const { return _OSLECODEPAGE; }
    FIXEDTEXT* codePageLabel() const { return _OFITCODEPAGE; }
    FIXEDTEXT* charsetLabel() const { return _OFITCHARSET; }
    // The shown text as UTF-8, line ends as LF.
    std::string shownTextUtf8() const;

protected:
    // For a subclass: only the base window; the subclass runs INIT once it
    // is complete (its key, section and language texts are its own).
    struct Deferred {};
    DTATEXTQUELL(WINDOW* oOwner, Deferred);
    // The steps after the base constructor: INITSELF, file name, profile,
    // row controls, SPRACHE, TOOLTIPNEU, BUTAKTUAL.
    void INIT(const std::string& cFileName);

    MULTILINEEDITW* _OMLETEXT = nullptr;
    CHECKBOX* _OCHECKOEM = nullptr;
    SINGLELINEEDIT* _OSLECODEPAGE = nullptr;
    FIXEDTEXT* _OFITCODEPAGE = nullptr;
    FIXEDTEXT* _OFITCHARSET = nullptr;

private:
    void enableCodePageControls(bool on);
};

class DTATEXTZIEL : public DTATEXTQUELL {
public:
    // Registers under "TEXTZIEL"; section [TextZielViewer].
    DTATEXTZIEL(WINDOW* oOwner, const std::string& cFileName);
    ~DTATEXTZIEL() override;

    void PROFILLADEN() override;
    void PROFILSICHERN() override;
    void INITSELF() override;
};

namespace textview {
// The bytes kept of a buffer that was cut off at the read limit: everything
// before its last line end (LF or CR LF); the whole buffer without an LF.
std::size_t keepBeforeLastLineEnd(const std::string& buffer);
// The same in UTF-16 code units of the given byte order: the length in
// bytes (even) of the text before the last LF unit and its CR unit.
std::size_t keepBeforeLastLineEndUtf16(const std::string& buffer, bool bigEndian);
// Up to count bytes from the file's current position; fewer at its end or
// after a read error.
std::string readUpTo(platform::FileHandle h, std::size_t count);
}  // namespace textview
