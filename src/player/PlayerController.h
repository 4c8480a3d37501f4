#pragma once

#include <memory>
#include <vector>

#include "platform/core/Core.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Animator.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "player/Sight.h"

namespace hideout {

/// The player's character: drags become movement, it takes the Hide or Seek role, gets
/// caught, wins, loses, revives with a short grace, frees caged hiders by touching them while
/// hiding, counts the hiders left while seeking, and carries the timed boosts.
class PlayerController : public Component {
public:
    static inline Ref<PlayerController> Instance;

    /// Running speed now, units per second.
    float movementSpeed = 5.0f;
    /// Speed while the speed boost runs.
    float movementSpeedUpdate = 8.0f;
    /// `movementSpeed` before the first frame; restored after a speed boost.
    float movementSpeedBase = 5.0f;
    Ref<GameObject> effectWater;
    Ref<CharacterController> characterController;
    /// Caught; cleared by `Revive`.
    bool gameIsOver = false;
    /// Input is taken only while set.
    bool canRun = false;
    /// The animator of the skin model in use.
    Ref<Animator> animator;
    /// One skin model per skin id.
    std::vector<Ref<Animator>> animatorsSkin;
    /// One renderer per skin id.
    std::vector<Ref<Renderer>> skinnedMeshRenderers;
    Ref<Renderer> suppRenderer;
    std::vector<std::shared_ptr<Material>> materials;
    /// Worn while walking through walls.
    std::vector<std::shared_ptr<Material>> materialIgnoredWall;
    Ref<GameObject> effectHide;
    Ref<GameObject> effectSeeker;
    /// Spawned on a freed hider.
    const Template* effectRecuse = nullptr;
    Ref<GameObject> effectHelp;
    /// The player's sight, used when seeking.
    Ref<Sight> sight;
    Ref<GameObject> cage;
    Ref<GameObject> auraSeek;
    /// The player's role: true in Seek; false in Hide and before a role is chosen.
    bool _isSeeker = false;
    /// Skin id in use.
    int _currentId = 0;
    /// Materials of the skin in use, restored after walking through walls.
    std::vector<std::shared_ptr<Material>> materialsBase;
    Vector3 _direction{0.0f};
    float _turnSmoothVelocity = 0.0f;
    /// A drag anchor is held.
    bool isGotDesTouch = false;
    /// The drag anchor, in screen pixels.
    Vector3 _fingerDownFirst{0.0f};
    float turnSmoothTime = 0.01f;
    /// Cannot be caught while set.
    bool isInvisible = false;
    int hiders = 0;
    int remainingHiders = 0;
    bool isPlayerTheSeeker = false;
    bool destroyedHandGesture = false;
    /// Layers the rescue query searches.
    uint32_t m_LayerMask = LayerMask::Bit(9);

    // Boost timers.
    Coroutine _threadWaitUpdateVision;
    float timeVision = 0.0f;
    Coroutine _threadWaitUpdateSpeed;
    float timeSpeed = 0.0f;
    Coroutine _threadWaitUpdateIgnoredWall;
    float timeIgnoredWall = 0.0f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void ChangeSkin(int id);
    /// Puts hat `id` of the catalogue on the worn model's head, or none for an id that is no
    /// hat (-1).
    void ChangeHat(int id);
    void StartHide();
    void StartSeeking();
    void StartSearching();
    void Caught();
    void CaughtHider();
    void Won();
    void Lost();
    void Revive();

    void UpdateSpeed(float time);
    void UpdateVision(float time);
    void UpdateIgnoredWall(float time);

private:
    void CountHiders();
    void Move(const Vector2& deltaMove);
    /// "IdleWater" on water maps, else "Idle".
    void PlayIdle();
    /// "Swim" on water maps, else "Run".
    void PlayRun();
    /// The model that wears skin `id`.
    int ModelIndex(int id) const;
    Renderer* SkinRenderer(int id) const;
    /// Shows or hides the skin model in use, for the blink after a revive.
    void SetSkinShown(bool shown);
    /// Gives the skin in use the material set `set`, unless it is empty.
    void WearMaterials(const std::vector<std::shared_ptr<Material>>& set);
    /// Moves a revived player out of the AI seeker's sight; nothing without one (Seek).
    void StandClearOfTheSeeker();
    /// Drops the immunity a revive gives after its grace time.
    Routine IEWaitInvisible();
    /// Blinks the skin model while the immunity lasts.
    Routine IEBlink();
    Routine IEWaitTimeSpeed();
    Routine IEWaitTimeVision();
    Routine IEWaitTimeIgnoredWall();

    /// Reused by the rescue query each physics step.
    std::vector<Collider*> _touching;
};

}  // namespace hideout
