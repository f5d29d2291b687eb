// The fixed cost of the batch command file for the program that drives it:
// the program is started (greeting off) with a one-point batch file and
// "$APPCLOSE" waiting in its user folder, and the time from the process
// start to its end is taken, median of several runs. Beside it, in turn
// with it, PROJ's cs2cs doing the same transformation of the same point
// (also a whole process). The goals: at most 0.25 s on a quiet machine and
// at most 3 times cs2cs at any load; sanitizer builds are slower.
//
// A file written just before the start runs only once it has stayed
// unchanged for the quiet time (shell/batch.h), so that wait is part of the
// figure; with --waiting the file is older than that, as one that waited
// for the program's start, and the figure is the start's own cost.
//
// Run: build/rel/bench/batch_bench [runs] [--program PATH] [--waiting]   (default 5 runs,
// at least 3; --program times another build of the program)
#include <sys/resource.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::string gProgram = PVX_PROGRAM;
bool gWaiting = false;

void say(const std::string& s) {
    std::fputs((s + "\n").c_str(), stdout);
    std::fflush(stdout);
}

std::string fixed(double v, int decimals) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    return std::string(buf, r.ptr);
}

void writeBytes(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string readBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The CPU time (user and system) of the children that ended so far.
double childrenCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// One start of the program with the batch file in place; seconds from the
// process start to its end, or a negative number when it failed; cpu takes
// the CPU time it used.
double programRun(const std::filesystem::path& home, std::string& why, double* cpu = nullptr) {
    const std::filesystem::path user = home / ".local/share/planovex";
    std::filesystem::create_directories(user / "UserData");
    const std::filesystem::path in = home / "point.txt", out = home / "point.out";
    std::filesystem::remove(out);
    // The start's set-up transforms ETRS89 / UTM (zone from the easting).
    writeBytes(in, "32500000 5700000\r\n");
    // Written just before the start, as a program that drives this one
    // writes it: the poll at the start takes it once it has stayed
    // unchanged for the quiet time that guards against half-written files.
    writeBytes(user / "planovex.$$$", "$INPUT=" + in.string() + "\r\n$OUTPUT=" + out.string() +
                                          "\r\n$RUN\r\n$APPCLOSE\r\n");
    if (gWaiting)
        std::filesystem::last_write_time(user / "planovex.$$$", std::filesystem::file_time_type::clock::now() -
                                                                    std::chrono::seconds(2));
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", QString::fromStdString(home.string()));
    env.remove("XDG_DATA_HOME");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    const double cpuBefore = childrenCpuSeconds();
    const Clock::time_point start = Clock::now();
    program.start(QString::fromStdString(gProgram), QStringList());
    if (!program.waitForStarted(10000)) {
        why = "the program did not start";
        return -1;
    }
    if (!program.waitForFinished(120000)) {
        program.kill();
        program.waitForFinished(5000);
        why = "the program did not end";
        return -1;
    }
    const double s = std::chrono::duration<double>(Clock::now() - start).count();
    if (cpu)
        *cpu = childrenCpuSeconds() - cpuBefore;
    if (program.exitCode() != 0 || std::filesystem::exists(user / "planovex.$$$") ||
        readBytes(out).empty()) {
        why = "the batch did not run cleanly (exit code " + std::to_string(program.exitCode()) + ")";
        return -1;
    }
    return s;
}

// cs2cs doing what the program's batch does with its start's set-up:
// ETRS89 / UTM zone 32 to the same system (the zone taken from the easting
// there, given here), one point.
double cs2csRun(std::string& why) {
    QProcess cs2cs;
    const Clock::time_point start = Clock::now();
    cs2cs.start("cs2cs", {"-f", "%.6f", "EPSG:25832", "EPSG:25832"});
    if (!cs2cs.waitForStarted(10000)) {
        why = "cs2cs (proj-bin) is missing";
        return -1;
    }
    cs2cs.write("500000 5700000\n");
    cs2cs.closeWriteChannel();
    cs2cs.waitForFinished(30000);
    const double s = std::chrono::duration<double>(Clock::now() - start).count();
    if (cs2cs.exitCode() != 0 || !cs2cs.readAllStandardOutput().startsWith("500000.000000")) {
        why = "cs2cs did not give the point back";
        return -1;
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int runs = 5;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--program" && i + 1 < argc)
            gProgram = argv[++i];
        else if (a == "--waiting")
            gWaiting = true;
        else
            std::from_chars(a.data(), a.data() + a.size(), runs);
    }
    runs = std::max(runs, 3);

    const std::filesystem::path home = std::filesystem::temp_directory_path() /
                                       ("pvx_batch_bench_" + std::to_string(QCoreApplication::applicationPid()));
    const std::filesystem::path user = home / ".local/share/planovex";
    std::filesystem::create_directories(user);
    writeBytes(user / "planovex.ini",
               "[Copyright]\r\nVersion=PLANOVEXpro 23.25\r\n[Config]\r\nBegruessung=F\r\nEndeNachfrage=T\r\n");

    std::vector<double> program, programCpu, reference;
    std::string why;
    // One start first, not counted: it sets up the user folder and warms
    // the file system caches, as any earlier start of the program would.
    if (programRun(home, why) < 0) {
        say("batch_bench: " + why);
        std::filesystem::remove_all(home);
        return 1;
    }
    for (int n = 0; n < runs; ++n) {
        double cpu = 0;
        const double p = programRun(home, why, &cpu);
        if (p < 0) {
            say("batch_bench: " + why);
            std::filesystem::remove_all(home);
            return 1;
        }
        program.push_back(p);
        programCpu.push_back(cpu);
        const double c = cs2csRun(why);
        if (c >= 0)
            reference.push_back(c);
    }
    std::filesystem::remove_all(home);

    // Other processes on the machine slow every start: the figures say how
    // loaded it was.
    std::string load = readBytes("/proc/loadavg");
    {
        std::size_t end = 0;
        for (int i = 0; i < 3 && end != std::string::npos; ++i)
            end = load.find(' ', end + (i ? 1 : 0));
        load = load.substr(0, end);
    }
    say("machine load (1, 5, 15 min) at the end: " + (load.empty() ? std::string("unknown") : load));
    const double p = median(program);
    say(std::string(gWaiting ? "batch fixed cost, file waiting before the start" : "batch fixed cost") +
        ", one point, process start to end (median of " + std::to_string(runs) + "): " + fixed(p, 3) + " s  (goal on a quiet machine: at most 0.250 s)");
    // What a loaded machine must find time for: the process's own CPU time.
    say("batch CPU time, user and system (median):                    " + fixed(median(programCpu), 3) + " s");
    if (!reference.empty()) {
        const double c = median(reference);
        say("cs2cs, one point, process start to end (median):           " + fixed(c, 3) + " s");
        say("ratio program / cs2cs: " + fixed(c > 0 ? p / c : 0.0, 1) + "  (goal: at most 3.0)");
    } else {
        say("cs2cs: " + why);
    }
    return 0;
}
