// Library information and math helpers of the graphics library.
#pragma once

#include <cstdint>
#include <string>

// The runtime version number that GETVOVERSION found last; 0 until the
// library's start-up has run.
extern uint16_t gnVoVersion;

// The entry hook that every library function may call; it does nothing.
void GENTRYHOOK();
// Start-up of the library: finds the runtime version once.
void INITFUNCTION();

// The library version, 12.05.
double GETGRAPHICSVERSION();
// The runtime version number (20, 25, 26, 27 or 28), also stored in
// gnVoVersion. This runtime has no version text of the other platform, so
// the number is 27.
int32_t GETVOVERSION();
// The number that a runtime version text gives: the first of "2.0", "2.5",
// "2.6", "2.7", "2.8" that it contains, else 27.
int32_t voVersionOfText(const std::string& versionText);

// Width and height of the screen, or of the virtual screen over all
// monitors when there is more than one.
int32_t GETMONITORWIDTH();
int32_t GETMONITORHEIGHT();

// The whole-number part, towards zero.
double GINTEG(double value);
// The angle of the vector (x, y) in radians; (0, 0) gives 0, (0, -1) gives -pi.
double GATAN2(double y, double x);
// Arc sine in radians; arguments outside -1 to 1 are not guarded.
double GASIN(double x);
