#include "filetrans/linesource.h"

#include <charconv>

#include "foundation/lineread.h"
#include "foundation/text.h"
#include "platform/runtime.h"

namespace {
constexpr uint32_t kEndOfFile = 257;
}

bool readSourceLine(platform::FileHandle h, std::string& line, bool& tooLong, bool& failed) {
    tooLong = false;
    failed = false;
    FREADLINELARGE(h, kSourceLineLimit + 1, line);
    uint32_t status = FError();
    if (line.empty() && status != 0) {
        failed = status != kEndOfFile;
        return false;
    }
    if (line.size() <= kSourceLineLimit)
        return true;
    tooLong = true;
    // A piece that fills the whole chunk: the line goes on unless its line
    // end was taken along, which shows as a CR or LF right in front of the
    // file position.
    std::string piece = line;
    for (;;) {
        if (piece.size() <= kSourceLineLimit)
            break;
        if (platform::seekFile(h, -1, 1) < 0)
            break;
        const char* p = nullptr;
        const int64_t n = platform::peekFile(h, 1, &p);
        const bool ended = n == 1 && (p[0] == '\r' || p[0] == '\n');
        platform::seekFile(h, 1, 1);
        if (ended)
            break;
        FREADLINELARGE(h, kSourceLineLimit + 1, piece);
        status = FError();
        if (piece.empty() && status != 0)
            break;  // the end of the file (or a failure) ends the line too
    }
    return true;
}

int64_t readSourceBlock(platform::FileHandle h, int64_t offset, std::size_t count, std::string& out) {
    out.assign(count, ' ');
    if (platform::seekFile(h, offset, 0) < 0)
        return -1;
    const int64_t got = platform::readFile(h, out.data(), count);
    out.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return got;
}

std::string readerErrorText(const std::string& label, int64_t counter, const std::string& message) {
    return label + " " + std::to_string(counter) + ": " + message;
}

void readerError(RUNCONTEXT& run, std::string& error, int label, int64_t counter, int message) {
    error = readerErrorText(run.text(label), counter, run.text(message));
    run.SCHREIBEFEHLER(error);
}

LESESTATUS takeSourceLine(RUNCONTEXT& run, std::string& line, std::string& error, int64_t counter,
                          bool copyEmpty, bool& readFailed) {
    const RUNSETTINGS& w = run.settings();
    line.clear();
    if (readFailed || run.source <= 0)
        return lesestatus::END;
    bool tooLong = false, failed = false;
    if (!readSourceLine(run.source, line, tooLong, failed)) {
        if (!failed)
            return lesestatus::END;
        readFailed = true;
        readerError(run, error, runtext::kLine, counter, runtext::kCannotOpen);
        return lesestatus::ERROR;
    }
    if (tooLong) {
        readerError(run, error, runtext::kLine, counter, runtext::kLineTooLong);
        return lesestatus::ERROR;
    }
    if (w._LFILTERN) {
        const LESESTATUS f = run.FILTERZEILE(line, counter);
        if (f != lesestatus::READ)
            return f;
    }
    if (text::isBlank(line, text::kBlankTab)) {
        readerError(run, error, runtext::kLine, counter, runtext::kLineEmpty);
        if (copyEmpty) {
            run.texts._CTEXTVOR.clear();
            run.texts._CTEXTZWISCHENXY.clear();
            run.texts._CTEXTZWISCHENYZ.clear();
            run.texts._CTEXTNACH.clear();
            return lesestatus::ERROR_COPY;
        }
        return lesestatus::ERROR;
    }
    return lesestatus::READ;
}

