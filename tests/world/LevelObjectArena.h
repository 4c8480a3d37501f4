#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Core.h"
#include "platform/physics/SphereCollider.h"
#include "support/HeadlessFixture.h"
#include "world/AudioManager.h"

namespace hideout::test {

/// A sound board with the level objects' sounds (door, teleport, token) and walkers: tagged
/// objects with a small round collider, started far from everything.
class LevelObjectTest : public HeadlessFixture {
protected:
    LevelObjectTest() {
        GameObject& board = GameObject::Create("AudioManager");
        sound = &board.AddComponent<AudioManager>();
        for (Ref<AudioSource>* slot :
             {&sound->doorSound, &sound->teleportSound, &sound->tokenSound}) {
            GameObject& o = GameObject::Create("Source");
            o.transform().SetParent(&board.transform(), false);
            AudioSource& source = o.AddComponent<AudioSource>();
            source.clip = AudioClip::Create("Tone", std::vector<float>(48000, 0.1f));
            *slot = &source;
        }
    }

    GameObject& Walker(const std::string& tag, const Vector3& at = Vector3(20.0f, 0.0f, 20.0f)) {
        GameObject& walker = GameObject::Create("Walker " + tag);
        walker.SetTag(tag);
        walker.transform().SetPosition(at);
        walker.AddComponent<SphereCollider>(0.3f);
        return walker;
    }
    /// Moves `walker` to `at` and runs one physics step, so its trigger contacts are sent.
    void MoveTo(GameObject& walker, const Vector3& at) {
        walker.transform().SetPosition(at);
        Step(1, Engine::kFixedDelta);
    }

    /// The tags a level object answers, and some it does not.
    static std::vector<std::string> Tags() {
        return {"Player", "Seeker", "Hider", "Untagged", "Print"};
    }

    AudioManager* sound = nullptr;
};

}  // namespace hideout::test
