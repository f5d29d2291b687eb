/*
 * Reads ArcInfo generate text into intermediate records and writes feature groups back as generate
 * text. The Importer reads the whole source once to decide between a point file and a line and
 * polygon file, seeks back to the start, then reads it again as that kind. Errors of the whole
 * file are thrown as Failure from any depth and shown once in run(), while a value that is no
 * number drops only its point or feature. The export walks the groups with FeatureWalk and builds
 * all lines of a feature before writing any.
 */
#include "geoformats/generate.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <memory>

#include "filetrans/scanvalues.h"
#include "filetrans/linesource.h"
#include "foundation/language.h"
#include "foundation/numbers.h"
#include "foundation/text.h"
#include "geoformats/featurewalk.h"
#include "geoformats/geotexts.h"
#include "geoformats/shapeengine.h"
#include "shell/protocol.h"

namespace geoformats {

namespace {

// This is the longest numeric line the import takes, after leading blanks are trimmed, and the
// longest line the export writes, so exported text always reads back.
constexpr std::size_t kMaxLine = 100;
// A text line holding this word, in any case, ends a feature or the file.
constexpr std::string_view kEndWord = "END";

enum class GenText {
    neitherKind = 1,
    idLineTwoValues = 2,
    flatVertexInHeightFeature = 3,
    endWithoutCoordinate = 4,
    polygonTooShort = 5,
    lineTooShort = 6,
    lineTooLong = 8,
    readError = 9,
    idOutOfRange = 10,
};

const char* fallback(GenText t) {
    switch (t) {
    case GenText::neitherKind: return "The generate file is neither a point file nor a line or polygon file.";
    case GenText::idLineTwoValues: return "Generate file, line #: an id line with two values.";
    case GenText::flatVertexInHeightFeature: return "Generate file, line #: a coordinate without height in a feature with heights.";
    case GenText::endWithoutCoordinate: return "Generate file, line #: END before any coordinate of the feature.";
    case GenText::polygonTooShort: return "Generate file, line #: a polygon needs at least two vertices besides its label point.";
    case GenText::lineTooShort: return "Generate file, line #: a line needs at least two vertices.";
    case GenText::lineTooLong: return "Generate file, line #: the line is longer than 100 bytes.";
    case GenText::readError: return "The generate file cannot be read.";
    case GenText::idOutOfRange: return "Generate file, line #: the id is out of range.";
    }
    return "-";
}

// The enum value is the text's number in the GENERATE section; the line number goes along as text,
// 0 where none applies.
std::string genText(GenText which, int64_t line = 0) {
    return sectionText("GENERATE", static_cast<int>(which), fallback(which), std::to_string(line));
}

bool isNumberChar(char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+'; }

// The longest prefix of s from pos that reads as a number, and where it
// ends; false when it holds no digit (or overflows).
bool leadingNumber(const std::string& s, std::size_t pos, double& value, std::size_t& stop) {
    // Only the text after the sign goes to from_chars, which takes no leading '+'; the sign is
    // applied afterwards. Example: "-12.5E3" parses "12.5E3" to 12500, returns -12500 and stops
    // after the 3.
    std::size_t i = pos;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    const std::size_t mantissa = i;
    bool digits = false;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9')
        ++i, digits = true;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i, digits = true;
    }
    if (!digits)
        return false;
    std::size_t end = i;
    // Only an upper-case E followed by a digit is an exponent: "1E5" reads as 100000, while "1e5"
    // and "2E" stop before the letter.
    if (i < s.size() && s[i] == 'E') {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        if (j < s.size() && s[j] >= '0' && s[j] <= '9') {
            while (j < s.size() && s[j] >= '0' && s[j] <= '9')
                ++j;
            end = j;
        }
    }
    std::string text = s.substr(mantissa, end - mantissa);
    if (!text.empty() && text[0] == '.')
        text.insert(text.begin(), '0');
    double v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // An exponent too large, as in "1E999", fails here instead of giving infinity.
    if (r.ec != std::errc() || !std::isfinite(v))
        return false;
    value = negative ? -v : v;
    stop = end;
    return true;
}

// A number that runs on into a letter, a digit, a point, "_" or a sign
// ("45a789.120", "1.2.3", "2.5e3", "12-5") is no value: read up to where it
// stops it would silently be another number.
bool runsOn(const std::string& s, std::size_t stop) {
    return stop < s.size() && (gluedToNumber(s[stop]) || s[stop] == '+' || s[stop] == '-');
}

// One line of the source: CR, LF or CR LF ends it. False at the end of the
// data; error set on a read error.
bool readLine(std::istream& in, std::string& line, bool& error) {
    // Bytes come from the stream buffer one by one, so a lone CR ends a line as LF does. An
    // exception from the buffer is a read error, not the end of the data.
    line.clear();
    std::streambuf* sb = in.rdbuf();
    bool any = false;
    for (;;) {
        int c;
        try {
            c = sb->sbumpc();
        } catch (...) {
            error = true;
            return false;
        }
        if (c == std::char_traits<char>::eof())
            return any;
        any = true;
        if (c == '\n')
            return true;
        if (c == '\r') {
            if (sb->sgetc() == '\n')
                sb->sbumpc();
            return true;
        }
        line.push_back(static_cast<char>(c));
    }
}

// badNumber: a numeric line with a value that is no number.
enum class LineKind { blank, text, end, numeric, badNumber };

// t is already trimmed on the left. A line that starts like a number is numeric whatever follows;
// any other line is END when it holds the word anywhere, in any case, and text otherwise.
LineKind kindOf(const std::string& t) {
    if (t.empty())
        return LineKind::blank;
    if (isNumberChar(t[0]))
        return LineKind::numeric;
    return text::containsNoCase(t, kEndWord) ? LineKind::end : LineKind::text;
}

struct Failure {
    std::string text;
};

class Importer {
public:
    Importer(TempRecordFile& temp, const RunHooks& hooks, std::vector<std::string>* recordErrors)
        : temp_(temp), hooks_(hooks), recordErrors_(recordErrors) {}

