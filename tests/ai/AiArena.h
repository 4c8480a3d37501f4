#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ai/EnemyController.h"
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

/// Seeds the shared generator so that its next draw of Random::Range(0, range) is `value`.
inline void SeedForNextDraw(int value, int range) {
    for (uint32_t seed = 1;; ++seed) {
        Random::InitState(seed);
        if (Random::Range(0, range) == value) {
            Random::InitState(seed);
            return;
        }
    }
}

/// Materials the level hands every character alike, as shared assets.
struct SharedLooks {
    std::shared_ptr<Material> body = Material::Create(Vector4(0.9f, 0.9f, 0.9f, 1.0f));
    std::shared_ptr<Material> supp = Material::Create(Vector4(0.5f, 0.5f, 0.5f, 1.0f));
    std::shared_ptr<Material> seekerVariant = Material::Create(Vector4(0.8f, 0.1f, 0.1f, 1.0f));
};

/// A level character with its looks: `skins` inactive skin models (animator and body each)
/// under a holder as child 0, the inactive sight as child 1, the countdown label, then the
/// name tag and the effects, all inactive. The EnemyController is filled in while the
/// character is inactive, so it draws its skin when the character first becomes active, as
/// at a level load; this returns it already awake.
inline EnemyController& MakeDressedCharacter(const char* name, const Vector3& at, int skins,
                                             const SharedLooks& looks) {
    GameObject& character = GameObject::Create(name);
    character.SetTag("Hider");
    character.transform().SetPosition(at);
    character.SetActive(false);
    auto part = [](GameObject& parent, const std::string& partName, bool active) -> GameObject& {
        GameObject& o = GameObject::Create(partName);
        o.transform().SetParent(&parent.transform(), false);
        o.SetActive(active);
        return o;
    };
    GameObject& holder = part(character, "Skins", true);
    part(character, "Sight", false);
    part(character, "CounterLabel", true).AddComponent<TextMesh>().SetEnabled(false);
    part(character, "CaughtParticle", false);
    auto& dust =
        part(character, "DustDirtyPoof", true).AddComponent<ParticleSystem>(ParticleKind::Custom);
    dust.playOnAwake = false;
    GameObject& tag = part(character, "TextName", true);
    character.AddComponent<NavMeshAgent>();

    auto& controller = character.AddComponent<EnemyController>();
    for (int i = 0; i < skins; ++i) {
        GameObject& model = part(holder, std::string("Skin ").append(std::to_string(i)), false);
        controller.animatorsSkin.emplace_back(&model.AddComponent<Animator>());
        auto& body = model.AddComponent<SkinnedMeshRenderer>();
        body.SetSharedMaterial(looks.body);
        controller.skinnedMeshRenderers.emplace_back(&body);
    }
    controller.suppRenderer = &part(holder, "Supp", true).AddComponent<SkinnedMeshRenderer>();
    controller.materials = {looks.supp};
    controller.materialSeekerVariant = looks.seekerVariant;
    controller.textName = &tag.AddComponent<TextMesh>();
    controller.effectWater = &part(character, "EffectWater", false);
    controller.effectSeeker = &part(character, "EffectSeeker", false);
    controller.auraSeek = &part(character, "AuraSeek", false);
    controller.cage = &part(character, "Cage", false);
    controller.effectHelp = &part(character, "EffectHelp", false);
    character.SetActive(true);
    return controller;
}

}  // namespace hideout::test