bool isPlainNumber(const std::string& text, double& value) {
    const std::size_t a = text.find_first_not_of(' ');
    if (a == std::string::npos)
        return false;
    const std::size_t b = text.find_last_not_of(' ');
    std::size_t i = a;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') {
        negative = text[i] == '-';
        ++i;
    }
    // The digits go to a small buffer on the stack (a leading point gets a
    // 0 in front): this runs for every value of every record.
    std::string longer;
    char small[72];
    if (b - i + 2 > sizeof small)
        longer.resize(b - i + 2);
    char* digits = longer.empty() ? small : longer.data();
    std::size_t n = 0;
    bool point = false, digit = false;
    for (; i <= b; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
        if (n == 0 && c == '.')
            digits[n++] = '0';
        digits[n++] = c;
    }
    if (!digit)
        return false;
    double v = 0.0;
    const auto r = std::from_chars(digits, digits + n, v);
    if (r.ec != std::errc() || r.ptr != digits + n)
        return false;
    value = negative ? -v : v;
    return true;
}

// ---------------------------------------------------------------- LINEREADER

namespace {

void clearAround(const RECORDTEXTS& texts) {
    texts.vor->clear();
    texts.zwischenXY->clear();
    texts.zwischenYZ->clear();
    texts.nach->clear();
}

}  // namespace

LINEREADER::COPYRULES LINEREADER::copyRules(const RUNSETTINGS& w) const {
    COPYRULES r;
    r.keepTexts = w._LTEXTKOPIE;
    r.copyEmpty = w._LTEXTKOPIE;
    r.outsideCopy = w._LBEREICHKOPIE;
    r.pointNames = w._LPUNKTNAMEN;
    return r;
}

void LINEREADER::takeSettings(RUNCONTEXT& run) {
    if (ready_)
        return;
    const RUNSETTINGS& w = run.settings();
    rules_ = copyRules(w);
    SETUP(w);
    label_ = run.text(runtext::kLine);
    noNumber_ = run.text(runtext::kNoCoordinate);
    ready_ = true;
}

const LINEPARSER* LINEREADER::lineParser(RUNCONTEXT& run) {
    takeSettings(run);
    return this;
}

LESESTATUS LINEREADER::TAKELINE(RUNCONTEXT& run, std::string& line, std::string& error, int64_t counter) {
    takeSettings(run);
    const RECORDTEXTS texts = textsOf(run.texts);
    if (rules_.keepTexts || rules_.outsideCopy)
        clearAround(texts);
    if (rules_.pointNames) {
        texts.name->clear();
        texts.beschr->clear();
    }
    return takeSourceLine(run, line, error, counter, rules_.copyEmpty, readFailed_);
}

LESESTATUS LINEREADER::PARSE(const std::string& line, int64_t counter, RECORD& record, const RECORDTEXTS& texts,
                             std::string& error) const {
    LINEVALUES r;
    VALUES(line, r);
    if (r.result == LINEVALUES::NONUMBER) {
        error = readerErrorText(label_, counter, noNumber_);
        if (rules_.keepTexts) {
            clearAround(texts);
            *texts.vor = line;
            return lesestatus::ERROR_COPY;
        }
        return lesestatus::ERROR;
    }
    if (r.result == LINEVALUES::OUTSIDE) {
        if (rules_.outsideCopy) {
            clearAround(texts);
            *texts.vor = line;
            return lesestatus::OUTSIDE_COPY;
        }
        return lesestatus::PASSED;
    }
    if (rules_.keepTexts) {
        texts.vor->swap(r.before);
        texts.zwischenXY->swap(r.betweenXY);
        texts.zwischenYZ->swap(r.betweenYZ);
        texts.nach->swap(r.after);
    }
    if (rules_.pointNames) {
        if (!r.name.empty())
            *texts.name = r.name;
        if (!r.description.empty())
            *texts.beschr = r.description;
    }
    record = RECORD();
    record.x = r.x;
    record.y = r.y;
    record.h = r.h;
    record.text.swap(r.text);
    return lesestatus::READ;
}

LESESTATUS LINEREADER::READ(RUNCONTEXT& run, RECORD& record, std::string& error, int64_t counter) {
    const LESESTATUS taken = TAKELINE(run, line_, error, counter);
    if (taken != lesestatus::READ)
        return taken;
    const LESESTATUS status = PARSE(line_, counter, record, textsOf(run.texts), error);
    if (status == lesestatus::ERROR || status == lesestatus::ERROR_COPY)
        run.SCHREIBEFEHLER(error);
    return status;
}
