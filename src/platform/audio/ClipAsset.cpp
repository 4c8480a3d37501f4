/*
 * Resolves a clip name on first use and remembers the outcome, including a failed lookup.
 */
#include "platform/audio/ClipAsset.h"

#include "platform/audio/ClipLibrary.h"

namespace hideout {

const std::shared_ptr<const AudioClip>& ClipAsset::Get() const {
    if (!_fetched) {
        _clip = _name.empty() ? nullptr : ClipLibrary::Get(_name);
        _fetched = true;
    }
    return _clip;
}

}  // namespace hideout
