#pragma once

#include "platform/core/Core.h"

namespace hideout {

/// A trail of footprints behind the character it is added to (by a paint puddle): a print
/// every half second, alternating the feet, each offered to the AI seeker as a place to go.
/// Disabled once the trail is over; the prints go on their own time.
class FootPrint : public Component {
public:
    /// One print: a root whose child 0 and child 1 are the two feet.
    const Template* footPrint = nullptr;
    /// Seconds the trail lasts, and seconds each print stays.
    float duration = 0.0f;

    /// Starts the trail; the fields are set by then.
    void Start() override;

private:
    Routine IEFootPrint();
    /// Ends the trail.
    void DestroyFootPrint();
};

}  // namespace hideout
