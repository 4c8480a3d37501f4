#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"

namespace hideout {

/// A clip as scene data names it: either a clip of the ClipLibrary by name, made the first
/// time something plays it (so building a scene never waits for sounds it does not play
/// yet), or a clip given outright.
class ClipAsset {
public:
    /// No clip.
    ClipAsset() = default;
    /// The library clip `name`; an unknown name reads as no clip.
    explicit ClipAsset(std::string name) : _name(std::move(name)) {}
    /// `clip` itself.
    ClipAsset(std::shared_ptr<const AudioClip> clip) : _clip(std::move(clip)), _fetched(true) {}

    /// The clip, fetched from the library on the first call; nullptr for none.
    const std::shared_ptr<const AudioClip>& Get() const;
    /// A name or a clip was given (the clip itself may not be made yet).
    bool IsSet() const { return _fetched ? _clip != nullptr : !_name.empty(); }

private:
    std::string _name;
    mutable std::shared_ptr<const AudioClip> _clip;
    mutable bool _fetched = false;
};

}  // namespace hideout
