/*
 * Keeps one open platform file handle per GCSLOGFILE and appends entries through a pending buffer.
 * Every write seeks to the end of the file first. Reading goes line by line from the current
 * position, with a length cap. Seek origins 0, 1 and 2 address the start, the current position and
 * the end; writes and SIZE leave the position at the end, so a reader must position again
 * afterwards. Stamps come from a test clock when one is set, else from the local time.
 */
#include "controls/logfile.h"

#include <ctime>
#include <vector>

#include "platform/runtime.h"

namespace {

// A function-local static, built on first use; while it is empty, the real clock is used.
std::function<GCSLOGFILE::Stamp()>& clockSlot() {
    static std::function<GCSLOGFILE::Stamp()> slot;
    return slot;
}

// Keeps only the last two decimal digits: 7 gives "07" and 123 gives "23".
std::string twoDigits(int n) {
    std::string s(2, '0');
    s[0] = static_cast<char>('0' + (n / 10) % 10);
    s[1] = static_cast<char>('0' + n % 10);
    return s;
}

GCSLOGFILE::Stamp realStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    GCSLOGFILE::Stamp s;
    // tm_year counts from 1900 and tm_mon from 0; splitting the year into two pairs gives it four
    // digits.
    const int year = local.tm_year + 1900;
    s.date = twoDigits(year / 100) + twoDigits(year % 100) + twoDigits(local.tm_mon + 1) +
             twoDigits(local.tm_mday);
    s.time = twoDigits(local.tm_hour) + ":" + twoDigits(local.tm_min) + ":" + twoDigits(local.tm_sec);
    return s;
}

GCSLOGFILE::Stamp currentStamp() {
    const auto& clock = clockSlot();
    return clock ? clock() : realStamp();
}

}  // namespace

void GCSLOGFILE::setClock(std::function<Stamp()> clock) {
    clockSlot() = std::move(clock);
}

GCSLOGFILE::GCSLOGFILE(const std::string& cFileName, bool lLineBreak, bool lDate, bool lTime, bool lAppend,
                       uint32_t nLineLength)
    : lineBreak_(lLineBreak), date_(lDate), time_(lTime), fileName_(cFileName), lineLength_(nLineLength) {
    lastError_ = FError();
    // Appending needs both an existing file and lAppend; in every other case createFile is used.
    if (platform::fileExists(cFileName) && lAppend)
        handle_ = platform::openFile(cFileName, platform::FileAccess::readWrite);
    else
        handle_ = platform::createFile(cFileName);
    if (handle_ == platform::invalidFile) {
        lastError_ = FError();
        open_ = false;
    } else {
        open_ = true;
    }
}

GCSLOGFILE::~GCSLOGFILE() {
    CLOSE();
}

bool GCSLOGFILE::writePending() {
    if (!open_) {
        lastError_ = FError();
        return false;
    }
    // Origin 2: pending text always goes to the current end, wherever reading left the position.
    if (platform::seekFile(handle_, 0, 2) < 0) {
        lastError_ = FError();
        return false;
    }
    // A full write clears the buffer; a failed write with a result of 0 or less keeps all of it.
    const int64_t written = platform::writeFile(handle_, buffer_.data(), buffer_.size());
    if (written == static_cast<int64_t>(buffer_.size())) {
        buffer_.clear();
        return true;
    }
    lastError_ = FError();
    // Only what did not reach the file stays pending, so a later write does
    // not repeat the part that is already there.
    if (written > 0)
        buffer_.erase(0, static_cast<size_t>(written));
    return false;
}

bool GCSLOGFILE::WRITE(const std::string& cText) {
    if (date_ || time_) {
        const Stamp s = currentStamp();
        if (date_)
            buffer_ += s.date + " ";
        if (time_)
            buffer_ += s.time + " ";
    }
    // New text is added after any text still pending from a failed write, so entries keep their
    // order.
    buffer_ += cText;
    if (lineBreak_)
        buffer_ += "\r\n";
    return writePending();
}

bool GCSLOGFILE::WRITELINE(const std::string& cLine) {
    if (!open_)
        return false;
    // Written directly, so text pending in buffer_ is not part of it and goes out later, after
    // this line.
    const std::string line = cLine + "\r\n";
    if (platform::seekFile(handle_, 0, 2) < 0) {
        lastError_ = FError();
        return false;
    }
    if (platform::writeFile(handle_, line.data(), line.size()) == static_cast<int64_t>(line.size()))
        return true;
    lastError_ = FError();
    return false;
}

std::string GCSLOGFILE::READLINE() {
    if (!open_)
        return "";
    const char* data = nullptr;
    // Two bytes more than the line length, to see a CR LF right after a line
    // of full length.
    const int64_t shown = platform::peekFile(handle_, static_cast<size_t>(lineLength_) + 2, &data);
    lastError_ = FError();
    if (shown <= 0)
        return "";
    const size_t avail = static_cast<size_t>(shown);
    size_t end = 0;
    while (end < avail && end < lineLength_ && data[end] != '\r' && data[end] != '\n') ++end;
    std::string line(data, end);
    size_t skip = end;
    if (skip < avail && data[skip] == '\r')
        ++skip;
    if (skip < avail && data[skip] == '\n')
        ++skip;
    // Origin 1: the position moves by the line's bytes plus one CR and one LF that follow
    // directly; a lone CR or a lone LF is consumed too.
    platform::seekFile(handle_, static_cast<int64_t>(skip), 1);
    lastError_ = FError();
    return line;
}

void GCSLOGFILE::GOTOP() {
    if (open_)
        platform::seekFile(handle_, 0, 0);
}

void GCSLOGFILE::GOBOTTOM() {
    if (open_)
        platform::seekFile(handle_, 0, 2);
}

bool GCSLOGFILE::SEEK(int64_t nOffset, int nOrigin) {
    if (!open_)
        return false;
    if (platform::seekFile(handle_, nOffset, nOrigin) < 0) {
        lastError_ = FError();
        return false;
    }
    // A successful seek to the very end answers false.
    return !ISEOF();
}

bool GCSLOGFILE::ISEOF() const {
    if (!open_)
        return true;
    // Probes the end and then seeks back, so the position is unchanged; a failed position query
    // counts as end of file.
    const int64_t here = platform::seekFile(handle_, 0, 1);
    const int64_t end = platform::seekFile(handle_, 0, 2);
    platform::seekFile(handle_, here, 0);
    return here < 0 || here >= end;
}

uint32_t GCSLOGFILE::LINECOUNT() {
    uint32_t count = 0;
    if (!open_)
        return 0;
    while (!ISEOF()) {
        const int64_t before = platform::seekFile(handle_, 0, 1);
        READLINE();
        // Without this check, a position that does not advance would loop forever, for example
        // with line length 0 and text that does not start with CR or LF.
        if (platform::seekFile(handle_, 0, 1) <= before)
            break;  // a read error: nothing more can be counted
        ++count;
    }
    return count;
}

int64_t GCSLOGFILE::SIZE() {
    if (!open_)
        return 0;
    const int64_t size = platform::seekFile(handle_, 0, 2);
    if (size < 0)
        lastError_ = FError();
    return size < 0 ? 0 : size;
}

bool GCSLOGFILE::CLOSE() {
    if (!open_)
        return true;
    // The result of this flush is not checked; the handle is closed even when text is still
    // pending.
    if (!buffer_.empty())
        writePending();
    if (!platform::closeFile(handle_)) {
        lastError_ = FError();
        return false;
    }
    handle_ = platform::invalidFile;
    open_ = false;
    return true;
}