    // Every Failure lands here and is shown once; the temp file is rewound whether the import
    // succeeded or not.
    bool run(std::istream& in) {
        bool ok = false;
        try {
            ok = decideKind(in) && (pointFile_ ? readPoints(in) : readFeatures(in));
        } catch (const Failure& f) {
            report(f.text);
        }
        temp_.rewind();
        return ok;
    }

private:
    void report(const std::string& t) {
        hooks_.showError(t);
        hooks_.protocolLine(t);
    }
    [[noreturn]] void fail(GenText t) { throw Failure{genText(t, lineNo_)}; }
    // The messages processed when due, for every line and vertex; a cancel
    // taken there ends the import.
    void pulse() {
        // This throws, unlike cancelled(), so it can end the import from inside decideKind or a
        // vertex loop.
        if (hooks_.interrupted())
            throw Failure{hooks_.textOf(mainText::kCancelled)};
    }

    // A value that is no number makes its point or feature an error of its
    // own, with the text every coordinate reader gives, and the import goes
    // on with the next one.
    void recordError() {
        // lineNo_ is the line that held the bad value; with a recordErrors list the texts wait
        // there, otherwise each is shown at once.
        const std::string t = readerErrorText(hooks_.textOf(mainText::kLine), lineNo_, hooks_.textOf(mainText::kNoCoordinate));
        if (recordErrors_)
            recordErrors_->push_back(t);
        else
            report(t);
    }

    // Passes over the rest of a feature: up to its END or the end of the data.
    void skipFeature(std::istream& in) {
        LineKind kind;
        std::vector<double> n;
        while (next(in, kind, n))
            if (kind == LineKind::end)
                return;
    }

