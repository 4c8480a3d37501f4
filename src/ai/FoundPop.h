#pragma once

#include "platform/core/Core.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"

namespace hideout {

/// The "found" beat over a hider the seeking player has just caught: the word springs up over
/// its head and a ring of light sweeps out on the floor under it, then both go. It rides on
/// the character's catch effect, so the catch that switches that effect on plays it; only in
/// Seek (in Hide the catches are the AI seeker's, and the cage says enough). With reduced
/// motion the word just shows, at its size, for the same time.
class FoundPop : public Component {
public:
    /// The word over the head; disabled between pops.
    Ref<TextMesh> word;
    /// The sweep on the floor; disabled between pops.
    Ref<MeshRenderer> ring;
    /// The word's line height at rest, world units. Default 0.7.
    float wordSize = 0.7f;
    /// Width the ring sweeps out to, world units. Default 3.6.
    float ringReach = 3.6f;
    /// Game seconds the word stays up, its fade included. Default 1.3.
    float showFor = 1.3f;

    /// The word shown.
    static constexpr const char* kWord = "FOUND!";

    void OnEnable() override;
    void OnDisable() override;

    /// Runs the pop from its start.
    void Play();
    /// Whether the word is on show.
    bool Showing() const { return word && word->enabled(); }

private:
    Routine IEPlay();
    void Hide();

    // Where the word stands between pops; it floats up from there as it fades.
    Vector3 _rest{0.0f};
    bool _placed = false;
};

}  // namespace hideout
