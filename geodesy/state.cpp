#include "geodesy/state.h"

#include "geodesy/util.h"

#include "platform/ansi.h"


namespace geodesy {

Library& lib() {
    static Library* l = new Library;  // lives until the process ends: threads may still use it
    return *l;
}

ThreadState::ThreadState() {
    ctx = proj_context_create();
    // Our own messages say what went wrong; PROJ's log would only repeat it
    // on stderr.
    proj_log_level(ctx, PJ_LOG_NONE);
}

ThreadState::~ThreadState() {
    clearCache();
    proj_context_destroy(ctx);
}

void ThreadState::clearCache() {
    for (auto& e : cache) proj_destroy(e.second);
    cache.clear();
    boxes.clear();
    lastOp = nullptr;
}

void ThreadState::sync() {
    Library& L = lib();
    uint64_t g = L.generation.load(std::memory_order_acquire);
    if (g == generation) return;
    std::lock_guard<std::mutex> lock(L.mutex);
    settings = L.settings;
    generation = L.generation.load(std::memory_order_acquire);
    clearCache();
}

ThreadState& ts() {
    thread_local ThreadState state;
    return state;
}

int32_t fail(const Text2& text) {
    ts().error = german() ? text.de : text.en;
    return 0;
}

int32_t unknownSystem(uint16_t n) {
    if (const UndefinedSystem* u = lib().registry.undefinedSystem(n))
        return fail(ErrorCode::SystemNotDefined, {n, u->name, u->why});
    return fail(ErrorCode::UnknownSystem, {n});
}

void settingsChanged() {
    lib().generation.fetch_add(1, std::memory_order_acq_rel);
    runGateMoves();
}

void runGateMoves() { lib().runGate.fetch_add(1, std::memory_order_acq_rel); }

std::string pathArgument(const char* path) {
    // Names stay in the file system's bytes: read as ANSI, a UTF-8 name
    // outside ASCII would name another file.
    return path ? std::string(path) : std::string();
}

std::string pathToAnsi(const std::string& utf8) {
    return platform::utf8ToAnsi(utf8);
}

}  // namespace geodesy
