#include "player/Paint.h"

#include "player/FootPrint.h"
#include "world/AudioManager.h"

namespace hideout {

void Paint::OnTriggerEnter(Collider& other) {
    Component::OnTriggerEnter(other);
    // The AI seeker is tagged "Seeker": only those it hunts leave prints for it.
    const bool isPlayer = other.CompareTag("Player");
    if (!isPlayer && !other.CompareTag("Hider")) return;

    // Trigger callbacks run after the physics step, so a component may be added here. A
    // trail already running keeps going: a second dip lays a second, overlapping trail.
    FootPrint& trail = other.gameObject().AddComponent<FootPrint>();
    trail.footPrint = footPrint;
    trail.duration = duration;

    if (isPlayer && AudioManager::Instance) AudioManager::Instance->PaintSound();
}

}  // namespace hideout
