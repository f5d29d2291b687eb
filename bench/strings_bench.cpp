// Speed of the per-line string work of the file readers and writers:
// FASTAT against memmem over 100 MB, and CSV lines split with
// FASTTOKENCSVARRAY, their coordinates re-formatted with FORMNUM and joined
// with FASTWRITECSVARRAY, in lines per second on one core.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/csv.h"
#include "foundation/numbers.h"
#include "foundation/strings.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// Fixed-seed 64-bit linear congruential generator: every run builds the same text and lines, so
// figures compare across builds; next returns the top 31 bits of the state.
struct Lcg {
    uint64_t s = 88172645463325252ull;
    uint32_t next() {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>(s >> 33);
    }
};

// Best of a few runs, to keep out the noise of a shared machine.
template <typename F>
double best(int runs, F f) {
    // Keeps the shortest of the timings, since the minimum is the one least affected by other
    // load.
    double t = 1e30;
    for (int i = 0; i < runs; ++i) {
        auto t0 = Clock::now();
        f();
        t = std::min(t, secondsSince(t0));
    }
    return t;
}

// Each timed result is stored here; because the variable is volatile, the stores cannot be
// dropped, so the compiler must keep the work that produces them.
volatile uint64_t gSink;

void benchFastAt() {
    // 100 MiB, that is 104 857 600 bytes, filled from a 40-character alphabet; sizeof counts the
    // terminating zero, hence the − 1.
    const std::size_t size = 100u << 20;
    std::string text(size, ' ');
    Lcg rng;
    const char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789 ;.,";
    for (char& c : text)
        c = alphabet[rng.next() % (sizeof alphabet - 1)];
    // The needle holds capitals, which the alphabet lacks, so its only occurrence is the one
    // placed at the very end, and both searches scan the whole text.
    const std::string needle = "XQ;END";
    text.replace(size - needle.size(), needle.size(), needle);

    uint32_t pos = 0;
    const void* hit = nullptr;
    const double tFast = best(5, [&] { pos = FASTAT(needle, text, 1); });
    const double tMem = best(5, [&] { hit = memmem(text.data(), text.size(), needle.data(), needle.size()); });
    gSink = pos + reinterpret_cast<uintptr_t>(hit);
    // A ratio above 1 means FASTAT took longer than memmem.
    std::printf("FASTAT, 6-byte text found at the end of 100 MB: %.1f ms (%.2f GB/s), memmem %.1f ms; ratio %.2f\n",
                tFast * 1e3, size / tFast / 1e9, tMem * 1e3, tFast / tMem);

    // Many occurrences: the 60000th ";" against a memchr loop.
    const std::string sep = ";";
    const double tSep = best(5, [&] { pos = FASTAT(sep, text, 60000); });
    // The memchr loop starts one byte before the text so its first search begins at byte 0, and it
    // stops early on a null result; with one byte in 40 being ';', the 60000th lies about 2.4 MB
    // in.
    const double tLoop = best(5, [&] {
        const char* end = text.data() + text.size();
        const char* p = text.data() - 1;
        for (int n = 0; n < 60000 && p; ++n)
            p = static_cast<const char*>(std::memchr(p + 1, ';', end - (p + 1)));
        hit = p;
    });
    gSink = pos + reinterpret_cast<uintptr_t>(hit);
    std::printf("FASTAT, 60000th \";\": %.3f ms, memchr loop %.3f ms; ratio %.2f\n", tSep * 1e3, tLoop * 1e3,
                tSep / tLoop);
}

void benchCsv() {
    const int lines = 1000000;
    std::vector<std::string> source;
    source.reserve(lines);
    Lcg rng;
    char buf[160];
    for (int i = 0; i < lines; ++i) {
        // Eastings run from 4 400 000 to 4 599 999.99, northings from 5 300 000 to 5 499 999.99
        // and heights from 0 to 1999.99, each a whole number of centimetres.
        const double e = 4400000 + (rng.next() % 20000000) / 100.0;
        const double n = 5300000 + (rng.next() % 20000000) / 100.0;
        const double h = (rng.next() % 200000) / 100.0;
        // point name; easting; northing; height; a quoted text with a separator inside
        std::snprintf(buf, sizeof buf, "P%06d;%s;%s;%s;\"Mark %d; \"\"stone\"\"\"", i, FORMNUM(e, 17, 3).c_str(),
                      FORMNUM(n, 17, 3).c_str(), FORMNUM(h, 17, 2).c_str(), i % 97);
        source.emplace_back(buf);
    }

    // The array functions: an array of USUAL values per line.
    std::size_t bytes = 0;
    const double tArray = best(3, [&] {
        bytes = 0;
        for (const std::string& line : source) {
            ARRAY f = FASTTOKENCSVARRAY(line, ";", "\"", false);
            // Fields 1 to 3 are easting, northing and height, with index 0 the point name; each is
            // read, shifted by 0.5 and re-formatted, so the join writes changed text.
            for (int k = 1; k <= 3; ++k)
                (*f)[k] = USUAL(FORMNUM(readNumber((*f)[k].asString()) + 0.5, 17, 3));
            bytes += FASTWRITECSVARRAY(f, ";", "\"", false).size();
        }
    });
    gSink = bytes;
    std::printf("CSV, FASTTOKENCSVARRAY + 3 x FORMNUM + FASTWRITECSVARRAY: %.0f lines/s (%.3f s for 1 M lines)\n",
                lines / tArray, tArray);

    // The plain-string forms for hot paths.
    std::vector<std::string> fields;
    std::string out;
    const double tPlain = best(3, [&] {
        bytes = 0;
        for (const std::string& line : source) {
            splitCsvFields(line, ";", "\"", fields);
            for (int k = 1; k <= 3; ++k)
                fields[k] = FORMNUM(readNumber(fields[k]) + 0.5, 17, 3);
            joinCsvFields(fields, ";", "\"", false, out);
            bytes += out.size();
        }
    });
    gSink = bytes;
    std::printf("CSV, splitCsvFields + 3 x FORMNUM + joinCsvFields: %.0f lines/s (%.3f s for 1 M lines)\n",
                lines / tPlain, tPlain);

    const double tSplit = best(3, [&] {
        bytes = 0;
        for (const std::string& line : source)
            bytes += FASTTOKENCSVARRAY(line, ";", "\"", false)->size();
    });
    gSink = bytes;
    std::printf("CSV, FASTTOKENCSVARRAY alone: %.0f lines/s\n", lines / tSplit);

    // The arrays are split before timing starts, so only the join is measured.
    std::vector<ARRAY> split;
    split.reserve(lines);
    for (const std::string& line : source)
        split.push_back(FASTTOKENCSVARRAY(line, ";", "\"", false));
    const double tJoin = best(3, [&] {
        bytes = 0;
        for (const ARRAY& f : split)
            bytes += FASTWRITECSVARRAY(f, ";", "\"", false).size();
    });
    gSink = bytes;
    std::printf("CSV, FASTWRITECSVARRAY alone: %.0f lines/s\n", lines / tJoin);

    const double tForm = best(3, [&] {
        bytes = 0;
        // x steps by 0.37 so each call formats a different value.
        double x = 4512345.678;
        for (int i = 0; i < lines; ++i, x += 0.37)
            bytes += FORMNUM(x, 17, 3).size();
    });
    gSink = bytes;
    std::printf("FORMNUM(x, 17, 3) alone: %.0f calls/s\n", lines / tForm);
}

}  // namespace

int main() {
    benchFastAt();
    benchCsv();
    return 0;
}
