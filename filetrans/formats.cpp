#include "filetrans/formats.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "foundation/text.h"

namespace {

struct ReaderRow {
    SOURCEKEY key;
    READERMAKER make;
};
struct WriterRow {
    TARGETKEY key;
    WRITERMAKER make;
};

std::vector<ReaderRow>& readers() {
    static std::vector<ReaderRow> rows;
    return rows;
}
std::vector<WriterRow>& writers() {
    static std::vector<WriterRow> rows;
    return rows;
}
bool& builtInDone() {
    static bool done = false;
    return done;
}

bool fits(MATCH m, bool value) { return m == MATCH::any || (m == MATCH::yes) == value; }
MATCH of(bool value) { return value ? MATCH::yes : MATCH::no; }
bool fitsKey(const SOURCEKEY& row, const SOURCEKEY& run) {
    auto is = [](MATCH m) { return m == MATCH::yes; };
    return row.type == run.type && fits(row.alphanumeric, is(run.alphanumeric)) &&
           fits(row.lineIndependent, is(run.lineIndependent)) && fits(row.bySeparator, is(run.bySeparator)) &&
           fits(row.blankNotation, is(run.blankNotation));
}

bool occurs(const std::string& upperLine, const std::string& word) {
    return !word.empty() && upperLine.find(word) != std::string::npos;
}

// The words of a set in use (count 1 to 3).
std::vector<std::string> wordsOf(uint16_t count, const std::string& a, const std::string& b, const std::string& c) {
    std::vector<std::string> w;
    if (count >= 1)
        w.push_back(a);
    if (count >= 2)
        w.push_back(b);
    if (count >= 3)
        w.push_back(c);
    return w;
}

}  // namespace

RECORDTEXTS textsOf(RUNTEXTS& t) {
    return {&t._CTEXTVOR, &t._CTEXTZWISCHENXY, &t._CTEXTZWISCHENYZ, &t._CTEXTNACH, &t._CPUNKTNAME, &t._CPUNKTBESCHR};
}

void LINEWRITER::takeSystems(RUNCONTEXT& run) {
    if (settings_)
        return;
    const RUNSETTINGS& w = run.settings();
    systemSource_ = w.systemSource;
    systemTarget_ = w.systemTarget;
    settings_ = &w;
}

const LINEFORMATTER* LINEWRITER::lineFormatter(RUNCONTEXT& run) {
    takeSystems(run);
    return this;
}

bool LINEWRITER::WRITE(RUNCONTEXT& run, const RECORD& source, const RECORD& target, int64_t) {
    takeSystems(run);
    FORMAT(source, target, textsOf(run.texts), line_);
    return run.target().WRITE(line_);
}

// ---------------------------------------------------------------- table

void addReader(const SOURCEKEY& key, READERMAKER maker) { readers().push_back({key, std::move(maker)}); }
void addWriter(const TARGETKEY& key, WRITERMAKER maker) { writers().push_back({key, std::move(maker)}); }

void resetFileFormats(bool lBuiltIn) {
    readers().clear();
    writers().clear();
    builtInDone() = false;
    if (lBuiltIn)
        registerFileFormats();
}

void registerFileFormats() {
    if (builtInDone())
        return;
    builtInDone() = true;
    addBuiltInFormats();
}

FILETYPE sourceTypeOf(const RUNSETTINGS& w) {
    if (w._LTEXTQUELL)
        return FILETYPE::text;
    if (w._LCSVQUELL)
        return FILETYPE::csv;
    if (w._LDBASEQUELL)
        return FILETYPE::dbase;
    if (w._LSHAPEQUELL)
        return FILETYPE::shape;
    if (w._LGENERQUELL)
        return FILETYPE::generate;
    return FILETYPE::none;
}

FILETYPE targetTypeOf(const RUNSETTINGS& w) {
    if (w._LTEXTZIEL)
        return FILETYPE::text;
    if (w._LCSVZIEL)
        return FILETYPE::csv;
    if (w._LDBASEZIEL)
        return FILETYPE::dbase;
    if (w._LSHAPEZIEL)
        return FILETYPE::shape;
    if (w._LGENERZIEL)
        return FILETYPE::generate;
    if (w._LKMLZIEL)
        return FILETYPE::kml;
    if (w._LGPXZIEL)
        return FILETYPE::gpx;
    return FILETYPE::none;
}

SOURCEKEY sourceKeyOf(const RUNSETTINGS& w) {
    SOURCEKEY k;
    k.type = sourceTypeOf(w);
    const bool alpha = w._NKOORDTYPQ != 0;
    k.alphanumeric = of(alpha);
    k.lineIndependent = of(w._LZEILENUNAB);
    k.bySeparator = of(w._LSEPARATORQUELL);
    k.blankNotation = of(alpha && k.type == FILETYPE::text && w.systemSource == 894);
    return k;
}

TARGETKEY targetKeyOf(const RUNSETTINGS& w) {
    TARGETKEY k;
    k.type = targetTypeOf(w);
    k.intermediate = of(w._LSHAPEQUELL || w._LSHAPEZIEL || w._LGENERQUELL || w._LGENERZIEL);
    return k;
}

std::unique_ptr<COORDREADER> findReader(const SOURCEKEY& key) {
    for (const ReaderRow& row : readers())
        if (fitsKey(row.key, key))
            return row.make();
    return nullptr;
}

