/*
 * Swaps the model's material and switches the flag that makes `PlayerController::Caught` return
 * early.
 */
#include "player/Invisible.h"

#include "player/PlayerController.h"

namespace hideout {

void Invisible::Start() {
    Component::Start();
    anim = GetComponent<Animation>();
    rend = GetComponent<Renderer>();
}

void Invisible::SetInvisible() {
    // Leaving here keeps flag and material untouched as well.
    if (anim && anim->isPlaying()) return;
    if (PlayerController::Instance) PlayerController::Instance->isInvisible = true;
    if (rend) rend->SetSharedMaterial(invisibleMaterial);
    if (anim) anim->Play();
}

void Invisible::SetVisible() {
    if (rend) rend->SetSharedMaterial(defaultMaterial);
    // The blink after a revive loops on this same flag, so clearing it ends that too.
    if (PlayerController::Instance) PlayerController::Instance->isInvisible = false;
}

}  // namespace hideout
