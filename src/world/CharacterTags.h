#pragma once

#include "platform/physics/Collider.h"

namespace hideout::character_tags {

/// Whether `other` belongs to a character a level object answers: the player, the AI seeker
/// or an AI hider (the AI give every part of their character its tag).
inline bool IsCharacter(const Collider& other) {
    return other.CompareTag("Player") || other.CompareTag("Seeker") || other.CompareTag("Hider");
}

}  // namespace hideout::character_tags
