#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <cfloat>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <SDL.h>
#include <imgui.h>

#include "platform/app/Application.h"
#include "platform/app/Runtime.h"
#include "platform/core/Core.h"
#include "platform/render/Render.h"
#include "platform/render/UiFont.h"
#include "platform/services/AdCards.h"
#include "platform/services/LocalAds.h"
#include "platform/ui/Ui.h"
#include "round/GameManager.h"
#include "scenes/SceneList.h"
#include "support/TempDir.h"

namespace hideout {
namespace {

namespace fs = std::filesystem;

// Runs under xvfb-run (see tests/CMakeLists.txt): a real window on Mesa's software renderer.
// Every way of getting the picture to the window (straight into it, multisampled off-screen,
// drawn smaller and stretched, both) must show the same scene, and the screenshot with it.
TEST(Window, DrawsALevelWithPosedCharactersASightFanIndicatorsAndAPanel) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display; ctest runs this under xvfb-run";
    const fs::path root = HIDEOUT_SOURCE_DIR;
    setenv("HIDEOUT_DATA_DIR", (root / "data").c_str(), 1);
    struct Mode {
        const char* name;
        int msaa;
        float scale;
        bool direct;
    };
    const Mode modes[] = {{"straight into the window", 0, 1.0f, true},
                          {"multisampled", 4, 1.0f, false},
                          {"at half size", 0, 0.5f, false},
                          {"multisampled at half size", 4, 0.5f, false}};
    for (const Mode& mode : modes) {
        SCOPED_TRACE(mode.name);
        const test::TempDir temp("hideout-window");
        const fs::path shot = temp.Path() / "window.png";
        {
            Engine engine;
            Runtime runtime(engine);
            std::string error;
            WindowSettings settings;
            settings.msaaSamples = mode.msaa;
            settings.renderScale = mode.scale;
            ASSERT_TRUE(runtime.OpenWindow(error, settings)) << error;
            ASSERT_NE(RenderSystem::Get().window(), nullptr);
            EXPECT_EQ(RenderSystem::Get().window()->drawsDirect(), mode.direct);
            RegisterScenes();
            engine.LoadSceneNow(1);

            // Pose the cast: one runs, one seeks with its sight fan out, one cheers.
            const auto cast = GameObject::FindGameObjectsWithTag("Hider");
            ASSERT_GE(cast.size(), 3u);
            cast[0]->GetComponentInChildren<Animator>()->Play("Run");
            cast[1]->GetComponentInChildren<Animator>()->Play("Seek");
            cast[2]->GetComponentInChildren<Animator>()->Play("Won0");
            GameObject& sight = GameObject::Create("Sight");
            sight.transform().SetParent(&cast[1]->transform(), false);
            sight.transform().SetLocalPosition(Vector3(0.0f, 1.0f, 0.0f));
            Light& fan = sight.AddComponent<Light>(LightType::Spot);
            fan.range = 5.0f;
            fan.spotAngle = 60.0f;

            // One character marked in view (a box), and a mark behind the camera (an arrow).
            cast[0]->AddComponent<OffScreenIndicator>();
            const Transform& eye = Camera::main()->transform();
            GameObject& behind = GameObject::Create("Behind");
            behind.transform().SetPosition(eye.position() - eye.forward() * 10.0f +
                                           eye.right() * 4.0f);
            behind.AddComponent<OffScreenIndicator>().color = Vector4(1.0f, 0.8f, 0.0f, 1.0f);

            GameObject& panel = GameObject::Create("Panel");
            panel.transform().SetParent(&GameObject::Find("Canvas")->transform(), false);
            auto& rect = panel.AddComponent<RectTransform>();
            rect.SetAnchors(Vector2(0.1f, 0.05f), Vector2(0.9f, 0.2f));
            panel.AddComponent<Image>().SetColor(Vector4(0.1f, 0.2f, 0.4f, 0.85f));

            // Into a round: the player hides, the countdown runs over the seeker's head.
            EXPECT_EQ(runtime.Run(2), 2);
            ASSERT_TRUE(GameManager::Instance);
            GameManager::Instance->HideButton();
            EXPECT_EQ(runtime.Run(20, shot.string()), 20);
            EXPECT_EQ(GameManager::Instance->ActivePanelName(), "");
            EXPECT_TRUE(runtime.screenshotError().empty()) << runtime.screenshotError();
        }

        int width = 0, height = 0, channels = 0;
        unsigned char* pixels = stbi_load(shot.c_str(), &width, &height, &channels, 3);
        ASSERT_NE(pixels, nullptr) << "no PNG at " << shot;
        EXPECT_EQ(width, 540);
        EXPECT_EQ(height, 960);
        // Not blank: a lit arena, characters and text make many distinct colours.
        std::set<int> colours;
        for (int i = 0; i < width * height; i += 7) {
            const unsigned char* p = pixels + 3 * i;
            colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
        }
        EXPECT_GT(colours.size(), 200u);
        stbi_image_free(pixels);
        fs::remove(shot);
        Application::Reset();
    }
    unsetenv("HIDEOUT_DATA_DIR");
}

// A run that quits before its frame limit (the bot's rounds over) still leaves its picture.
TEST(Window, TheScreenshotIsTakenWhenTheRunQuitsBeforeItsLastFrame) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display; ctest runs this under xvfb-run";
    const test::TempDir temp("hideout-window");
    const fs::path shot = temp.Path() / "early.png";
    fs::remove(shot);
    Application::Reset();
    {
        Engine engine;
        Runtime runtime(engine);
        std::string error;
        ASSERT_TRUE(runtime.OpenWindow(error)) << error;
        engine.AddStageHook(FrameStage::Tweens, [] {
            if (Time::frameCount() == 5) Application::Quit();
        });
        EXPECT_EQ(runtime.Run(600, shot.string()), 5);
        EXPECT_TRUE(runtime.screenshotError().empty()) << runtime.screenshotError();
    }
    Application::Reset();
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(shot.c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr) << "no PNG at " << shot;
    EXPECT_EQ(width, 540);
    stbi_image_free(pixels);
    fs::remove(shot);
}

