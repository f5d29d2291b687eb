#include "filetrans/protocol.h"

#include "filetrans/formats.h"
#include "filetrans/runtexts.h"
#include "foundation/notify.h"
#include "foundation/numbers.h"
#include "geodesy/transrequest.h"
#include "shell/config.h"
#include "shell/startup.h"

namespace {

const char* const kCrLf = "\r\n";
const std::string kLongRule(50, '-');
const std::string kShortRule(20, '-');
const char* const kArrow = "   -->";

// The system lines of one side: system, zone (left out for a system
// without zones), reference system.
std::string sideLines(const PROTOCOLSIDE& side) {
    std::string t = side.system + kCrLf;
    if (!side.noZones) {
        std::string z = side.zone;
        const std::size_t cut = z.find(" (");
        if (cut != std::string::npos && cut > 0)
            z.erase(cut);
        t += z + kCrLf;
    }
    t += side.reference + kCrLf;
    return t;
}

std::string sidePart(bool numeric, uint16_t system, uint16_t d, const TRANSPOINT& p, bool numericHeightWide) {
    std::string t;
    if (numeric) {
        double x = p.x, y = p.y;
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
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder + "protocol.log";
}

bool PROTOKOLL::OPEN(RUNHOST& host) {
    CLOSE(host);
    const std::string name = fileName();
    platform::FileHandle h = platform::invalidFile;
    if (startedFresh_) {
        h = platform::openFile(name, platform::FileAccess::write);
        // A protocol removed meanwhile is made again.
        if (h == platform::invalidFile && !platform::fileExists(name) && !platform::isDirectory(name))
            h = platform::createFile(name);
    } else {
        h = platform::createFile(name);
        if (h != platform::invalidFile)
            startedFresh_ = true;
    }
    if (h == platform::invalidFile) {
        host.runState()._NHANDLEP = platform::invalidFile;
        CLOSE(host);
        host.runState()._LPROTOKOLLOFFEN = false;
        return false;
    }
    platform::seekFile(h, 0, 2);
    host.runState()._NHANDLEP = h;
    host.runState()._LPROTOKOLLOFFEN = true;
    return true;
}

void PROTOKOLL::CLOSE(RUNHOST& host) {
    if (host.runState()._NHANDLEP > 0)
        platform::closeFile(host.runState()._NHANDLEP);
    host.runState()._NHANDLEP = 0;
}

void PROTOKOLL::put(RUNHOST& host, const std::string& bytes) {
    if (host.runState()._NHANDLEP <= 0)
        return;
    if (platform::writeFile(host.runState()._NHANDLEP, bytes.data(), bytes.size()) == static_cast<std::int64_t>(bytes.size()))
        return;
    // A protocol that lost a line (a full disk) is no record of the run any
    // more: it is closed, and the user hears of it once, while the run goes on.
    CLOSE(host);
    host.runState()._LPROTOKOLLOFFEN = false;
    if (goMsg)
        goMsg->MELDUNGFEHLER(fileName() + ": " + host.text(runtexts::kTargetNotWritten), "SystemHand");
}

void PROTOKOLL::WRITELINE(RUNHOST& host, const std::string& line) {
    put(host, line + kCrLf);
}

void PROTOKOLL::SEPARATOR(RUNHOST& host) {
    if (host.runState()._NHANDLEP > 0 && platform::seekFile(host.runState()._NHANDLEP, 0, 1) > 0)
        put(host, kCrLf);
}

std::string PROTOKOLL::systemBlock(const RUNHOST& host) {
    return kShortRule + kCrLf + sideLines(host.protocolSide(true)) + kArrow + kCrLf +
           sideLines(host.protocolSide(false)) + kShortRule + kCrLf;
}

std::string PROTOKOLL::valueLine(const RUNHOST& host, const TRANSPOINT& source, const TRANSPOINT& target) {
    const PROTOCOLSIDE from = host.protocolSide(true);
    const PROTOCOLSIDE to = host.protocolSide(false);
    return sidePart(from.numeric, from.systemNumber, from.decimals, source, true) + " --> " +
           sidePart(to.numeric, to.systemNumber, to.decimals, target, true);
}

void PROTOKOLL::SCHREIBEPROTOKOLLKOPF(RUNHOST& host, const std::string& source, const std::string& target) {
    if (host.runState()._NHANDLEP <= 0)
        return;
    SEPARATOR(host);
    WRITELINE(host, kLongRule);
    WRITELINE(host, source);
    WRITELINE(host, kArrow);
    WRITELINE(host, target);
    put(host, systemBlock(host));
}

void PROTOKOLL::SCHREIBEPROTOKOLLWERT(RUNHOST& host, const TRANSPOINT& source, const TRANSPOINT& target) {
    // The block without its leading short rule: system lines, arrow, system
    // lines, short rule.
    const std::string full = systemBlock(host);
    const std::string block = full.substr(kShortRule.size() + 2);
    const std::string value = valueLine(host, source, target);
    if (value == lastValue_)
        return;
    if (!OPEN(host))
        return;
    if (block != lastBlock_) {
        SEPARATOR(host);
        WRITELINE(host, kLongRule);
        put(host, block);
        lastBlock_ = block;
    }
    WRITELINE(host, value);
    // What a failed write lost is written again next time.
    if (host.runState()._NHANDLEP > 0) {
        lastValue_ = value;
    } else {
        lastBlock_ = "X";
    }
    CLOSE(host);
}
