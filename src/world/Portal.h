#pragma once

#include <vector>

#include "platform/core/Core.h"
#include "platform/physics/Collider.h"

namespace hideout {

/// One end of a pair of teleporters: a character walking in comes out at the other end, and is
/// not sent back until it has walked out of that end and in again.
class Portal : public Component {
public:
    /// The pair's number; both ends share it.
    int portalIndex = 1;
    bool canTeleport = true;
    /// The other end, found at set-up; none for a portal without a partner.
    Ref<Portal> teleportToPortal;
    /// Characters that arrived here by teleport and have not yet left this portal's volume.
    std::vector<Ref<Transform>> tempCharacters;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    /// Takes `character` in from the other end: it stands here at its own height.
    void Teleport(Transform& character);

private:
    bool Arrived(const Transform& character) const;
};

}  // namespace hideout