// Labels are fitted to their rects headless, with a face of their own: it must measure every
// caption as the window's face draws it, or a label that fits in the tests spills on screen.
TEST(Window, TheHeadlessMeasureGivesTheWidthsTheWindowDraws) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display; ctest runs this under xvfb-run";
    Application::Reset();
    {
        Engine engine;
        Runtime runtime(engine);
        std::string error;
        ASSERT_TRUE(runtime.OpenWindow(error)) << error;
        // The window's atlas is built with its first frame.
        runtime.Run(2, "");
        const ImFont* drawn = RenderSystem::Font();
        ASSERT_NE(drawn, nullptr);
        const ImFont& measured = UiFont::Measuring();
        for (const char* caption : {"REVIVE (VIDEO)", "WALK THROUGH WALLS (VIDEO)", "999999",
                                    "Stay out of sight", "CAUGHT BY YASHASHREE", "1 / 2  AD"}) {
            for (const float pixels : {13.5f, 24.0f, 37.25f, 48.0f, 72.0f}) {
                SCOPED_TRACE(::testing::Message() << caption << " at " << pixels);
                EXPECT_FLOAT_EQ(measured.CalcTextSizeA(pixels, FLT_MAX, 0.0f, caption).x,
                                drawn->CalcTextSizeA(pixels, FLT_MAX, 0.0f, caption).x);
            }
        }
    }
    Application::Reset();
}

