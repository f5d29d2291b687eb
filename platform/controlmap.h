// A map of what is on the screen, for tests that drive the program through
// a real window system (mouse and keyboard from outside): when the
// environment variable PVX_CONTROL_MAP names a file, the program keeps that
// file up to date with one line per visible window, control, menu item,
// open pop-up and message-box button, each with its place in screen pixels.
// Without the variable nothing is written.
//
// Lines, fields separated by tabs:
//   WINDOW  x y w h  class        caption      (frame of a program window)
//   CONTROL x y w h  class.NAME   value        (value: 0/1 for check boxes
//                                               and radio buttons, the text
//                                               of edits, lists and fixed
//                                               texts)
//   MENU    x y w h  text                      (menu bar)
//   MENUITEM x y w h text                      (items of an open menu)
//   POPUP   x y w h  kind                      (an open drop-down list)
//   BUTTON  x y w h  text                      (buttons of other dialogs)
//   BOXTEXT x y w h  state                     (the text of a message box:
//                                               whole, split when a word is
//                                               wider than a line, scroll
//                                               when it is not all in view)
// The file is replaced as a whole (written beside it, then renamed), so a
// reader never sees half of it.
#pragma once

#include <string>

namespace platform {

// Starts the map once, when PVX_CONTROL_MAP is set; later calls do nothing.
void startControlMapIfAsked();
// The map's text as it stands now.
std::string controlMapText();

}  // namespace platform
