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

FileDialogHandler& handlerSlot() {
    static FileDialogHandler handler;
    return handler;
}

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
    QString patterns =
        QString::fromStdString(f.patterns).replace(QLatin1Char(';'), QLatin1Char(' ')).simplified();
    QString desc = toQString(f.description).trimmed();
    const QString bracketed = QStringLiteral("(") + patterns + QStringLiteral(")");
    const QString bracketedRaw =
        QStringLiteral("(") + QString::fromStdString(f.patterns) + QStringLiteral(")");
    if (desc.endsWith(bracketed) || desc.endsWith(bracketedRaw))
        desc = desc.left(desc.lastIndexOf(QLatin1Char('('))).trimmed();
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
        dlg.setFileMode((r.flags & OFN_ALLOWMULTISELECT) ? QFileDialog::ExistingFiles
                        : (r.flags & OFN_FILEMUSTEXIST)  ? QFileDialog::ExistingFile
                                                         : QFileDialog::AnyFile);
    } else {
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        dlg.setOption(QFileDialog::DontConfirmOverwrite, (r.flags & OFN_OVERWRITEPROMPT) == 0);
    }
    if (!r.defaultExtension.empty())
        dlg.setDefaultSuffix(QString::fromStdString(r.defaultExtension));
    QStringList filters;
    for (const FileFilter& f : r.filters) filters << nameFilter(f);
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        const int index = r.filterIndex >= 1 && r.filterIndex <= filters.size() ? r.filterIndex : 1;
        dlg.selectNameFilter(filters.at(index - 1));
    }
    const InitialPlace place = initialPlace(r.fileName, r.initialDirectory);
    if (!place.folder.empty())
        dlg.setDirectory(pathToQt(place.folder));
    if (!place.name.empty())
        dlg.selectFile(pathToQt(place.name));

    FileDialogResult result;
    result.accepted = dlg.exec() == QDialog::Accepted;
    if (!filters.isEmpty()) {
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
    if (const FileDialogHandler handler = handlerSlot())
        return handler(request);
    return realDialog(request);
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

}  // namespace platform

STANDARDFILEDIALOG::STANDARDFILEDIALOG(WINDOW* owner, const std::string& file)
    : owner_(owner), fileName_(file) {}

void STANDARDFILEDIALOG::SETFILTER(const std::vector<std::string>& patterns,
                                   const std::vector<std::string>& descriptions, int index) {
    filters_.clear();
    for (size_t i = 0; i < patterns.size(); ++i)
        filters_.push_back({i < descriptions.size() ? descriptions[i] : patterns[i], patterns[i]});
    filterIndex_ = index;
}

void STANDARDFILEDIALOG::SETSTYLE(uint32_t flags, bool on) {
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
    if (res.filterIndex > 0)
        filterIndex_ = res.filterIndex;
    if (!res.accepted || res.files.empty()) {
        fileName_ = std::string();
        return false;
    }
    fileName_ = res.files.front();
    return true;
}
