/*
 * Writes the transformation protocol: it names and opens the file, appends lines with CR LF,
 * writes the head of a file run and single-calculation entries. OPEN must come before any write,
 * and every write checks _NHANDLEP, which CLOSE leaves at 0. Any failed write closes the file, so
 * later writes are skipped. lastBlock_ and lastValue_ carry the last written entry from call to
 * call, so a repeated value is skipped and the system block is written only when it changes.
 */
#include "filetrans/protocol.h"

#include "filetrans/formats.h"
#include "foundation/notify.h"
#include "foundation/numbers.h"
#include "geodesy/transrequest.h"
#include "mainwin/dtakoordtrans.h"
#include "foundation/numbers.h"
#include "shell/config.h"

namespace {

const char* const kCrLf = "\r\n";
const std::string kLongRule(50, '-');
const std::string kShortRule(20, '-');
const char* const kArrow = "   -->";

// The system lines of one side: system, zone (left out for a system
// without zones), reference system.
std::string sideLines(const COMBOBOX* system, const COMBOBOX* zone, const COMBOBOX* reference) {
    std::string t = (system ? system->CURRENTTEXT() : std::string()) + kCrLf;
    bool noZones = false;
    // If any zone item has list number 1000, the side has no zone line.
    if (zone)
        for (int row = 1; row <= zone->ITEMCOUNT(); ++row)
            if (listNumberOf(zone->GETITEMVALUE(row)) == 1000)
                noZones = true;
    if (!noZones) {
        std::string z = zone ? zone->CURRENTTEXT() : std::string();
        // The zone text is cut before " (", so "Zone 32 (UTM)" becomes "Zone 32". A text that
        // starts with " (" is kept whole.
        const std::size_t cut = z.find(" (");
        if (cut != std::string::npos && cut > 0)
            z.erase(cut);
        t += z + kCrLf;
    }
    t += (reference ? reference->CURRENTTEXT() : std::string()) + kCrLf;
    return t;
}

std::string sidePart(bool numeric, uint16_t system, uint16_t d, const TRANSPOINT& p, bool numericHeightWide) {
    std::string t;
    if (numeric) {
        double x = p.x, y = p.y;
        // Only systems 1 and 32 are rounded before formatting. Every other system is formatted as
        // it stands.
        if (system == 1) {
            x = GRADROUNDG(x, d);
            y = GRADROUNDG(y, d);
        } else if (system == 32) {
            x = GRADROUNDN(x, d);
            y = GRADROUNDN(y, d);
        }
        t = FORMNUMZERO(x, 17, d) + " " + FORMNUMZERO(y, 17, d);
        if (gl3DMode)
            t += " " + NORMNUMZERO(p.h, 17);
    } else {
        t = p.text;
        if (gl3DMode)
            t += " " + FORMNUMZERO(p.h, 9, 4);
    }
    (void)numericHeightWide;
    return t;
}

}  // namespace

std::string PROTOKOLL::fileName() {
    std::string folder = gcProtocolDir;
    // "C:/logs" becomes "C:/logs/protocol.log". An empty folder gives "protocol.log" alone.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder + "protocol.log";
}

bool PROTOKOLL::OPEN(DTAKOORDTRANS& w) {
    CLOSE(w);
    const std::string name = fileName();
    platform::FileHandle h = platform::invalidFile;
    if (startedFresh_) {
        h = platform::openFile(name, platform::FileAccess::write);
        // A protocol removed meanwhile is made again.
        if (h == platform::invalidFile && !platform::fileExists(name) && !platform::isDirectory(name))
            h = platform::createFile(name);
    } else {
        // startedFresh_ is set only when creation succeeds, so each opening creates the file again
        // until one creation has worked.
        h = platform::createFile(name);
        if (h != platform::invalidFile)
            startedFresh_ = true;
    }
    if (h == platform::invalidFile) {
        // CLOSE then leaves _NHANDLEP at 0, the value that put and SCHREIBEPROTOKOLLKOPF treat as
        // closed.
        w._NHANDLEP = platform::invalidFile;
        CLOSE(w);
        w._LPROTOKOLLOFFEN = false;
        return false;
    }
    // The seek to the end makes every write an append, and makes the current position equal the
    // file size, which SEPARATOR relies on.
    platform::seekFile(h, 0, 2);
    w._NHANDLEP = h;
    w._LPROTOKOLLOFFEN = true;
    return true;
}

