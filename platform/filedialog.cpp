/*
 * Runs the open and save file dialog for the runtime. runFileDialog passes a FileDialogRequest to
 * a handler set with setFileDialogHandler or, when none is set, to a Qt widget dialog, then gives
 * any accepted save name without a dot the chosen filter's extension. realDialog maps the OFN flag
 * word to Qt file modes and options, the filters to Qt name filters, and initialPlace's folder and
 * name to the start location. STANDARDFILEDIALOG gathers its settings in makeRequest, and SHOW
 * writes the first chosen path and the final filter index back into it.
 */
#include "platform/filedialog.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "platform/ansi.h"
#include "platform/window.h"

namespace platform {
namespace {

// The function-local static is built on first use; an empty handler selects realDialog in
// runFileDialog.
FileDialogHandler& handlerSlot() {
    static FileDialogHandler handler;
    return handler;
}

// Both directions use Qt's file-name codec, so byte names from the file functions pass through the
// dialog and come back in the same form.
QString pathToQt(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}
std::string pathFromQt(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

bool hasWildcard(const std::string& name) {
    return name.find_first_of("*?") != std::string::npos;
}

// "Description (*.a *.b)": the patterns in brackets are what the dialog
// filters by; a description that already ends in its patterns keeps them
// once.
QString nameFilter(const FileFilter& f) {
    // Example: patterns "*.gsb;*.gsa" become "*.gsb *.gsa"; the description "Data (*.gsb;*.gsa)"
    // matches bracketedRaw, is cut at its last "(" to "Data", and the result is "Data (*.gsb
    // *.gsa)".
    QString patterns =
        QString::fromStdString(f.patterns).replace(QLatin1Char(';'), QLatin1Char(' ')).simplified();
    QString desc = toQString(f.description).trimmed();
    const QString bracketed = QStringLiteral("(") + patterns + QStringLiteral(")");
    const QString bracketedRaw =
        QStringLiteral("(") + QString::fromStdString(f.patterns) + QStringLiteral(")");
    if (desc.endsWith(bracketed) || desc.endsWith(bracketedRaw))
        desc = desc.left(desc.lastIndexOf(QLatin1Char('('))).trimmed();
    // With no description, the patterns alone serve as the filter text.
    if (desc.isEmpty())
        return patterns;
    return desc + QStringLiteral(" (") + patterns + QStringLiteral(")");
}

// The dialog refuses names that break the flag rules, as the other
// platform's dialog does, and stays open.
class CheckedFileDialog : public QFileDialog {
public:
    CheckedFileDialog(QWidget* parent, uint32_t flags, bool open)
        : QFileDialog(parent), flags_(flags), open_(open) {}

    // The folder check comes before the file check, and the file check applies only to open
    // dialogs; the first failing name shows its warning and skips the base accept.
    void accept() override {
        const QStringList files = selectedFiles();
        for (const QString& f : files) {
            const QFileInfo fi(f);
            if (fi.isDir())
                continue;  // the dialog changes into the folder
            if ((flags_ & OFN_PATHMUSTEXIST) && !fi.absoluteDir().exists()) {
                QMessageBox::warning(this, windowTitle(),
                                     tr("The folder does not exist:\n%1").arg(fi.absolutePath()));
                return;
            }
            if (open_ && (flags_ & OFN_FILEMUSTEXIST) && !fi.exists()) {
                QMessageBox::warning(this, windowTitle(), tr("The file does not exist:\n%1").arg(f));
                return;
            }
        }
        QFileDialog::accept();
    }

private:
    uint32_t flags_;
    bool open_;
};

FileDialogResult realDialog(const FileDialogRequest& r) {
    QWidget* parent = r.owner ? r.owner->HANDLE() : nullptr;
    CheckedFileDialog dlg(parent, r.flags, r.open);
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    dlg.setWindowTitle(toQString(r.caption));
    if (r.open) {
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        // Multiselect takes precedence over OFN_FILEMUSTEXIST; without either flag Qt accepts any
        // name, and CheckedFileDialog's own checks still run.
        dlg.setFileMode((r.flags & OFN_ALLOWMULTISELECT) ? QFileDialog::ExistingFiles
                        : (r.flags & OFN_FILEMUSTEXIST)  ? QFileDialog::ExistingFile
                                                         : QFileDialog::AnyFile);
    } else {
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        // Qt asks about replacing a file only when OFN_OVERWRITEPROMPT is set.
        dlg.setOption(QFileDialog::DontConfirmOverwrite, (r.flags & OFN_OVERWRITEPROMPT) == 0);
    }
    QStringList filters;
    for (const FileFilter& f : r.filters) filters << nameFilter(f);
    // Qt adds the default suffix to a typed name without one before its
    // overwrite question; the suffix follows the filter the user picks.
    auto suffixFor = [&r](int index) { return QString::fromStdString(saveExtension(r, index)); };
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        // An index outside 1..size, including 0, falls back to the first filter; e.g. filterIndex
        // 5 with three filters selects filter 1.
        const int index = r.filterIndex >= 1 && r.filterIndex <= filters.size() ? r.filterIndex : 1;
        dlg.selectNameFilter(filters.at(index - 1));
        if (!r.open) {
            dlg.setDefaultSuffix(suffixFor(index));
            // The slot captures filters and suffixFor by copy, while suffixFor refers to r; r
            // stays valid because exec runs inside this call.
            QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg, [&dlg, filters, suffixFor](const QString& f) {
                dlg.setDefaultSuffix(suffixFor(static_cast<int>(filters.indexOf(f)) + 1));
            });
        }
    } else if (!r.defaultExtension.empty()) {
        // Without filters, the request's default extension is the only suffix source.
        dlg.setDefaultSuffix(QString::fromStdString(r.defaultExtension));
    }
    const InitialPlace place = initialPlace(r.fileName, r.initialDirectory);
    if (!place.folder.empty())
        dlg.setDirectory(pathToQt(place.folder));
    if (!place.name.empty())
        dlg.selectFile(pathToQt(place.name));

