#include "player/PlayerController.h"

#include <cmath>
#include <string>

#include "ai/EnemyColorManager.h"
#include "ai/EnemyHider.h"
#include "ai/EnemySeeker.h"
#include "ai/PET_STATE.h"
#include "ai/PetController.h"
#include "economy/GlobalConfig.h"
#include "economy/ScoreManager.h"
#include "economy/USER_DATA.h"
#include "framework/util/SceneObjects.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "player/ReviveSpot.h"
#include "player/SkillManager.h"
#include "player/WallManager.h"
#include "round/CaughtBeat.h"
#include "round/Counter.h"
#include "round/GameManager.h"
#include "round/RoundState.h"
#include "world/CameraManager.h"
#include "world/ItemDressing.h"
#include "world/SlowMotion.h"

namespace hideout {

namespace {

// Seconds a revived player cannot be caught.
constexpr float kReviveGrace = 2.0f;

// The pet in use runs after the player from the moment the role is taken.
void PetFollowsThePlayer() {
    const GlobalConfig* catalogue = GlobalConfig::Instance();
    if (!catalogue || catalogue->UsedId(E_ITEM_CATEGORY::PET) < 0) return;
    PetController* pet = PetController::Instance();
    if (pet && pet->state) pet->state->ChangeState(std::string(PET_STATE::TargetPlayer));
}

}  // namespace

void PlayerController::Awake() {
    Component::Awake();
    Instance = this;
    // From the first frame the player wears what the store says is in use.
    GlobalConfig* config = GlobalConfig::Instance();
    ChangeSkin(config ? config->UsedId(E_ITEM_CATEGORY::SKIN) : 0);
    if (config) ChangeHat(config->UsedId(E_ITEM_CATEGORY::HAT));
}

void PlayerController::ChangeHat(int id) {
    auto* body = dynamic_cast<SkinnedMeshRenderer*>(SkinRenderer(_currentId));
    Transform* head = body ? body->headBone.Get() : nullptr;
    if (!head) return;
    ItemDressing::RemoveHat(*head);
    GlobalConfig* config = GlobalConfig::Instance();
    if (IItem* hat = config ? config->Item(E_ITEM_CATEGORY::HAT, id) : nullptr) {
        ItemDressing::BuildHat(*head, *hat);
    }
}

int PlayerController::ModelIndex(int id) const {
    // One model dressed for every skin, or a model per skin.
    return animatorsSkin.size() == 1 && skinnedMeshRenderers.size() <= 1 ? 0 : id;
}

Renderer* PlayerController::SkinRenderer(int id) const {
    const int index = ModelIndex(id);
    if (index < 0 || index >= static_cast<int>(skinnedMeshRenderers.size())) return nullptr;
    return skinnedMeshRenderers[static_cast<size_t>(index)].Get();
}

void PlayerController::ChangeSkin(int id) {
    _currentId = id;
    const int index = ModelIndex(id);
    const bool known = index >= 0 && index < static_cast<int>(animatorsSkin.size());
    for (const Ref<Animator>& model : animatorsSkin) {
        // A model on the player's own object would switch the whole player off.
        if (model && &model->gameObject() != &gameObject()) model->gameObject().SetActive(false);
    }
    if (known && animatorsSkin[static_cast<size_t>(index)]) {
        animator = animatorsSkin[static_cast<size_t>(index)];
        animator->gameObject().SetActive(true);
    } else if (!animator) {
        animator = GetComponentInChildren<Animator>(true);
    }

    Renderer* worn = SkinRenderer(id);
    GlobalConfig* config = GlobalConfig::Instance();
    IItem* skin = config ? config->Item(E_ITEM_CATEGORY::SKIN, id) : nullptr;
    if (auto* figure = dynamic_cast<SkinnedMeshRenderer*>(worn); figure && skin) {
        ItemDressing::DressSkin(*figure, *skin);
    }

    if (id < 1) {
        // The plain skin takes a body colour no character of the level will wear. With the
        // palette used up it keeps the colour it has.
        Vector4 body;
        EnemyColorManager* palette = EnemyColorManager::Instance();
        if (palette && palette->TakeColor(body)) {
            if (worn) worn->material()->color = body;
            if (!materials.empty() && materials[0]) materials[0]->color = body;
        }
        if (suppRenderer && !materials.empty()) suppRenderer->SetSharedMaterials(materials);
    }

    if (worn) materialsBase = worn->sharedMaterials();
}

void PlayerController::Start() {
    Component::Start();
    characterController = GetComponent<CharacterController>();
    SetActive(effectWater, IsWaterMap());
    movementSpeedBase = movementSpeed;
}

void PlayerController::Update() {
    Component::Update();
    // While input is off (caught, lost, won, held by the countdown) any anchor is dropped: a
    // release then goes unseen, and the first press once input is back must anchor afresh
    // rather than run toward where the finger was before the catch.
    if (!canRun) {
        isGotDesTouch = false;
        return;
    }
    if (Input::GetPointerHeld()) {
        const Vector2 finger = Input::pointerPosition();
        if (!isGotDesTouch) {
            _fingerDownFirst = Vector3(finger, 0.0f);
            isGotDesTouch = true;
        } else {
            Move(finger - Vector2(_fingerDownFirst));
        }
    }
    if (Input::GetPointerUp()) {
        isGotDesTouch = false;
        PlayIdle();
    }
}

void PlayerController::Move(const Vector2& deltaMove) {
    // Screen right is world +x, screen up is world +z.
    _direction = Math::Normalized(Vector3(deltaMove.x, 0.0f, deltaMove.y));
    if (glm::length(_direction) < 0.1f) {
        PlayIdle();
        return;
    }
    const float targetAngle = std::atan2(_direction.x, _direction.z) * Math::Rad2Deg;
    const float angle =
        Math::SmoothDampAngle(transform().eulerAngles().y, targetAngle, _turnSmoothVelocity,
                              turnSmoothTime, Time::deltaTime());
    transform().SetRotation(Math::Euler(Vector3(0.0f, angle, 0.0f)));

    if (!destroyedHandGesture) {
        if (GameObject* hand = GameObject::FindWithTag("Tutorial")) Object::Destroy(hand);
        destroyedHandGesture = true;
    }
    PlayRun();
    if (characterController) {
        characterController->Move(_direction * movementSpeed * Time::deltaTime());
    }
}

void PlayerController::FixedUpdate() {
    Component::FixedUpdate();
    if (_isSeeker) return;
    Physics::OverlapBox(transform().position(), transform().localScale() * 0.5f, Math::Identity(),
                        _touching, m_LayerMask);
    for (Collider* collider : _touching) {
        GameObject& other = collider->gameObject();
        if (other.name().find("Enemy") == std::string::npos) continue;
        EnemyHider* hider = other.GetComponent<EnemyHider>();
        if (!hider || !hider->gameIsOver) continue;
        hider->Recuse();
        // While the round stands lost the hider stays caged; paying for it then would pay
        // again on every physics step.
        if (hider->gameIsOver) continue;
        if (ScoreManager::Instance) ScoreManager::Instance->IncrementToken(1);
        if (effectRecuse) {
            GameObject& effect =
                Instantiate(*effectRecuse, collider->transform().position(), Math::Identity());
            Object::Destroy(effect, 2.0f);
        }
    }
}

void PlayerController::StartHide() {
    SkillManager* skills = SkillManager::Instance();
    UpdateIgnoredWall(skills ? skills->timeUseIgnoredWall : 0.0f);
    SetActive(effectHide, true);
    _isSeeker = false;
    if (skills) skills->ShowSpeed();
    PetFollowsThePlayer();
}

void PlayerController::StartSeeking() {
    SkillManager* skills = SkillManager::Instance();
    UpdateIgnoredWall(skills ? skills->timeUseIgnoredWall : 0.0f);
    SetActive(effectSeeker, true);
    SetActive(auraSeek, true);
    if (animator) {
        Transform& model = animator->transform();
        model.SetLocalScale(model.localScale() * 1.5f);
    }
    _isSeeker = true;
    if (skills) skills->ShowVision();
    if (animator) animator->Play("Seek");
    isPlayerTheSeeker = true;
    if (Counter::Instance) {
        Counter::Instance->StartCountingBack(false, GetComponentInChildren<TextMesh>(true));
    }
    // Seekers share a layer, so the hiders' sight and the rescue masks treat the player alike.
    USER_DATA::SetLayerRecursively(gameObject(), 10);
    CountHiders();
    PetFollowsThePlayer();
}

void PlayerController::StartSearching() {
    canRun = true;
    PlayIdle();
    if (Transform* child = transform().GetChild(1)) child->gameObject().SetActive(true);
    if (CameraManager::Instance) CameraManager::Instance->LookAtClosePlayer();
}

void PlayerController::CountHiders() {
    hiders = static_cast<int>(GameObject::FindGameObjectsWithTag("Hider").size());
    remainingHiders = hiders;
}

void PlayerController::CaughtHider() {
    if (!isPlayerTheSeeker) return;
    --remainingHiders;
    if (remainingHiders == 0) Won();
}

void PlayerController::Caught() {
    if (gameIsOver || isInvisible) return;
    gameIsOver = true;
    canRun = false;
    SetActive(cage, true);
    SetActive(effectHelp, true);
    if (animator) animator->Play("Lost" + std::to_string(Random::Range(0, 2)));
    if (CameraManager::Instance) CameraManager::Instance->LookAtPlayerClosest();
    if (CaughtBeat::Instance) CaughtBeat::Instance->Play();
    if (GameManager::Instance) GameManager::Instance->EndPanelActivation();
    if (Transform* particle = transform().Find("CaughtParticle")) {
        particle->gameObject().SetActive(true);
    }
    // The catch is seen in slow motion while the lose panel holds back.
    if (SlowMotion* beat = GetComponent<SlowMotion>()) beat->Play();
}

void PlayerController::Won() {
    canRun = false;
    if (animator) animator->Play("Won" + std::to_string(Random::Range(0, 4)));
    if (GameManager::Instance) GameManager::Instance->ClearedPanelActivation();
}

void PlayerController::Lost() {
    canRun = false;
    if (animator) animator->Play("Lost" + std::to_string(Random::Range(0, 2)));
    if (GameManager::Instance) GameManager::Instance->EndPanelActivation();
}

void PlayerController::Revive() {
    // The round runs on at full speed, whatever the catch's beat had left.
    if (SlowMotion* beat = GetComponent<SlowMotion>()) beat->Stop();
    isGotDesTouch = false;
    SetActive(cage, false);
    gameIsOver = false;
    SetActive(effectHelp, false);
    canRun = true;
    PlayIdle();
    StandClearOfTheSeeker();
    isInvisible = true;
    if (CameraManager::Instance) CameraManager::Instance->LookAtClosePlayer();
    StartCoroutine(IEWaitInvisible());
    StartCoroutine(IEBlink());
}

void PlayerController::StandClearOfTheSeeker() {
    // Revived where it was caught, the player would stand in the seeker's fan, and the grace
    // would only count down to the next catch.
    EnemySeeker* seeker = EnemySeeker::Instance.Get();
    Transform* eye = seeker ? seeker->transform().GetChild(1) : nullptr;
    const Sight* fan = eye ? eye->gameObject().GetComponent<Sight>() : nullptr;
    if (!fan) return;
    const Vector3 at = transform().position();
    const float walk = seeker->agent ? seeker->agent->speed * kReviveGrace : 0.0f;
    const Vector3 spot = revive_spot::ClearOf(*fan, walk, at);
    transform().SetPosition(Vector3(spot.x, at.y, spot.z));
}

Routine PlayerController::IEWaitInvisible() {
    co_await WaitForSeconds(kReviveGrace);
    isInvisible = false;
}

Routine PlayerController::IEBlink() {
    while (isInvisible) {
        SetSkinShown(false);
        co_await WaitForSeconds(0.15f);
        SetSkinShown(true);
        co_await WaitForSeconds(0.15f);
    }
}

void PlayerController::SetSkinShown(bool shown) {
    if (!animator) return;
    if (&animator->gameObject() != &gameObject()) {
        animator->gameObject().SetActive(shown);
        return;
    }
    // Switching the player's own object off would end this very routine: blink the meshes.
    for (SkinnedMeshRenderer* mesh :
         gameObject().GetComponentsInChildren<SkinnedMeshRenderer>(true)) {
        mesh->SetEnabled(shown);
    }
}

// Boosts. A new grant only tops the time left up to its own length, and restarts the
// one-second rhythm; the effect stays on until the last tick.

void PlayerController::UpdateSpeed(float time) {
    if (time <= 0.0f) return;
    if (timeSpeed < time) timeSpeed = time;
    movementSpeed = movementSpeedUpdate;
    StopCoroutine(_threadWaitUpdateSpeed);
    _threadWaitUpdateSpeed = StartCoroutine(IEWaitTimeSpeed());
}

void PlayerController::UpdateVision(float time) {
    if (time <= 0.0f) return;
    if (timeVision < time) timeVision = time;
    if (sight) sight->UpdateSignView();
    StopCoroutine(_threadWaitUpdateVision);
    _threadWaitUpdateVision = StartCoroutine(IEWaitTimeVision());
}

void PlayerController::UpdateIgnoredWall(float time) {
    if (time <= 0.0f) return;
    if (timeIgnoredWall < time) timeIgnoredWall = time;
    WearMaterials(materialIgnoredWall);
    if (WallManager* walls = WallManager::Instance()) walls->SetTriggerWall();
    StopCoroutine(_threadWaitUpdateIgnoredWall);
    _threadWaitUpdateIgnoredWall = StartCoroutine(IEWaitTimeIgnoredWall());
}

Routine PlayerController::IEWaitTimeSpeed() {
    while (timeSpeed > 0.0f) {
        co_await WaitForSeconds(1.0f);
        timeSpeed -= 1.0f;
    }
    movementSpeed = movementSpeedBase;
}

Routine PlayerController::IEWaitTimeVision() {
    while (timeVision > 0.0f) {
        co_await WaitForSeconds(1.0f);
        timeVision -= 1.0f;
    }
    if (sight) sight->RebaseSignView();
}

Routine PlayerController::IEWaitTimeIgnoredWall() {
    while (timeIgnoredWall > 0.0f) {
        co_await WaitForSeconds(1.0f);
        timeIgnoredWall -= 1.0f;
    }
    if (WallManager* walls = WallManager::Instance()) walls->SetCollisionWall();
    WearMaterials(materialsBase);
}

void PlayerController::WearMaterials(const std::vector<std::shared_ptr<Material>>& set) {
    // An empty set would leave the skin with nothing to draw with: keep what it wears.
    if (set.empty()) return;
    if (Renderer* worn = SkinRenderer(_currentId)) worn->SetSharedMaterials(set);
}

void PlayerController::PlayIdle() {
    if (animator) animator->Play(IsWaterMap() ? "IdleWater" : "Idle");
}

void PlayerController::PlayRun() {
    if (animator) animator->Play(IsWaterMap() ? "Swim" : "Run");
}

}  // namespace hideout
