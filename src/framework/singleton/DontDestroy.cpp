#include "framework/singleton/DontDestroy.h"

namespace hideout {

void DontDestroy::Awake() {
    Component::Awake();
    // The persistent singletons are scene data like everything else; this marker is what
    // lets the first scene's copies serve the whole run.
    DontDestroyOnLoad(gameObject());
}

}  // namespace hideout
