#pragma once

#include <optional>
#include <string>

#include "ai/PetState.h"
#include "platform/core/Math.h"

namespace hideout {

/// The pet running after the player's character: each frame it heads for the player's
/// position plus the follow offset and faces the player, and it takes the player's pose.
class PetFollowPlayerState : public PetState {
public:
    /// Starts the running pose.
    void OnEnable() override;
    /// Re-targets while the player may run; mirrors the player's pose always.
    void Update() override;

private:
    /// The pet's pose for the player's animator state and whether the pet is still moving.
    void MirrorPose(const std::string& playerState, bool moving);

    /// The pose last given, so each pose is set once, not every frame.
    enum class Pose { None, Idle, Run, Victory, Loser };
    Pose _pose = Pose::None;
    /// The destination last given to the agent.
    std::optional<Vector3> _asked;
};

}  // namespace hideout