    FileDialogResult result;
    result.accepted = dlg.exec() == QDialog::Accepted;
    if (!filters.isEmpty()) {
        // indexOf gives -1 when the shown filter text is not in the list, and the requested index
        // is then kept.
        const int i = static_cast<int>(filters.indexOf(dlg.selectedNameFilter()));
        result.filterIndex = i >= 0 ? i + 1 : r.filterIndex;
    }
    if (result.accepted)
        for (const QString& f : dlg.selectedFiles()) result.files.push_back(pathFromQt(QDir::cleanPath(f)));
    return result;
}

}  // namespace

void setFileDialogHandler(FileDialogHandler handler) {
    handlerSlot() = std::move(handler);
}

FileDialogResult runFileDialog(const FileDialogRequest& request) {
    FileDialogResult result;
    // The handler is copied out of the slot before the call, so the call uses that copy even if
    // the slot is reassigned while it runs.
    if (const FileDialogHandler handler = handlerSlot())
        result = handler(request);
    else
        result = realDialog(request);
    // This also covers handler results. For the real dialog, names that already received Qt's
    // default suffix contain a dot and stay unchanged. The filter shown at the end wins over the
    // requested one.
    if (!request.open && result.accepted)
        for (std::string& f : result.files)
            f = withSaveExtension(f, request, result.filterIndex > 0 ? result.filterIndex : request.filterIndex);
    return result;
}

std::string saveExtension(const FileDialogRequest& request, int filterIndex) {
    // An index of zero or below counts as the first filter.
    const std::size_t i = filterIndex >= 1 ? static_cast<std::size_t>(filterIndex - 1) : 0;
    if (i < request.filters.size()) {
        // The first pattern of the filter: "*.kna" of "*.kna;*.KNA".
        std::string pattern = request.filters[i].patterns;
        // "*.kna;*.KNA" is cut to "*.kna", the last dot gives "kna"; "*.*" yields "*", which is
        // rejected, and "*" has no dot, so both fall back to defaultExtension.
        pattern = pattern.substr(0, pattern.find_first_of("; "));
        const std::size_t dot = pattern.rfind('.');
        if (dot != std::string::npos) {
            const std::string ext = pattern.substr(dot + 1);
            if (!ext.empty() && ext.find_first_of("*?[]") == std::string::npos)
                return ext;
        }
    }
    return request.defaultExtension;
}

