#include "platform/programs.h"

#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace platform {

namespace {

QString decoded(const std::string& bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

}  // namespace

std::string findExecutable(const std::string& name) {
    if (name.empty())
        return std::string();
    const QString found = QStandardPaths::findExecutable(decoded(name));
    return found.isEmpty() ? std::string() : QFile::encodeName(found).toStdString();
}

bool startDetached(const std::string& program, const std::vector<std::string>& args) {
    if (program.empty())
        return false;
    std::string path = program;
    if (path.find('/') == std::string::npos) {
        path = findExecutable(path);
        if (path.empty())
            return false;
    }
    QStringList arguments;
    for (const std::string& a : args) arguments << decoded(a);
    return QProcess::startDetached(decoded(path), arguments);
}

std::vector<std::string> mimeTypeNames(const std::string& file) {
    const QMimeDatabase db;
    const QMimeType type = db.mimeTypeForFile(decoded(file));
    if (!type.isValid())
        return {};
    std::vector<std::string> names{type.name().toStdString()};
    for (const QString& alias : type.aliases()) names.push_back(alias.toStdString());
    return names;
}

}  // namespace platform
