/*
 * Writes measurement records as semicolon-separated lines and shows the record file with an
 * outside program. open decides whether to extend, create or refuse the file. Each line then joins
 * pending_, and flushPending writes the queue in order at end_, the offset after the last complete
 * line. A failed write keeps its line queued for the next append or close, and close cuts off any
 * partly written tail. viewRecordFile tries the configured editor, then the desktop, then the last
 * resort.
 */
#include "gps/recordfile.h"

#include <unistd.h>

#include <cstring>

#include "gps/settings.h"
#include "platform/runtime.h"

namespace gps {

namespace {

// A zero error code gives a generic text, so lastError_ is never empty after a failure.
std::string errorText() {
    const std::uint32_t code = FError();
    return code ? std::string(std::strerror(static_cast<int>(code))) : std::string("write failed");
}

// What an existing file begins with: its first line (without line end),
// and whether it holds anything at all.
bool firstLine(const std::string& path, std::string& line, bool& empty) {
    // Only the first 256 bytes are read. A file that cannot be opened or read returns FALSE, and
    // open then treats it as not a record file.
    platform::FileHandle h = platform::openFile(path, platform::FileAccess::read);
    if (h == platform::invalidFile)
        return false;
    char buf[256];
    std::int64_t n = platform::readFile(h, buf, sizeof buf);
    platform::closeFile(h);
    if (n < 0)
        return false;
    empty = n == 0;
    line.assign(buf, static_cast<std::size_t>(n));
    std::size_t end = line.find_first_of("\r\n");
    if (end != std::string::npos)
        line.resize(end);
    return true;
}

}  // namespace

std::string recordLine(const GpsRecordFields& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i)
            line += ';';
        line += fields[i];
    }
    return line;
}

RecordOpen GPSRECORDFILE::open(const std::string& path, bool extend,
                               const std::function<bool(const std::string&)>& askReplace,
                               const std::string& protocolFile) {
    if (isOpen())
        return RecordOpen::alreadyOpen;
    if (path.empty())
        return RecordOpen::noName;
    if (!protocolFile.empty() && sameFile(path, protocolFile))
        return RecordOpen::badName;
    lastError_.clear();
    pending_.clear();
    written_ = 0;
    dirtyTail_ = false;

    // Extending a record file with content appends to it. Extending an empty record file falls
    // through to creating it, with no question asked. Any other existing file needs askReplace's
    // consent, or the result is cancelled.
    bool append = false;
    if (platform::fileExists(path)) {
        std::string head;
        bool empty = false;
        const bool readable = firstLine(path, head, empty);
        const bool recordFile = readable && (empty || head == GPS_RECORD_HEADER);
        if (extend && recordFile && !empty)
            append = true;
        else if (!(extend && recordFile) && !(askReplace && askReplace(path)))
            return RecordOpen::cancelled;
    }

    if (append) {
        handle_ = platform::openFile(path, platform::FileAccess::readWrite);
        if (handle_ == platform::invalidFile) {
            lastError_ = errorText();
            return RecordOpen::failed;
        }
        end_ = platform::seekFile(handle_, 0, 2);
        path_ = path;
        // A last line without its line end would swallow the first record.
        char last = '\n';
        if (end_ > 0 && platform::seekFile(handle_, end_ - 1, 0) >= 0)
            platform::readFile(handle_, &last, 1);
        // Only a final '\n' counts as a line end, so a file ending in a bare CR also gets CR LF
        // added.
        if (last != '\n') {
            pending_.push_back("\r\n");
            if (!flushPending()) {
                close();
                return RecordOpen::failed;
            }
            written_ = 0;
        }
        return RecordOpen::opened;
    }

    handle_ = platform::createFile(path);
    if (handle_ == platform::invalidFile) {
        lastError_ = errorText();
        return RecordOpen::failed;
    }
    path_ = path;
    end_ = 0;
    pending_.push_back(std::string(GPS_RECORD_HEADER) + "\r\n");
    if (!flushPending()) {
        // close runs flushPending again, which could overwrite lastError_. The first error is
        // saved here and restored after the queued header is dropped.
        std::string why = lastError_;
        close();
        pending_.clear();
        lastError_ = why;
        return RecordOpen::failed;
    }
    written_ = 0;
    return RecordOpen::created;
}

// Each write seeks to end_ first, so a retried record overwrites a partial earlier attempt. The
// loop stops at the first failure, and that record and all later ones stay queued in order.
bool GPSRECORDFILE::flushPending() {
    if (!isOpen())
        return false;
    while (!pending_.empty()) {
        const std::string& text = pending_.front();
        if (platform::seekFile(handle_, end_, 0) != end_) {
            lastError_ = errorText();
            return false;
        }
        std::int64_t w = platform::writeFile(handle_, text.data(), text.size());
        if (w != static_cast<std::int64_t>(text.size())) {
            // A part may have reached the file: the next attempt writes over it.
            if (w > 0)
                dirtyTail_ = true;
            lastError_ = errorText();
            return false;
        }
        end_ += w;
        ++written_;
        pending_.erase(pending_.begin());
    }
    return true;
}

bool GPSRECORDFILE::append(const std::string& line) {
    // The line is queued before the open check, so a record given while no file is open is kept
    // and counted by unwritten().
    pending_.push_back(line + "\r\n");
    if (!isOpen()) {
        lastError_ = "record file not open";
        return false;
    }
    return flushPending();
}

bool GPSRECORDFILE::close() {
    // With no file open, close succeeds only if nothing is still queued. After a failed close, the
    // queue is kept.
    if (!isOpen())
        return pending_.empty();
    bool ok = flushPending();
    if (ok && dirtyTail_)
        ok = ::truncate(path_.c_str(), end_) == 0;  // drop a part of a failed record
    if (!platform::closeFile(handle_))
        ok = false;
    handle_ = platform::invalidFile;
    return ok && pending_.empty();
}

bool viewRecordFile(const std::string& path, const std::string& editor, const RecordViewer& viewer) {
    if (path.empty())
        return false;
    // The name is one argument; a name that looks like an option is made a path.
    const std::string arg = path[0] == '-' ? "./" + path : path;
    if (!editor.empty() && viewer.startProgram && viewer.startProgram(editor, {arg}))
        return true;
    if (viewer.openWithDesktop && viewer.openWithDesktop(path))
        return true;
    return viewer.lastResort && viewer.lastResort(arg);
}

}  // namespace gps
