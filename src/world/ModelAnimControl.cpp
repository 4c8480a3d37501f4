#include "world/ModelAnimControl.h"

#include <charconv>
#include <string>

#include "economy/GlobalConfig.h"
#include "world/ItemDressing.h"

namespace hideout {

namespace {

// An id that is no position of its list is a caller's mistake, not a reason to crash or to
// show nothing: it stands for `fallback` (the category's default: the first skin or emoji, or
// -1 for no pet), and the log says so once per call.
const IItem* Pick(E_ITEM_CATEGORY category, int id, int fallback, const char* operation) {
    GlobalConfig* catalogue = GlobalConfig::Instance();
    if (!catalogue) return nullptr;
    if (const IItem* item = catalogue->Item(category, id)) return item;
    Debug::LogError(std::string("ModelAnimControl.")
                        .append(operation)
                        .append(": no item ")
                        .append(std::to_string(id))
                        .append(" among ")
                        .append(std::to_string(catalogue->Count(category)))
                        .append(fallback < 0 ? "; left as it was" : "; showing the first"));
    return fallback < 0 ? nullptr : catalogue->Item(category, fallback);
}

}  // namespace

void ModelAnimControl::SetupSkin(int id) {
    const IItem* skin = Pick(E_ITEM_CATEGORY::SKIN, id, 0, "SetupSkin");
    if (!skin || !modelSkinnedMeshRenderer) return;
    RemoveCreature();
    modelSkinnedMeshRenderer->SetEnabled(true);
    ItemDressing::DressSkin(*modelSkinnedMeshRenderer, *skin);
}

void ModelAnimControl::SetupEmoji(int id) {
    // Our emojis are faces painted on the figure, with no body of their own: the body takes
    // the face's colour; no emoji (a negative id) takes the first emoji's, and so does an id
    // past the list, with its log line.
    const IItem* emoji = id < 0 ? Pick(E_ITEM_CATEGORY::EMOJI, 0, 0, "SetupEmoji")
                                : Pick(E_ITEM_CATEGORY::EMOJI, id, 0, "SetupEmoji");
    if (!emoji || !modelSkinnedMeshRenderer) return;
    modelSkinnedMeshRenderer->SetSharedMaterial(
        emoji->material ? emoji->material
                        : Material::Create(emoji->look.face, TextureKind::None, emoji->itemKey()));
}

void ModelAnimControl::SetUpPet(int id) {
    if (id < 0) return;
    const IItem* pet = Pick(E_ITEM_CATEGORY::PET, id, -1, "SetUpPet");
    if (!pet) return;
    RemoveCreature();
    // The pet's creature stands in for the figure.
    if (modelSkinnedMeshRenderer) modelSkinnedMeshRenderer->SetEnabled(false);
    _creature = &ItemDressing::BuildPet(transform(), *pet);
}

void ModelAnimControl::RemoveCreature() {
    if (_creature) Object::Destroy(*_creature);
    _creature = nullptr;
}

void ModelAnimControl::SetPose(const char* parameter, bool value) {
    if (modelAnimator) modelAnimator->SetBool(parameter, value);
}

void ModelAnimControl::SetupEmojiSad(int /*id*/) {}

void ModelAnimControl::SetupEmojiAngry(int id) {
    _stringBuilder.clear();
    _stringBuilder.append("Angry_");
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, id).ptr;
    _stringBuilder.append(digits, end);
    if (emojiAnimator) emojiAnimator->Play(_stringBuilder);
}

void ModelAnimControl::SetUpHat(int /*id*/) {}

void ModelAnimControl::PlayAnimIdle() {
    for (const char* pose : {"Loser", "Run", "Victory", "Push", "JumpCatch"}) SetPose(pose, false);
    if (PetPoses* pet = CurrentPet()) pet->PlayAnimIdle();
}

void ModelAnimControl::PlayAnimRun() {
    PlayAnimIdle();
    SetPose("Run", true);
    if (PetPoses* pet = CurrentPet()) pet->PlayRun();
}

void ModelAnimControl::PlayAnimPush() {
    PlayAnimIdle();
    SetPose("Push", true);
}

void ModelAnimControl::PlayAnimJump() {
    SetPose("Jump", true);
    if (PetPoses* pet = CurrentPet()) pet->PlayAnimIdle();
}

void ModelAnimControl::PlayAnimLoser() {
    SetPose("Loser", true);
    if (PetPoses* pet = CurrentPet()) pet->PlayAnimIdle();
}

void ModelAnimControl::PlayAnimVictory() {
    SetPose("Victory", true);
    if (PetPoses* pet = CurrentPet()) pet->PlayAnimIdle();
}

void ModelAnimControl::PlayAnimJumpStartAtt() {
    SetPose("JumpStartAtt", true);
}

void ModelAnimControl::PlayAnimDeath() {
    SetPose("Death", true);
}

void ModelAnimControl::PlayAnimChangeSkin() {
    SetPose("ChangeSkin", true);
}

void ModelAnimControl::PlayAnimLeftFoot() {
    SetPose("LeftFoot", true);
}

void ModelAnimControl::PlayAnimRightFoot() {
    SetPose("RightFoot", true);
}

void ModelAnimControl::PlayAnimJumpCatch() {
    SetPose("JumpCatch", true);
}

void ModelAnimControl::SetOffAnimChangeSkin() {
    SetPose("ChangeSkin", false);
}

void ModelAnimControl::ResetModel() {
    if (modelHatMeshFilter) modelHatMeshFilter->SetActive(false);
    if (_currentPetAnimator) {
        _currentPetAnimator->gameObject().SetActive(false);
        _currentPetAnimator = nullptr;
    }
}

}  // namespace hideout