    // The next line: kind and values. False at the end of the data. Every
    // line pulses: one feature may run over millions of lines.
    bool next(std::istream& in, LineKind& kind, std::vector<double>& numbers) {
        std::string raw;
        bool error = false;
        for (;;) {
            pulse();
            if (!readLine(in, raw, error)) {
                if (error || in.bad())
                    throw Failure{genText(GenText::readError)};
                return false;
            }
            ++lineNo_;
            const std::string t = text::trimmedLeft(raw, text::kBlankTab);
            kind = kindOf(t);
            if (kind == LineKind::blank)
                continue;
            if (kind == LineKind::numeric) {
                // An over-long numeric line is fatal and is checked before its values; a bad value
                // only marks the line badNumber for the caller.
                if (t.size() > kMaxLine)
                    fail(GenText::lineTooLong);
                if (!scanGenerateNumbers(t, numbers))
                    kind = LineKind::badNumber;
            }
            return true;
        }
    }

    // A point file has one END, as its last line, and only lines of three
    // or four values; a line and polygon file has an END after every
    // feature and one more at the end, or lines of one or two values.
    bool decideKind(std::istream& in) {
        // One full pass gathers the evidence. "1,10,20", "2,30,40", "END" has one END, no short
        // line and ends on END, so it is a point file. "1", "10,20", "30,40", "END", "END" has
        // short lines, so it is a line and polygon file.
        LineKind kind;
        std::vector<double> numbers;
        int ends = 0;
        bool shortLine = false, numericAfterEnd = false, lastIsEnd = false, anyNumeric = false;
        while (next(in, kind, numbers)) {
            if (kind == LineKind::end) {
                ++ends;
                lastIsEnd = true;
            } else if (kind == LineKind::numeric || kind == LineKind::badNumber) {
                anyNumeric = true;
                lastIsEnd = false;
                if (kind == LineKind::numeric && numbers.size() < 3)
                    shortLine = true;
                if (ends > 0)
                    numericAfterEnd = true;
            }
        }
        // clear() drops the end-of-file state so the seek can work. A stream that still fails
        // after it is a read error, not a file of neither kind.
        in.clear();
        in.seekg(0);
        lineNo_ = 0;
        if (ends == 0 || !in) {
            if (!in)
                throw Failure{genText(GenText::readError)};
            fail(GenText::neitherKind);
        }
        if (shortLine || ends >= 2 || numericAfterEnd) {
            pointFile_ = false;
            return true;
        }
        // Reached with exactly one END, no numeric line after it and no readable line under three
        // values; such a file is a point file.
        if (lastIsEnd || !anyNumeric) {
            pointFile_ = true;
            return true;
        }
        fail(GenText::neitherKind);
    }

    int32_t idOf(double v) {
        // The value is rounded to the nearest integer; NaN fails the range test as well, since
        // every comparison with it is false. Example: 2147483647.6 rounds to 2147483648 and is out
        // of range.
        const double r = std::round(v);
        if (!(r >= std::numeric_limits<int32_t>::min() && r <= std::numeric_limits<int32_t>::max()))
            fail(GenText::idOutOfRange);
        return static_cast<int32_t>(r);
    }

    // Unlike pulse(), a cancel here is reported at once and returns false, so the reader ends
    // unsuccessfully without a Failure.
    bool cancelled() {
        hooks_.pumpMessages();
        if (hooks_.cancelled()) {
            report(hooks_.textOf(mainText::kCancelled));
            return true;
        }
        return false;
    }

    void write(const TEMPSATZ& r) {
        if (!temp_.append(r))
            throw Failure{geoText(GeoText::tempNotWritten)};
    }

    void progress() {
        if (hooks_.tick()) {
            hooks_.showProgress(hooks_.textOf(mainText::kFeaturesRead) + ": " + std::to_string(features_));
            hooks_.pumpMessages();
        }
    }

    void hint3D(int32_t shapeType) {
        // features_ is still 0 only for the first point or feature, so the hint appears at most
        // once per import.
        if (features_ == 0 && hooks_.mode3D && shapeType < 10)
            hooks_.showHint(hooks_.textOf(mainText::kNoHeightsIn3D));
    }

