#include "world/Token.h"

#include "economy/ScoreManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"

namespace hideout {

namespace {
constexpr float kSpinDegreesPerSecond = 80.0f;
constexpr float kEffectSeconds = 2.0f;
}  // namespace

void Token::Update() {
    if (isChest) return;
    Transform& t = transform();
    t.SetRotation(Math::AngleAxis(kSpinDegreesPerSecond * Time::deltaTime(), Math::Up) *
                  t.rotation());
}

void Token::OnTriggerEnter(Collider& other) {
    Component::OnTriggerEnter(other);
    // Taken already (a second collider, or a second touch in the same step): nothing more.
    if (!other.CompareTag("Player") || !gameObject().activeInHierarchy()) return;
    // Paid unless the round stands lost; it goes either way.
    if (ScoreManager::Instance) ScoreManager::Instance->IncrementToken(isChest ? 3 : 1);
    for (MeshRenderer* mesh : gameObject().GetComponentsInChildren<MeshRenderer>(true)) {
        mesh->SetEnabled(false);
    }
    if (auto* box = GetComponent<BoxCollider>()) box->SetEnabled(false);
    if (tokenParticle) {
        GameObject& effect = Instantiate(*tokenParticle, transform().position(), Math::Identity());
        Object::Destroy(effect, kEffectSeconds);
    }
    gameObject().SetActive(false);
}

}  // namespace hideout
