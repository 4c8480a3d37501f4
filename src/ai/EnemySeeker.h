#pragma once

#include <string>

#include "platform/core/Core.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/render/Animator.h"

namespace hideout {

/// Makes a level character the AI seeker of a Hide round: it waits out the hiding countdown
/// in its seeking pose, then hunts with its sight, now and then heading for the player and
/// following fresh footprints.
class EnemySeeker : public Component {
public:
    /// The current AI seeker; one of an unloaded level reads as none.
    static inline Ref<EnemySeeker> Instance;

    Ref<NavMeshAgent> agent;
    Ref<Animator> animator;
    float maxDestinationPositionX = 0.0f;
    float maxDestinationPositionZ = 0.0f;
    /// Hunting: may pick destinations.
    bool canMove = false;
    Vector3 vector3Pos{0.0f};
    bool _isAvaiable = false;
    int _numberFind = 0;
    bool canFollowFootPrint = true;

    void Awake() override;
    void Start() override;

    /// The countdown is over: the hunt begins.
    void StartSearching();
    void MoveToRandomDestination();
    /// Heads for a footprint at `position`, at most once every 5 seconds.
    void MoveToDestination(const Vector3& position);
    void CanFollowFootPrintAgain();
    void Won();
    void Lost();

private:
    Routine IEFindPathAvaiable();
    void CheckAvaiablePathNew(const Vector3& posDes);
    Routine CheckIfReachesDestination();
    /// The final pose: the hunt is over.
    void Finish(const std::string& pose);
};

}  // namespace hideout
