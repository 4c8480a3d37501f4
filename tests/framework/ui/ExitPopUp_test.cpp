/*
 * Clicks the buttons of two popups by invoking their onClick events, then checks the effect from
 * outside: a quit request, an opened address or a call to OnClose. The fixture replaces the URL
 * opener with one that records into a list, so no real page is opened. Each popup is wired while
 * its object is inactive and then switched on.
 */
#include "framework/ui/ExitPopUp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ui/ForceUpdate.h"
#include "framework/util/AppHelper.h"
#include "platform/app/Application.h"
#include "platform/ui/Ui.h"
#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

// The quit question and the update prompt: each button does its one thing.
class AppPopupsTest : public HeadlessFixture {
protected:
    AppPopupsTest() {
        Application::Reset();
        Application::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    // The opener captures this fixture, so it is dropped before the list it writes to is
    // destroyed.
    ~AppPopupsTest() override { Application::Reset(); }

    Button& AddButton(GameObject& root, const char* name) {
        GameObject& o = GameObject::Create(name);
        o.transform().SetParent(&root.transform(), false);
        o.AddComponent<RectTransform>();
        return o.AddComponent<Button>();
    }

    std::vector<std::string> opened;
};

TEST_F(AppPopupsTest, ExitAsksBeforeQuitting) {
    GameObject& root = GameObject::Create("ExitPopUp");
    // Components on an inactive object do not wake, so the popup first runs once both buttons are
    // assigned.
    root.SetActive(false);
    root.AddComponent<RectTransform>();
    ExitPopUp& popup = root.AddComponent<ExitPopUp>();
    popup.yesButton = &AddButton(root, "Yes");
    popup.noButton = &AddButton(root, "No");
    root.SetActive(true);
    Step();
    int closed = 0;
    popup.OnClose = [&] { ++closed; };
    popup.noButton->onClick.Invoke();
    // The close is checked after 0.4 seconds rather than right after the click, and must have been
    // reported exactly once.
    StepSeconds(0.4);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Application::isQuitRequested());

    // The first popup has already been closed, so Yes gets a fresh one. Its noButton stays unset
    // because only Yes is clicked.
    GameObject& again = GameObject::Create("ExitPopUp");
    again.AddComponent<RectTransform>();
    again.SetActive(false);
    ExitPopUp& second = again.AddComponent<ExitPopUp>();
    second.yesButton = &AddButton(again, "Yes");
    again.SetActive(true);
    second.yesButton->onClick.Invoke();
    EXPECT_TRUE(Application::isQuitRequested());
}

TEST_F(AppPopupsTest, ForceUpdateOffersItsCloseButtonAndOpensTheStorePage) {
    GameObject& root = GameObject::Create("ForceUpdate");
    root.SetActive(false);
    root.AddComponent<RectTransform>();
    ForceUpdate& popup = root.AddComponent<ForceUpdate>();
    popup.updateNowBtn = &AddButton(root, "Update");
    popup.closePopUpBtn = &AddButton(root, "Close");
    // Switched off beforehand, so that finding it active after the step shows the popup turned it
    // on.
    popup.closePopUpBtn->gameObject().SetActive(false);
    root.SetActive(true);
    Step();
    EXPECT_TRUE(popup.closePopUpBtn->gameObject().activeSelf());
    popup.updateNowBtn->onClick.Invoke();
    // Comparing the whole list also proves that one click opened one page, not two.
    EXPECT_EQ(opened, std::vector<std::string>{AppHelper::GetAppUrl()});
    int closed = 0;
    popup.OnClose = [&] { ++closed; };
    popup.closePopUpBtn->onClick.Invoke();
    StepSeconds(0.4);
    EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace hideout::test
