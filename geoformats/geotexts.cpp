#include "geoformats/geotexts.h"

#include "foundation/language.h"
#include "geoformats/tempsatz.h"

namespace geoformats {

namespace {

// Used when no language file holds the section.
const char* fallback(GeoText which) {
    switch (which) {
    case GeoText::featuresNotTransformed:
        return "# features were not written: their coordinates could not be transformed.";
    case GeoText::targetNotWritten:
        return "The target file cannot be written completely.";
    case GeoText::tempNotCreated:
        return "The intermediate file cannot be created.";
    case GeoText::tempNotWritten:
        return "The intermediate file cannot be written.";
    case GeoText::tempNotRead:
        return "The intermediate file cannot be read.";
    case GeoText::coordinateTooLarge:
        return "Feature # cannot be written: a coordinate is too large for a generate file.";
    case GeoText::noPrjWritten:
        return "No .prj file was written: no EPSG code stands for the target system as chosen.";
    case GeoText::coordinateNotANumber:
        return "Feature # cannot be written: a coordinate is not a number.";
    case GeoText::indexRecordsMissing:
        return "# records that the index file (.shx) lists are missing from the main file (.shp); they count as "
               "errors.";
    }
    return "-";
}

}  // namespace

std::string sectionText(const std::string& section, int n, const std::string& fallbackText, const std::string& arg) {
    const LanguageTexts texts = GETSPRACHFILETEXT(section);
    std::string t = texts(n);
    if (t.empty() || t == "-")
        t = fallbackText;
    const auto hash = t.find('#');
    if (hash != std::string::npos)
        t.replace(hash, 1, arg);
    return t;
}

std::string geoText(GeoText which, const std::string& arg) {
    return sectionText("GEOFORMATS", static_cast<int>(which), fallback(which), arg);
}

bool endExport(const TempRecordFile& temp, const RunHooks& hooks, std::string error, bool writeFailed,
               uint64_t leftOut) {
    if (writeFailed && error.empty())
        error = geoText(GeoText::targetNotWritten);
    if (temp.ioFailed() && error.empty())
        error = geoText(GeoText::tempNotWritten);
    if (leftOut > 0)
        hooks.protocolLine(geoText(GeoText::featuresNotTransformed, std::to_string(leftOut)));
    if (!error.empty()) {
        hooks.showError(error);
        hooks.protocolLine(error);
        return false;
    }
    return true;
}

}  // namespace geoformats
