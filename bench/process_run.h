// Whole-process runs for the file benchmarks: the program started as a user
// starts it, driven by a batch command file, beside the peer tools started
// with an argument vector; wall time and peak resident memory of each
// process, on all cores or pinned to one with taskset, and the median of
// several runs.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace procbench {

inline void say(const std::string& s) {
    std::fputs((s + "\n").c_str(), stdout);
    std::fflush(stdout);
}

inline std::string fixed(double v, int decimals) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    return std::string(buf, r.ptr);
}

// The first executable of that name on PATH; empty when there is none.
inline std::string findTool(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string candidate = dirs.substr(start, end - start) + "/" + name;
        if (end > start && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return {};
}

struct Run {
    bool ok = false;
    double seconds = 0;
    double peakMiB = 0;  // the process's own peak resident size
};

struct Command {
    std::vector<std::string> argv;                           // argv[0]: the executable's path
    std::vector<std::pair<std::string, std::string>> env;    // set (an empty value unsets)
    std::string stdinFile, stdoutFile, stderrFile;           // empty: inherited
};

// Runs one process to its end. oneCore: through `taskset -c 0`, which
// execs the program in its own process, so the times and the peak memory
// are the program's.
inline Run runProcess(const Command& c, bool oneCore) {
    static const std::string taskset = findTool("taskset");
    std::vector<std::string> argv;
    if (oneCore) {
        if (taskset.empty())
            return {};
        argv = {taskset, "-c", "0"};
    }
    argv.insert(argv.end(), c.argv.begin(), c.argv.end());
    std::vector<char*> args;
    for (std::string& a : argv)
        args.push_back(a.data());
    args.push_back(nullptr);

    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid < 0)
        return {};
    if (pid == 0) {
        for (const auto& [name, value] : c.env) {
            if (value.empty())
                ::unsetenv(name.c_str());
            else
                ::setenv(name.c_str(), value.c_str(), 1);
        }
        if (!c.stdinFile.empty() && !std::freopen(c.stdinFile.c_str(), "rb", stdin))
            ::_exit(127);
        if (!c.stdoutFile.empty() && !std::freopen(c.stdoutFile.c_str(), "wb", stdout))
            ::_exit(127);
        if (!c.stderrFile.empty() && !std::freopen(c.stderrFile.c_str(), "wb", stderr))
            ::_exit(127);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid)
        return {};
    Run r;
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    r.peakMiB = double(usage.ru_maxrss) / 1024.0;
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return r;
}

// The median time and the largest peak of `rounds` runs; prepare() runs
// before each (to remove an old target, write a batch file). Not ok when
// any run failed.
template <typename Prepare>
Run medianOf(int rounds, const Command& c, bool oneCore, Prepare prepare) {
    std::vector<double> times;
    Run out;
    out.ok = true;
    for (int i = 0; i < rounds; ++i) {
        prepare();
        const Run r = runProcess(c, oneCore);
        if (!r.ok) {
            out.ok = false;
            return out;
        }
        times.push_back(r.seconds);
        out.peakMiB = std::max(out.peakMiB, r.peakMiB);
    }
    std::sort(times.begin(), times.end());
    out.seconds = times[times.size() / 2];
    return out;
}

inline std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeAll(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Reads the first number at p (blanks and tabs before it skipped); false
// when there is none.
inline bool number(const char*& p, const char* end, double& v) {
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    const auto r = std::from_chars(p, end, v);
    if (r.ec != std::errc())
        return false;
    p = r.ptr;
    return true;
}

// The program as a user starts it: its own home folder (so its settings
// are its own), offscreen, the greeting switched off once a first start
// has written planovex.ini. run() drops a batch command file into the user
// folder and starts the program, which works through the file and ends at
// "$APPCLOSE".
class Program {
public:
    Program(std::string exe, std::string home) : exe_(std::move(exe)), home_(std::move(home)) {
        user_ = home_ + ".local/share/planovex/";
        std::filesystem::create_directories(user_ + "UserData");
    }

    const std::string& userDir() const { return user_; }

    // The first start sets up the user folder; then the greeting goes.
    bool setUp() {
        writeAll(user_ + "planovex.$$$", "$APPCLOSE\r\n");
        if (!runProcess(command(), false).ok)
            return false;
        const std::string ini = user_ + "planovex.ini";
        std::string text = readAll(ini);
        const std::string key = "Begruessung=";
        const std::size_t at = text.find(key);
        if (at == std::string::npos)
            return false;
        const std::size_t end = text.find_first_of("\r\n", at);
        text.replace(at, end - at, key + "F");
        writeAll(ini, text);
        return true;
    }

    Command command() const {
        Command c;
        c.argv = {exe_};
        c.env = {{"HOME", home_}, {"XDG_DATA_HOME", ""}, {"QT_QPA_PLATFORM", "offscreen"}};
        c.stdoutFile = home_ + "program.out";
        c.stderrFile = home_ + "program.err";
        return c;
    }

    // The batch file of one run: the configuration, one pair, "$APPCLOSE".
    std::string batch(const std::string& config, const std::string& input, const std::string& output) const {
        return "$CONFIG=" + config + "\r\n$INPUT=" + input + "\r\n$OUTPUT=" + output + "\r\n$RUN\r\n$APPCLOSE\r\n";
    }

    Run median(int rounds, bool oneCore, const std::string& batchText, const std::string& target) {
        return medianOf(rounds, command(), oneCore, [&] {
            std::error_code ignored;
            std::filesystem::remove(target, ignored);
            writeAll(user_ + "planovex.$$$", batchText);
        });
    }

private:
    std::string exe_, home_, user_;
};

inline std::string mib(double v) { return fixed(v, 1) + " MiB"; }

}  // namespace procbench
