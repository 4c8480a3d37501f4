#include "player/FootPrint.h"

#include "ai/EnemySeeker.h"
#include "world/FadeAway.h"

namespace hideout {

void FootPrint::Start() {
    Component::Start();
    StartCoroutine(IEFootPrint());
}

Routine FootPrint::IEFootPrint() {
    // The first print lands a step after the paint, not inside the puddle.
    co_await WaitForSeconds(0.2f);
    Invoke("DestroyFootPrint", duration, [this] { DestroyFootPrint(); });
    bool leftFoot = true;
    for (;;) {
        const Vector3 position = transform().position();
        if (footPrint) {
            GameObject& print = Instantiate(*footPrint, position, transform().rotation());
            // Each print shows one foot: child 0 first, then child 1, and so on.
            if (Transform* hidden = print.transform().GetChild(leftFoot ? 1 : 0)) {
                hidden->gameObject().SetActive(false);
            }
            // It thins out over the same stay, so the fresh end of a trail reads first.
            if (auto* fade = print.GetComponent<FadeAway>()) fade->lifetime = duration;
            Object::Destroy(print, duration);
        }
        leftFoot = !leftFoot;
        // In Seek there is no AI seeker; the prints are only there to be seen then. The seeker
        // itself decides whether it takes this one.
        if (EnemySeeker::Instance) EnemySeeker::Instance->MoveToDestination(position);
        co_await WaitForSeconds(0.5f);
    }
}

void FootPrint::DestroyFootPrint() {
    // Disabling alone would leave the routine running.
    StopAllCoroutines();
    SetEnabled(false);
}

}  // namespace hideout
