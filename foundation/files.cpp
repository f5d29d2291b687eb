#include "foundation/files.h"

#include "platform/fileio.h"

namespace {

std::string withoutTrailingSlash(const std::string& path) {
    if (path.size() > 1 && path.back() == '/')
        return path.substr(0, path.size() - 1);
    return path;
}

bool isSeparator(char c) {
    return c == '/' || c == '\\';
}

}  // namespace

uint32_t GETDRIVETYPDATEI(const std::string& cPath) {
    if (cPath.empty() || !isSeparator(cPath[0]) || cPath.size() < 2 || !isSeparator(cPath[1]))
        return platform::driveType(cPath);
    // A share name: the prefixes up to each separator from position 4 on,
    // server first, then share, until one is reachable.
    uint32_t result = 0;
    for (std::size_t i = 3; i < cPath.size(); ++i) {
        if (!isSeparator(cPath[i]))
            continue;
        result = platform::driveType(cPath.substr(0, i + 1));
        if (result > 1)
            break;
    }
    return result;
}

bool FFILE(const std::string& cFile) {
    platform::PathParts parts = platform::splitPath(cFile);
    std::string name = parts.name + parts.ext;
    if (name.find_first_of("*?") != std::string::npos)
        return platform::findFirst(cFile, platform::attrNormal);
    return platform::fileExists(cFile);
}

bool ISDIR(const std::string& cPath) {
    return platform::findFirst(withoutTrailingSlash(cPath), platform::attrDirectory);
}

bool DIRMAKEEX(const std::string& cPath) {
    std::string path = withoutTrailingSlash(cPath);
    // A plain file of that name is no folder, though ISDIR finds it.
    if (ISDIR(path))
        return platform::isDirectory(path);
    if (!platform::makeDirectory(path))
        return false;
    return platform::isDirectory(path);
}

bool DIRMAKEPATH(const std::string& cPath) {
    std::string path = withoutTrailingSlash(cPath);
    if (ISDIR(path))
        return platform::isDirectory(path);
    if (path.find('/') == std::string::npos)
        return false;
    if (!DIRMAKEEX(path))
        return false;
    return platform::isDirectory(path);
}

ARRAY DIRECTORYA(const ARRAY& aSpecs) {
    ARRAY result = makeArray();
    if (!aSpecs)
        return result;
    for (const USUAL& spec : *aSpecs) {
        if (!spec.isString())
            continue;
        for (const platform::DirEntry& e : platform::listDirectory(spec.asString(), platform::attrNormal))
            result->push_back(
                USUAL(makeArrayOf({e.name, static_cast<double>(e.size), e.date, e.time, e.attributeText})));
    }
    return result;
}

std::string GETPATHCOMPONENTS(const std::string& cPath, std::string* cDrivePath, std::string* cDrive,
                              std::string* cDir, std::string* cName, std::string* cExt) {
    platform::PathParts p = platform::splitPath(cPath);
    if (cDrivePath)
        *cDrivePath = p.drive + p.dir;
    if (cDrive)
        *cDrive = p.drive;
    if (cDir)
        *cDir = p.dir;
    if (cName)
        *cName = p.name;
    if (cExt)
        *cExt = p.ext;
    return p.name + p.ext;
}

std::string GETFILEALONE(const std::string& cPath) {
    return GETPATHCOMPONENTS(cPath);
}

std::string CHANGEFILEEXTENSION(const std::string& cFile, const std::string& cExt) {
    platform::PathParts p = platform::splitPath(cFile);
    std::string ext = (!cExt.empty() && cExt[0] == '.') ? cExt : "." + cExt;
    return p.drive + p.dir + p.name + ext;
}

std::string CHANGEFILENAME(const std::string& cFile, const std::string& cName) {
    platform::PathParts p = platform::splitPath(cFile);
    return p.drive + p.dir + cName + p.ext;
}
