#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/Screen.h"
#include "platform/render/Render.h"
#include "platform/render/UiFont.h"
#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

// Allowed error in pixels for positions, enough to absorb float rounding.
constexpr float kPixel = 0.01f;

TEST(OffScreenIndicatorPlace, BoxOnScreenArrowOnTheInsetEdgeTowardsTheObject) {
    struct Case {
        const char* what;
        Vector3 screenPoint;  // bottom-left origin, z the depth in front
        bool onScreen;
        Vector2 position;   // top-left origin
        Vector2 direction;  // the arrow's, on the UI; unused on screen
    };
    // A 540 x 960 screen with a 20 pixel margin: arrows live on the rectangle
    // x in [20, 520], y in [20, 940], whose centre is (270, 480).
    const Vector2 screen(540, 960);
    const float margin = 20.0f;
    // Unit vector from the centre (270, 480) to the inset corner (520, 20). Its y is negative
    // because up is negative on the UI.
    const Vector2 corner = Vector2(250, -460) / std::sqrt(250.0f * 250 + 460.0f * 460);
    // For an arrow, the offset from the centre is shrunk until it meets the inset rectangle. An
    // offset of (500, 100) is halved to reach 250 across, so it ends 50 above the centre, at y =
    // 430; plain clamping would give 380. With negative depth the offset is first turned round, so
    // a point 170 to the left becomes one to the right. Dead behind, the offset is zero and gives
    // no direction, so down is expected.
    const Case cases[] = {
        {"centre", {270, 480, 10}, true, {270, 480}, {}},
        {"inside near the top-right corner, the UI counts from the top",
         {530, 950, 5},
         true,
         {530, 10},
         {}},
        {"off the left", {-300, 480, 10}, false, {20, 480}, {-1, 0}},
        {"off the right", {900, 480, 10}, false, {520, 480}, {1, 0}},
        {"above the top", {270, 3000, 10}, false, {270, 20}, {0, -1}},
        {"below the bottom", {270, -500, 10}, false, {270, 940}, {0, 1}},
        {"far past the top-right corner, along its diagonal",
         {270 + 2500, 480 + 4600, 10},
         false,
         {520, 20},
         corner},
        {"past the right edge but off centre: on the line from the centre, not just clamped",
         {270 + 500, 480 + 100, 10},
         false,
         {520, 480 - 50},
         Vector2(500, -100) / std::sqrt(500.0f * 500 + 100.0f * 100)},
        // Behind the camera the projection mirrors through the centre; the arrow must not.
        {"behind, projected to the left: it is on the right",
         {100, 480, -5},
         false,
         {520, 480},
         {1, 0}},
        {"behind, projected inside the screen above the centre: it is below",
         {270, 700, -5},
         false,
         {270, 940},
         {0, 1}},
        {"behind, projected past the bottom-left corner: it is past the top-right",
         {270 - 2500, 480 - 4600, -5},
         false,
         {520, 20},
         corner},
        {"dead behind: towards the player's back", {270, 480, -5}, false, {270, 940}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const OffScreenIndicator::Placement p =
            OffScreenIndicator::Place(c.screenPoint, screen, margin);
        EXPECT_EQ(p.onScreen, c.onScreen);
        EXPECT_NEAR(p.position.x, c.position.x, kPixel);
        EXPECT_NEAR(p.position.y, c.position.y, kPixel);
        if (!c.onScreen) {
            // Comparing cosine and sine avoids a false failure when the same direction is given as
            // angles a full turn apart.
            EXPECT_NEAR(std::cos(p.angle), c.direction.x, 1e-4f);
            EXPECT_NEAR(std::sin(p.angle), c.direction.y, 1e-4f);
        }
    }
}

// Gathered headless from a camera at the origin looking along +z: +x is screen right.
class OffScreenIndicatorFrame : public HeadlessFixture {
protected:
    OffScreenIndicatorFrame() {
        GameObject& o = GameObject::Create("Main Camera");
        o.SetTag("MainCamera");
        camera = &o.AddComponent<Camera>();
    }

    OffScreenIndicator& Mark(const char* name, const Vector3& at) {
        GameObject& o = GameObject::Create(name);
        o.transform().SetPosition(at);
        OffScreenIndicator& mark = o.AddComponent<OffScreenIndicator>();
        // Clears the aim offset so that the indicator marks the object's exact position, which the
        // checks against the screen centre rely on.
        mark.aimOffset = Vector3(0.0f);
        return mark;
    }

    const FramePacket& Prepare() { return RenderSystem::Get().PrepareFrame(); }

    Camera* camera = nullptr;
};

TEST_F(OffScreenIndicatorFrame, GathersLiveIndicatorsPlacedThroughTheMainCamera) {
    // The distance of 10.4 is shown as whole metres, "10m".
    OffScreenIndicator& ahead = Mark("Ahead", {0, 0, 10.4f});
    ahead.color = Vector4(0, 1, 0, 1);
    OffScreenIndicator& behind = Mark("Behind", {3, 0, -10});
    behind.distanceText = false;
    OffScreenIndicator& disabled = Mark("Disabled", {0, 0, 5});
    disabled.SetEnabled(false);
    Mark("Inactive", {0, 0, 5}).gameObject().SetActive(false);

    const FramePacket& p = Prepare();
    ASSERT_EQ(p.indicators.size(), 2u);
    // The packet is read by index here, so the test relies on indicators being gathered in the
    // order they were created.
    const FramePacket::Indicator& a = p.indicators[0];
    EXPECT_TRUE(a.place.onScreen);
    EXPECT_NEAR(a.place.position.x, Screen::width() * 0.5f, kPixel);
    EXPECT_NEAR(a.place.position.y, Screen::height() * 0.5f, kPixel);
    EXPECT_GT(a.size, 0.0f);
    EXPECT_EQ(a.text, "10m");
    EXPECT_EQ(a.color, Vector4(0, 1, 0, 1));

    // Behind and to the right: the arrow sits on the right edge and points right.
    const FramePacket::Indicator& b = p.indicators[1];
    EXPECT_FALSE(b.place.onScreen);
    // The edge margin is not known to the test, so it asks only for the right fifth of the screen.
    EXPECT_GT(b.place.position.x, Screen::width() * 0.8f);
    EXPECT_NEAR(b.place.position.y, Screen::height() * 0.5f, 0.5f);
    EXPECT_NEAR(std::cos(b.place.angle), 1.0f, 1e-4f);
    EXPECT_TRUE(b.text.empty());

    // Ahead, Behind and Disabled are now live, which makes three, while Inactive stays out.
    // Switching off the first two by different means then leaves only the one just enabled.
    disabled.SetEnabled(true);
    EXPECT_EQ(Prepare().indicators.size(), 3u);
    ahead.gameObject().SetActive(false);
    behind.SetEnabled(false);
    EXPECT_EQ(Prepare().indicators.size(), 1u);
}

TEST_F(OffScreenIndicatorFrame, DistanceIsFromWhatTheCameraFollows) {
    // Without a followed target the camera's own position counts.
    Mark("Seeker", {0, 0, 20});
    EXPECT_EQ(Prepare().indicators.at(0).text, "20m");

    GameObject& player = GameObject::Create("Player");
    player.transform().SetPosition({0, 0, 14});
    VirtualCamera& shot = GameObject::Create("Shot").AddComponent<VirtualCamera>();
    shot.follow = &player.transform();
    // Running the brain by hand with no time passing makes it take up the shot, so the next frame
    // already knows the followed target without a Step. The distance is then 20 - 14 = 6, measured
    // from the player.
    camera->gameObject().AddComponent<CameraBrain>().Refresh(0.0f);
    EXPECT_EQ(Prepare().indicators.at(0).text, "6m");
}

// A name never lies over the seeker's distance or its arrow on the edge: the names are laid
// out around them, measured with the faces the window draws.
TEST_F(OffScreenIndicatorFrame, NamesKeepOffTheDistanceMarkAndTheEdgeArrow) {
    Mark("Seeker", {0, 0, 10});
    Mark("Behind", {3, 0, -10});
    const auto layOut = [] {
        RenderSystem& render = RenderSystem::Get();
        render.PrepareFrame();
        render.LayOutLabels(UiFont::Measuring(), UiFont::Measuring(true),
                            Vector2(float(Screen::width()), float(Screen::height())));
        return &render;
    };
    const RenderSystem* render = layOut();
    ASSERT_EQ(render->markTexts().size(), 2u);
    const RenderSystem::MarkText distance = render->markTexts()[0];
    ASSERT_GT(distance.size.x, 0.0f);
    const Vector2 arrow = render->lastFrame().indicators[1].place.position;
    // A name on each, seen where the mark is drawn (the UI counts y down from the top).
    const float depth = 10.0f;
    for (const Vector2& at : {distance.center, arrow}) {
        const Vector3 world =
            camera->ScreenToWorldPoint(Vector3(at.x, float(Screen::height()) - at.y, depth));
        GameObject& name = GameObject::Create("Name");
        name.transform().SetPosition(world);
        name.AddComponent<TextMesh>("Yashashree").characterSize = 0.3f;
    }
    render = layOut();
    ASSERT_EQ(render->placedLabels().size(), 2u);
    const ScreenBox marks[] = {
        ScreenBox::Around(distance.center, distance.size),
        ScreenBox::Around(arrow, Vector2(render->lastFrame().indicators[1].size))};
    for (size_t i = 0; i < 2; ++i) {
        const LabelLayout::Placed& placed = render->placedLabels()[i];
        ASSERT_TRUE(placed.shown) << i;
        const ScreenBox box =
            ScreenBox::Around(placed.center, render->wantedLabels()[i].size * placed.scale);
        for (const ScreenBox& mark : marks) EXPECT_FALSE(box.Overlaps(mark)) << i;
    }
}

}  // namespace
}  // namespace hideout::test
