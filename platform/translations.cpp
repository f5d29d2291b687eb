/*
 * Swaps Qt's translators when the interface language changes. useQtTranslations removes and frees
 * the translators installed before, maps the code to a Qt language name, and loads the qtbase_ and
 * qt_ catalogues for it. They come from the folder given to setQtTranslationsFolder, or from Qt's
 * translations path when none was given. The folder and the installed list are function-local
 * statics shared by every call.
 */
#include "platform/translations.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>
#include <vector>

namespace platform {
namespace {

std::string& folderSlot() {
    static std::string folder;
    return folder;
}

// The translators installed now; removed before the next language's.
std::vector<std::unique_ptr<QTranslator>>& installed() {
    static std::vector<std::unique_ptr<QTranslator>> list;
    return list;
}

QString catalogueFolder() {
    if (!folderSlot().empty())
        return QFile::decodeName(QByteArray::fromStdString(folderSlot()));
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

}  // namespace

void setQtTranslationsFolder(const std::string& folder) { folderSlot() = folder; }

std::string qtLanguageOf(const std::string& languageCode) {
    // " DE " becomes "de"; anything outside two or three characters gives "".
    const QString code = QString::fromStdString(languageCode).trimmed().toLower();
    if (code.size() < 2 || code.size() > 3)
        return std::string();
    // AnyLanguageCode accepts ISO 639-1, -2 and -3 codes, so "de", "ger" and "deu" all give
    // German.
    const QLocale::Language language = QLocale::codeToLanguage(code, QLocale::AnyLanguageCode);
    if (language == QLocale::AnyLanguage || language == QLocale::C)
        return std::string();
    const QString name = QLocale(language).name();  // "de_DE"
    return name.section(QLatin1Char('_'), 0, 0).toStdString();
}

bool useQtTranslations(const std::string& languageCode) {
    QCoreApplication* app = QCoreApplication::instance();
    // The old translators go even when the new code turns out invalid, so a failed call leaves
    // Qt's English.
    for (auto& t : installed())
        if (app)
            QCoreApplication::removeTranslator(t.get());
    installed().clear();

    const std::string language = qtLanguageOf(languageCode);
    // English needs no catalogue, so this is a success with nothing installed.
    if (language == "en")
        return true;
    if (language.empty() || !app)
        return false;
    const QString folder = catalogueFolder();
    const QString lang = QString::fromStdString(language);
    // qtbase holds the texts of the widgets and dialogs; qt_<lang> adds the
    // other modules where a language ships the combined catalogue.
    bool any = false;
    for (const char* prefix : {"qtbase_", "qt_"}) {
        auto t = std::make_unique<QTranslator>();
        // A missing catalogue is skipped; the result is true when at least one loads.
        if (!t->load(QString::fromLatin1(prefix) + lang, folder))
            continue;
        QCoreApplication::installTranslator(t.get());
        // The list owns the translator and keeps it alive for as long as it stays installed.
        installed().push_back(std::move(t));
        any = true;
    }
    return any;
}

}  // namespace platform
