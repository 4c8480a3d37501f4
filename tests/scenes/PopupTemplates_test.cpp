/*
 * Drives the exit question and the message popup in a loaded level 1 through injected keys and
 * taps at screen positions. Each test starts on the start panel with preferences held in memory.
 * Taps go to a point on the screen and not to an object, so a popup lying over a button really
 * does keep the tap from it.
 */
#include "scenes/PopupTemplates.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/ui/ExitPopUp.h"
#include "framework/ui/MessagePopup.h"
#include "framework/ui/UIHelper.h"
#include "platform/app/Application.h"
#include "platform/input/Input.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Ui.h"
#include "round/GameManager.h"
#include "scenes/SceneList.h"
#include "support/HeadlessFixture.h"
#include "support/RecordingServices.h"

namespace hideout::test {
namespace {

// The popups as a level scene has them, driven by the keys and taps a player would use.
class LevelPopupsTest : public HeadlessFixture {
protected:
    LevelPopupsTest() {
        Application::Reset();
        PlayerPrefs::SetStore(store.get());
        UseRuntime();
        RegisterScenes();
        PlayerPrefs::SetInt("User_Data_CurrentLevel", 1);
        LoadNow(GameManager::SceneIndexForLevel(1));
        Step();
    }
    // This body runs before the members are destroyed, so PlayerPrefs lets go of the store while
    // it still exists. The reset drops any quit request a test has caused.
    ~LevelPopupsTest() override {
        PlayerPrefs::SetStore(nullptr);
        Application::Reset();
    }

    // Press and release each get a frame of their own, so a second call is seen as a new press and
    // not as a key still held.
    void PressBack() {
        Input::InjectKey(Key::Escape, true);
        Step();
        Input::InjectKey(Key::Escape, false);
        Step();
    }
    // A failed ASSERT returns only from this helper; the calling test carries on.
    void TapOn(const std::string& path) {
        GameObject* o = GameObject::Find(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->activeInHierarchy()) << path;
        Tap(o->GetComponent<RectTransform>()->ScreenRect().center());
    }
    static bool Asking() {
        return ExitPopUp::instance() && ExitPopUp::instance()->gameObject().activeInHierarchy();
    }

    std::unique_ptr<PrefsStore> store = PrefsStore::OpenInMemory();
    RecordingServices services;
};

TEST_F(LevelPopupsTest, BackOnTheStartPanelAsksBeforeQuitting) {
    const std::string card = "Canvas/Popups/ExitPopUp(Clone)/Window/Card/";
    PressBack();
    ASSERT_TRUE(Asking());
    StepSeconds(0.4);
    TapOn(card + "NoButton");
    StepSeconds(0.4);
    EXPECT_FALSE(Asking());
    EXPECT_FALSE(Application::isQuitRequested());

    PressBack();
    StepSeconds(0.4);
    PressBack();  // back on the question means no
    StepSeconds(0.4);
    EXPECT_FALSE(Asking());

    PressBack();
    StepSeconds(0.4);
    TapOn(card + "YesButton");
    // Checked straight after the tap, with no further time stepped, so the quit has to be
    // requested by the tap itself.
    EXPECT_TRUE(Application::isQuitRequested());
}

TEST_F(LevelPopupsTest, BackDuringARoundAsksNothing) {
    TapOn("Canvas/StartPanel/HideButton");
    PressBack();
    EXPECT_FALSE(Asking());
}

TEST_F(LevelPopupsTest, AMessageShowsItsTextOverThePanelsAndItsButtonClosesIt) {
    UIHelper::ShowMessage("NOT ENOUGH COINS", true);
    ASSERT_NE(MessagePopup::instance(), nullptr);
    StepSeconds(0.4);
    // Over the start panel: the hide button underneath cannot be reached.
    GameObject* hide = GameObject::Find("Canvas/StartPanel/HideButton");
    ASSERT_NE(hide, nullptr);
    // Were the tap to reach the hide button, the round would begin and the start panel would no
    // longer be the active one.
    Tap(hide->GetComponent<RectTransform>()->ScreenRect().center());
    EXPECT_EQ(GameManager::Instance->ActivePanelName(), "StartPanel");
    EXPECT_EQ(MessagePopup::instance()->message->text(), "NOT ENOUGH COINS");
    TapOn("Canvas/Popups/MessagePopup(Clone)/Window/Card/CloseButton");
    StepSeconds(0.4);
    // Closing the message clears its instance, while the exit question counts as closed as soon as
    // it is inactive.
    EXPECT_EQ(MessagePopup::instance(), nullptr);
}

}  // namespace
}  // namespace hideout::test
