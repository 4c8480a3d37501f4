#include "scenes/PopupTemplates.h"

#include "framework/ui/CONFIG_POPUP.h"
#include "framework/ui/ExitPopUp.h"
#include "framework/ui/ForceUpdate.h"
#include "framework/ui/MessagePopup.h"
#include "framework/ui/QuestionPopUp.h"
#include "framework/ui/UIHelper.h"
#include "framework/util/AppHelper.h"
#include "platform/ui/Ui.h"
#include "round/SettingsPopup.h"
#include "scenes/UiKit.h"
#include "world/AudioManager.h"

namespace hideout {

using UiKit::Label;
using UiKit::TextButton;
using namespace UiKit::Look;

namespace {

const Vector4 kCard(0.13f, 0.16f, 0.24f, 0.97f);

// A plain function, so that its address can be stored in a popup's buttonClickSound. It stays
// silent when no AudioManager exists.
void ButtonClick() {
    if (AudioManager* board = AudioManager::Instance.Get()) board->ButtonClickSound();
}

// The root fills the popup layer and draws nothing, so a copy that lost its popup to the
// registered one neither shows nor catches a touch. The window holds the dimmed backdrop
// (which keeps the pointer off the panels behind) and a card of `cardSize`.
GameObject& Window(GameObject& root, const Vector2& cardSize, float backdropAlpha = 0.6f) {
    auto& full = root.AddComponent<RectTransform>();
    // Anchors at opposite corners with a zero size delta stretch the root over its whole parent at
    // any screen size.
    full.SetAnchors(Vector2(0.0f), Vector2(1.0f));
    full.SetSizeDelta(Vector2(0.0f));
    GameObject& window = UiKit::Panel(root, "Window", backdropAlpha);
    Image& card = UiKit::Picture(window, "Card", Sprite::MakeRounded("PopupCard", 48.0f), kCentre,
                                 Vector2(0.0f), cardSize, kCard);
    // The card is what the finger lands on: it must hide the backdrop's own taps.
    card.SetRaycastTarget(true);
    // The card is returned, not the window, because controls are laid out on it; Popup finds the
    // window again as the card's parent.
    return card.gameObject();
}

// `card` must be what Window returned: its direct parent becomes the popup's window, the part that
// is animated, so backdrop and card move together while the root stays put.
template <class T>
T& Popup(GameObject& root, GameObject& card, PopUpAnimate kind) {
    T& popup = root.AddComponent<T>();
    popup.window = &card.transform().parent()->gameObject();
    popup.animate = kind;
    popup.buttonClickSound = &ButtonClick;
    return popup;
}

// The object must carry a Button; callers pass what TextButton has just made.
Button& ButtonOf(GameObject& o) {
    return *o.GetComponent<Button>();
}

// Up to three lines, the last an address of some thirty letters, inside the card at 150 %
// text size.
void BuildMessage(GameObject& root) {
    GameObject& card = Window(root, Vector2(960.0f, 600.0f));
    Text& text =
        Label(card, "Message", "", kCentre, Vector2(0.0f, 80.0f), 46.0f, Vector2(920.0f, 300.0f));
    GameObject& close = TextButton(card, "CloseButton", "OK", kBottom, Vector2(0.0f, 50.0f),
                                   Vector2(360.0f, 140.0f), kGreen, {});
    if (Button* b = close.GetComponent<Button>()) b->SetFirstFocus(true);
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
    // Clear of the close button at the right, and as far from the left edge.
    Text& text =
        Label(window, "Message", "", kCentre, Vector2(0.0f), 52.0f, Vector2(640.0f, 150.0f));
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

// A card with a question over YES (red: it does the thing) and NO.
struct YesNo {
    GameObject& card;
    Button& yes;
    Button& no;
};
YesNo YesNoCard(GameObject& root, const Vector2& cardSize) {
    GameObject& card = Window(root, cardSize);
    GameObject& yes = TextButton(card, "YesButton", "YES", kBottom, Vector2(-210.0f, 60.0f),
                                 Vector2(360.0f, 150.0f), kRed, {});
    GameObject& no = TextButton(card, "NoButton", "NO", kBottom, Vector2(210.0f, 60.0f),
                                Vector2(360.0f, 150.0f), kGreen, {});
    return {card, ButtonOf(yes), ButtonOf(no)};
}

void BuildExit(GameObject& root) {
    const YesNo card = YesNoCard(root, Vector2(900.0f, 600.0f));
    Label(card.card, "Question", "QUIT THE GAME?", kCentre, Vector2(0.0f, 110.0f), 76.0f);
    ExitPopUp& popup = Popup<ExitPopUp>(root, card.card, PopUpAnimate::SCALEUP);
    popup.yesButton = &card.yes;
    popup.noButton = &card.no;
    // Yes quits at once; a keyboard player lands on no.
    card.no.SetFirstFocus(true);
}

// Three lines of some twenty-five letters (what is asked, then what changes), inside the card
// at 150 % text size.
void BuildQuestion(GameObject& root) {
    const YesNo card = YesNoCard(root, Vector2(960.0f, 640.0f));
    Text& text = Label(card.card, "Question", "", kCentre, Vector2(0.0f, 100.0f), 50.0f,
                       Vector2(920.0f, 320.0f));
    // The answer that changes nothing is the one a stray Enter gives.
    card.no.SetFirstFocus(true);
    QuestionPopUp& popup = Popup<QuestionPopUp>(root, card.card, PopUpAnimate::SCALEUP);
    popup.question = &text;
    popup.yesButton = &card.yes;
    popup.noButton = &card.no;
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
    // LATER is wired as the closing button, so this popup can be put off as well as accepted.
    popup.closePopUpBtn = &ButtonOf(later);
}

// One row of the settings: the whole row is the button, its state on the right.
Text& SettingRow(GameObject& card, const std::string& name, const std::string& caption, float y,
                 std::function<void()> action) {
    GameObject& row = TextButton(card, name, caption, Vector2(0.5f, 1.0f), Vector2(-90.0f, y),
                                 Vector2(640.0f, 104.0f), kGrey, std::move(action));
    // Long captions a size down, so that they stay inside the row at the largest text size.
    row.GetComponentInChildren<Text>()->SetFontSize(caption.size() > 16 ? 34.0f : 44.0f);
    // The row's button is centred at -90 and 640 wide, so it ends at 230; the state label is
    // centred at 330 and 200 wide, so it starts there. Widening either makes them overlap. The
    // label is blank until the popup fills it in.
    return Label(card, name + "State", "", Vector2(0.5f, 1.0f), Vector2(330.0f, y), 48.0f,
                 Vector2(200.0f, 104.0f));
}

void BuildSettings(GameObject& root) {
    GameObject& card = Window(root, Vector2(960.0f, 1560.0f));
    Label(card, "Title", "SETTINGS", Vector2(0.5f, 1.0f), Vector2(0.0f, -50.0f), 84.0f,
          Vector2(900.0f, 120.0f));
    SettingsPopup& popup = Popup<SettingsPopup>(root, card, PopUpAnimate::SCALEUP);
    popup.destroyOnClose = true;
    Ref<SettingsPopup> self(&popup);
    const auto on = [self](void (SettingsPopup::*method)()) {
        return [self, method] {
            UiKit::PlayGameButton();
            if (SettingsPopup* p = self.Get()) (p->*method)();
        };
    };
    float y = -200.0f;
    const float step = -122.0f;
    popup.soundState = &SettingRow(card, "Sound", "SOUND", y, [self] {
        if (SettingsPopup* p = self.Get()) p->ToggleSound();
    });
    popup.musicState =
        &SettingRow(card, "Music", "MUSIC", y += step, on(&SettingsPopup::ToggleMusic));
    popup.statisticsState = &SettingRow(card, "Statistics", "SHARE PLAY STATISTICS", y += step,
                                        on(&SettingsPopup::ToggleStatistics));
    popup.textSizeState =
        &SettingRow(card, "TextSize", "TEXT SIZE", y += step, on(&SettingsPopup::NextTextSize));
    popup.motionState = &SettingRow(card, "ReducedMotion", "REDUCED MOTION", y += step,
                                    on(&SettingsPopup::ToggleReducedMotion));
    popup.colourBlindState = &SettingRow(card, "ColourBlind", "COLOUR-BLIND MODE", y += step,
                                         on(&SettingsPopup::ToggleColourBlind));
    y += step * 1.25f;
    const Vector2 half(420.0f, 104.0f);
    const auto link = [](void (*open)()) {
        return [open] {
            UiKit::PlayGameButton();
            open();
        };
    };
    TextButton(card, "PrivacyButton", "PRIVACY", Vector2(0.5f, 1.0f), Vector2(-220.0f, y), half,
               kGrey, link(&AppHelper::GoToPolicyLink));
    TextButton(card, "FeedbackButton", "FEEDBACK", Vector2(0.5f, 1.0f), Vector2(220.0f, y), half,
               kGrey, link(&AppHelper::SendEmail));
    y += step;
    TextButton(card, "ExportButton", "EXPORT SAVE", Vector2(0.5f, 1.0f), Vector2(-220.0f, y), half,
               kGrey, on(&SettingsPopup::ExportSave));
    TextButton(card, "ImportButton", "IMPORT SAVE", Vector2(0.5f, 1.0f), Vector2(220.0f, y), half,
               kGrey, on(&SettingsPopup::ImportSave));
    y += step;
    // From under the two buttons down to CLOSE; a refusal's line breaks to the card's width.
    Text& saveState = Label(card, "SaveState", "", Vector2(0.5f, 1.0f), Vector2(0.0f, y - 50.0f),
                            34.0f, Vector2(900.0f, 200.0f));
    saveState.SetAlignment(TextAnchor::UpperCenter);
    saveState.SetWrap(true);
    popup.saveState = &saveState;
    GameObject& close = TextButton(card, "CloseButton", "CLOSE", kBottom, Vector2(0.0f, 50.0f),
                                   Vector2(400.0f, 130.0f), kGreen, [self] {
                                       if (SettingsPopup* p = self.Get()) p->Close();
                                   });
    if (Button* b = close.GetComponent<Button>()) b->SetFirstFocus(true);
}

}  // namespace

void RegisterPopupTemplates() {
    Resources::Register(UIHelper::PopupPath(CONFIG_POPUP::Message_Popup), &BuildMessage);
    Resources::Register(UIHelper::PopupPath(CONFIG_POPUP::SMALLMESSAGEPOPUP), &BuildSmallMessage);
    Resources::Register(UIHelper::PopupPath(CONFIG_POPUP::EXITPOPUP), &BuildExit);
    Resources::Register(UIHelper::PopupPath(CONFIG_POPUP::QUESTIONPOPUP), &BuildQuestion);
    Resources::Register(UIHelper::PopupPath(CONFIG_POPUP::FORCEUPDATE), &BuildForceUpdate);
    Resources::Register(UIHelper::PopupPath(CONFIG_POPUP::Setting_Popup), &BuildSettings);
}

// Every layer built registers the same five paths again, before the layer itself exists, so the
// templates are in place by the time anything can be spawned under it.
GameObject& BuildPopupLayer(GameObject& canvas) {
    RegisterPopupTemplates();
    GameObject& layer = GameObject::Create("Popups");
    UiKit::Fill(layer, canvas);
    return layer;
}

}  // namespace hideout
