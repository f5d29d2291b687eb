// How the main window reaches the file viewers, which live above it: a
// viewer that is open is pointed at a file and reloaded through
// ViewerFileOffer; a missing one is made by the maker that the program's
// start routine installs (DTAKOORDTRANS::setViewerMaker).
#pragma once

#include <functional>
#include <memory>
#include <string>

class WINDOW;

class ViewerFileOffer {
public:
    virtual ~ViewerFileOffer() = default;
    // Sets the viewer's _CFILENAME.
    virtual void setFileName(const std::string& cFile) = 0;
    // Reads the file again and shows it.
    virtual void BUTAKTUAL() = 0;
};

// Makes the viewer of a key ("TEXTQUELL", "TEXTZIEL", "TEXTPROTO",
// "DBASEQUELL", "DBASEZIEL", "SHAPEQUELL", "SHAPEZIEL") for a file, with no
// owner; it registers itself with the shell under its key. Null for a key
// it does not know.
using ViewerMaker = std::function<std::unique_ptr<WINDOW>(const std::string& key, const std::string& file)>;