    bool readPoints(std::istream& in) {
        LineKind kind;
        std::vector<double> n;
        while (next(in, kind, n)) {
            // The bad value is reported. Lines of fewer than three values, text lines and END
            // lines are passed over without a message.
            if (kind == LineKind::badNumber)
                recordError();
            if (kind != LineKind::numeric || n.size() < 3)
                continue;
            if (cancelled())
                return false;
            TEMPSATZ r;
            r.rid = idOf(n[0]);
            r.shapeType = n.size() >= 4 ? 11 : 1;
            r.part = 1;
            r.x = n[1];
            r.y = n[2];
            r.z = n.size() >= 4 ? n[3] : 0.0;
            hint3D(r.shapeType);
            r.feature = ++features_;
            progress();
            write(r);
        }
        return true;
    }

    bool readFeatures(std::istream& in) {
        LineKind kind;
        std::vector<double> n;
        // Consecutive features with the same id become parts 1, 2 and so on of one record id; a
        // new id restarts at 1. Since part starts at 0, even a first id of -1 gets part 1.
        int64_t previousId = -1;
        int32_t part = 0;
        for (;;) {
            // An id line expected.
            if (cancelled())
                return false;
            bool found = false;
            // The search for an id line also passes over the file's closing END; reaching the end
            // of data here ends the import successfully. A bad value before an id drops everything
            // up to the next END.
            while (next(in, kind, n)) {
                if (kind == LineKind::badNumber) {
                    recordError();
                    skipFeature(in);
                } else if (kind == LineKind::numeric) {
                    found = true;
                    break;
                }
            }
            if (!found)
                return true;
            const int32_t id = idOf(n[0]);
            const int64_t idBefore = previousId;
            const int32_t partBefore = part;
            part = id == previousId ? part + 1 : 1;
            previousId = id;
            if (n.size() == 2)
                fail(GenText::idLineTwoValues);
            int32_t type = 3;
            bool label = false;
            std::vector<TEMPSATZ> list;
            // Three or more values make the id line a polygon label point, type 5, or 15 with a
            // height; otherwise the feature is a line, type 3.
            if (n.size() >= 3) {
                label = true;
                type = n.size() >= 4 ? 15 : 5;
                TEMPSATZ p;
                p.x = n[1];
                p.y = n[2];
                p.z = n.size() >= 4 ? n[3] : 0.0;
                list.push_back(p);
            }
            // The lines of the feature.
            bool ended = false;
            bool bad = false;
            while (next(in, kind, n)) {
                if (kind == LineKind::end) {
                    ended = true;
                    break;
                }
                if (kind == LineKind::badNumber && !bad) {
                    recordError();
                    bad = true;
                }
                // After the first bad value, the feature's lines are read only to find its END.
                // Vertex lines of one or four values add no vertex.
                if (kind != LineKind::numeric || bad)
                    continue;
                if (n.size() == 2) {
                    if (type > 10)
                        fail(GenText::flatVertexInHeightFeature);
                    TEMPSATZ v;
                    v.x = n[0];
                    v.y = n[1];
                    list.push_back(v);
                } else if (n.size() == 3) {
                    TEMPSATZ v;
                    v.x = n[0];
                    v.y = n[1];
                    v.z = n[2];
                    list.push_back(v);
                    // A height on any vertex lifts the type by 10, turning 3 into 13 or 5 into 15;
                    // a later two-value vertex is then fatal.
                    if (type < 10)
                        type += 10;
                }
            }
            if (bad) {
                // The feature is left out whole; the next one of its id
                // takes its part number.
                previousId = idBefore;
                part = partBefore;
                if (!ended)
                    return true;
                continue;
            }
            // Only a line feature can be empty, since a polygon's list always holds its label
            // point. END right after the id line is fatal, while the end of data there ends the
            // import.
            if (list.empty()) {
                if (!ended)
                    return true;
                fail(GenText::endWithoutCoordinate);
            }
            // A polygon needs its label point plus two vertices, a list of 3; a line needs two
            // vertices.
            if (label && list.size() < 3)
                fail(GenText::polygonTooShort);
            if (!label && list.size() < 2)
                fail(GenText::lineTooShort);
            hint3D(type);
            const int32_t feature = ++features_;
            progress();
            std::size_t first = 0;
            // A polygon ring is closed on its first vertex after the label point, index 1. A line
            // whose first and last vertices coincide becomes a polygon without label point: 3
            // becomes 5 and 13 becomes 15.
            if (label) {
                if (list[1].x != list.back().x || list[1].y != list.back().y)
                    list.push_back(list[1]);
            } else if (list.front().x == list.back().x && list.front().y == list.back().y) {
                type += 2;
            }
            for (std::size_t i = first; i < list.size(); ++i) {
                pulse();
                TEMPSATZ r = list[i];
                r.rid = id;
                r.shapeType = type;
                // Only the label point carries labelPointPart; every vertex, the closing copy
                // included, carries the feature's part number.
                r.part = label && i == 0 ? labelPointPart : part;
                r.feature = feature;
                write(r);
            }
            // Data ending inside a feature still writes that feature, then ends the import.
            if (!ended)
                return true;
        }
    }

