/*
 * Draws small UI scenes through UiRenderer into an ImGui draw list and judges them by the
 * vertices, colours and clip rectangles that come out, with no window or pixels involved. The
 * shared fixture owns the ImGui context and keeps one frame open, so a list can be read until the
 * next draw. Scenes are laid out in canvas units, two to a pixel with y up, while results are in
 * pixels with y down: y = 400 units becomes 960 - 200 = 760. The text fitting tests also compare
 * the computed layout with what is drawn.
 */
#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>

#include "platform/render/UiFont.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiTestSupport.h"

namespace hideout::test {
namespace {

using ::testing::ValuesIn;

/// An axis-aligned box in ImGui's coordinates (pixels, y down from the top).
struct PixelBox {
    // Two opposite corners, unlike Rect, which holds a corner and a size. As y runs down, y0 is
    // the top edge.
    float x0, y0, x1, y1;
};

// The UI of a 540 x 960 screen drawn into an ImGui context with no window.
class UiDrawing : public UiFixture {
protected:
    UiDrawing() : canvas(MakeCanvas()) {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        // Without a file name ImGui neither reads nor writes its settings, so runs leave nothing
        // behind for each other.
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(540, 960);
        // ImGui insists on a positive time step after its first frame, and some tests draw
        // several.
        io.DeltaTime = 1.0f / 60.0f;
        font = io.Fonts->AddFontDefault();
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        // Asking for the texture builds the font atlas, which has to exist before a frame starts;
        // the pixels themselves go unused.
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    ~UiDrawing() override {
        // Draw leaves its last frame open, so it is closed here while the context still exists.
        if (_inFrame) ImGui::EndFrame();
        ImGui::DestroyContext();
    }

    /// Draws the UI into a new frame's background list; valid until the next call.
    const ImDrawList& Draw() {
        // The previous frame was left open to keep its list readable. ImGui needs it ended before
        // a new one begins, and from here on the old list must not be used.
        if (_inFrame) ImGui::EndFrame();
        ImGui::NewFrame();
        _inFrame = true;
        // The background list belongs to no window and starts with the whole display as its clip,
        // so the vertices in it come from UiRenderer.
        ImDrawList* list = ImGui::GetBackgroundDrawList();
        UiRenderer::Draw(*list, font);
        return *list;
    }

    /// Bounds of vertices [from, to) of the list; nullopt when there are none.
    static std::optional<PixelBox> Bounds(const ImDrawList& list, int from = 0, int to = -1) {
        // A negative `to` stands for the end of the buffer.
        if (to < 0) to = list.VtxBuffer.Size;
        if (from >= to) return std::nullopt;
        // Starts inside out, so the first vertex replaces all four edges. It has to be lowest()
        // for the maxima, since min() for a float is a small positive number.
        PixelBox b{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                   std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
        for (int i = from; i < to; ++i) {
            const ImVec2 p = list.VtxBuffer[i].pos;
            b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x),
                 std::max(b.y1, p.y)};
        }
        return b;
    }
    // Shifts the packed colour's alpha down to 0-255, so a half-transparent colour reads 128.
    static ImU32 Alpha(ImU32 col) { return (col >> IM_COL32_A_SHIFT) & 0xFF; }

