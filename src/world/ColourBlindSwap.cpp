/*
 * Reads the colour-blind setting on enabling and every update, and sets both looks from one
 * reading, keeping them opposite.
 */
#include "world/ColourBlindSwap.h"

#include "economy/Settings.h"
#include "framework/util/SceneObjects.h"

namespace hideout {

void ColourBlindSwap::OnEnable() {
    Component::OnEnable();
    Show();
}

void ColourBlindSwap::Update() {
    Show();
}

void ColourBlindSwap::Show() {
    const bool on = settings::ColourBlind();
    SetActive(usual, !on);
    SetActive(safe, on);
}

}  // namespace hideout
