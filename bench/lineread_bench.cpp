// Reads a generated text file with FREADLINELARGE(h, 1001), as the file
// transformation reads its sources, and compares the throughput with
// `wc -l` on the same file.
//
//   lineread_bench [size in MB, default 1024] [fixed|csv, default fixed]
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/lineread.h"
#include "platform/fileio.h"
#include "platform/runtime.h"

// Handed to posix_spawnp so that wc gets this process's environment.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// Appends a number right-aligned in a field of `width` characters.
char* padded(char* p, double v, int decimals, int width) {
    char num[64];
    char* e = std::to_chars(num, num + sizeof num, v, std::chars_format::fixed, decimals).ptr;
    int len = static_cast<int>(e - num);
    // Pads on the left and never truncates: east 3400000.123 with 9 decimals is 17 characters, so
    // it gets 2 blanks to fill 19.
    for (int i = len; i < width; ++i) *p++ = ' ';
    std::memcpy(p, num, static_cast<size_t>(len));
    return p + len;
}

// Coordinate lines. "fixed": the layout of the program's own 3D text
// targets (point name, then X, Y and height each in 19 characters, joined by
// blanks, about 70 bytes); "csv": name;X;Y;height (about 41 bytes).
bool generate(int fd, long long bytes, bool csv) {
    std::string buf;
    buf.reserve(1 << 20);
    long long written = 0;
    unsigned n = 0;
    // A fixed seed for the xorshift steps below, so the same size and format always give the same
    // file.
    unsigned long long x = 88172645463325252ULL;
    while (written < bytes) {
        buf.clear();
        // Stops 128 bytes short of 1 MiB; a line is at most 71 bytes (9 for the name, 3 × 20 for
        // the fields, CR LF), so the buffer never outgrows its reserve.
        while (buf.size() < (1u << 20) - 128) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            // East lies in 3400000 to 3499999.999, north in 5500000 to about 5516777 (x >> 40 is
            // below 2^24), and height in 0 to 2999.99.
            double east = 3400000.0 + (x % 100000000) / 1000.0;
            double north = 5500000.0 + (x >> 40) / 1000.0;
            double height = (x >> 20) % 300000 / 100.0;
            char line[128];
            char* p = line;
            *p++ = 'P';
            // Names start at P10000001, so they keep 8 digits while n stays below 90000000.
            p = std::to_chars(p, line + sizeof line, 10000000 + ++n).ptr;
            if (csv) {
                *p++ = ';';
                p = std::to_chars(p, line + sizeof line, east, std::chars_format::fixed, 3).ptr;
                *p++ = ';';
                p = std::to_chars(p, line + sizeof line, north, std::chars_format::fixed, 3).ptr;
                *p++ = ';';
                p = std::to_chars(p, line + sizeof line, height, std::chars_format::fixed, 2).ptr;
            } else {
                *p++ = ' ';
                p = padded(p, east, 9, 19);
                *p++ = ' ';
                p = padded(p, north, 9, 19);
                *p++ = ' ';
                p = padded(p, height, 9, 19);
            }
            *p++ = '\r';
            *p++ = '\n';
            buf.append(line, p);
        }
        // Example: 100 bytes left to write and a last LF at 70 keeps 70 bytes; the partial line
        // after it is dropped.
        if (written + static_cast<long long>(buf.size()) > bytes) {
            // End with a whole line, so that wc -l and the reader agree.
            size_t keep = static_cast<size_t>(bytes - written);
            while (keep > 0 && buf[keep - 1] != '\n') --keep;
            buf.resize(keep);
            // When not even one whole line fits in what is left, generation ends and the file is
            // slightly smaller than asked.
            if (keep == 0)
                break;
        }
        size_t done = 0;
        while (done < buf.size()) {
            // Loops over short writes; an error or a zero write fails the whole generation.
            ssize_t w = ::write(fd, buf.data() + done, buf.size() - done);
            if (w <= 0)
                return false;
            done += static_cast<size_t>(w);
        }
        written += static_cast<long long>(buf.size());
    }
    return true;
}