    GameObject& canvas;
    ImFont* font = nullptr;

private:
    // True from the first Draw on; tells the next Draw and the destructor that there is a frame to
    // end.
    bool _inFrame = false;
};

// Compares edge by edge, with the tolerance in pixels, so a failure names the edge that is off.
void ExpectNear(const PixelBox& actual, const PixelBox& expected, float tolerance) {
    EXPECT_NEAR(actual.x0, expected.x0, tolerance);
    EXPECT_NEAR(actual.y0, expected.y0, tolerance);
    EXPECT_NEAR(actual.x1, expected.x1, tolerance);
    EXPECT_NEAR(actual.y1, expected.y1, tolerance);
}

// ---------------------------------------------------------------------------------------
// Images and their fills

struct FillCase {
    // One fill setting and the part of the image it should leave visible. For a bar the amount is
    // a share of the side: 0.3 of 200 pixels is 60, so a bar from the left ends at 160.
    const char* name;
    SpriteShape shape;
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    PixelBox drawn;                   // the part that shows, in ImGui pixels
    // Needed where the bounds cannot tell: an image with one quarter cut away has the same bounds
    // as a whole one. Left empty, the check is skipped.
    std::optional<PixelBox> missing;  // a part inside `drawn` with no vertex in it
    // GoogleTest finds this by argument lookup and prints the case's name in messages instead of
    // its raw bytes.
    friend void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }
};

class UiImageFill : public UiDrawing, public ::testing::WithParamInterface<FillCase> {};

// The image below covers ImGui pixels (100, 560) - (300, 760): the anti-aliased fringe of a
// cut edge may stray half a pixel outside.
TEST_P(UiImageFill, VerticesCoverExactlyTheFilledPart) {
    const FillCase& c = GetParam();
    Image& image = Panel(canvas, "image", {200, 400, 400, 400});
    Sprite sprite = Sprite::MakeRect("tile");
    sprite.shape = c.shape;
    image.SetSprite(sprite);
    image.SetFillMethod(c.method);
    image.SetFillOrigin(c.origin);
    image.SetFillClockwise(c.clockwise);
    image.SetFillAmount(c.amount);

    const ImDrawList& list = Draw();
    const std::optional<PixelBox> bounds = Bounds(list);
    // An empty fill must produce no vertices at all, so there are no bounds to compare and the
    // row's `drawn` box is not looked at.
    if (c.amount <= 0.0f) {
        EXPECT_FALSE(bounds.has_value());
        return;
    }
    ASSERT_TRUE(bounds.has_value());
    ExpectNear(*bounds, c.drawn, 1.0f);
    if (c.missing) {
        for (int i = 0; i < list.VtxBuffer.Size; ++i) {
            const ImVec2 p = list.VtxBuffer[i].pos;
            // The box is narrowed by a pixel on each side because vertices on the cut itself are
            // right: for 200-300 by 660-760, the image's centre (200, 660) is allowed and (250,
            // 700) is not.
            const bool inside = p.x > c.missing->x0 + 1 && p.x < c.missing->x1 - 1 &&
                                p.y > c.missing->y0 + 1 && p.y < c.missing->y1 - 1;
            EXPECT_FALSE(inside) << "vertex at " << p.x << ", " << p.y;
        }
    }
}

// The image's rect in pixels: x from 200 / 2 to 600 / 2, y from 960 - 800 / 2 to 960 - 400 / 2.
constexpr PixelBox kWhole{100, 560, 300, 760};
// The first row sets an amount of 0.3 yet expects the whole rect, since without a fill method the
// amount has no effect. Three quarters clockwise from the bottom pass the left, the top and the
// right, which leaves the lower right quarter, 200-300 by 660-760, without vertices.
const FillCase kFillCases[] = {
    {"whole rect", SpriteShape::Rect, FillMethod::None, 0, true, 0.3f, kWhole, {}},
    {"bar from the left",
     SpriteShape::Rect,
     FillMethod::Horizontal,
     Image::kOriginLeft,
     true,
     0.3f,
     {100, 560, 160, 760},
     {}},
    {"bar from the right",
     SpriteShape::RoundedRect,
     FillMethod::Horizontal,
     Image::kOriginRight,
     true,
     0.25f,
     {250, 560, 300, 760},
     {}},
    {"gauge from the bottom",
     SpriteShape::Rect,
     FillMethod::Vertical,
     Image::kOriginBottom,
     true,
     0.5f,
     {100, 660, 300, 760},
     {}},
    {"gauge from the top",
     SpriteShape::Circle,
     FillMethod::Vertical,
     Image::kOriginTop,
     true,
     0.5f,
     {100, 560, 300, 660},
     {}},
    {"clock quarter from the top",
     SpriteShape::Rect,
     FillMethod::Radial360,
     Image::kRadialTop,
     true,
     0.25f,
     {200, 560, 300, 660},
     {}},
    {"anticlockwise quarter from the top",
     SpriteShape::Rect,
     FillMethod::Radial360,
     Image::kRadialTop,
     false,
     0.25f,
     {100, 560, 200, 660},
     {}},
    {"three quarters from the bottom", SpriteShape::RoundedRect, FillMethod::Radial360,
     Image::kRadialBottom, true, 0.75f, kWhole, PixelBox{200, 660, 300, 760}},
    {"lower half circle from the right",
     SpriteShape::Circle,
     FillMethod::Radial360,
     Image::kRadialRight,
     true,
     0.5f,
     {100, 660, 300, 760},
     {}},
    {"full clock",
     SpriteShape::Circle,
     FillMethod::Radial360,
     Image::kRadialTop,
     true,
     1.0f,
     kWhole,
     {}},
    {"empty",
     SpriteShape::Circle,
     FillMethod::Radial360,
     Image::kRadialTop,
     true,
     0.0f,
     kWhole,
     {}},
};
INSTANTIATE_TEST_SUITE_P(Ui, UiImageFill, ValuesIn(kFillCases), CaseName());

TEST(UiImage, FillAmountIsClampedToZeroToOne) {
    // NaN has its own row because comparisons with it are false, so a clamp made of plain
    // comparisons can let it through; it has to read back as 0.
    struct {
        float set, read;
    } const cases[] = {
        {-1.0f, 0.0f}, {0.4f, 0.4f}, {3.0f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    Engine engine;
    Image& image = GameObject::Create("bar").AddComponent<Image>();
    for (const auto& c : cases) {
        image.SetFillAmount(c.set);
        EXPECT_EQ(image.fillAmount(), c.read) << "set " << c.set;
    }
}

// ---------------------------------------------------------------------------------------
// Text

struct TextCase {
    TextAnchor alignment;
    const char* name;
    friend void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }
};

class UiTextAlign : public UiDrawing, public ::testing::WithParamInterface<TextCase> {};

// The label's rect is ImGui pixels (100, 610) - (400, 760); its lines are 30 pixels high.
TEST_P(UiTextAlign, GlyphsSitInTheRectWhereTheAlignmentSays) {
    Text& text = Box(canvas, "label", {200, 400, 600, 300}).gameObject().AddComponent<Text>();
    text.SetText("Hide\nSeek");
    // 60 units are 30 pixels, so the two lines take about 60 of the rect's 150 and leave room for
    // the three vertical alignments to differ.
    text.SetFontSize(60);
    text.SetAlignment(GetParam().alignment);
    const std::optional<PixelBox> glyphs = Bounds(Draw());
    ASSERT_TRUE(glyphs.has_value());
    const PixelBox& g = *glyphs;
    EXPECT_GE(g.x0, 100);
    EXPECT_LE(g.x1, 400);
    EXPECT_GE(g.y0, 610);
    EXPECT_LE(g.y1, 760);
    // Glyphs leave a little of their cell empty, so the edges are checked loosely.
    const float slack = 10.0f;
    // Relies on the enumerators running in rows of three, left to right and then downwards:
    // MiddleRight is 5, which gives column 2 and row 1.
    const int column = static_cast<int>(GetParam().alignment) % 3;
    const int row = static_cast<int>(GetParam().alignment) / 3;
    // The column picks which part of the glyphs to compare, the left edge, the middle or the right
    // edge, and the matching x of the rect. Rows do the same with y.
    const float left[] = {g.x0, (g.x0 + g.x1) / 2, g.x1};
    const float top[] = {g.y0, (g.y0 + g.y1) / 2, g.y1};
    const float wantX[] = {100, 250, 400};
    const float wantY[] = {610, 685, 760};
    EXPECT_NEAR(left[column], wantX[column], slack);
    EXPECT_NEAR(top[row], wantY[row], slack);
    // A single line is 30 pixels high and could not reach 40.
    EXPECT_GT(g.y1 - g.y0, 40) << "both lines are drawn, one under the other";
}

const TextCase kTextCases[] = {
    {TextAnchor::UpperLeft, "upper left"},   {TextAnchor::MiddleCenter, "middle centre"},
    {TextAnchor::LowerRight, "lower right"}, {TextAnchor::UpperRight, "upper right"},
    {TextAnchor::LowerLeft, "lower left"},   {TextAnchor::MiddleRight, "middle right"},
};
INSTANTIATE_TEST_SUITE_P(Ui, UiTextAlign, ValuesIn(kTextCases), CaseName());

using UiText = UiDrawing;

TEST_F(UiText, ShadowIsTheSameTextDrawnFirstAtItsOffsetInItsColour) {
    Text& text = Box(canvas, "title", {200, 400, 600, 300}).gameObject().AddComponent<Text>();
    text.SetText("Found you");
    Shadow& shadow = text.gameObject().AddComponent<Shadow>();
    // Canvas y points up, so the negative y moves the shadow down, which is a larger y in ImGui.
    shadow.SetEffectDistance({8, -6});  // 4 right and 3 down in pixels
    shadow.SetEffectColor({0, 0, 0, 0.5f});

    const ImDrawList& list = Draw();
    // Shadow and text are the same glyphs and give the same number of vertices, so the first half
    // of the buffer is the shadow and the second half the text.
    const int half = list.VtxBuffer.Size / 2;
    // Must hold before the lines below, which dereference the bounds and index the buffer.
    ASSERT_GT(half, 0);
    const PixelBox under = *Bounds(list, 0, half);
    const PixelBox over = *Bounds(list, half);
    ExpectNear(under, {over.x0 + 4, over.y0 + 3, over.x1 + 4, over.y1 + 3}, 1.0f);
    // Half of 255 is 127.5, which rounds up to 128.
    EXPECT_EQ(Alpha(list.VtxBuffer[0].col), 128u);
    EXPECT_EQ(Alpha(list.VtxBuffer[half].col), 255u);
}

// Regression: a long line (the import's error) ran off both sides of its centred label.
TEST_F(UiText, AWrappingLabelKeepsALongLineInsideItsRectOnLinesBelowEachOther) {
    Text& text = Box(canvas, "error", {200, 400, 600, 300}).gameObject().AddComponent<Text>();
    text.SetText(
        "NOT LOADED: /home/player/.local/share/hideout/hideout-save.json:12:5: 'Token' is "
        "1000000000, outside -2147483648 to 999999999");
    text.SetFontSize(40);
    // The bounds are copied out at once, because the list they come from ends with the next Draw.
    const PixelBox overflowing = *Bounds(Draw());
    EXPECT_LT(overflowing.x0, 100) << "unwrapped, the line passes the left edge";
    EXPECT_GT(overflowing.x1, 400) << "and the right";
    text.SetWrap(true);
    const PixelBox wrapped = *Bounds(Draw());
    EXPECT_GE(wrapped.x0, 100);
    EXPECT_LE(wrapped.x1, 400);
    // Three lines of 20 pixels cover at most 60, so a greater height needs a fourth.
    EXPECT_GT(wrapped.y1 - wrapped.y0, 3 * 20) << "on more than three lines of 20 pixels";
}

// Fitting, measured with the face the window draws, at a natural line height of 40 pixels.
struct FitCase {
    const char* name;
    const char* text;
    // In pixels, to compare directly with the 40-pixel line; the test doubles it into canvas
    // units.
    Vector2 rectPixels;
    bool wrap;
    bool bestFit;
    size_t lines;  // how many lines are drawn
    bool shrinks;  // drawn under its natural size
    // Separate from `shrinks`: text may shrink as far as it is allowed to and still be too wide.
    bool fits;
    friend void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }
};

class UiTextFit : public UiDrawing, public ::testing::WithParamInterface<FitCase> {
protected:
    /// Draws with the measured face in place of the fixture's.
    const ImDrawList& DrawMeasured() {
        // Layout and drawing must use the same face, or the drawn bounds could not be held against
        // the computed extent. The member stays replaced for the rest of the test.
        font = const_cast<ImFont*>(&UiFont::Measuring());
        return Draw();
    }
};

TEST_P(UiTextFit, ALabelShrinksOrBreaksAtSpacesToKeepToItsRect) {
    const FitCase& c = GetParam();
    const Rect rect{200, 400, c.rectPixels.x * 2, c.rectPixels.y * 2};
    Text& text = Box(canvas, "caption", rect).gameObject().AddComponent<Text>();
    text.SetText(c.text);
    // 80 units are the 40 pixels that the checks below take as the natural size.
    text.SetFontSize(80);
    text.SetBold(true);
    text.SetWrap(c.wrap);
    text.SetBestFit(c.bestFit);
    // The shadow and the bold copy both draw beyond the plain glyphs, so the extent has to make
    // room for them.
    text.gameObject().AddComponent<Shadow>();

    const auto placed = UiRenderer::LaidOutTexts(UiFont::Measuring());
    // Fatal, because the lines below read the first entry.
    ASSERT_EQ(placed.size(), 1u);
    const TextLayout& layout = placed[0].layout;
    EXPECT_EQ(layout.lines.size(), c.lines);
    EXPECT_EQ(layout.fits, c.fits);
    if (c.shrinks) {
        EXPECT_LT(layout.pixels, 40.0f);
        // Shrinking has a floor, a fixed share of the natural size; text that is still too wide
        // there overflows instead of getting smaller.
        EXPECT_GE(layout.pixels, 40.0f * Text::kMinFitShare);
    } else {
        EXPECT_FLOAT_EQ(layout.pixels, 40.0f);
    }
    const Rect& e = layout.extent;
    const Rect& r = placed[0].rect;
    // Holds the flag to the geometry in both directions: the extent lies within the rect exactly
    // when the case says the text fits.
    EXPECT_EQ(e.xMin() >= r.xMin() && e.xMax() <= r.xMax() && e.yMin() >= r.yMin() &&
                  e.yMax() <= r.yMax(),
              c.fits);
    // Everything drawn, shadow and bold copy included, lies in the extent the layout says.
    const std::optional<PixelBox> drawn = Bounds(DrawMeasured());
    ASSERT_TRUE(drawn.has_value());
    // The extent is in screen pixels with y up, so its upper edge is turned over for ImGui: a yMax
    // of 900 becomes 60.
    const float top = 960.0f - e.yMax();
    EXPECT_GE(drawn->x0, e.xMin() - 0.5f);
    EXPECT_LE(drawn->x1, e.xMax() + 0.5f);
    EXPECT_GE(drawn->y0, top - 0.5f);
    EXPECT_LE(drawn->y1, top + e.height + 0.5f);
}

// The heights decide most rows. At 40 pixels a line, 90 holds two lines at full size, while 30
// holds not even one, so that text must shrink. "GHOST BOUGHT!" brings its own break and needs 80
// pixels where 60 are given, so it shrinks as well.
const FitCase kFitCases[] = {
    {"a short word keeps its size", "HIDE", {300, 60}, true, true, 1, false, true},
    {"too wide without fitting overflows",
     "WALK THROUGH WALLS (VIDEO)",
     {300, 60},
     false,
     false,
     1,
     false,
     false},
    {"too wide with no height for two lines shrinks on one",
     "THROUGH WALLS (VIDEO)",
     {300, 30},
     true,
     true,
     1,
     true,
     true},
    {"wrapping alone breaks at spaces",
     "WALK THROUGH WALLS",
     {300, 130},
     true,
     false,
     2,
     false,
     true},
    {"best fit prefers two lines where the rect is tall",
     "REVIVE (VIDEO)",
     {200, 90},
     true,
     true,
     2,
     false,
     true},
    {"a word wider than the rect shrinks", "999999", {80, 60}, true, true, 1, true, true},
    {"a word that cannot shrink enough overflows",
     "WALKTHROUGHWALLS",
     {40, 60},
     true,
     true,
     1,
     true,
     false},
    {"the text's own breaks stay", "GHOST BOUGHT!\nfor 15 s", {300, 60}, true, true, 2, true, true},
};
INSTANTIATE_TEST_SUITE_P(Ui, UiTextFit, ValuesIn(kFitCases), CaseName());

// ---------------------------------------------------------------------------------------
// Order, colour and clipping

using UiRender = UiDrawing;

TEST_F(UiRender, CanvasesDrawBySortingOrderAndEachBackToFront) {
    GameObject& overlay = MakeCanvas("overlay", 5);  // made first, drawn last
    Panel(overlay, "a", {0, 0, 100, 100}).SetColor({1, 0, 0, 1});
    Panel(canvas, "b", {0, 0, 100, 100}).SetColor({0, 1, 0, 1});
    Panel(canvas, "c", {0, 0, 100, 100}).SetColor({0, 0, 1, 1});
    const ImDrawList& list = Draw();
    // Four vertices a quad make 12 for three panels, and put the first vertex of each at 0, 4 and
    // 8. The colours there give the drawing order: b, c, then a from the canvas with the higher
    // sorting order.
    ASSERT_EQ(list.VtxBuffer.Size, 12);  // a plain rect is one quad
    EXPECT_EQ(list.VtxBuffer[0].col, IM_COL32(0, 255, 0, 255));
    EXPECT_EQ(list.VtxBuffer[4].col, IM_COL32(0, 0, 255, 255));
    EXPECT_EQ(list.VtxBuffer[8].col, IM_COL32(255, 0, 0, 255));
    // Bottom-left canvas corner is ImGui's bottom-left too.
    ExpectNear(*Bounds(list), {0, 910, 50, 960}, 1e-3f);
}

TEST_F(UiRender, ColourCarriesButtonTintAndGroupAlpha) {
    GameObject& popup = Box(canvas, "popup", {0, 0, 1080, 1920}).gameObject();
    CanvasGroup& group = popup.AddComponent<CanvasGroup>();
    int clicks = 0;
    CountingButton(popup, "ok", {100, 100, 400, 200}, clicks);

    group.SetAlpha(0.5f);
    // White at the group's half alpha: 0.5 * 255 rounds to 128.
    EXPECT_EQ(Draw().VtxBuffer[0].col, IM_COL32(255, 255, 255, 128));
    Press(Px(200, 200));
    // The pressed tint darkens red, green and blue and leaves the group's alpha as it was.
    EXPECT_EQ(Draw().VtxBuffer[0].col, IM_COL32(199, 199, 199, 128));
    // Let go while the group is still interactable, so the press counts as the one click expected
    // at the end.
    Release(Px(200, 200));
    group.SetInteractable(false);
    // The disabled tint halves the alpha once more, on top of the group's half: 0.25 * 255 rounds
    // to 64.
    EXPECT_EQ(Draw().VtxBuffer[0].col, IM_COL32(255, 255, 255, 64));
    group.SetAlpha(0);
    // At zero alpha the button is left out altogether, not drawn transparent.
    EXPECT_EQ(Draw().VtxBuffer.Size, 0);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiRender, ScrollViewportClipsItsContentOnly) {
    // A viewport at ImGui (50, 360) - (350, 760) with a tall content and a panel after it.
    Image& view = Panel(canvas, "list", {100, 400, 600, 800});
    view.SetColor({0, 0, 0, 0});  // nothing drawn for the viewport itself
    ScrollRect& scroll = view.gameObject().AddComponent<ScrollRect>();
    // Much taller than the viewport: its top meets the viewport's top at 800 units and the other
    // 1200 hang below, where they have to be clipped.
    RectTransform& content = Box(view.gameObject(), "content", {0, -1200, 600, 2000});
    content.gameObject().AddComponent<Image>();
    scroll.SetContent(&content);
    // Comes after the list to show that the viewport's clip is taken off again and does not reach
    // later siblings.
    Panel(canvas, "after", {0, 0, 100, 100});

    const ImDrawList& list = Draw();
    // ImGui clip rectangles hold two corners, not a corner and a size. The edges are whole pixels,
    // so the exact comparisons below are sound.
    const ImVec4 viewport(50, 360, 350, 760);
    const ImVec4 full(0, 0, 540, 960);
    int clippedElements = 0;
    int fullElements = 0;
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
        const ImVec4& r = cmd.ClipRect;
        if (r.x == viewport.x && r.y == viewport.y && r.z == viewport.z && r.w == viewport.w) {
            // ElemCount counts indices, six for a quad's two triangles. Commands with some other
            // clip are added to neither sum, so a quad clipped wrongly shows up as a shortfall.
            clippedElements += static_cast<int>(cmd.ElemCount);
        } else if (r.x == full.x && r.y == full.y && r.z == full.z && r.w == full.w) {
            fullElements += static_cast<int>(cmd.ElemCount);
        }
    }
    EXPECT_EQ(clippedElements, 6);  // the content's quad
    EXPECT_EQ(fullElements, 6);     // the panel after the list
}

}  // namespace
}  // namespace hideout::test