// World labels are light letters in a dark rim on any ground: large ones get the rim from
// the baked faces, small ones from copies round the letters, and both must show it.
TEST(Window, ALabelIsLightLettersInADarkRimAtEverySize) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display; ctest runs this under xvfb-run";
    const struct {
        const char* name;
        float characterSize;
    } sizes[] = {{"large (baked rim)", 0.25f}, {"small (copied rim)", 0.08f}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.name);
        const test::TempDir temp("hideout-window");
        const fs::path shot = temp.Path() / "label.png";
        Application::Reset();
        Vector4 sky;
        {
            Engine engine;
            Runtime runtime(engine);
            std::string error;
            ASSERT_TRUE(runtime.OpenWindow(error)) << error;
            GameObject& camera = GameObject::Create("Main Camera");
            camera.SetTag("MainCamera");
            sky = camera.AddComponent<Camera>().backgroundColor;
            GameObject& label = GameObject::Create("Name");
            label.transform().SetPosition(Vector3(0.0f, 0.0f, 5.0f));
            label.AddComponent<TextMesh>("HOHOHO").characterSize = size.characterSize;
            EXPECT_EQ(runtime.Run(3, shot.string()), 3);
            EXPECT_TRUE(runtime.screenshotError().empty()) << runtime.screenshotError();
        }
        Application::Reset();
        int width = 0, height = 0, channels = 0;
        unsigned char* pixels = stbi_load(shot.c_str(), &width, &height, &channels, 3);
        ASSERT_NE(pixels, nullptr) << "no PNG at " << shot;
        auto brightness = [&](int x, int y) {
            const unsigned char* p = pixels + 3 * (y * width + x);
            return p[0] + p[1] + p[2];
        };
        const int background = static_cast<int>(255.0f * (sky.r + sky.g + sky.b));
        // Along the middle of the text (the label stands in the middle of the view), each end
        // of the letters must be dark, and white must lie between.
        const int y = height / 2;
        int first = -1, last = -1, lightest = 0;
        for (int x = 0; x < width; ++x) {
            if (std::abs(brightness(x, y) - background) < 60) continue;
            if (first < 0) first = x;
            last = x;
            lightest = std::max(lightest, brightness(x, y));
        }
        ASSERT_GE(first, 0) << "no label on the middle row";
        EXPECT_LT(first, width / 2);
        EXPECT_GT(last, width / 2);
        EXPECT_LT(brightness(first, y), background) << "the left edge of the text is not rimmed";
        EXPECT_LT(brightness(last, y), background) << "the right edge of the text is not rimmed";
        EXPECT_GT(lightest, 3 * 230) << "no light letters";
        stbi_image_free(pixels);
        fs::remove(shot);
    }
}

// A rewarded video in the window: a full-screen card with its countdown over the held game,
// and a tap on its close button before the end closes it without the reward.
TEST(Window, ARewardedVideoIsACardWithACountdownThatATapClosesEarly) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display; ctest runs this under xvfb-run";
    const fs::path root = HIDEOUT_SOURCE_DIR;
    setenv("HIDEOUT_DATA_DIR", (root / "data").c_str(), 1);
    const test::TempDir temp("hideout-window");
    const fs::path shot = temp.Path() / "adcard.png";
    std::vector<std::string> heard;
    {
        Engine engine;
        Runtime runtime(engine);
        std::string error;
        ASSERT_TRUE(runtime.OpenWindow(error)) << error;
        auto ads = std::make_shared<LocalAds>(AdsChoice::Player);
        LocalAds::Attach(engine, ads);
        AdCards::Attach(ads);
        RegisterScenes();
        engine.LoadSceneNow(1);
        ads->LoadRewardedVideo();
        // A run measures its frames' time from its own start: one run long enough to load.
        runtime.Run(90);
        ASSERT_TRUE(ads->rewardedReady());
        ads->ShowRewardedVideo([&] { heard.push_back("yes"); }, [&] { heard.push_back("no"); },
                               "UpdateSpeed");
        const double time = Time::time();
        EXPECT_EQ(runtime.Run(30, shot.string()), 30);
        EXPECT_EQ(Time::time(), time) << "the game stands still behind the card";
        EXPECT_TRUE(heard.empty());

        // The close button sits in the top right corner.
        const float unit = 960.0f / 24.0f;
        const int x = static_cast<int>(540.0f - unit * 0.7f * 1.5f);
        const int y = static_cast<int>(unit * 0.7f * 1.5f);
        const Uint32 window = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        SDL_Event move{};
        move.type = SDL_MOUSEMOTION;
        move.motion.windowID = window;
        move.motion.x = x;
        move.motion.y = y;
        SDL_PushEvent(&move);
        SDL_Event click{};
        click.type = SDL_MOUSEBUTTONDOWN;
        click.button.windowID = window;
        click.button.button = SDL_BUTTON_LEFT;
        click.button.state = SDL_PRESSED;
        click.button.clicks = 1;
        click.button.x = x;
        click.button.y = y;
        SDL_PushEvent(&click);
        runtime.Run(2);
        click.type = SDL_MOUSEBUTTONUP;
        click.button.state = SDL_RELEASED;
        SDL_PushEvent(&click);
        runtime.Run(2);
        EXPECT_EQ(heard, std::vector<std::string>{"no"});
        EXPECT_EQ(ads->card(), LocalAds::Card::None);
        runtime.Run(2);
        EXPECT_GT(Time::time(), time) << "and goes on once the card is closed";
    }
    unsetenv("HIDEOUT_DATA_DIR");

    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(shot.c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr) << "no PNG at " << shot;
    // The card covers the level; its countdown is drawn in gold.
    int card = 0, gold = 0;
    for (int i = 0; i < width * height; ++i) {
        const unsigned char* p = pixels + 3 * i;
        if (p[0] < 40 && p[1] < 40 && p[2] < 50) ++card;
        if (p[0] > 230 && p[1] > 170 && p[1] < 220 && p[2] < 90) ++gold;
    }
    EXPECT_GT(card, width * height / 2);
    EXPECT_GT(gold, 500);
    stbi_image_free(pixels);
    fs::remove(shot);
    Application::Reset();
}

