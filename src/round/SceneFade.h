#pragma once

#include <functional>

#include "platform/core/Core.h"
#include "platform/ui/Image.h"

namespace hideout {

/// A level comes in from black and goes out to black, instead of cutting from one to the next:
/// over everything on the screen, a dark cover fades out as the level opens and back in
/// before the next one loads. It never takes a tap. Counts real time. With reduced motion it
/// is quicker (a moment, no sweep).
class SceneFade : public Component {
public:
    static inline Ref<SceneFade> Instance;

    /// The cover.
    Ref<Image> cover;
    /// Real seconds the way in and the way out take.
    float inSeconds = 0.3f;
    float outSeconds = 0.2f;
    /// With reduced motion on, both take this long.
    float reducedSeconds = 0.08f;

    void Awake() override;
    void Start() override;
    void Update() override;

    /// Fades out, then runs `then` (loads the next scene); runs it at once when there is no
    /// cover. A second call while fading out only replaces what runs.
    void FadeOutThen(std::function<void()> then);
    /// The cover's opacity now.
    float Opacity() const;

private:
    void SetOpacity(float opacity);

    // Towards which opacity it moves, and how fast (per real second).
    float _target = 0.0f;
    float _speed = 0.0f;
    std::function<void()> _then;
};

}  // namespace hideout
