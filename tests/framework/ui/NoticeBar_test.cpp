/*
 * Drives a NoticeBar in a headless scene, with PlayerPrefs backed by a store in a temporary
 * directory. The test switches the store's write failures on and off, steps a frame and reads the
 * label to see which lines the bar shows.
 */
#include "framework/ui/NoticeBar.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsStore.h"
#include "support/HeadlessFixture.h"
#include "support/TempDir.h"

namespace hideout::test {
namespace {

namespace fs = std::filesystem;

class NoticeBarTest : public HeadlessFixture {
protected:
    NoticeBarTest() {
        std::string error;
        store = PrefsStore::Open(dir, error, [](std::string_view) {});
        PlayerPrefs::SetStore(store.get());
        AddScene(1, "Level 1", [this] {
            GameObject& object = GameObject::Create("NoticeBar");
            bar = &object.AddComponent<NoticeBar>();
            GameObject& text = GameObject::Create("Text");
            text.transform().SetParent(&object.transform(), false);
            bar->label = &text.AddComponent<Text>();
        });
        LoadNow(1);
        Step();
    }
    // PlayerPrefs was given a raw pointer, so it is unhooked before the store goes away.
    ~NoticeBarTest() override {
        PlayerPrefs::SetStore(nullptr);
        store.reset();
    }
    // What the player sees: the label's text while it is up, else nothing.
    std::string OnScreen() const {
        return bar->label->gameObject().activeInHierarchy() ? bar->label->text() : "";
    }

    // `dir` is read from `temp`, so it must be declared after it; destroyed in reverse order, the
    // directory outlives the store.
    TempDir temp{"hideout-notice"};
    const fs::path dir = temp.Path();
    std::unique_ptr<PrefsStore> store;
    Ref<NoticeBar> bar;
};

TEST_F(NoticeBarTest, ShowsWhileTheStoreCannotSaveAndBesideAnyMessage) {
    EXPECT_EQ(OnScreen(), "");
    store->FailWritesForTesting(true);
    PlayerPrefs::SetInt("Token", 3);
    Step();
    EXPECT_EQ(OnScreen(), "PROGRESS NOT SAVED");
    bar->Show("LEVEL 5 WOULD NOT LOAD: PLAYING LEVEL 4");
    EXPECT_EQ(OnScreen(), "PROGRESS NOT SAVED\nLEVEL 5 WOULD NOT LOAD: PLAYING LEVEL 4");

    store->FailWritesForTesting(false);
    store->RetryIfDue(100.0);
    Step();
    // Only the warning's line goes once a retry can save; the message stays until Clear.
    EXPECT_EQ(OnScreen(), "LEVEL 5 WOULD NOT LOAD: PLAYING LEVEL 4");
    bar->Clear();
    EXPECT_EQ(OnScreen(), "");
}

}  // namespace
}  // namespace hideout::test
