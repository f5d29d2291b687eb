#include "foundation/globals.h"

std::vector<LANGUAGEROW> gaLanguages;
std::string gcLanguage = "eng";
std::string gcProgDataDir;
std::string gcUserDir;
DLGMSG* goMsg = nullptr;

namespace {
std::function<void(const std::string&)>& helpDisplay() {
    static std::function<void(const std::string&)> show;
    return show;
}
}  // namespace

void setHelpDisplay(std::function<void(const std::string& topic)> show) { helpDisplay() = std::move(show); }

bool showHelpTopic(const std::string& topic) {
    const auto show = helpDisplay();
    if (!show)
        return false;
    show(topic);
    return true;
}
