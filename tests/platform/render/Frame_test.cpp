/*
 * Builds small scenes and checks the packet that PrepareFrame gathers from them. The base fixture
 * supplies the main camera, so a test adds its own objects, flips a switch or moves something, and
 * prepares a frame. Batches are ranges into one shared instance array, so tests walk from first to
 * first + count to reach a model matrix or a colour. Step comes before the frame where time must
 * pass, as for easing, blending or clearing destroyed objects. The character fixture reuses the
 * same camera and adds a figure under an animator.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/Screen.h"
#include "platform/render/Render.h"
#include "support/HeadlessFixture.h"

namespace hideout::test {
namespace {

// What a frame would draw, gathered headless: no window is needed to see it.
class RenderFrame : public HeadlessFixture {
protected:
    // From (0, 12, -8) the camera looks down at the origin, sqrt(144 + 64) or about 14.4 units
    // away, so objects placed near the origin are in view.
    RenderFrame() {
        GameObject& o = GameObject::Create("Main Camera");
        o.SetTag("MainCamera");
        o.transform().SetPosition({0, 12, -8});
        o.transform().LookAt({0, 0, 0});
        camera = &o.AddComponent<Camera>();
    }

    // Passes on a reference, not a copy; the tests finish reading one packet before they prepare
    // the next.
    const FramePacket& Prepare() { return RenderSystem::Get().PrepareFrame(); }

    // Matches by mesh address, so it relies on Mesh::Primitive handing out the same mesh that the
    // renderers use. Solid and see-through batches are summed, so a box counts the same whichever
    // list it lands in.
    int InstancesOf(PrimitiveType type, const FramePacket& packet) {
        const Mesh* mesh = Mesh::Primitive(type).get();
        int n = 0;
        for (const auto* batches : {&packet.opaqueBatches, &packet.translucentBatches}) {
            for (const FramePacket::Batch& b : *batches) {
                if (b.mesh == mesh) n += static_cast<int>(b.count);
            }
        }
        return n;
    }

    // Makes a new material for every box, so colours stay independent between boxes. An alpha
    // below 1 moves the box to the translucent batches.
    MeshRenderer& Box(const Vector3& at, const Vector4& color = {1, 1, 1, 1}) {
        GameObject& o = GameObject::Create("Box");
        o.transform().SetPosition(at);
        MeshRenderer& r = o.AddComponent<MeshRenderer>(PrimitiveType::Box);
        r.SetSharedMaterial(Material::Create(color));
        return r;
    }

    Camera* camera = nullptr;
};

TEST_F(RenderFrame, OnlyEnabledRenderersOnActiveObjectsAreDrawn) {
    MeshRenderer& shown = Box({0, 0, 0});
    MeshRenderer& disabled = Box({1, 0, 0});
    MeshRenderer& hidden = Box({2, 0, 0});
    MeshRenderer& orphan = Box({3, 0, 0});
    MeshRenderer& doomed = Box({4, 0, 0});
    GameObject& parent = GameObject::Create("Parent");
    // The orphan's own object stays active throughout; only its parent is switched, which tests
    // activity inherited down the hierarchy.
    orphan.transform().SetParent(&parent.transform());

    struct Case {
        const char* what;
        std::function<void()> change;
        int boxes;
    };
    // The changes pile up from case to case, so their order matters: each of the middle four takes
    // one more box away, from 5 down to 1. The last case revives three, giving 4 and not 5,
    // because the destroyed box cannot come back.
    const Case cases[] = {
        {"all live", [] {}, 5},
        {"a disabled renderer", [&] { disabled.SetEnabled(false); }, 4},
        {"an inactive object", [&] { hidden.gameObject().SetActive(false); }, 3},
        {"under an inactive parent", [&] { parent.SetActive(false); }, 2},
        {"destroyed", [&] { Object::Destroy(doomed.gameObject()); }, 1},
        {"back on",
         [&] {
             disabled.SetEnabled(true);
             hidden.gameObject().SetActive(true);
             parent.SetActive(true);
         },
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        Step();
        EXPECT_EQ(InstancesOf(PrimitiveType::Box, Prepare()), c.boxes);
    }
    (void)shown;

    // Without a main camera there is nothing to look through.
    camera->SetEnabled(false);
    EXPECT_FALSE(Prepare().hasCamera);
    // Four boxes are still live here, so the empty list comes from the missing camera and not from
    // an empty scene.
    EXPECT_TRUE(Prepare().instances.empty());
}

// What cannot reach the screen is left out of the frame, solid or see-through; a big
// object whose middle is off screen but whose side shows is still drawn.
TEST_F(RenderFrame, ObjectsOutsideTheViewAreLeftOut) {
    struct Case {
        const char* what;
        Vector3 at;
        Vector3 scale;
        float alpha;
        int drawn;
    };
    // The point (0, 12, -20) is 12 units straight back from the camera. Against the view direction
    // (0, -12, 8) its offset (0, 0, -12) gives a dot product of -96, so it is behind. In the last
    // case the centre at x = 60 is out of view, and a test on centres alone would wrongly drop the
    // box.
    const Case cases[] = {
        {"in front", {0, 0, 0}, {1, 1, 1}, 1.0f, 1},
        {"see-through in front", {0, 0, 0}, {1, 1, 1}, 0.5f, 1},
        {"behind the camera", {0, 12, -20}, {1, 1, 1}, 1.0f, 0},
        {"see-through behind the camera", {0, 12, -20}, {1, 1, 1}, 0.5f, 0},
        {"far to the side", {200, 0, 0}, {1, 1, 1}, 1.0f, 0},
        {"past the far plane", {0, 0, camera->farClipPlane + 50}, {1, 1, 1}, 1.0f, 0},
        {"off screen but reaching into it", {60, 0, 0}, {100, 1, 1}, 1.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MeshRenderer& box = Box(c.at, {1, 1, 1, c.alpha});
        box.transform().SetLocalScale(c.scale);
        Step();
        EXPECT_EQ(InstancesOf(PrimitiveType::Box, Prepare()), c.drawn);
        // Without this removal the box would still be there for the next case and spoil its count.
        Object::Destroy(box.gameObject());
        Step();
    }
}

// Distances from the camera at (0, 12, -8) are about 18.4 for z = 6, 15.6 for z = 2 and 12.6 for z
// = -4. That is the expected order, and it differs from the order of creation.
TEST_F(RenderFrame, SeeThroughSurfacesComeAfterTheSolidOnesFarthestFirst) {
    Box({0, 0, 0});
    Box({0, 0, 2}, {1, 1, 1, 0.5f});
    Box({0, 0, -4}, {1, 1, 1, 0.5f});
    Box({0, 0, 6}, {1, 1, 1, 0.5f});
    const FramePacket& p = Prepare();
    ASSERT_EQ(p.opaqueBatches.size(), 1u);
    EXPECT_EQ(p.opaqueBatches[0].count, 1u);
    // The three boxes have separate materials but must still share one batch, with the sorting
    // visible inside its range.
    ASSERT_EQ(p.translucentBatches.size(), 1u);
    const FramePacket::Batch& see = p.translucentBatches[0];
    ASSERT_EQ(see.count, 3u);
    float last = 1e9f;
    for (uint32_t i = see.first; i < see.first + see.count; ++i) {
        // Column 3 of a glm model matrix holds the translation, here the world position of the
        // box.
        const float d = glm::length(Vector3(p.instances[i].model[3]) - p.cameraPosition);
        EXPECT_LT(d, last);
        last = d;
    }
}

// A wall between the camera and the player it follows, or the companion framed with them,
// is drawn see-through; one beside those lines, or one not marked to fade, stays solid.
TEST_F(RenderFrame, AWallInTheWayOfTheFollowedTargetOrItsCompanionFades) {
    camera->gameObject().AddComponent<CameraBrain>();
    GameObject& player = GameObject::Create("Player");
    GameObject& seeker = GameObject::Create("Seeker");
    seeker.transform().SetPosition({-4, 0, 0});
    VirtualCamera& shot = GameObject::Create("Shot").AddComponent<VirtualCamera>();
    shot.follow = Ref<Transform>(player.transform());
    shot.lookAt = Ref<Transform>(player.transform());
    shot.followOffset = Vector3(0.0f, 6.0f, -6.0f);
    shot.companion = Ref<Transform>(seeker.transform());
    // The seeker stands 4 units from the player, well within this range, so it counts for the
    // framing.
    shot.companionRange = 10.0f;
    // The framing eases in; then the shot stands over the point between the two.
    Step(40);
    struct Case {
        const char* what;
        Vector3 at;
        bool fades;
        bool expectSeeThrough;
    };
    // Taking the offset from the midpoint (-2, 0, 0), the camera is near (-2, 6, -6). Its line to
    // the player crosses z = -1 at about x = -0.33 and its line to the seeker at about x = -3.67,
    // both at height 1. The walls at x = 0 and x = -3.5 therefore block a line, while the one at x
    // = 4 misses both and the one at z = 3 lies beyond the player.
    const Case cases[] = {
        {"across the line of sight", {0, 1, -1}, true, true},
        {"beside it", {4, 1, -1}, true, false},
        {"behind the player", {0, 1, 3}, true, false},
        {"in front of the companion", {-3.5f, 1, -1}, true, true},
        {"in the way but not a fading wall", {0, 1, -1}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MeshRenderer& wall = Box(c.at);
        wall.transform().SetLocalScale(Vector3(3.0f, 2.0f, 0.4f));
        wall.fadeWhenInTheWay = c.fades;
        // No step runs between creating the wall and this frame, so the fade must already show in
        // the first frame that has the wall.
        const FramePacket& p = Prepare();
        bool seeThrough = false;
        for (const FramePacket::Batch& b : p.translucentBatches) {
            for (uint32_t i = b.first; i < b.first + b.count; ++i) {
                // The wall's material has alpha 1, so an alpha under 0.5 can only come from the
                // fade.
                if (p.instances[i].color.a < 0.5f) seeThrough = true;
            }
        }
        EXPECT_EQ(seeThrough, c.expectSeeThrough);
        Object::Destroy(&wall.gameObject());
        Step();
    }
}

TEST_F(RenderFrame, ASpotLightLaysASightFanOfItsRangeAndAngleOnTheGround) {
    // A height that differs from both the seeker's 0 and the light's 1.2 shows that the fan takes
    // its level from this setting.
    RenderSettings::Get().groundHeight = 0.5f;
    GameObject& seeker = GameObject::Create("Seeker");
    seeker.transform().SetPosition({2, 0, 3});
    seeker.transform().SetEulerAngles({0, 90, 0});  // facing +x
    GameObject& sight = GameObject::Create("Sight");
    sight.transform().SetParent(&seeker.transform(), false);
    sight.transform().SetLocalPosition({0, 1.2f, 0});
    sight.transform().SetLocalEulerAngles({30, 0, 0});  // tipped down: the fan still lies flat
    Light& spot = sight.AddComponent<Light>(LightType::Spot);
    spot.range = 5.0f;
    spot.spotAngle = 60.0f;
    // The sun stays on to the end, so the final empty ground also shows that a directional light
    // lays no fan.
    GameObject::Create("Sun").AddComponent<Light>(LightType::Directional);

    const FramePacket& p = Prepare();
    ASSERT_FALSE(p.ground.empty());
    float farthest = 0.0f;
    for (const FramePacket::GroundVertex& v : p.ground) {
        EXPECT_NEAR(v.position.y, 0.5f, 0.05f);
        const Vector2 d(v.position.x - 2.0f, v.position.z - 3.0f);
        const float r = glm::length(d);
        farthest = std::max(farthest, r);
        EXPECT_LE(r, 5.0f + 1e-4f);
        // At the tip of the fan the offset is almost zero and has no usable direction, so the
        // angle is checked only further out. Facing +x is angle 0, and a 60 degree cone reaches 30
        // to either side.
        if (r > 1e-3f) {
            EXPECT_LE(std::abs(std::atan2(d.y, d.x)) * Math::Rad2Deg, 30.0f + 1e-3f);
        }
        EXPECT_GT(v.color.a, 0.0f);
    }
    // The full range must be reached in spite of the tilt; a fan shortened by the 30 degree tip
    // would end at 5 * cos(30), about 4.33.
    EXPECT_NEAR(farthest, 5.0f, 1e-4f);

    spot.SetEnabled(false);
    EXPECT_TRUE(Prepare().ground.empty());
}

// A shadowing system lays soft discs on the ground right below its particles in the air.
TEST_F(RenderFrame, ParticlesThatCastShadowsLayThemOnTheGroundBelow) {
    GameObject& o = GameObject::Create("Dust");
    o.transform().SetPosition({2, 1, 3});
    auto& dust = o.AddComponent<ParticleSystem>(ParticleKind::Dust);
    dust.playOnAwake = false;
    // With no speed and no automatic start, the three emitted particles are the only ones and stay
    // near the emitter, so the shadows can be looked for around (2, 3).
    dust.speed = 0.0f;
    dust.Emit(3);
    EXPECT_TRUE(Prepare().ground.empty());
    // Nothing steps between the two frames, so the same particles are gathered twice and only this
    // flag differs.
    dust.castShadow = true;
    const FramePacket& p = Prepare();
    ASSERT_FALSE(p.ground.empty());
    for (const FramePacket::GroundVertex& v : p.ground) {
        EXPECT_NEAR(v.position.y, RenderSettings::Get().groundHeight, 0.05f);
        EXPECT_NEAR(v.position.x, 2.0f, 0.5f);
        EXPECT_NEAR(v.position.z, 3.0f, 0.5f);
    }
}

TEST_F(RenderFrame, LabelsSitOverTheirObjectAndShrinkWithDistance) {
    GameObject& nearLabel = GameObject::Create("Near");
    nearLabel.transform().SetPosition({0, 0, -2});
    nearLabel.AddComponent<TextMesh>("Near");
    GameObject& farLabel = GameObject::Create("Far");
    farLabel.transform().SetPosition({3, 0, 6});
    farLabel.AddComponent<TextMesh>("Far");
    // This label is behind the camera and the next one has no text; neither may appear, which
    // leaves two labels out of four.
    GameObject::Create("Behind").AddComponent<TextMesh>("Behind").transform().SetPosition(
        {0, 20, -20});
    GameObject::Create("Empty").AddComponent<TextMesh>();

    const FramePacket& p = Prepare();
    ASSERT_EQ(p.labels.size(), 2u);
    for (const FramePacket::Label& label : p.labels) {
        const GameObject& o = label.text == "Near" ? nearLabel : farLabel;
        const Vector3 s = camera->WorldToScreenPoint(o.transform().position());
        EXPECT_NEAR(label.center.x, s.x, 0.01f);
        EXPECT_NEAR(label.center.y, Screen::height() - s.y, 0.01f);  // the UI counts from the top
    }
    // Labels are picked by text because the test does not depend on their order in the packet. The
    // near object is about 13.4 units from the camera and the far one about 18.7.
    const auto& nearOne = p.labels[0].text == "Near" ? p.labels[0] : p.labels[1];
    const auto& farOne = p.labels[0].text == "Near" ? p.labels[1] : p.labels[0];
    EXPECT_GT(nearOne.pixelSize, farOne.pixelSize);
}

class RenderCharacter : public RenderFrame {
protected:
    // The renderer sits on a child of the object with the animator, so it has to find the animator
    // through its parent. The head transform is handed over as the bone to move, and tests read
    // the pose from its height.
    RenderCharacter() {
        GameObject& root = GameObject::Create("Hider");
        animator = &root.AddComponent<Animator>();
        GameObject& body = GameObject::Create("Body");
        body.transform().SetParent(&root.transform(), false);
        figure = &body.AddComponent<SkinnedMeshRenderer>();
        figure->SetSharedMaterial(Material::Create({0.2f, 0.5f, 1, 1}));
        GameObject& head = GameObject::Create("Head");
        head.transform().SetParent(&body.transform(), false);
        figure->headBone = &head.transform();
        headBone = &head.transform();
    }

    Animator* animator = nullptr;
    SkinnedMeshRenderer* figure = nullptr;
    Transform* headBone = nullptr;
};

TEST_F(RenderCharacter, TheFigureFollowsTheParentsAnimatorAndBlendsIntoANewState) {
    Step(10);
    const float standing = headBone->position().y;
    EXPECT_GT(standing, 1.0f);

    animator->Play("Lost1");  // sits down
    // A single step must lower the head only part of the way; the later check for a further drop
    // of 0.1 fails if the pose snaps at once.
    Step();
    const float sinking = headBone->position().y;
    EXPECT_LT(sinking, standing);
    // Turns the blend time into steps at 60 to the second, rounded up, with one more to be surely
    // past the end.
    Step(static_cast<int>(std::ceil(CharacterFigure::kStateBlend * 60)) + 1);
    const float sitting = headBone->position().y;
    EXPECT_LT(sitting, sinking - 0.1f);

    // Once blended, the figure shows exactly the state's pose at its time.
    const CharacterPose expected = CharacterFigure::PoseFor("Lost1", animator->stateTime());
    EXPECT_FLOAT_EQ(figure->pose().lift, expected.lift);
    EXPECT_FLOAT_EQ(figure->pose().lean, expected.lean);
}

TEST_F(RenderCharacter, AFigureIsDrawnFromSeveralPiecesWithAShadowThatLeavesInTheWater) {
    Step();
    const FramePacket& standing = Prepare();
    EXPECT_GE(standing.instances.size(), 6u);
    EXPECT_FALSE(standing.ground.empty());

    animator->Play("Swim");
    // Gives the change to swimming time to settle before the shadow is expected to be gone.
    Step(30);
    EXPECT_TRUE(Prepare().ground.empty());

    // The figure is the only thing drawn in this scene, so switching it off must empty the
    // instance list.
    figure->SetEnabled(false);
    EXPECT_TRUE(Prepare().instances.empty());
}

}  // namespace
}  // namespace hideout::test
