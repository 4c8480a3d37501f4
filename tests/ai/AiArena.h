#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Core.h"
#include "platform/nav/Nav.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/TextMesh.h"

namespace hideout::test {

/// An open 20 x 20 floor with a "Ground" whose scale makes the roaming area x and z in
/// [-4, 4], well inside the mesh, so every random destination has a complete path.
inline void BuildOpenArena() {
    NavMeshSource source;
    source.ground.sizeX = 20.0f;
    source.ground.sizeZ = 20.0f;
    std::string error;
    ASSERT_TRUE(NavMesh::Build(source, {}, error)) << error;
    GameObject& ground = GameObject::Create("Ground");
    ground.SetTag("Ground");
    ground.transform().SetLocalScale(Vector3(8.0f, 1.0f, 8.0f));
}

/// A level character as the level builds it: the model (animator and body) as child 0, the
/// inactive sight as child 1, a disabled countdown label, the dust and the catch particles.
inline GameObject& MakeCharacter(const char* name, const Vector3& at) {
    GameObject& character = GameObject::Create(name);
    character.SetTag("Hider");
    character.transform().SetPosition(at);
    auto child = [&](const char* part, bool active) -> GameObject& {
        GameObject& o = GameObject::Create(part);
        o.transform().SetParent(&character.transform(), false);
        o.SetActive(active);
        return o;
    };
    GameObject& model = child("Model", true);
    model.AddComponent<Animator>();
    model.AddComponent<SkinnedMeshRenderer>();
    child("Sight", false);
    child("CounterLabel", true).AddComponent<TextMesh>().SetEnabled(false);
    child("CaughtParticle", false);
    auto& dust = child("DustDirtyPoof", true).AddComponent<ParticleSystem>(ParticleKind::Custom);
    dust.playOnAwake = false;
    dust.lifetime = 100.0f;  // a cloud stays countable for the whole test
    character.AddComponent<NavMeshAgent>();
    return character;
}

inline Animator& ModelAnimator(GameObject& character) {
    return *character.transform().GetChild(0)->gameObject().GetComponent<Animator>();
}

}  // namespace hideout::test
