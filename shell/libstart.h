// The start of the geodetic calculation library: setdllinit, and after
// success the three settings calls in their order (single-thread use,
// static use, strings kept by the library). On failure the library's own
// error text is shown in an error box and the program ends.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// The library calls the start makes; geodeticLibrary() gives the real ones
// (geodesy/trevanto.h). Tests put their own in place.
struct GEODETICLIBRARY {
    std::function<int32_t()> setdllinit;
    std::function<int32_t(const char**)> geterrorcode;
    std::function<int32_t(int32_t)> setmultithreading;
    std::function<int32_t(int32_t)> setstaticuse;
    std::function<int32_t(int32_t)> setstringallocate;
};
GEODETICLIBRARY geodeticLibrary();
void setGeodeticLibrary(std::optional<GEODETICLIBRARY> library);  // nullopt: the real one

// The folder of the library's registry data under the program data folder:
// gcProgDataDir + "geodesy/".
std::string geodesyDataFolder();

// Steps 3 and 4 of the start. Hands the registry data folder to the library
// first. TRUE when the library is ready; FALSE after the error box (no
// owner, caption gcProductTitle, the library's text).
bool startGeodeticLibrary();
