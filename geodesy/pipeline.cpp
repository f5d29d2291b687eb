// One PROJ pipeline per pair of selections: the steps of both sides and the
// datum steps between them, built once per thread and cached.
#include "geodesy/engine_detail.h"

#include "geodesy/util.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

namespace geodesy {

namespace detail {

std::string pipelineOf(const Steps& in) {
    // Adjacent steps that undo each other cancel.
    Steps s;
    for (const auto& st : in) {
        if (!s.empty() && s.back().def == st.def && s.back().inverse != st.inverse) s.pop_back();
        else s.push_back(st);
    }
    if (s.empty()) return "+proj=noop";
    std::string p = "+proj=pipeline";
    for (const auto& st : s) p += std::string(" +step ") + (st.inverse ? "+inv " : "") + st.def;
    return p;
}

void appendInverse(Steps& out, const Steps& side) {
    for (auto it = side.rbegin(); it != side.rend(); ++it) out.push_back({it->def, !it->inverse});
}

bool buildDefinition(const OpKey& k, std::string& def) {
    SideDatum S, T;
    Steps src, tgt, all;
    switch (k.kind) {
    case OpKind::Full:
    case OpKind::FullToGeo:
        if (!resolveDatum(k.sSys, k.sRef, true, S) || !resolveDatum(k.tSys, k.tRef, false, T)) return false;
        if (!sideSteps(k.sSys, k.sZone, S.ell, src)) return false;
        if (!sideSteps(k.kind == OpKind::Full ? k.tSys : kGeo, k.tZone, T.ell, tgt)) return false;
        appendInverse(all, src);
        if (!datumSteps(S, T, all)) return false;
        all.insert(all.end(), tgt.begin(), tgt.end());
        break;
    case OpKind::SourceToGeo:
    case OpKind::TargetToGeo:
    case OpKind::GeoToTarget: {
        bool source = k.kind == OpKind::SourceToGeo;
        if (!resolveDatum(k.sSys, k.sRef, source, S)) return false;
        Steps geo;
        sideSteps(kGeo, 0, S.ell, geo);
        if (!sideSteps(k.sSys, k.sZone, S.ell, src)) return false;
        if (k.kind == OpKind::GeoToTarget) {
            appendInverse(all, geo);
            all.insert(all.end(), src.begin(), src.end());
        } else {
            appendInverse(all, src);
            all.insert(all.end(), geo.begin(), geo.end());
        }
        break;
    }
    case OpKind::FactorsSource:
    case OpKind::FactorsTarget:
        if (!resolveDatum(k.sSys, k.sRef, k.kind == OpKind::FactorsSource, S)) return false;
        if (!sideSteps(k.sSys, k.sZone, S.ell, src) || src.empty()) return false;
        def = src.front().def;
        return true;
    }
    def = pipelineOf(all);
    return true;
}

std::string projError(PJ_CONTEXT* ctx, int err) {
    const char* s = proj_context_errno_string(ctx, err);
    return s ? s : "";
}

PJ* operation(const OpKey& k) {
    ThreadState& t = ts();
    if (t.lastOp && k == t.lastKey) return t.lastOp;
    auto it = t.cache.find(k);
    if (it != t.cache.end()) {
        t.lastKey = k;
        t.lastOp = it->second;
        return it->second;
    }
    std::string def;
    if (!buildDefinition(k, def)) return nullptr;
    PJ* P = proj_create(t.ctx, def.c_str());
    if (!P) {
        int e = proj_context_errno(t.ctx);
        fail(ErrorCode::CannotBuild, {projError(t.ctx, e)});
        return nullptr;
    }
    lib().builds.fetch_add(1, std::memory_order_relaxed);
    t.cache.emplace(k, P);
    t.lastKey = k;
    t.lastOp = P;
    return P;
}

// Runs one operation; false with the error set when PROJ refuses the point.
thread_local int lastProjErrno = 0;

bool run(PJ* P, PJ_COORD& c) {
    PJ_COORD r = proj_trans(P, PJ_FWD, c);
    if (r.v[0] == HUGE_VAL || !std::isfinite(r.v[0]) || !std::isfinite(r.v[1])) {
        int e = proj_errno(P);
        lastProjErrno = e;
        proj_errno_reset(P);
        std::string why = projError(ts().ctx, e);
        if (e == PROJ_ERR_COORD_TRANSFM_OUTSIDE_GRID)
            fail(ErrorCode::OutsideGrid);
        else
            fail(ErrorCode::OutsideProjection, {why});
        return false;
    }
    c = r;
    return true;
}

}  // namespace detail

using namespace detail;

std::string pipelineText(uint16_t sSys, int sZone, uint16_t sRef, uint16_t tSys, int tZone, uint16_t tRef) {
    ts().sync();
    std::string def;
    if (!buildDefinition({OpKind::Full, sSys, sRef, tSys, tRef, sZone, tZone}, def)) return {};
    return def;
}

bool checkDefinitions() {
    ThreadState& t = ts();
    Ell wgs;
    wgs.a = 6378137;
    wgs.rf = 298.257223563;
    // Each distinct definition once, in the order of the rows; many systems
    // share one (the same projection over other reference systems).
    struct Check {
        std::string def;
        const CoordSystem* cs;
        bool refused = false;
        int error = 0;
    };
    std::vector<Check> checks;
    std::unordered_set<std::string> seen;
    for (const auto& cs : lib().registry.coordSystems()) {
        if (cs.kind != CsKind::Projected) continue;
        int zones[2] = {cs.zones.has() ? cs.zones.first : 0, cs.zones.has() ? cs.zones.last : 0};
        for (int z : zones) {
            double cm = cs.zones.has() ? zoneMeridian(cs.zones, z) : 0;
            Steps st;
            for (const auto& s : cs.steps) st.push_back({fillTemplate(s, z, cm, &wgs)});
            std::string def = pipelineOf(st);
            if (seen.insert(def).second)
                checks.push_back({std::move(def), &cs});
        }
    }
    // PROJ reads each definition on its own: the checks are shared out over
    // threads, each with a context of its own, as they free up.
    std::atomic<std::size_t> next{0};
    auto work = [&checks, &next] {
        PJ_CONTEXT* ctx = proj_context_create();
        proj_log_level(ctx, PJ_LOG_NONE);
        for (std::size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < checks.size();) {
            PJ* P = proj_create(ctx, checks[i].def.c_str());
            if (P) {
                proj_destroy(P);
                continue;
            }
            checks[i].refused = true;
            checks[i].error = proj_context_errno(ctx);
        }
        proj_context_destroy(ctx);
    };
    // The processors the process may use (a CPU mask may hold it to some),
    // at most 8, and no thread for fewer than 32 checks.
    constexpr std::size_t kChecksPerThread = 32;
    std::size_t usable = 0;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) usable = static_cast<std::size_t>(CPU_COUNT(&set));
    if (usable == 0) usable = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t threads = std::min<std::size_t>({usable, 8, checks.size() / kChecksPerThread + 1});
    std::vector<std::thread> helpers;
    for (std::size_t n = 1; n < threads; ++n) helpers.emplace_back(work);
    work();
    for (auto& h : helpers) h.join();
    // The first row that PROJ refused is the one named.
    for (const Check& c : checks) {
        if (!c.refused) continue;
        fail(ErrorCode::DataFileError,
             {c.cs->file, c.cs->line, errorTexts(ErrorCode::ProjRejectsDefinition, {projError(t.ctx, c.error)})});
        return false;
    }
    return true;
}

}  // namespace geodesy