std::unique_ptr<COORDWRITER> findWriter(const TARGETKEY& key) {
    for (const WriterRow& row : writers())
        if (row.key.type == key.type && fits(row.key.intermediate, key.intermediate == MATCH::yes))
            return row.make();
    return nullptr;
}

// ---------------------------------------------------------------- defaults

bool COORDREADER::OPEN(RUNCONTEXT& run) {
    const RUNSETTINGS& w = run.settings();
    const std::string& name = w._CDATEINAMEQ;
    run.source = platform::openFile(name, platform::FileAccess::read);
    if (run.source == platform::invalidFile) {
        run.source = 0;
        run.refuse(name, run.text(runtext::kCannotOpen));
        return false;
    }
    const std::int64_t length = platform::seekFile(run.source, 0, 2);
    if (length <= 0) {
        run.refuse(name, run.text(runtext::kFileEmpty));
        CLOSE(run);
        return false;
    }
    platform::seekFile(run.source, 0, 0);
    run.readOffset = 0;
    return true;
}

void COORDREADER::CLOSE(RUNCONTEXT& run) {
    if (run.source > 0)
        platform::closeFile(run.source);
    run.source = 0;
}

bool COORDWRITER::OPEN(RUNCONTEXT& run) {
    const RUNSETTINGS& w = run.settings();
    if (!run.target().OPEN(w._CDATEINAMEZ, w._LDATEIERWEITERN)) {
        run.refuse(w._CDATEINAMEZ, run.text(runtext::kCannotOpen));
        return false;
    }
    return true;
}

bool COORDWRITER::COPYLINE(RUNCONTEXT& run) {
    const RUNSETTINGS& w = run.settings();
    if (w._LCSVQUELL && w._LCSVZIEL && !w._CSEPARATORQUELL.empty() && w._CSEPARATORQUELL != w._CSEPARATORZIEL) {
        std::string& t = run.texts._CTEXTVOR;
        std::string out;
        for (std::size_t i = 0; i < t.size();) {
            if (t.compare(i, w._CSEPARATORQUELL.size(), w._CSEPARATORQUELL) == 0) {
                out += w._CSEPARATORZIEL;
                i += w._CSEPARATORQUELL.size();
            } else {
                out += t[i++];
            }
        }
        t = out;
    }
    return run.target().WRITE(run.texts._CTEXTVOR + "\r\n");
}

bool COORDWRITER::COMMIT(RUNCONTEXT& run) { return run.target().COMMIT(); }

void COORDWRITER::DISCARD(RUNCONTEXT& run) { run.target().DISCARD(); }

// ---------------------------------------------------------------- line filter

LESESTATUS FILTERZEILE(const RUNSETTINGS& w, RUNTEXTS& texts, const std::string& cLine, int64_t nLine) {
    const bool words = (w._LWORTFILTERAKTIV && w._NWORTFILTERCOUNT >= 1 && w._NWORTFILTERCOUNT <= 3) ||
                       (w._LWORTSELEKTAKTIV && w._NWORTSELEKTCOUNT >= 1 && w._NWORTSELEKTCOUNT <= 3);
    // The words were upper-cased with the ANSI letters (umlauts and
    // accents included), so the line is folded the same way.
    const std::string upperLine = words ? text::upperAnsi(cLine) : std::string();
    bool filtered = false;
    bool blank = false;
    if (nLine <= static_cast<int64_t>(w._NZEILENUEBERLESEN)) {
        filtered = true;
    } else if (w._LLEERZEILEAKTIV &&
               cLine.find_first_not_of(std::string(" \t\r\n")) == std::string::npos) {
        filtered = true;
        blank = true;
    } else {
        if (w._LWORTFILTERAKTIV && w._NWORTFILTERCOUNT >= 1 && w._NWORTFILTERCOUNT <= 3) {
            const auto list = wordsOf(w._NWORTFILTERCOUNT, w._CWORTFILTER1, w._CWORTFILTER2, w._CWORTFILTER3);
            const std::size_t found = std::count_if(list.begin(), list.end(),
                                                    [&](const std::string& word) { return occurs(upperLine, word); });
            filtered = list.size() == 1 ? found == 1 : (w._LWORTFILTERUND ? found == list.size() : found > 0);
        }
        if (!filtered && w._LWORTSELEKTAKTIV && w._NWORTSELEKTCOUNT >= 1 && w._NWORTSELEKTCOUNT <= 3) {
            const auto list = wordsOf(w._NWORTSELEKTCOUNT, w._CWORTSELEKT1, w._CWORTSELEKT2, w._CWORTSELEKT3);
            const std::size_t found = std::count_if(list.begin(), list.end(),
                                                    [&](const std::string& word) { return occurs(upperLine, word); });
            filtered = list.size() == 1 ? found == 0 : (w._LWORTSELEKTUND ? found < list.size() : found == 0);
        }
    }
    if (!filtered)
        return lesestatus::READ;
    if (!w._LFILTERKOPIE)
        return lesestatus::FILTERED_DROP;
    texts._CTEXTVOR = blank ? std::string() : text::trimmedRight(cLine);
    return lesestatus::FILTERED_COPY;
}
