#include "scenes/PopupTemplates.h"

#include "framework/ui/CONFIG_POPUP.h"
#include "framework/ui/ExitPopUp.h"
#include "framework/ui/ForceUpdate.h"
#include "framework/ui/MessagePopup.h"
#include "framework/ui/UIHelper.h"
#include "platform/ui/Ui.h"
#include "scenes/UiKit.h"
#include "world/AudioManager.h"

namespace hideout {

using UiKit::Label;
using UiKit::TextButton;
using namespace UiKit::Look;

namespace {

const Vector4 kCard(0.13f, 0.16f, 0.24f, 0.97f);

void ButtonClick() {
    if (AudioManager* board = AudioManager::Instance.Get()) board->ButtonClickSound();
}

// The root fills the popup layer and draws nothing, so a copy that lost its popup to the
// registered one neither shows nor catches a touch. The window holds the dimmed backdrop
// (which keeps the pointer off the panels behind) and a card of `cardSize`.
GameObject& Window(GameObject& root, const Vector2& cardSize, float backdropAlpha = 0.6f) {
    auto& full = root.AddComponent<RectTransform>();
    full.SetAnchors(Vector2(0.0f), Vector2(1.0f));
    full.SetSizeDelta(Vector2(0.0f));
    GameObject& window = UiKit::Panel(root, "Window", backdropAlpha);
    Image& card = UiKit::Picture(window, "Card", Sprite::MakeRounded("PopupCard", 48.0f), kCentre,
                                 Vector2(0.0f), cardSize, kCard);
    // The card is what the finger lands on: it must hide the backdrop's own taps.
    card.SetRaycastTarget(true);
    return card.gameObject();
}

template <class T>
T& Popup(GameObject& root, GameObject& card, PopUpAnimate kind) {
    T& popup = root.AddComponent<T>();
    popup.window = &card.transform().parent()->gameObject();
    popup.animate = kind;
    popup.buttonClickSound = &ButtonClick;
    return popup;
}

Button& ButtonOf(GameObject& o) {
    return *o.GetComponent<Button>();
}

void BuildMessage(GameObject& root) {
    GameObject& card = Window(root, Vector2(900.0f, 560.0f));
    Text& text =
        Label(card, "Message", "", kCentre, Vector2(0.0f, 70.0f), 60.0f, Vector2(840.0f, 300.0f));
    GameObject& close = TextButton(card, "CloseButton", "OK", kBottom, Vector2(0.0f, 50.0f),
                                   Vector2(360.0f, 140.0f), kGreen, {});
    MessagePopup& popup = Popup<MessagePopup>(root, card, PopUpAnimate::SCALEUP);
    popup.message = &text;
    popup._closeBtn = &ButtonOf(close);
    popup.gameButtonSound = &UiKit::PlayGameButton;
}

void BuildSmallMessage(GameObject& root) {
    auto& full = root.AddComponent<RectTransform>();
    full.SetAnchors(Vector2(0.0f), Vector2(1.0f));
    full.SetSizeDelta(Vector2(0.0f));
    // A strip near the top that lets the game be played around it.
    GameObject& window = GameObject::Create("Window");
    UiKit::Place(window, root, Vector2(0.5f, 1.0f), Vector2(0.0f, -560.0f),
                 Vector2(900.0f, 150.0f));
    Image& strip = window.AddComponent<Image>();
    strip.SetSprite(Sprite::MakeRounded("SmallMessage", 40.0f));
    strip.SetColor(kCard);
    Text& text =
        Label(window, "Message", "", kCentre, Vector2(0.0f), 52.0f, Vector2(860.0f, 150.0f));
    GameObject& close = TextButton(window, "CloseButton", "X", Vector2(1.0f, 0.5f),
                                   Vector2(-20.0f, 0.0f), Vector2(100.0f), kGrey, {});
    MessagePopup& popup = root.AddComponent<MessagePopup>();
    popup.window = &window;
    popup.animate = PopUpAnimate::AUTO_CLOSE;
    popup.autoCloseTime = 3.0f;
    popup.buttonClickSound = &ButtonClick;
    popup.gameButtonSound = &UiKit::PlayGameButton;
    popup.message = &text;
    popup._closeBtn = &ButtonOf(close);
}

void BuildExit(GameObject& root) {
    GameObject& card = Window(root, Vector2(900.0f, 600.0f));
    Label(card, "Question", "QUIT THE GAME?", kCentre, Vector2(0.0f, 110.0f), 76.0f);
    GameObject& yes = TextButton(card, "YesButton", "YES", kBottom, Vector2(-210.0f, 60.0f),
                                 Vector2(360.0f, 150.0f), kRed, {});
    GameObject& no = TextButton(card, "NoButton", "NO", kBottom, Vector2(210.0f, 60.0f),
                                Vector2(360.0f, 150.0f), kGreen, {});
    ExitPopUp& popup = Popup<ExitPopUp>(root, card, PopUpAnimate::SCALEUP);
    popup.yesButton = &ButtonOf(yes);
    popup.noButton = &ButtonOf(no);
}

void BuildForceUpdate(GameObject& root) {
    GameObject& card = Window(root, Vector2(900.0f, 620.0f));
    Label(card, "Title", "A NEW VERSION IS OUT", kCentre, Vector2(0.0f, 120.0f), 66.0f);
    GameObject& update = TextButton(card, "UpdateNowButton", "UPDATE", kBottom,
                                    Vector2(-210.0f, 60.0f), Vector2(360.0f, 150.0f), kGreen, {});
    GameObject& later = TextButton(card, "ClosePopUpButton", "LATER", kBottom,
                                   Vector2(210.0f, 60.0f), Vector2(360.0f, 150.0f), kGrey, {});
    ForceUpdate& popup = Popup<ForceUpdate>(root, card, PopUpAnimate::SLIDEDOWN);
    popup.updateNowBtn = &ButtonOf(update);
    popup.closePopUpBtn = &ButtonOf(later);
}

}  // namespace

void RegisterPopupTemplates() {
    Resources::Register(UIHelper::PopupPath(CONFIG_POPUP::Message_Popup), &BuildMessage);
    Resources::Register(UIHelper::PopupPath(CONFIG_POPUP::SMALLMESSAGEPOPUP), &BuildSmallMessage);
    Resources::Register(UIHelper::PopupPath(CONFIG_POPUP::EXITPOPUP), &BuildExit);
    Resources::Register(UIHelper::PopupPath(CONFIG_POPUP::FORCEUPDATE), &BuildForceUpdate);
}

GameObject& BuildPopupLayer(GameObject& canvas) {
    RegisterPopupTemplates();
    GameObject& layer = GameObject::Create("Popups");
    UiKit::Fill(layer, canvas);
    return layer;
}

}  // namespace hideout
