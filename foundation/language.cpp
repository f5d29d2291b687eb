#include "foundation/language.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <dirent.h>
#include <map>

#include "foundation/codepages.h"
#include "foundation/inifiles.h"
#include "foundation/text.h"
#include "platform/ansi.h"
#include "platform/appinfo.h"
#include "platform/profile.h"
#include "platform/runtime.h"

namespace {

// One value of a language file counts with at most 999 characters.
constexpr std::size_t kValueBuffer = 1000;
// A list section is read with a 2000-byte buffer.
constexpr std::size_t kListBuffer = 2000;

void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    std::size_t pos = 0;
    while ((pos = s.find(from, pos)) != std::string::npos) {
        s.replace(pos, from.size(), to);
        pos += to.size();
    }
}

// ---- the read cache: per file, while its identity, size and time stay ----

struct FileStamp {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = -1;
    long long mtimeNs = 0;
    bool operator==(const FileStamp& o) const {
        return dev == o.dev && ino == o.ino && size == o.size && mtimeNs == o.mtimeNs;
    }
};

struct CachedFile {
    FileStamp stamp;
    // lower-case section name -> (lower-case key -> value); a section the
    // file lacks maps to an empty table.
    std::map<std::string, std::map<std::string, std::string>> sections;
};

std::map<std::string, CachedFile>& cache() {
    static std::map<std::string, CachedFile> files;
    return files;
}

bool stampOf(const std::string& file, FileStamp& stamp) {
    struct stat st {};
    if (file.empty() || stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    stamp.dev = st.st_dev;
    stamp.ino = st.st_ino;
    stamp.size = st.st_size;
    stamp.mtimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    return true;
}

// The section of a file as read now, from the cache while the file is
// unchanged.
const std::map<std::string, std::string>* sectionOf(const std::string& file, const std::string& section) {
    FileStamp stamp;
    if (!stampOf(file, stamp)) {
        cache().erase(file);
        return nullptr;
    }
    CachedFile& entry = cache()[file];
    if (!(entry.stamp == stamp)) {
        entry.stamp = stamp;
        entry.sections.clear();
    }
    const std::string key = text::lowerAscii(section);
    auto it = entry.sections.find(key);
    if (it != entry.sections.end())
        return &it->second;
    std::map<std::string, std::string> values;
    // The whole section in one read: a buffer larger than the file.
    const std::string list =
        platform::readProfileSection(section, static_cast<std::size_t>(stamp.size) + 16, file);
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find('\0', start);
        if (end == std::string::npos)
            end = list.size();
        const std::string entryText = list.substr(start, end - start);
        start = end + 1;
        const std::size_t eq = entryText.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string k = text::lowerAscii(text::trimmed(entryText.substr(0, eq), text::kBlankTab));
        if (k.empty() || values.count(k))
            continue;  // the first entry of a key counts
        std::string v = text::trimmed(entryText.substr(eq + 1), text::kBlankTab);
        if (v.size() > kValueBuffer - 1)
            v.resize(kValueBuffer - 1);
        values.emplace(k, std::move(v));
    }
    return &entry.sections.emplace(key, std::move(values)).first->second;
}

std::string lookupIn(const std::string& file, const std::string& section, const std::string& key) {
    const auto* values = sectionOf(file, section);
    if (!values)
        return "";
    auto it = values->find(text::lowerAscii(key));
    return it == values->end() ? std::string() : it->second;
}

// The current and the English file and the current code page, taken anew
// for every look-up.
struct Sources {
    std::string current;
    std::string english;
    int codePage = 0;
};

Sources sources() { return {GETSPRACHPFAD(gcLanguage), GETSPRACHPFAD("eng"), GETSPRACHCODEPAGE(gcLanguage)}; }

std::string lookup(const Sources& src, const std::string& section, const std::string& key) {
    std::string v = lookupIn(src.current, section, key);
    if (v.empty())
        v = lookupIn(src.english, section, key);
    return v;
}

std::string convert(const std::string& text, int codePage) {
    if (codePage == 0 || text.empty())
        return text;
    std::string out;
    uint32_t length = 0;
    if (!CONVMULTIBYTE2MULTIBYTE(text, USUAL(codePage), out, length, USUAL(0)))
        return text;
    return out;
}

}  // namespace

// ---------------------------------------------------------------- texts

const std::string& LanguageTexts::operator()(int n) const {
    static const std::string missing = "-";
    if (n < 1 || static_cast<std::size_t>(n) > texts_.size())
        return missing;
    return texts_[static_cast<std::size_t>(n) - 1];
}

