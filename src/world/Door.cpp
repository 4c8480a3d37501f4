#include "world/Door.h"

#include "world/AudioManager.h"
#include "world/CharacterTags.h"

namespace hideout {

void Door::Start() {
    Component::Start();
    anims.clear();
    for (Animation* leaf : gameObject().GetComponentsInChildren<Animation>(true)) {
        anims.emplace_back(leaf);
    }
    // A door is made with two leaves; with fewer it swings what it has.
    if (anims.size() < 2) {
        Debug::LogWarning("Door '" + gameObject().name() + "' has " + std::to_string(anims.size()) +
                          " leaves, not 2");
    }
}

void Door::OnTriggerEnter(Collider& other) {
    Component::OnTriggerEnter(other);
    if (!character_tags::IsCharacter(other) || anims.empty() || !anims[0]) return;
    // A door already swinging is not restarted, so the many colliders of one character, or a
    // crowd walking through, open it once.
    if (anims[0]->isPlaying()) return;
    anims[0]->Play(isLeft ? "DoorAnim1" : "DoorAnim2");
    if (anims.size() > 1 && anims[1]) anims[1]->Play(isLeft ? "DoorAnim2" : "DoorAnim1");
    // AI characters open doors silently.
    if (other.CompareTag("Player") && AudioManager::Instance) AudioManager::Instance->DoorSound();
}

}  // namespace hideout
