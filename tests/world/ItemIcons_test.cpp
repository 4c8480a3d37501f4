/*
 * Checks the painted item icons without a window. A bare ImGui context supplies a draw list, the
 * icon code paints into it, and the tests read back the colours and positions of the vertices. The
 * frame opens in the fixture's constructor and closes in its destructor, so whatever a test paints
 * gathers in one list until the test clears it.
 */
#include "world/ItemIcons.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <set>

#include "economy/HatItem.h"
#include "economy/SkinItem.h"
#include "platform/ui/UiRenderer.h"

namespace hideout::test {
namespace {

// Paints into a bare draw list and reads back the colours of its vertices.
class ItemIconsTest : public ::testing::Test {
protected:
    ItemIconsTest() : context(ImGui::CreateContext()) {
        ImGuiIO& io = ImGui::GetIO();
        // With no file name, ImGui neither loads nor saves its window settings on disk.
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(540, 960);
        io.DeltaTime = 1.0f / 60.0f;
        io.Fonts->AddFontDefault();
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        // Asking for the pixels builds the font atlas, which has to be done before NewFrame as no
        // renderer backend is set up here to do it. The pixels themselves go unused.
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        ImGui::NewFrame();
        list = ImGui::GetBackgroundDrawList();
    }
    ~ItemIconsTest() override {
        ImGui::EndFrame();
        ImGui::DestroyContext(context);
    }
    std::set<ImU32> Colours() const {
        std::set<ImU32> out;
        // Alpha is forced to full, so the transparent outer edge that ImGui adds for anti-aliasing
        // counts as the same colour as the shape it surrounds.
        for (const ImDrawVert& v : list->VtxBuffer) out.insert(v.col | IM_COL32_A_MASK);
        return out;
    }
    // Uses ImGui's own rounding and full alpha, so the result can be looked up in the set from
    // Colours.
    static ImU32 Packed(const Vector4& c) {
        return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, 1.0f));
    }

    ImGuiContext* context;
    ImDrawList* list = nullptr;
};

TEST_F(ItemIconsTest, AnIconIsPaintedInItsLooksColoursAndTheGreyOneInNone) {
    SkinItem skin;
    skin.id = 4;
    skin.look.body = Vector4(0.2f, 0.4f, 1.0f, 1.0f);
    skin.look.limbs = Vector4(1.0f, 0.6f, 0.0f, 1.0f);
    // These names are the strings that PaintIcon is given below, so the two places have to agree.
    skin.preview = Sprite::MakeIcon("Item/SkinItem4");
    skin.previewNoColor = Sprite::MakeIcon("Item/SkinItem4/Grey");
    ItemIcons::Register(skin);
    UiRenderer::PaintIcon(*list, "Item/SkinItem4", ImVec2(0, 0), ImVec2(100, 100), IM_COL32_WHITE);
    std::set<ImU32> colours = Colours();
    EXPECT_TRUE(colours.count(Packed(skin.look.body)));
    EXPECT_TRUE(colours.count(Packed(skin.look.limbs)));

    list->VtxBuffer.clear();  // the grey icon's vertices alone
    UiRenderer::PaintIcon(*list, "Item/SkinItem4/Grey", ImVec2(0, 0), ImVec2(100, 100),
                          IM_COL32_WHITE);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(list->VtxBuffer.empty());
    for (ImU32 c : Colours()) {
        const int r = (c >> IM_COL32_R_SHIFT) & 0xFF, g = (c >> IM_COL32_G_SHIFT) & 0xFF,
                  b = (c >> IM_COL32_B_SHIFT) & 0xFF;
        // Grey has equal red, green and blue; a spread of 1 is allowed for rounding to 8 bits.
        EXPECT_LE(std::max({r, g, b}) - std::min({r, g, b}), 1) << std::hex << c;
    }
}

TEST_F(ItemIconsTest, AHatIsFittedInsideItsBoxWhateverItsSize) {
    HatItem hat;
    hat.category = E_ITEM_CATEGORY::HAT;
    hat.look.shapes = {{PrimitiveType::Cone, Vector3(0.0f, 0.6f, 0.0f), Vector3(0.5f, 0.8f, 0.5f),
                        Vector3(0.0f), Vector4(1.0f, 0.0f, 1.0f, 1.0f), 0.0f}};
    // The box is 200 wide and 100 high, so the square takes the shorter side, 100, and starts at x
    // = 10 + (200 - 100) / 2 = 60.
    ItemIcons::Paint(*list, hat.category, hat.look, ImVec2(10, 20), ImVec2(210, 120),
                     IM_COL32_WHITE);
    ASSERT_FALSE(list->VtxBuffer.empty());
    EXPECT_TRUE(Colours().count(Packed(hat.look.shapes[0].color)));
    // The limits leave one pixel beyond the square on each side, room for softened edges.
    for (const ImDrawVert& v : list->VtxBuffer) {
        // The square in the middle of the box: 100 x 100 from x 60.
        EXPECT_GE(v.pos.x, 59.0f);
        EXPECT_LE(v.pos.x, 161.0f);
        EXPECT_GE(v.pos.y, 19.0f);
        EXPECT_LE(v.pos.y, 121.0f);
    }
}

}  // namespace
}  // namespace hideout::test
