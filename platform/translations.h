// Qt's own texts (the buttons of message boxes, the file, colour and font
// dialogs) in the user-interface language: Qt's translation catalogues
// (qtbase_de.qm ... from Debian's qt6-translations-l10n) are installed for
// the chosen language, at start and at every language switch.
#pragma once

#include <string>

namespace platform {

// Installs Qt's translations for a language given by its ISO 639 code, two
// or three letters ("de", "ger", "deu", "eng"), and removes those of the
// language before. English, an unknown code or a missing catalogue leaves
// Qt's own English texts; the result then is false (English: true).
bool useQtTranslations(const std::string& languageCode);

// The folder of the catalogues; tests point it elsewhere ("" Qt's own).
void setQtTranslationsFolder(const std::string& folder);

// The Qt language name ("de") that a code stands for; "" when none.
std::string qtLanguageOf(const std::string& languageCode);

}  // namespace platform