    TempRecordFile& temp_;
    const RunHooks& hooks_;
    std::vector<std::string>* recordErrors_;
    bool pointFile_ = false;
    int64_t lineNo_ = 0;
    int32_t features_ = 0;
};

// A coordinate as the export writes it: NORMNUM's 15 characters where they
// hold the number, else the whole part in full with one decimal, since
// asterisks would be no number at all. Empty for a value that no number
// text holds (not finite).
std::string coord(double v) {
    // When NORMNUM gives asterisks for a value too wide for 15 characters, fixed notation with one
    // decimal follows; the 400-byte buffer holds even the largest finite double written that way.
    if (!std::isfinite(v))
        return std::string();
    std::string s = NORMNUM(v, 15, true);
    if (s.find('*') == std::string::npos)
        return s;
    char buffer[400];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 1);
    return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string();
}

}  // namespace

bool scanGenerateNumbers(const std::string& line, std::vector<double>& numbers) {
    numbers.clear();
    if (line.empty() || !isNumberChar(line[0]))
        return false;
    double v = 0;
    std::size_t stop = 0;
    if (!leadingNumber(line, 0, v, stop) || runsOn(line, stop))
        return false;
    numbers.push_back(v);
    // Between values anything that belongs to no number divides: blanks,
    // commas, semicolons, words.
    for (std::size_t i = stop; i < line.size() && numbers.size() < 4; ++i) {
        if (!isNumberChar(line[i]))
            continue;
        if (!leadingNumber(line, i, v, stop) || runsOn(line, stop))
            return false;
        numbers.push_back(v);
        i = stop - 1;
    }
    return true;
}

bool importGenerate(std::istream& in, TempRecordFile& temp, const RunHooks& hooks,
                    std::vector<std::string>* recordErrors) {
    Importer importer(temp, hooks, recordErrors);
    return importer.run(in);
}

bool importGenerate(const std::string& path, TempRecordFile& temp, const RunHooks& hooks,
                    std::vector<std::string>* recordErrors) {
    // The file is opened in binary so CR and LF reach readLine unchanged. A file that cannot be
    // opened is reported here as a read error.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        const std::string t = genText(GenText::readError);
        hooks.showError(t);
        hooks.protocolLine(t);
        return false;
    }
    return importGenerate(in, temp, hooks, recordErrors);
}

