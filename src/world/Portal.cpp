#include "world/Portal.h"

#include <algorithm>
#include <string>

#include "ai/EnemyHider.h"
#include "ai/EnemySeeker.h"
#include "world/AudioManager.h"
#include "world/CharacterTags.h"

namespace hideout {

void Portal::Start() {
    Component::Start();
    for (Portal* other : FindObjectsOfType<Portal>()) {
        if (other != this && other->portalIndex == portalIndex) {
            teleportToPortal = other;
            break;
        }
    }
    // The level files pair every portal; one that is not takes nobody anywhere.
    if (!teleportToPortal) {
        Debug::LogWarning("Portal " + std::to_string(portalIndex) + " has no partner");
    }
}

bool Portal::Arrived(const Transform& character) const {
    return std::any_of(tempCharacters.begin(), tempCharacters.end(),
                       [&](const Ref<Transform>& t) { return t.Get() == &character; });
}

void Portal::OnTriggerEnter(Collider& other) {
    Component::OnTriggerEnter(other);
    if (!character_tags::IsCharacter(other) || !teleportToPortal) return;
    // Just carried here from the other end: it has to walk out and in again first.
    if (Arrived(other.transform())) return;
    // An AI character picks where to go next from where it stepped in.
    if (other.CompareTag("Seeker")) {
        if (auto* seeker = other.gameObject().GetComponent<EnemySeeker>())
            seeker->MoveToRandomDestination();
    } else if (other.CompareTag("Hider")) {
        if (auto* hider = other.gameObject().GetComponent<EnemyHider>())
            hider->MoveToRandomDestination();
    }
    if (other.CompareTag("Player") && AudioManager::Instance) {
        AudioManager::Instance->TeleportSound();
    }
    teleportToPortal->Teleport(other.transform());
}

void Portal::OnTriggerExit(Collider& other) {
    Component::OnTriggerExit(other);
    const Transform* character = &other.transform();
    std::erase_if(tempCharacters,
                  [&](const Ref<Transform>& t) { return !t || t.Get() == character; });
}

void Portal::Teleport(Transform& character) {
    if (!Arrived(character)) tempCharacters.emplace_back(&character);
    const Vector3 here = transform().position();
    // Only x and z change: the character keeps its own height. A walking AI character's agent
    // follows its transform there at the next step, on the mesh.
    character.SetPosition(Vector3(here.x, character.position().y, here.z));
}

}  // namespace hideout