void PROTOKOLL::CLOSE(DTAKOORDTRANS& w) {
    if (w._NHANDLEP > 0)
        platform::closeFile(w._NHANDLEP);
    w._NHANDLEP = 0;
}

void PROTOKOLL::put(DTAKOORDTRANS& w, const std::string& bytes) {
    if (w._NHANDLEP <= 0)
        return;
    // A short write counts as a failure, just like a failed one.
    if (platform::writeFile(w._NHANDLEP, bytes.data(), bytes.size()) == static_cast<std::int64_t>(bytes.size()))
        return;
    // A protocol that lost a line (a full disk) is no record of the run any
    // more: it is closed, and the user hears of it once, while the run goes on.
    CLOSE(w);
    w._LPROTOKOLLOFFEN = false;
    if (goMsg)
        goMsg->MELDUNGFEHLER(fileName() + ": " + w._ASPRACHE(19), "SystemHand");
}

void PROTOKOLL::WRITELINE(DTAKOORDTRANS& w, const std::string& line) {
    put(w, line + kCrLf);
}

void PROTOKOLL::SEPARATOR(DTAKOORDTRANS& w) {
    // After OPEN's seek to the end, the current position is the file's size, so the empty line
    // goes only into a file that is not empty.
    if (w._NHANDLEP > 0 && platform::seekFile(w._NHANDLEP, 0, 1) > 0)
        put(w, kCrLf);
}

std::string PROTOKOLL::systemBlock(DTAKOORDTRANS& w) {
    return kShortRule + kCrLf + sideLines(w.oDCCOMKOORDQ, w.oDCCOMSTRQ, w.oDCCOMBEZQ) + kArrow + kCrLf +
           sideLines(w.oDCCOMKOORDZ, w.oDCCOMSTRZ, w.oDCCOMBEZZ) + kShortRule + kCrLf;
}

std::string PROTOKOLL::valueLine(DTAKOORDTRANS& w, const TRANSPOINT& source, const TRANSPOINT& target) {
    const SYSTEMSELECTION& sel = w.systemSelection();
    return sidePart(sel._NKOORDTYPQ == 0, listNumberOf(w.COMKOORDQ()), sel._NNKSMAXQ, source, true) + " --> " +
           sidePart(sel._NKOORDTYPZ == 0, listNumberOf(w.COMKOORDZ()), sel._NNKSMAXZ, target, true);
}

void PROTOKOLL::SCHREIBEPROTOKOLLKOPF(DTAKOORDTRANS& w) {
    if (w._NHANDLEP <= 0)
        return;
    SEPARATOR(w);
    WRITELINE(w, kLongRule);
    WRITELINE(w, w._CDATEINAMEQ);
    WRITELINE(w, kArrow);
    WRITELINE(w, w._CDATEINAMEZ);
    put(w, systemBlock(w));
}

void PROTOKOLL::SCHREIBEPROTOKOLLWERT(DTAKOORDTRANS& w, const TRANSPOINT& source, const TRANSPOINT& target) {
    // The block without its leading short rule: system lines, arrow, system
    // lines, short rule.
    const std::string full = systemBlock(w);
    // The 2 skips the CR LF after the leading short rule.
    const std::string block = full.substr(kShortRule.size() + 2);
    const std::string value = valueLine(w, source, target);
    // A repeat is found before the file is opened, so it costs no open and close.
    if (value == lastValue_)
        return;
    if (!OPEN(w))
        return;
    // A new long rule and system block are written only when the systems differ from the last
    // entry written.
    if (block != lastBlock_) {
        SEPARATOR(w);
        WRITELINE(w, kLongRule);
        put(w, block);
        lastBlock_ = block;
    }
    WRITELINE(w, value);
    // What a failed write lost is written again next time.
    if (w._NHANDLEP > 0) {
        lastValue_ = value;
    } else {
        // A real block always holds a short rule, so it never equals "X", and the next entry
        // writes its block again.
        lastBlock_ = "X";
    }
    CLOSE(w);
}
