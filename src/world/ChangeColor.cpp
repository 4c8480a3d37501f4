#include "world/ChangeColor.h"

#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"

namespace hideout {

void ChangeColor::ChangeColorEnviroment() {
    // A level ships at least one scheme; without one there is nothing to paint.
    if (colorGrounds.empty()) return;
    _tempInt = Random::Range(0, static_cast<int>(colorGrounds.size()));
    const ColorGround& scheme = colorGrounds[static_cast<size_t>(_tempInt)];
    if (materialGround) materialGround->color = scheme.colorGround;
    if (materialWall) materialWall->color = scheme.colorWall;
    if (materialBuild) materialBuild->color = scheme.colorBuild;
    RenderSettings::Get().fogColor = scheme.colorFog;
    if (Camera* camera = Camera::main()) camera->backgroundColor = scheme.colorFog;
}

}  // namespace hideout