// Runs `wc -l path` (argument vector, no shell) and returns its line count.
long long runWc(const std::string& path, double& secs) {
    int pipeFd[2];
    if (pipe(pipeFd) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // wc's stdout goes to the pipe's write end, and its copy of the read end is closed.
    posix_spawn_file_actions_adddup2(&actions, pipeFd[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFd[0]);
    std::string a0 = "wc", a1 = "-l";
    std::string a2 = path;
    char* argv[] = {a0.data(), a1.data(), a2.data(), nullptr};
    pid_t pid;
    auto t0 = Clock::now();
    int rc = posix_spawnp(&pid, "wc", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end so that reading sees end of file once wc exits.
    close(pipeFd[1]);
    if (rc != 0) {
        close(pipeFd[0]);
        return -1;
    }
    std::string out;
    char b[256];
    ssize_t r;
    while ((r = read(pipeFd[0], b, sizeof b)) > 0) out.append(b, static_cast<size_t>(r));
    close(pipeFd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // The time covers spawning, wc's run, reading its output and the wait.
    secs = seconds(t0, Clock::now());
    long long lines = -1;
    // wc prints the count first; output not starting with a digit leaves lines at -1.
    std::from_chars(out.data(), out.data() + out.size(), lines);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? lines : -1;
}

long long runReader(const std::string& path, double& secs, long long& bytes) {
    platform::FileHandle h = platform::openFile(path, platform::FileAccess::read);
    if (h == platform::invalidFile)
        return -1;
    auto t0 = Clock::now();
    long long lines = 0;
    bytes = 0;
    std::string line;
    while (true) {
        FREADLINELARGE(h, 1001, line);
        // Reading stops at the first nonzero FError; only 257 counts as the normal end, any other
        // code makes the result -1.
        if (FError() != 0)
            break;
        ++lines;
        // Sums the text returned for each line, which is printed beside the counts.
        bytes += static_cast<long long>(line.size());
    }
    secs = seconds(t0, Clock::now());
    bool eof = FError() == 257;
    platform::closeFile(h);
    return eof ? lines : -1;
}

}  // namespace

int main(int argc, char** argv) {
    long long megabytes = 1024;
    bool csv = false;
    bool usage = false;
    if (argc > 1) {
        auto r = std::from_chars(argv[1], argv[1] + std::strlen(argv[1]), megabytes);
        // Rejects text after the number and sizes outside 1 to 65536 MB.
        usage = r.ec != std::errc() || *r.ptr != 0 || megabytes < 1 || megabytes > 65536;
    }
    if (argc > 2) {
        csv = std::strcmp(argv[2], "csv") == 0;
        // A second argument other than csv or fixed is a usage error.
        usage = usage || (!csv && std::strcmp(argv[2], "fixed") != 0);
    }
    if (usage || argc > 3) {
        std::fprintf(stderr, "usage: %s [size in MB, 1 to 65536] [fixed|csv]\n", argv[0]);
        return 2;
    }
    char tmpl[] = "/tmp/pvx_lineread_XXXXXX";
    int fd = mkstemp(tmpl);
    if (fd < 0) {
        std::perror("mkstemp");
        return 1;
    }
    std::string path = tmpl;
    // 1024 MB gives 1073741824 bytes; after generation the real size from fstat replaces it, since
    // the last partial line is dropped.
    long long size = megabytes * 1024 * 1024;
    std::printf("generating %lld MB of %s lines in %s ...\n", megabytes, csv ? "csv" : "fixed-width",
                path.c_str());
    bool ok = generate(fd, size, csv);
    struct stat st;
    if (ok && fstat(fd, &st) == 0)
        size = st.st_size;
    close(fd);
    if (!ok) {
        std::fprintf(stderr, "could not write the file\n");
        unlink(path.c_str());
        return 1;
    }

    double mb = static_cast<double>(size) / (1024.0 * 1024.0);
    double bestWc = 1e9, bestOwn = 1e9, secs = 0;
    // This first count is the reference; its time is not among the best times, and when it fails
    // no round runs.
    long long wcLines = runWc(path, secs);  // also brings the file into the cache
    long long ownLines = 0, lineBytes = 0;
    for (int round = 0; round < 3 && wcLines >= 0; ++round) {
        if (runWc(path, secs) >= 0 && secs < bestWc)
            bestWc = secs;
        // ownLines keeps the last round's count, which is compared with wc's.
        ownLines = runReader(path, secs, lineBytes);
        if (ownLines >= 0 && secs < bestOwn)
            bestOwn = secs;
    }
    unlink(path.c_str());
    if (wcLines < 0 || ownLines < 0) {
        std::fprintf(stderr, "a run failed (wc %lld, FREADLINELARGE %lld)\n", wcLines, ownLines);
        return 1;
    }
    std::printf("lines: wc -l %lld, FREADLINELARGE %lld (%lld bytes of line text)\n", wcLines, ownLines,
                lineBytes);
    std::printf("wc -l:               %8.1f MB/s (%.3f s)\n", mb / bestWc, bestWc);
    std::printf("FREADLINELARGE 1001: %8.1f MB/s (%.3f s)\n", mb / bestOwn, bestOwn);
    // Example: wc in 0.5 s and the reader in 1.25 s give 0.40.
    std::printf("ratio: %.2f of wc -l (target at least 0.33)\n", bestWc / bestOwn);
    // Equal timings still exit with 1 when the two line counts differ.
    return wcLines == ownLines ? 0 : 1;
}
