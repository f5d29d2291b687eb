// The busy pointer: while an operation keeps the GUI thread busy (a file
// run, the receiver search) the mouse pointer over every window of the
// program shows that the program is working, as Windows' hourglass does.
//
// A BusyCursor shows it from its construction to its destruction. Busy
// pointers nest: the arrow comes back when the last one ends, so an inner
// operation never takes the pointer away from an outer one. Without a GUI
// application nothing is shown, but the count still follows (tests ask
// busyCursorShown()).
#pragma once

namespace platform {

class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    bool overridden_ = false;  // this one put an override cursor in place
};

// TRUE while at least one BusyCursor lives.
bool busyCursorShown();

}  // namespace platform
