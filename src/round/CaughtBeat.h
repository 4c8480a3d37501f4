#pragma once

#include "platform/core/Core.h"
#include "platform/ui/Image.h"

namespace hideout {

/// The moment a hiding player is caught, said at once: "CAUGHT!" springs up over the close-up
/// and the screen flashes, before the lose panel fades in over both. With reduced motion the
/// word just appears and nothing flashes. Counts real time, as the catch's slow motion runs.
class CaughtBeat : public Component {
public:
    static inline Ref<CaughtBeat> Instance;

    /// The word, shown and hidden.
    Ref<GameObject> word;
    /// The flash over the whole screen.
    Ref<Image> flash;
    /// Real seconds the word stays up: the lose panel's beat and most of its fade-in.
    float showFor = 1.1f;
    /// The flash: its opacity at the start, and the real seconds it takes to go.
    float flashAlpha = 0.55f;
    float flashSeconds = 0.3f;

    void Awake() override;
    void Update() override;

    /// Says the catch.
    void Play();
    /// Whether the word is on the screen now.
    bool Showing() const { return word && word->activeSelf(); }
    /// The flash's opacity now; 0 once it has gone.
    float FlashOpacity() const;

private:
    float _wordLeft = 0.0f;
    float _flashLeft = 0.0f;
};

}  // namespace hideout