// The cleared panel drawn: the bonus in gold, the progress bar filling in green and the reward
// item's picture, painted from its look (skin 1, sky blue, is the first reward on a new save).
TEST(Window, TheClearedPanelShowsTheBonusTheProgressBarAndTheRewardsPicture) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display; ctest runs this under xvfb-run";
    const fs::path root = fs::path(__FILE__).parent_path().parent_path().parent_path();
    setenv("HIDEOUT_DATA_DIR", (root / "data").c_str(), 1);
    const test::TempDir temp("hideout-window");
    const fs::path shot = temp.Path() / "cleared.png";
    {
        Engine engine;
        Runtime runtime(engine);
        std::string error;
        ASSERT_TRUE(runtime.OpenWindow(error)) << error;
        RegisterScenes();
        engine.LoadSceneNow(3);
        EXPECT_EQ(runtime.Run(2), 2);
        ASSERT_TRUE(GameManager::Instance);
        GameManager::Instance->ClearedPanelActivation();
        // Under a second of game time on the software renderer: the bar still filling.
        EXPECT_EQ(runtime.Run(20, shot.string()), 20);
        EXPECT_EQ(GameManager::Instance->ActivePanelName(), "ClearedPanel");
    }
    unsetenv("HIDEOUT_DATA_DIR");
    // To look at it: HIDEOUT_KEEP_SHOT=file.png ctest -R window_screenshot
    if (const char* keep = std::getenv("HIDEOUT_KEEP_SHOT"))
        fs::copy_file(shot, keep, fs::copy_options::overwrite_existing);

    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(shot.c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr) << "no PNG at " << shot;
    int gold = 0, green = 0, sky = 0;
    auto near = [](const unsigned char* p, int r, int g, int b) {
        return std::abs(p[0] - r) < 24 && std::abs(p[1] - g) < 24 && std::abs(p[2] - b) < 24;
    };
    for (int i = 0; i < width * height; ++i) {
        const unsigned char* p = pixels + 3 * i;
        gold += near(p, 255, 199, 56);
        green += near(p, 64, 199, 107);
        sky += near(p, 124, 198, 245);
    }
    EXPECT_GT(gold, 1500) << "the bonus and its coin";
    EXPECT_GT(green, 300) << "the bar";
    EXPECT_GT(sky, 1000) << "the reward skin's picture";
    stbi_image_free(pixels);
    fs::remove(shot);
    Application::Reset();
}

}  // namespace
}  // namespace hideout
