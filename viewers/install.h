// Puts the program's file viewers at the main window's disposal: the maker
// that DTAKOORDTRANS uses to open a viewer for a key and a file.
#pragma once

#include <memory>
#include <string>

class WINDOW;

// The viewer of a key ("TEXTQUELL", "TEXTZIEL", "TEXTPROTO", "DBASEQUELL",
// "DBASEZIEL", "SHAPEQUELL", "SHAPEZIEL") for a file, with no owner; it has
// registered itself with the shell under its key. Null for another key.
std::unique_ptr<WINDOW> makeViewer(const std::string& key, const std::string& file);

// Installs makeViewer as the main window's viewer maker.
void installViewers();
