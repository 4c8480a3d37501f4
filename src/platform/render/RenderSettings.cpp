/*
 * Looks the settings up through the current engine on each call.
 */
#include "platform/render/RenderSettings.h"

#include "platform/core/Engine.h"

namespace hideout {

RenderSettings& RenderSettings::Get() {
    return Engine::Current().Subsystem<RenderSettings>();
}

}  // namespace hideout