std::string GETSPRACHPFAD(const std::string& cCode) {
    for (const LANGUAGEROW& row : gaLanguages)
        if (row.code == cCode)
            return row.path;
    return "";
}

int GETSPRACHCODEPAGE(const std::string& cCode) {
    for (const LANGUAGEROW& row : gaLanguages)
        if (row.code == cCode)
            return row.codePage;
    return 0;
}

bool ISSPRACHE(const std::string& cCode) {
    if (cCode.empty())
        return false;
    for (const LANGUAGEROW& row : gaLanguages)
        if (row.code == cCode)
            return true;
    return false;
}

std::vector<ControlText> GETSPRACHFILECONTROL(const WINDOW& oWindow, std::vector<CONTROL*>& aControls) {
    platform::pumpMessages();
    const Sources src = sources();
    aControls = oWindow.GETALLCHILDREN();
    std::vector<ControlText> result(aControls.size());
    const std::string section = oWindow.CLASSNAME() + "_CONTROL";
    for (std::size_t i = 0; i < aControls.size(); ++i) {
        const CONTROL* c = aControls[i];
        if (!c->HASHYPERLABEL())
            continue;
        std::string caption = lookup(src, section, c->NAME() + "_C");
        if (!caption.empty()) {
            caption = convert(caption, src.codePage);
            replaceAll(caption, "<LF>", "\r\n");
        }
        std::string description = lookup(src, section, c->NAME() + "_D");
        if (!description.empty()) {
            description = convert(description, src.codePage);
            replaceAll(description, "<LF>", "\n");
        }
        result[i].caption = std::move(caption);
        result[i].description = std::move(description);
    }
    return result;
}

LanguageTexts GETSPRACHFILETEXT(const std::string& cClassName, const std::string& cSuffix) {
    const Sources src = sources();
    const std::string section = cClassName + "_" + cSuffix;
    std::vector<std::string> texts(100, "-");
    for (int n = 1; n <= 100; ++n) {
        char key[16] = "STRING_";
        key[7] = static_cast<char>('0' + n / 100);
        key[8] = static_cast<char>('0' + n / 10 % 10);
        key[9] = static_cast<char>('0' + n % 10);
        key[10] = '\0';
        std::string v = lookup(src, section, key);
        if (v.empty())
            break;  // this and every later number stay "-"
        v = convert(v, src.codePage);
        replaceAll(v, "<LF>", "\r\n");
        replaceAll(v, "<#>", "#");
        texts[static_cast<std::size_t>(n) - 1] = std::move(v);
    }
    return LanguageTexts(std::move(texts));
}

LanguageTexts GETSPRACHFILETEXT(const WINDOW& oWindow, const std::string& cSuffix) {
    return GETSPRACHFILETEXT(oWindow.CLASSNAME(), cSuffix);
}

std::vector<std::vector<std::string>> GETSPRACHFILEMENUE(const std::string& cClassName,
                                                         const std::vector<std::string>& aCommands) {
    const Sources src = sources();
    const std::string section = cClassName + "_MENUE";
    std::vector<std::vector<std::string>> rows;
    rows.reserve(aCommands.size());
    for (const std::string& command : aCommands) {
        if (command.empty()) {
            rows.push_back({"-"});
            continue;
        }
        std::string caption = lookup(src, section, command + "_C");
        if (caption.empty()) {
            rows.push_back({"-"});
            continue;
        }
        caption = convert(caption, src.codePage);
        std::string description = lookup(src, section, command + "_D");
        if (description.empty()) {
            rows.push_back({caption});
        } else {
            rows.push_back({caption, convert(description, src.codePage)});
        }
    }
    return rows;
}

std::vector<std::vector<std::string>> GETSPRACHFILEMENUE(const WINDOW& oWindow,
                                                         const std::vector<std::string>& aCommands) {
    return GETSPRACHFILEMENUE(oWindow.CLASSNAME(), aCommands);
}

std::vector<std::pair<std::string, std::string>> GETSPRACHFILELIST(const std::string& cClassName,
                                                                   const std::string& cSuffix) {
    const Sources src = sources();
    const std::string section = cClassName + "_" + cSuffix;
    ARRAY list;
    if (!src.current.empty())
        list = GETINISECTION(section, src.current, kListBuffer);
    if (!list && !src.english.empty())
        list = GETINISECTION(section, src.english, kListBuffer);
    if (!list)
        return {{"-", "-"}};
    std::vector<std::pair<std::string, std::string>> rows;
    for (const USUAL& row : *list) {
        const ARRAY& r = row.asArray();
        if (!r || r->size() < 2)
            continue;
        rows.emplace_back(convert((*r)[0].asString(), src.codePage), (*r)[1].asString());
    }
    return rows;
}

