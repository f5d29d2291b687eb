// Throughput of the geodetic library's coordtransex beside the same PROJ
// operation called directly with proj_trans_generic, and the cost of
// switching between two pairs of systems.
#include "geodesy/engine.h"
#include "geodesy/trevanto.h"
#include "geodesy/util.h"

#include <proj.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

void line(const std::string& s) { std::fputs((s + "\n").c_str(), stdout); }

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

struct Pair {
    const char* name;
    uint16_t sSys, sRef, sZone;
    int32_t sNoZone;
    uint16_t tSys, tRef, tZone;
    int32_t tNoZone;
    double x0, y0, dx, dy;  // grid of source points
};

bool run(const Pair& p, size_t n) {
    std::vector<double> xs(n), ys(n);
    for (size_t i = 0; i < n; ++i) {
        xs[i] = p.x0 + p.dx * double(i % 1000) / 1000.0;
        ys[i] = p.y0 + p.dy * double(i / 1000) / double(n / 1000);
    }
    // Ours, one call per point as the program makes them, beside PROJ
    // directly with the same pipeline on arrays of points.
    std::string def = geodesy::pipelineText(p.sSys, p.sZone, p.sRef, p.tSys, p.tZone, p.tRef);
    PJ_CONTEXT* ctx = proj_context_create();
    PJ* P = proj_create(ctx, def.c_str());
    if (!P) {
        line("PROJ cannot build: " + def);
        return false;
    }
    // The points go in chunks, ours and PROJ's in turn; each chunk's best
    // time of five rounds counts, so that another process taking the core
    // for a while (the machine is shared) spoils one chunk of one round,
    // not the figure.
    const size_t chunk = 50000;
    const size_t chunks = (n + chunk - 1) / chunk;
    std::vector<double> oursBest(chunks, 1e9), directBest(chunks, 1e9);
    std::vector<double> px(n), py(n), pz(n);
    double sum = 0, check = 0;
    for (int round = 0; round < 5; ++round) {
        sum = 0;
        check = 0;
        for (size_t c = 0; c < chunks; ++c) {
            const size_t from = c * chunk, to = std::min(n, from + chunk);
            double x, y;
            const char* text;
            auto a = Clock::now();
            for (size_t i = from; i < to; ++i) {
                if (!coordtransex(xs[i], ys[i], nullptr, p.sSys, p.sRef, 1000, p.sZone, p.sNoZone, &x, &y, &text,
                                  p.tSys, p.tRef, 1000, p.tZone, p.tNoZone)) {
                    const char* e;
                    geterrorcode(&e);
                    line(std::string("coordtransex failed: ") + e);
                    return false;
                }
                sum += x + y;
            }
            auto b = Clock::now();
            std::copy(xs.begin() + long(from), xs.begin() + long(to), px.begin() + long(from));
            std::copy(ys.begin() + long(from), ys.begin() + long(to), py.begin() + long(from));
            std::fill(pz.begin() + long(from), pz.begin() + long(to), 0.0);
            auto c0 = Clock::now();
            proj_trans_generic(P, PJ_FWD, px.data() + from, sizeof(double), to - from, py.data() + from,
                               sizeof(double), to - from, pz.data() + from, sizeof(double), to - from, nullptr, 0, 0);
            auto d = Clock::now();
            for (size_t i = from; i < to; ++i) check += px[i] + py[i];
            oursBest[c] = std::min(oursBest[c], seconds(a, b));
            directBest[c] = std::min(directBest[c], seconds(c0, d));
        }
    }
    double bestOurs = 0, bestDirect = 0;
    for (size_t c = 0; c < chunks; ++c) {
        bestOurs += oursBest[c];
        bestDirect += directBest[c];
    }
    proj_destroy(P);
    proj_context_destroy(ctx);
    double ours = double(n) / bestOurs, direct = double(n) / bestDirect;
    line(std::string(p.name) + ":");
    line("  pipeline: " + def);
    line("  coordtransex:            " + geodesy::fixText(ours / 1e6, 3) + " M points/s");
    line("  proj_trans_generic:      " + geodesy::fixText(direct / 1e6, 3) + " M points/s");
    line("  ratio ours / PROJ:       " + geodesy::fixText(100 * ours / direct, 1) + " %");
    line("  mean of x + y (ours, direct): " + geodesy::fixText(sum / double(n), 3) + ", " +
         geodesy::fixText(check / double(n), 3) + (p.tNoZone ? "" : " (ours with the zone prefix in the easting)"));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (!setdllinit()) {
        const char* e;
        geterrorcode(&e);
        line(std::string("setdllinit failed: ") + e);
        return 1;
    }
    setmultithreading(0);
    setstaticuse(1);
    setstringallocate(1);
    // The grid BeTA2007 as PROJ's data has it.
    if (!setntvbinautofile("/usr/share/proj/BETA2007.gsb")) {
        const char* e;
        geterrorcode(&e);
        line(std::string("no grid BETA2007.gsb: ") + e);
        return 1;
    }
    // Points per pair (1 M unless given; fewer for a run under callgrind).
    const size_t n = argc > 1 ? size_t(std::max(1000L, std::atol(argv[1]))) : 1000000;
    Pair pairs[] = {
        {"UTM 32 ETRS89 (535/4) -> 3 degree Gauss-Krueger DHDN with Helmert (2/1, zone 3)", 535, 4, 32, 1, 2, 1, 3, 0,
         420000, 5300000, 150000, 600000},
        {"UTM 32 ETRS89 (535/4) -> 3 degree Gauss-Krueger DHDN with the grid BeTA2007 (480/17, zone 3)", 535, 4, 32,
         1, 480, 17, 3, 0, 420000, 5300000, 150000, 600000},
        {"UTM 32 ETRS89 (535/4) -> ETRS89 geographic (6/4)", 535, 4, 32, 1, 6, 4, 1000, 0, 420000, 5300000, 150000,
         600000},
        {"WGS84 geographic (6/10) -> UTM zone 32 (3/10)", 6, 10, 1000, 0, 3, 10, 32, 1, 6.0, 47.5, 6.0, 7.5},
    };
    for (const auto& p : pairs)
        if (!run(p, n)) return 1;

    // Switching between two pairs not used so far: each operation is built
    // once, in the first round.
    uint64_t before = geodesy::operationBuildCount();
    double x, y;
    const char* t;
    uint64_t afterFirst = 0;
    for (int i = 0; i < 1000; ++i) {
        coordtransex(9.1, 50.1, nullptr, 6, 10, 1000, 1000, 0, &x, &y, &t, 2, 1, 1000, 3, 0);
        coordtransex(32500000, 5500000, nullptr, 3, 10, 1000, 0, 0, &x, &y, &t, 1, 10, 1000, 1000, 0);
        if (i == 0) afterFirst = geodesy::operationBuildCount();
    }
    line("Switching between two pairs 1000 times: " + geodesy::intText(long(afterFirst - before)) +
         " operations built in the first round, " +
         geodesy::intText(long(geodesy::operationBuildCount() - afterFirst)) + " afterwards");
    return 0;
}
