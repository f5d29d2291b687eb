/*
 * Keeps the single file engine and the shapefile run in function-local statics; fileEngine() is
 * null and shapeRun() empty until their setters run.
 */
#include "shell/runhost.h"

#include <utility>

namespace {

std::shared_ptr<FILEENGINE>& engineSlot() {
    static std::shared_ptr<FILEENGINE> engine;
    return engine;
}

SHAPERUN& shapeRunSlot() {
    static SHAPERUN run;
    return run;
}

}  // namespace

FILEENGINE* fileEngine() { return engineSlot().get(); }

void setFileEngine(std::shared_ptr<FILEENGINE> engine) { engineSlot() = std::move(engine); }

void setShapeRun(SHAPERUN run) { shapeRunSlot() = std::move(run); }

const SHAPERUN& shapeRun() { return shapeRunSlot(); }