std::string withSaveExtension(const std::string& path, const FileDialogRequest& request, int filterIndex) {
    // Only '/' separates folders. Example: "/data/report" with filter "*.kna" becomes
    // "/data/report.kna"; an empty name, such as a path ending in '/', is returned unchanged.
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Any dot in the name counts as a chosen extension, as in the dialog
    // itself (".profile" and "v1.2" stay as typed).
    if (name.empty() || name.find('.') != std::string::npos)
        return path;
    const std::string ext = saveExtension(request, filterIndex);
    return ext.empty() ? path : path + "." + ext;
}

InitialPlace initialPlace(const std::string& fileName, const std::string& initialDirectory) {
    InitialPlace p;
    std::string name = fileName;
    const auto slash = fileName.rfind('/');
    if (slash != std::string::npos) {
        p.folder = fileName.substr(0, slash + 1);
        name = fileName.substr(slash + 1);
    } else {
        p.folder = initialDirectory;
    }
    if (!hasWildcard(name))
        p.name = name;
    return p;
}

std::optional<std::string> chooseFolder(WINDOW* owner, const std::string& title, const std::string& startFolder,
                                        bool builtIn) {
    QWidget* parent = owner ? owner->HANDLE() : nullptr;
    QFileDialog::Options options = QFileDialog::ShowDirsOnly;
    if (builtIn)
        options |= QFileDialog::DontUseNativeDialog;
    // Qt returns an empty string when the user cancels, which maps to nullopt.
    const QString chosen = QFileDialog::getExistingDirectory(parent, toQString(title),
                                                             QFile::decodeName(startFolder.c_str()), options);
    if (chosen.isEmpty())
        return std::nullopt;
    return std::string(QFile::encodeName(chosen).constData());
}

}  // namespace platform

STANDARDFILEDIALOG::STANDARDFILEDIALOG(WINDOW* owner, const std::string& file)
    : owner_(owner), fileName_(file) {}

void STANDARDFILEDIALOG::SETFILTER(const std::vector<std::string>& patterns,
                                   const std::vector<std::string>& descriptions, int index) {
    filters_.clear();
    // A pattern without a matching description uses its own text as the description; extra
    // descriptions are ignored.
    for (size_t i = 0; i < patterns.size(); ++i)
        filters_.push_back({i < descriptions.size() ? descriptions[i] : patterns[i], patterns[i]});
    filterIndex_ = index;
}

void STANDARDFILEDIALOG::SETSTYLE(uint32_t flags, bool on) {
    // Example: flags_ 0x80004 with SETSTYLE(0x4, false) becomes 0x80000.
    flags_ = on ? (flags_ | flags) : (flags_ & ~flags);
}

platform::FileDialogRequest STANDARDFILEDIALOG::makeRequest() const {
    platform::FileDialogRequest r;
    r.owner = owner_;
    r.open = open_;
    r.caption = caption_;
    r.initialDirectory = initialDirectory_;
    r.fileName = fileNameText();
    r.filters = filters_;
    r.filterIndex = filterIndex_;
    r.flags = flags_;
    r.defaultExtension = defExt_;
    return r;
}

bool STANDARDFILEDIALOG::SHOW() {
    const platform::FileDialogResult res = platform::runFileDialog(makeRequest());
    // The final filter is stored even when the dialog is cancelled, so the next SHOW preselects
    // it.
    if (res.filterIndex > 0)
        filterIndex_ = res.filterIndex;
    // Cancelling, or accepting with no paths, clears FILENAME to an empty string; otherwise
    // FILENAME receives the first path of the result.
    if (!res.accepted || res.files.empty()) {
        fileName_ = std::string();
        return false;
    }
    fileName_ = res.files.front();
    return true;
}