bool exportGenerate(TempRecordFile& temp, const std::function<bool(const std::string&)>& writeLine,
                    const RunHooks& hooks) {
    // With Options {true, true}, this single pass announces, and an unknown shape type ends the
    // walk before the 3D notice is shown.
    FeatureWalk walk(temp, hooks, writeLine, FeatureWalk::Options{true, true});
    std::vector<std::string> lines;
    // Every vertex asks: a feature may hold millions.
    auto goOn = [&walk] { return walk.goOn(); };
    while (walk.next()) {
        const TEMPSATZ& head = walk.head();
        const std::size_t firstVertex = walk.firstVertex();
        const int base = head.shapeType % 10;
        const bool heights = hooks.mode3D || head.shapeType / 10 == 1;
        // A value that no number text holds makes the line unreadable.
        bool unwritable = false;
        bool notANumber = false;
        auto xyz = [&](const TEMPSATZ& e) {
            // z is "0" without heights only so that it never counts as unwritable; it is then not
            // written.
            const std::string x = coord(e.x), y = coord(e.y), z = heights ? coord(e.z) : std::string("0");
            unwritable = unwritable || x.empty() || y.empty() || z.empty();
            notANumber = notANumber || std::isnan(e.x) || std::isnan(e.y) || (heights && std::isnan(e.z));
            std::string s = x + "," + y;
            if (heights)
                s += "," + z;
            return s;
        };
        const std::string id = std::to_string(head.rid);
        const std::vector<TEMPSATZ>& entries = walk.entries();
        std::vector<TEMPSATZ> v(entries.begin() + static_cast<std::ptrdiff_t>(firstVertex), entries.end());
        lines.clear();
        if (base == 1) {
            lines.push_back(id + "," + xyz(head));
        } else if (base == 8) {
            lines.push_back(id);
            for (std::size_t i = 0; i < v.size() && goOn(); ++i)
                lines.push_back(xyz(v[i]));
            lines.push_back("END");
        } else if (base == 3) {
            lines.push_back(id);
            for (std::size_t i = 0; i < v.size() && goOn(); ++i) {
                // Each new part of a line is written as a feature of its own with the same id,
                // which the import reads back as the next part.
                if (i > 0 && v[i].part != v[i - 1].part) {
                    lines.push_back("END");
                    lines.push_back(id);
                }
                lines.push_back(xyz(v[i]));
            }
            lines.push_back("END");
        } else {
            // A cancel inside closeRings leaves a partial ring, so the feature is dropped before
            // any line is built from it.
            const std::vector<TEMPSATZ> ring = closeRings(v, 0, nullptr, goOn);
            if (walk.failed())
                break;
            // A polygon's id line carries its label point or, without one, the first ring vertex.
            // Each later ring repeats the id line with its own first vertex.
            lines.push_back(id + "," + xyz(firstVertex == 1 ? head : ring.front()));
            for (std::size_t i = 0; i < ring.size() && goOn(); ++i) {
                if (i > 0 && ring[i].part != ring[i - 1].part) {
                    lines.push_back("END");
                    lines.push_back(id + "," + xyz(ring[i]));
                }
                lines.push_back(xyz(ring[i]));
            }
            lines.push_back("END");
        }
        if (walk.failed())
            break;
        // The reader takes lines of at most kMaxLine bytes: a feature it
        // could not read back is refused, not written.
        for (const std::string& l : lines)
            unwritable = unwritable || l.size() > kMaxLine;
        // The feature is refused before any of its lines is written, and the walk ends with an
        // error naming its id.
        if (unwritable) {
            walk.fail(geoText(notANumber ? GeoText::coordinateNotANumber : GeoText::coordinateTooLarge, id));
            break;
        }
        for (std::size_t i = 0; i < lines.size() && goOn(); ++i)
            walk.put(lines[i]);
    }
    // The closing END is written even after an error, unless a write failed.
    return walk.end("END");
}

// ---- reader ----

bool GENERREADER::importSource(const std::string& path, TempRecordFile& temp, const RunHooks& hooks) {
    return importGenerate(path, temp, hooks, &recordErrors_);
}

// ---- writer ----

bool GENERWRITER::FINISH(RUNCONTEXT& run, bool cancelled) {
    if (!temp_)
        return false;
    // A cancelled run gets the closing END and nothing else.
    if (cancelled)
        return run.target().WRITE("END\r\n");
    temp_->endLoop();
    return exportGenerate(
        *temp_, [&run](const std::string& l) { return run.target().WRITE(l + "\r\n"); }, hooksOf(run));
}

void registerGenerateFormats() {
    SOURCEKEY source;
    source.type = FILETYPE::generate;
    // Each factory call makes a new reader or writer for FILETYPE::generate, as source and as
    // target.
    addReader(source, [] { return std::make_unique<GENERREADER>(); });
    TARGETKEY target;
    target.type = FILETYPE::generate;
    addWriter(target, [] { return std::make_unique<GENERWRITER>(); });
}

}  // namespace geoformats
