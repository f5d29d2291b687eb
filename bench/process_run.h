// Whole-process runs for the file benchmarks: the program started as a user
// starts it, driven by a batch command file, beside the peer tools started
// with an argument vector; wall time, CPU time and peak resident memory of
// each process, on all cores or pinned to one with taskset, and the median
// of several rounds. A round runs every measured command once, program and
// peers in turn, so that a change in the machine's load meets all of them
// alike; BUSY keeps processes spinning beside them to show a machine that
// is not quiet.
#pragma once

#include <signal.h>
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
#include <functional>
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
    double cpuSeconds = 0;  // user and system time of the process
    double peakMiB = 0;     // the process's own peak resident size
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
    r.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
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

// N processes that spin on the processors while the measured ones run, as
// other work on a user's machine does; ended when this goes.
class Busy {
public:
    explicit Busy(int n) {
        for (int i = 0; i < n; ++i) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                volatile unsigned long spin = 0;
                for (;;)
                    spin = spin + 1;
            }
            if (pid > 0)
                pids_.push_back(pid);
        }
    }
    ~Busy() {
        for (const pid_t pid : pids_)
            ::kill(pid, SIGKILL);
        for (const pid_t pid : pids_)
            ::waitpid(pid, nullptr, 0);
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    std::vector<pid_t> pids_;
};

// One measured command of a round.
struct Entry {
    std::string name;
    Command command;
    bool oneCore = false;
    std::function<void()> prepare;  // before each run (remove an old target ...)
    std::vector<Run> runs;          // one per round

    // The median time and CPU time and the largest peak; not ok when any
    // run failed.
    Run median() const {
        Run out;
        out.ok = !runs.empty();
        std::vector<double> t, c;
        for (const Run& r : runs) {
            out.ok = out.ok && r.ok;
            t.push_back(r.seconds);
            c.push_back(r.cpuSeconds);
            out.peakMiB = std::max(out.peakMiB, r.peakMiB);
        }
        if (!out.ok)
            return out;
        std::sort(t.begin(), t.end());
        std::sort(c.begin(), c.end());
        out.seconds = t[t.size() / 2];
        out.cpuSeconds = c[c.size() / 2];
        return out;
    }
};

// `rounds` rounds, each running every entry once in the order given.
inline void runRounds(int rounds, const std::vector<Entry*>& entries) {
    for (int i = 0; i < rounds; ++i)
        for (Entry* e : entries) {
            if (e->prepare)
                e->prepare();
            e->runs.push_back(runProcess(e->command, e->oneCore));
        }
}

// The median over the rounds of a run's time less the fixed cost of the
// same round, never below 0; negative when a run failed.
inline double netMedian(const Entry& work, const Entry& fixedCost) {
    std::vector<double> net;
    for (std::size_t i = 0; i < work.runs.size() && i < fixedCost.runs.size(); ++i) {
        if (!work.runs[i].ok || !fixedCost.runs[i].ok)
            return -1;
        net.push_back(std::max(0.0, work.runs[i].seconds - fixedCost.runs[i].seconds));
    }
    if (net.empty())
        return -1;
    std::sort(net.begin(), net.end());
    return net[net.size() / 2];
}

inline std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The machine's load, as /proc/loadavg gives it over 1, 5 and 15 minutes.
inline std::string machineLoad() {
    const std::string text = readAll("/proc/loadavg");
    std::size_t end = 0;
    for (int i = 0; i < 3 && end != std::string::npos; ++i)
        end = text.find(' ', end + (i ? 1 : 0));
    return text.substr(0, end);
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

    // An entry of the rounds: one run of the batch text.
    Entry entry(const std::string& name, bool oneCore, const std::string& batchText, const std::string& target) const {
        Entry e;
        e.name = name;
        e.command = command();
        e.oneCore = oneCore;
        const std::string user = user_;
        e.prepare = [user, batchText, target] {
            std::error_code ignored;
            std::filesystem::remove(target, ignored);
            writeAll(user + "planovex.$$$", batchText);
        };
        return e;
    }

private:
    std::string exe_, home_, user_;
};

inline std::string mib(double v) { return fixed(v, 1) + " MiB"; }

// "1.23 s (CPU 4.56 s), peak 12.3 MiB", or FAILED.
inline std::string described(const Run& r) {
    if (!r.ok)
        return "FAILED";
    return fixed(r.seconds, 2) + " s (CPU " + fixed(r.cpuSeconds, 2) + " s), peak " + mib(r.peakMiB);
}

// The options every file benchmark takes: --rounds N, --busy N and
// --program PATH (another build of the program, to compare two builds on
// the same machine); the rest is left in `rest`.
struct Options {
    int rounds = 3;
    int busy = 0;
    std::string program;
    std::vector<std::string> rest;
};

inline Options options(int argc, char** argv, const std::string& program) {
    Options o;
    o.program = program;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--rounds" && i + 1 < argc)
            o.rounds = std::max(1, std::atoi(argv[++i]));
        else if (a == "--busy" && i + 1 < argc)
            o.busy = std::max(0, std::atoi(argv[++i]));
        else if (a == "--program" && i + 1 < argc)
            o.program = argv[++i];
        else
            o.rest.push_back(a);
    }
    return o;
}

}  // namespace procbench
