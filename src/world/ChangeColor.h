#pragma once

#include <memory>
#include <vector>

#include "framework/singleton/KX_Singleton.h"
#include "platform/render/Material.h"

namespace hideout {

/// One colour scheme of a level.
struct ColorGround {
    Vector4 colorWall{1.0f};
    Vector4 colorGround{1.0f};
    Vector4 colorBuild{1.0f};
    /// The fog and the camera's background.
    Vector4 colorFog{1.0f};
};

/// Paints a level in one of its colour schemes, drawn at random for each play.
class ChangeColor : public KX_Singleton<ChangeColor> {
public:
    std::vector<ColorGround> colorGrounds;
    std::shared_ptr<Material> materialGround;
    std::shared_ptr<Material> materialWall;
    std::shared_ptr<Material> materialBuild;
    /// The scheme chosen.
    int _tempInt = 0;

    void ChangeColorEnviroment();
};

}  // namespace hideout