std::vector<std::pair<std::string, std::string>> GETSPRACHFILELIST(const WINDOW& oWindow, const std::string& cSuffix) {
    return GETSPRACHFILELIST(oWindow.CLASSNAME(), cSuffix);
}

LanguageTexts applyLanguageTexts(WINDOW& oWindow) {
    std::vector<CONTROL*> controls;
    const std::vector<ControlText> texts = GETSPRACHFILECONTROL(oWindow, controls);
    LanguageTexts numbered = GETSPRACHFILETEXT(oWindow);
    oWindow.CAPTION(numbered(1));
    for (std::size_t i = 0; i < controls.size() && i < texts.size(); ++i) {
        const ControlText& t = texts[i];
        const bool hasCaption = t.caption && !t.caption->empty();
        const bool hasDescription = t.description && !t.description->empty();
        if (!hasCaption && !hasDescription)
            continue;
        HYPERLABEL label = controls[i]->GETHYPERLABEL();
        if (hasCaption)
            label.CAPTION = *t.caption;
        if (hasDescription)
            label.DESCRIPTION = *t.description;
        controls[i]->SETHYPERLABEL(label);
    }
    return numbered;
}

// ---------------------------------------------------------------- the table

std::vector<LANGUAGEROW> buildLanguageTable(const std::string& cFolder) {
    std::vector<std::string> names;
    if (DIR* d = opendir(cFolder.empty() ? "." : cFolder.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string n = e->d_name;
            const std::string l = text::lowerAscii(n);
            if (l.size() == 11 && l.compare(0, 4, "pvx_") == 0 && l.compare(7, 4, ".lng") == 0)
                names.push_back(n);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    const int ansi = platform::ansiCodePage();
    std::vector<LANGUAGEROW> table;
    for (const std::string& n : names) {
        LANGUAGEROW row;
        row.path = cFolder + n;
        std::string code = GETINISTRING("LANGUAGE", "LANG_ISO", row.path);
        if (code.empty())
            code = n.substr(4, 3);
        row.code = text::lowerAscii(code);
        row.number = row.code == "ger" ? 1 : 2;
        row.name = GETINISTRING("LANGUAGE", "LANG_TEXT", row.path);
        if (row.name.empty())
            continue;
        const std::string fileCp = GETINISTRING("LANGUAGE", "LANG_CODEPAGE_FILE", row.path);
        int cp = fileCp.empty() ? 0 : text::leadingInt(text::trimmedLeft(fileCp, text::kBlankTab));
        if (cp > 0 && (!isCodePageAvailable(cp) || cp == ansi))
            cp = 0;
        row.codePage = std::max(cp, 0);
        row.confirm = true;
        const std::string compCp = GETINISTRING("LANGUAGE", "LANG_CODEPAGE_COMP", row.path);
        if (!compCp.empty()) {
            const int comp = text::leadingInt(text::trimmedLeft(compCp, text::kBlankTab));
            if (comp > 0 && comp == ansi)
                row.confirm = false;
        }
        table.push_back(std::move(row));
    }
    if (table.empty()) {
        LANGUAGEROW none;
        none.code = "???";
        none.number = 2;
        none.path = cFolder + "pvx_???.lng";
        none.name = "No language files found";
        none.codePage = 0;
        none.confirm = false;
        table.push_back(none);
    }
    return table;
}

std::string languageForPrimaryId(int nPrimaryId, const std::vector<LANGUAGEROW>& aTable) {
    std::string code;
    switch (nPrimaryId) {
    case 7: code = "ger"; break;
    case 12: code = "fra"; break;
    case 22: code = "prt"; break;
    case 10:
    case 3:
    case 45: code = "spa"; break;
    case 8: code = "ell"; break;
    case 36: code = "slv"; break;
    default: code = "eng"; break;
    }
    auto has = [&](const std::string& c) {
        return std::any_of(aTable.begin(), aTable.end(), [&](const LANGUAGEROW& r) { return r.code == c; });
    };
    if (has(code))
        return code;
    if (has("eng"))
        return "eng";
    return aTable.empty() ? std::string("eng") : aTable.front().code;
}

int userPrimaryLanguageId() {
    const std::string name = platform::systemLocaleName();  // "de_DE", "C"
    if (name.size() < 2 || name == "C")
        return 0;
    const uint16_t id = LANG2LANGID(name.substr(0, 2));
    return id & 0x3FF;
}
