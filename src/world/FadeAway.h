#pragma once

#include <memory>
#include <vector>

#include "platform/core/Core.h"
#include "platform/render/Material.h"

namespace hideout {

/// Fades everything drawn under its object out over `lifetime` seconds of game time: solid at
/// first, slowly then faster, gone at the end. Each object fading gets its own materials, so
/// prints laid a moment apart fade apart. It only fades; whoever made the object removes it.
class FadeAway : public Component {
public:
    /// Seconds from the first frame to fully faded, > 0; set before then. Default 1.
    float lifetime = 1.0f;

    /// Share of the opacity left `age` seconds in: 1 at the start, 0 from `lifetime` on.
    float Opacity(float age) const;
    /// Seconds since the fade began.
    float age() const { return _age; }

    void Start() override;
    void Update() override;

private:
    void Apply();

    struct Faded {
        std::shared_ptr<Material> material;
        float alpha;
    };
    std::vector<Faded> _faded;
    float _age = 0.0f;
};

}  // namespace hideout
