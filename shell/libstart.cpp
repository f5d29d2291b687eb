/*
 * Starts the geodetic library through a set of function objects: either the real library entry
 * points or a set injected with setGeodeticLibrary and kept in a function-local optional.
 * startGeodeticLibrary points the real library at its data folder, calls setdllinit, and applies
 * the three settings calls in a fixed order only after that succeeds.
 */
#include "shell/libstart.h"

#include "foundation/globals.h"
#include "geodesy/trevanto.h"
#include "platform/messagebox.h"
#include "shell/startup.h"

namespace {

std::optional<GEODETICLIBRARY>& injected() {
    static std::optional<GEODETICLIBRARY> library;
    return library;
}

}  // namespace

GEODETICLIBRARY geodeticLibrary() {
    // An injected set, once given, replaces the real calls until nullopt is set again.
    if (injected())
        return *injected();
    GEODETICLIBRARY l;
    l.setdllinit = [] { return ::setdllinit(); };
    l.geterrorcode = [](const char** text) { return ::geterrorcode(text); };
    l.setmultithreading = [](int32_t on) { return ::setmultithreading(on); };
    l.setstaticuse = [](int32_t on) { return ::setstaticuse(on); };
    l.setstringallocate = [](int32_t on) { return ::setstringallocate(on); };
    return l;
}

void setGeodeticLibrary(std::optional<GEODETICLIBRARY> library) {
    injected() = std::move(library);
}

std::string geodesyDataFolder() {
    return gcProgDataDir + "geodesy/";
}

bool startGeodeticLibrary() {
    // The data folder is handed over only for the real library; injected calls never cause it to
    // be set.
    if (!injected())
        geodesy::setDataDirectory(geodesyDataFolder());
    const GEODETICLIBRARY lib = geodeticLibrary();
    if (!lib.setdllinit()) {
        const char* text = nullptr;
        lib.geterrorcode(&text);
        // A null error text becomes an empty message rather than a null string.
        const std::string message = text ? text : "";
        TEXTBOX(nullptr, gcProductTitle, message, platform::MB_OK | platform::MB_ICONHAND).SHOW();
        return false;
    }
    // The results of the three settings calls are not checked.
    lib.setmultithreading(0);
    lib.setstaticuse(1);
    lib.setstringallocate(1);
    return true;
}
