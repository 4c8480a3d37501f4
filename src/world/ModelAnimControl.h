#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Core.h"
#include "platform/render/Animator.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace hideout {

class PetController;

/// What a model forwards its poses to: the controller of the pet that runs beside it.
class PetPoses {
public:
    virtual void PlayAnimIdle() = 0;
    virtual void PlayRun() = 0;

protected:
    ~PetPoses() = default;
};

/// One displayed model: it dresses the body in a catalogue item's look (skin, emoji or pet)
/// and drives the animator through one boolean parameter per pose. Every operation may be
/// overridden by a model of another kind.
class ModelAnimControl : public Component {
public:
    /// The body; takes an item's look.
    Ref<SkinnedMeshRenderer> modelSkinnedMeshRenderer;
    /// The hat attachment; only hidden by ResetModel.
    Ref<GameObject> modelHatMeshFilter;
    /// Takes the pose parameters.
    Ref<Animator> modelAnimator;
    /// Plays the emoji expressions.
    Ref<Animator> emojiAnimator;
    /// Not used by any operation.
    std::vector<Ref<Animator>> petAnimators;
    std::vector<Ref<PetController>> petControllers;

    /// The body takes skin `id`'s look.
    virtual void SetupSkin(int id);
    /// The body takes emoji `id`'s colour; a negative id the first emoji's.
    virtual void SetupEmoji(int id);
    /// Does nothing.
    virtual void SetupEmojiSad(int id);
    /// Plays the emoji state "Angry_" followed by `id`.
    virtual void SetupEmojiAngry(int id);
    /// Does nothing.
    virtual void SetUpHat(int id);
    /// The model becomes pet `id`'s creature; a negative id changes nothing.
    virtual void SetUpPet(int id);

    /// Clears "Loser", "Run", "Victory", "Push" and "JumpCatch".
    virtual void PlayAnimIdle();
    /// Idle first, then "Run".
    virtual void PlayAnimRun();
    /// Idle first, then "Push".
    virtual void PlayAnimPush();
    virtual void PlayAnimJump();
    virtual void PlayAnimLoser();
    virtual void PlayAnimVictory();
    virtual void PlayAnimJumpStartAtt();
    virtual void PlayAnimDeath();
    virtual void PlayAnimChangeSkin();
    virtual void PlayAnimLeftFoot();
    virtual void PlayAnimRightFoot();
    virtual void PlayAnimJumpCatch();
    virtual void SetOffAnimChangeSkin();
    /// Hides the hat and the pet shown beside the model, forgetting that pet.
    virtual void ResetModel();

    /// Shows `petAnimator`'s model beside this one and has `petController` take this model's
    /// poses; nullptr for either forgets it.
    template <class Pet>
    void SetCurrentPet(Animator* petAnimator, Pet* petController) {
        static_assert(std::is_base_of_v<Component, Pet> && std::is_base_of_v<PetPoses, Pet>);
        _currentPetAnimator = petAnimator;
        _currentPetController = petController;
        _currentPetPoses = petController;
    }
    /// The pet creature SetUpPet built, or nullptr.
    GameObject* creature() const { return _creature.Get(); }
    /// The pet's model shown beside this one, or nullptr.
    Animator* currentPetAnimator() const { return _currentPetAnimator.Get(); }

protected:
    /// The pet that takes this model's poses, or nullptr once it is gone.
    PetPoses* CurrentPet() const { return _currentPetController ? _currentPetPoses : nullptr; }
    void SetPose(const char* parameter, bool value);

private:
    void RemoveCreature();

    Ref<GameObject> _creature;
    Ref<Animator> _currentPetAnimator;
    Ref<Component> _currentPetController;
    PetPoses* _currentPetPoses = nullptr;  // the same object as _currentPetController
    /// Builds the emoji state names; cleared before each, so it allocates once.
    std::string _stringBuilder;
};

}  // namespace hideout
