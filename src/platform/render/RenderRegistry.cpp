/*
 * Reaches the registry through the engine that is current at the call, either insisting on one or
 * tolerating its absence.
 */
#include "platform/render/RenderRegistry.h"

#include "platform/core/Engine.h"

namespace hideout {

RenderRegistry& RenderRegistry::Get() {
    return Engine::Current().Subsystem<RenderRegistry>();
}

RenderRegistry* RenderRegistry::Find() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->FindSubsystem<RenderRegistry>() : nullptr;
}

}  // namespace hideout
