/*
 * Drives the game through its start panel, rounds, shop, settings and popups at each text size,
 * and fails where a label's letters leave their rect or button, or lie over another label, a
 * foreign button or the coin balance. The fixture sets the window, the saved values and the text
 * size; the tests then reach a state by taps, direct calls and simulated time and hand it to
 * ExpectLabelsFit. That works on what LabelsInSight returns, which joins the drawing order of the
 * canvases with the measured text layouts. Objects are found by their path, so renaming one in a
 * scene breaks the tests that tap it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "LevelScenes.h"
#include "ai/EnemyController.h"
#include "ai/EnemySeeker.h"
#include "economy/GlobalConfig.h"
#include "economy/Settings.h"
#include "economy/StoredValues.h"
#include "framework/ui/CONFIG_POPUP.h"
#include "framework/ui/MessagePopup.h"
#include "framework/ui/QuestionPopUp.h"
#include "framework/ui/UIHelper.h"
#include "framework/util/APP_CONFIG.h"
#include "framework/util/AppHelper.h"
#include "platform/app/Application.h"
#include "platform/input/Screen.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/TextMesh.h"
#include "platform/render/UiFont.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiTree.h"
#include "player/PlayerController.h"
#include "player/SkillManager.h"
#include "round/GameManager.h"
#include "round/SettingsPopup.h"
#include "scenes/LevelFile.h"
#include "scenes/SceneList.h"
#include "support/HeadlessFixture.h"
#include "support/RecordingServices.h"

// A folder of its own: the scene tests build as one unit.
namespace hideout::test::label_fit {
namespace {

std::string Describe(const Rect& r) {
    std::ostringstream out;
    out << "(" << r.x << ", " << r.y << ") " << r.width << " x " << r.height;
    return out.str();
}

// Builds the path from the object up to its root, as in Canvas/StartPanel/HideButton, the same
// form TapOn takes. PopupOf depends on the root's name coming first.
std::string PathOf(const GameObject& o) {
    std::string path = o.name();
    for (const Transform* t = o.transform().parent(); t; t = t->parent()) {
        path = t->gameObject().name() + "/" + path;
    }
    return path;
}

bool Inside(const Rect& inner, const Rect& outer) {
    constexpr float kSlack = 0.01f;
    return inner.xMin() >= outer.xMin() - kSlack && inner.xMax() <= outer.xMax() + kSlack &&
           inner.yMin() >= outer.yMin() - kSlack && inner.yMax() <= outer.yMax() + kSlack;
}

// The shared area must be more than half a pixel in both directions, so neighbours that touch or
// share a 20 x 0.4 sliver do not count as overlapping.
bool Overlap(const Rect& a, const Rect& b) {
    const Rect both = a.Intersect(b);
    return both.width > 0.5f && both.height > 0.5f;
}

// The button a label is drawn on, if any.
const Button* ButtonUnder(const Text& text) {
    // The search starts at the text's own object and goes upwards, so the nearest button wins.
    for (const Transform* t = &text.transform(); t; t = t->parent()) {
        if (const Button* b = t->gameObject().GetComponent<Button>()) return b;
    }
    return nullptr;
}

// The popup a label belongs to, or "" for the level's own screens: a popup's backdrop dims
// everything under it, so its labels are only held apart from one another.
std::string PopupOf(const Component& part) {
    // Cuts the path after the popup's own name: Canvas/Popups/X/Sheet/Label gives Canvas/Popups/X.
    // With no further slash find() returns npos and substr keeps the whole path, so a part on the
    // popup's root gets the same key.
    const std::string path = PathOf(part.gameObject());
    const std::string layer = "Canvas/Popups/";
    if (path.rfind(layer, 0) != 0) return "";
    return path.substr(0, path.find('/', layer.size()));
}

// Every screen of a level, at each of the player's text sizes, measured with the face the
// window draws: each label's letters (bold copy and shadow included) lie inside its rect and
// the button it is on, and no two labels of a screen cover each other.
class LabelFitTest : public LevelScenes, public ::testing::WithParamInterface<int> {
protected:
    // The members declared at the end of the class are built before this body runs, so the store
    // is already open here. It is installed ahead of the calls that set the text size and the
    // balance.
    LabelFitTest() {
        Application::Reset();
        Screen::SetSize(540, 960);
        PlayerPrefs::SetStore(store.get());
        UseRuntime();
        RegisterScenes();
        settings::SetTextSizePercent(GetParam());
        settings::Apply();
        // The widest balance the counter is likely to show.
        stored::SetBalance(999999);
        services.ads->rewardedReady = true;
    }
    // These settings are global and outlive the fixture, so they are put back even when a test
    // stops early, for instance while paused. The body runs before the members are destroyed, so
    // PlayerPrefs lets go of the store while it still exists.
    ~LabelFitTest() override {
        Time::SetTimeScale(1.0f);
        Text::SetSizeScale(1.0f);
        PlayerPrefs::SetStore(nullptr);
        Application::Reset();
    }

    // Runs a frame after the Destroy calls so that the next screen is measured without the old
    // popups. The ASSERT leaves this helper, not the test that called it.
    void ClosePopups() {
        GameObject* layer = GameObject::Find("Canvas/Popups");
        ASSERT_NE(layer, nullptr);
        for (Transform* child : layer->transform().children()) {
            GameObject::Destroy(&child->gameObject());
        }
        Step();
    }

    // Every label on show that nothing opaque drawn after it hides (the shop's tabs lie one
    // over the other on sheets of their own).
    static std::vector<UiRenderer::PlacedText> LabelsInSight() {
        // Holds the rects of near-opaque graphics in the order they are walked. Each text is
        // stored with the number of covers seen before it, so the covers from that index on are
        // drawn later: with 5 covers in the end, a text stored with 3 can be hidden by covers 3
        // and 4.
        std::vector<Rect> covers;
        std::vector<std::pair<const Text*, size_t>> order;
        for (Canvas* canvas : Canvas::ActiveCanvases()) {
            detail::UiWalker::Walk(*canvas, [&](const detail::UiNode& node) {
                for (int i = 0; i < node.graphicCount; ++i) {
                    if (const auto* text = dynamic_cast<const Text*>(node.graphics[i])) {
                        order.emplace_back(text, covers.size());
                    } else if (node.graphics[i]->color().a * node.groups.alpha >= 0.9f) {
                        // The graphic's alpha is multiplied by that of its groups: an opaque sheet
                        // in a group faded to 0.5 hides nothing.
                        covers.push_back(node.screenRect);
                    }
                }
            });
        }
        std::vector<UiRenderer::PlacedText> seen;
        for (UiRenderer::PlacedText& p : UiRenderer::LaidOutTexts(UiFont::Measuring())) {
            const auto at = std::find_if(order.begin(), order.end(),
                                         [&](const auto& o) { return o.first == p.text; });
            // One cover has to contain the whole drawn extent. A label that is partly covered, or
            // lies under two covers that hide it only together, is still checked, and so is one
            // the walk did not meet.
            const bool hidden =
                at != order.end() &&
                std::any_of(covers.begin() + at->second, covers.end(),
                            [&](const Rect& c) { return Inside(p.layout.extent, c); });
            if (!hidden) seen.push_back(std::move(p));
        }
        return seen;
    }

    // Makes three passes over the visible labels: against their own rect and button, against
    // foreign buttons and the balance, and against one another. A screen without labels fails at
    // once, since the loops would otherwise pass without checking anything. The EXPECTs let one
    // run list all the clashes of a screen.
    void ExpectLabelsFit(const std::string& screen) {
        SCOPED_TRACE(screen);
        const auto placed = LabelsInSight();
        ASSERT_FALSE(placed.empty());
        for (const UiRenderer::PlacedText& p : placed) {
            // A cell scrolled out of its view draws nothing.
            if (p.clipped && !Overlap(p.clip, p.rect)) continue;
            const std::string who = PathOf(p.text->gameObject()) + " \"" + p.text->text() + "\"";
            EXPECT_TRUE(p.layout.fits)
                << who << " draws " << Describe(p.layout.extent) << " in " << Describe(p.rect);
            if (const Button* button = ButtonUnder(*p.text)) {
                // The label's rect may be larger than the button, so fitting the rect does not yet
                // prove that the letters stay on the button.
                const Rect face = button->GetComponent<RectTransform>()->ScreenRect();
                EXPECT_TRUE(Inside(p.layout.extent, face))
                    << who << " draws " << Describe(p.layout.extent) << " off its button "
                    << Describe(face);
            }
        }
        // Nor does a label lie over a button it is not on (a title over an offer), or over the
        // balance on every screen.
        std::vector<const Component*> obstacles;
        // Buttons and the balance are kept as plain components, because the balance is added
        // through its RectTransform and the loop below needs nothing more than a transform and a
        // rect.
        for (const Button* button : EventSystem::Get().FocusableButtons())
            obstacles.push_back(button);
        if (const GameObject* balance = GameObject::Find("Canvas/Balance")) {
            obstacles.push_back(balance->GetComponent<RectTransform>());
        }
        for (const UiRenderer::PlacedText& p : placed) {
            for (const Component* obstacle : obstacles) {
                // Its own button, or a cell it lies in with the price button it is on.
                if (p.text->transform().IsChildOf(obstacle->transform()) ||
                    PopupOf(*p.text) != PopupOf(*obstacle))
                    continue;
                EXPECT_FALSE(
                    Overlap(p.layout.extent, obstacle->GetComponent<RectTransform>()->ScreenRect()))
                    << PathOf(p.text->gameObject()) << " \"" << p.text->text() << "\" lies over "
                    << PathOf(obstacle->gameObject());
            }
        }
        for (size_t i = 0; i < placed.size(); ++i) {
            // Starting at i + 1 takes each pair once and keeps a label from being compared with
            // itself.
            for (size_t j = i + 1; j < placed.size(); ++j) {
                const UiRenderer::PlacedText& a = placed[i];
                const UiRenderer::PlacedText& b = placed[j];
                if (PopupOf(*a.text) != PopupOf(*b.text)) continue;
                if ((a.clipped && !Overlap(a.clip, a.rect)) ||
                    (b.clipped && !Overlap(b.clip, b.rect)))
                    continue;
                EXPECT_FALSE(Overlap(a.layout.extent, b.layout.extent))
                    << PathOf(a.text->gameObject()) << " \"" << a.text->text() << "\" covers "
                    << PathOf(b.text->gameObject()) << " \"" << b.text->text() << "\"";
            }
        }
    }

    // The longest name a character can be given, for the lose panel's reason.
    static std::string WidestName() {
        // Compares drawn widths, not character counts, since a short name with wide letters can be
        // the longer one on screen. The size of 48 serves just to rank the names, and a wrap width
        // of 0 keeps each on one line. Of equally wide names the first is kept; without a config
        // or names the result is empty.
        const GlobalConfig* config = GlobalConfig::Instance();
        std::string widest;
        float most = 0.0f;
        if (!config) return widest;
        for (const std::string& name : config->nameArr) {
            const float w = UiFont::Measuring().CalcTextSizeA(48.0f, 1e9f, 0.0f, name.c_str()).x;
            if (w > most) {
                most = w;
                widest = name;
            }
        }
        return widest;
    }
    std::unique_ptr<PrefsStore> store = PrefsStore::OpenInMemory();
    RecordingServices services;
};

// At every window shape, since the panel's parts are anchored to different edges.
TEST_P(LabelFitTest, TheStartPanelInEachOfItsStates) {
    // Two portrait shapes, one landscape and a square.
    const std::pair<int, int> sizes[] = {{540, 960}, {1080, 2400}, {1920, 1080}, {800, 800}};
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(::testing::Message() << width << "x" << height);
        Screen::SetSize(width, height);
        OpenLevel(1);  // the first level adds the drag hint
        StepSeconds(1.0);
        ExpectLabelsFit("start panel, level 1");
        TapOn("Canvas/StartPanel/AudioButton");
        Step();
        ExpectLabelsFit("start panel, muted");
        // Undoes the mute, so the next window size starts with sound again.
        TapOn("Canvas/StartPanel/AudioButton");
        TapOn("Canvas/StartPanel/BtnUpdateIgnoredWall");
        services.ads->FinishRewarded(true);
        Step();
        ExpectLabelsFit("start panel, ghost bought");
        OpenLevel(30);
        StepSeconds(1.0);
        ExpectLabelsFit("start panel, level 30");
    }
    Screen::SetSize(540, 960);
}

TEST_P(LabelFitTest, TheRoundInBothRolesPausedLostAndCleared) {
    OpenLevel(1);  // the drag hint beside the boost offer
    TapOn("Canvas/StartPanel/HideButton");
    // Half a second past the hiding time, so the countdown is over when the offer is shown.
    StepSeconds(opened.timeToHide + 0.5);
    SkillManager::Instance()->ShowSpeed();
    ExpectLabelsFit("hide on the first level, speed offered");

    OpenLevel(12);
    TapOn("Canvas/StartPanel/HideButton");
    StepSeconds(0.5);
    ExpectLabelsFit("hide, the countdown");
    StepSeconds(opened.timeToHide + 0.5);
    SkillManager::Instance()->ShowSpeed();
    ExpectLabelsFit("hide, the seeker out, speed offered");
    // Taken away first, so that the vision offer is measured without the speed offer beside it.
    SkillManager::Instance()->HideUpdateSpeed();
    SkillManager::Instance()->ShowVision();
    ExpectLabelsFit("hide, the seeker out, vision offered");
    GameManager::Instance->PauseButton();
    StepSeconds(0.5);
    ExpectLabelsFit("paused");
    GameManager::Instance->ResumeButton();
    StepSeconds(0.5);
    ASSERT_TRUE(EnemySeeker::Instance);
    // Has to be set before the player is caught, so that the lose panel is measured with the
    // longest name in its reason.
    EnemySeeker::Instance->GetComponent<EnemyController>()->textName->text = WidestName();
    PlayerController::Instance->Caught();
    StepSeconds(2.0);
    ExpectLabelsFit("lost in hide");

    OpenLevel(12);
    TapOn("Canvas/StartPanel/SeekButton");
    StepSeconds(opened.timeToHide + 0.5);
    ExpectLabelsFit("seek, the goal");
    GameManager::Instance->EndPanelActivation();
    StepSeconds(2.0);
    ExpectLabelsFit("lost in seek");

    OpenLevel(12);
    GameManager::Instance->ClearedPanelActivation();
    // Early enough to catch the reward while it is still counting; the later check sees the final
    // number.
    StepSeconds(0.3);
    ExpectLabelsFit("cleared, counting up");
    StepSeconds(4.0);
    ExpectLabelsFit("cleared, counted");
}

TEST_P(LabelFitTest, EveryTabOfTheShop) {
    OpenLevel(6);
    TapOn("Canvas/StartPanel/SkinsButton");
    StepSeconds(1.0);
    for (const char* tab : {"SkinTab", "HatTab", "PetTab", "EmojiTab"}) {
        TapOn(std::string("Canvas/SkinsPanel/Shop/Window/Sheet/Tabs/") + tab);
        StepSeconds(0.5);
        ExpectLabelsFit(std::string("shop, ") + tab);
    }
}

TEST_P(LabelFitTest, TheSettingsAndEveryPopup) {
    OpenLevel(2);
    TapOn("Canvas/StartPanel/SettingsButton");
    StepSeconds(0.5);
    ExpectLabelsFit("settings");
    ClosePopups();

    const std::string messages[] = {
        "NO BROWSER OPENED IT.\nTHE PRIVACY PAGE IS AT\n" +
            AppHelper::Readable(APP_CONFIG::PolycyLink),
        "NO MAIL APP OPENED.\nWRITE TO US AT\n" + APP_CONFIG::SupportEmail,
        "NOT ENOUGH COINS",
    };
    for (const std::string& message : messages) {
        UIHelper::ShowMessage(message, true);
        StepSeconds(0.5);
        ExpectLabelsFit("message: " + message);
        ClosePopups();
    }
    UIHelper::ShowPopUp(CONFIG_POPUP::SMALLMESSAGEPOPUP);
    StepSeconds(0.5);
    // Without an instance the popup is measured with the text it came with.
    if (MessagePopup* small = MessagePopup::instance()) small->message->SetText("NOT ENOUGH COINS");
    ExpectLabelsFit("small message");
    ClosePopups();
    UIHelper::ShowPopUp(CONFIG_POPUP::QUESTIONPOPUP);
    StepSeconds(0.5);
    ASSERT_NE(QuestionPopUp::instance(), nullptr);
    // The large level and coin values make the question long. It is never answered here, so the
    // callback can be empty.
    QuestionPopUp::instance()->Ask(
        SettingsPopup::ImportQuestion({{"User_Data_CurrentLevel", 9999}, {"Token", 999999}}),
        [] {});
    ExpectLabelsFit("question");
    ClosePopups();
    for (const char* popup : {CONFIG_POPUP::EXITPOPUP, CONFIG_POPUP::FORCEUPDATE}) {
        UIHelper::ShowPopUp(popup);
        StepSeconds(0.5);
        ExpectLabelsFit(popup);
        ClosePopups();
    }
}

// Runs the four tests once per text size. The suffix becomes part of the test's name, where
// GoogleTest accepts letters, digits and underscores, hence a size of 150 would read 150Percent
// and not 150%.
INSTANTIATE_TEST_SUITE_P(TextSizes, LabelFitTest, ::testing::ValuesIn(settings::kTextSizes),
                         [](const ::testing::TestParamInfo<int>& size) {
                             return std::to_string(size.param) + "Percent";
                         });

}  // namespace
}  // namespace hideout::test::label_fit
