#include "world/EnviromentControll.h"

#include "round/RoundState.h"

namespace hideout {

void EnviromentControll::Awake() {
    Component::Awake();
    instance = this;
}

void EnviromentControll::Start() {
    Component::Start();
    const bool water = IsWaterMap();
    Debug::LogError(std::string("IS WATER  ") + (water ? "True" : "False"));
    if (meshRenderer) meshRenderer->gameObject().SetActive(water);
}

void EnviromentControll::Update() {
    if (!meshRenderer || !IsWaterMap()) return;
    followOffsetX += speedOffset * Time::deltaTime();
    followOffsetY += speedOffset * Time::deltaTime();
    // Its own copy of the material: the offsets are this surface's alone. They are not
    // wrapped; the texture repeats.
    meshRenderer->material()->SetTextureOffset("_MainTex", Vector2(followOffsetX, followOffsetY));
}

}  // namespace hideout
