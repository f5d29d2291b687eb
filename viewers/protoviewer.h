// The protocol viewer DTATEXTPROTO: the end of the transformation protocol
// (protocol.log) as read-only text in the system's ANSI code page, scrolled
// to its last line. At most the last 131072 bytes are read, so a protocol of
// any size is shown at once.
#pragma once

#include <cstddef>
#include <string>

#include "platform/guitypes.h"
#include "viewers/viewerbasis.h"

class MULTILINEEDIT;

class DTATEXTPROTO : public DTAVIEWERBASIS {
public:
    // The most bytes read from the end of the file.
    static constexpr std::size_t kMaxBytes = 131072;

    // Registers under "TEXTPROTO", places the window from its profile,
    // builds the row and reads the end of the file. Not shown yet.
    DTATEXTPROTO(WINDOW* oOwner, const std::string& cFileName);
    ~DTATEXTPROTO() override;

    void PROFILLADEN() override;
    void PROFILSICHERN() override;
    // Reads the end of _CFILENAME, shows it and scrolls to its last line.
    void BUTAKTUAL() override;
    void DESTROY() override;

    MULTILINEEDIT* textControl() const { return _OMLETEXT; }

protected:
    MULTILINEEDIT* _OMLETEXT = nullptr;
};
