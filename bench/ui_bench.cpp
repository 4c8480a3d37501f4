#include <benchmark/benchmark.h>
#include <imgui.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/input/Screen.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Ui.h"
#include "round/GameManager.h"
#include "scenes/SceneList.h"
#include "shop/InGameShopPopup.h"

namespace hideout {
namespace {

constexpr double kFrame = 1.0 / 60;

// An ImGui context with the default font and no window, as the tests use.
class HeadlessImGui {
public:
    HeadlessImGui() {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize =
            ImVec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
        io.DeltaTime = 1.0f / 60.0f;
        font = io.Fonts->AddFontDefault();
        unsigned char* pixels = nullptr;
        int w = 0;
        int h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    ~HeadlessImGui() { ImGui::DestroyContext(); }
    ImFont* font = nullptr;
};

RectTransform& Child(Transform& parent, const std::string& name, const Vector2& min,
                     const Vector2& max) {
    GameObject& o = GameObject::Create(name);
    o.transform().SetParent(&parent, false);
    RectTransform& rt = o.AddComponent<RectTransform>();
    rt.SetAnchors(min, max);
    rt.SetSizeDelta({-8, -8});
    return rt;
}

// The shape of a shop screen: 20 cards in a scrolling grid, each a rounded card with an
// icon, a price label with a shadow, a progress bar and a buy button with its label:
// 10 widgets a card, 200 in all.
struct Shop {
    std::vector<RectTransform*> widgets;
    std::vector<Image*> bars;
    ScrollRect* scroll = nullptr;
};

Shop BuildShop() {
    Shop shop;
    GameObject& root = GameObject::Create("Canvas");
    root.AddComponent<Canvas>();
    RectTransform& view = Child(root.transform(), "view", {0, 0}, {1, 1});
    view.gameObject().AddComponent<Image>().SetColor({0, 0, 0, 0.3f});
    shop.scroll = &view.gameObject().AddComponent<ScrollRect>();
    RectTransform& content = Child(view.transform(), "content", {0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    content.SetSizeDelta({0, 10 * 420});
    shop.scroll->SetContent(&content);
    for (int i = 0; i < 20; ++i) {
        const float col = static_cast<float>(i % 2) * 0.5f;
        const float row = static_cast<float>(i / 2) * 0.1f;
        RectTransform& card =
            Child(content.transform(), "card", {col, 0.9f - row}, {col + 0.5f, 1.0f - row});
        Image& back = card.gameObject().AddComponent<Image>();
        back.SetSprite(Sprite::MakeRounded("card", 32));
        card.gameObject().AddComponent<Shadow>();
        RectTransform& icon = Child(card.transform(), "icon", {0.1f, 0.4f}, {0.5f, 0.9f});
        Image& iconImage = icon.gameObject().AddComponent<Image>();
        iconImage.SetSprite(Sprite::MakeCircle("coin"));
        iconImage.SetFillMethod(FillMethod::Radial360);
        iconImage.SetFillOrigin(Image::kRadialTop);
        RectTransform& price = Child(card.transform(), "price", {0.5f, 0.6f}, {0.95f, 0.9f});
        Text& priceText = price.gameObject().AddComponent<Text>();
        priceText.SetText(std::to_string(100 * (i + 1)) + " coins");
        priceText.SetFontSize(40);
        price.gameObject().AddComponent<Shadow>();
        RectTransform& name = Child(card.transform(), "name", {0.5f, 0.4f}, {0.95f, 0.6f});
        name.gameObject().AddComponent<Text>().SetText("Hat " + std::to_string(i));
        RectTransform& track = Child(card.transform(), "track", {0.05f, 0.28f}, {0.95f, 0.36f});
        track.gameObject().AddComponent<Image>().SetColor({0.2f, 0.2f, 0.2f, 1});
        RectTransform& bar = Child(track.transform(), "bar", {0, 0}, {1, 1});
        Image& barImage = bar.gameObject().AddComponent<Image>();
        barImage.SetFillMethod(FillMethod::Horizontal);
        RectTransform& buy = Child(card.transform(), "buy", {0.1f, 0.05f}, {0.9f, 0.25f});
        Image& buyImage = buy.gameObject().AddComponent<Image>();
        buyImage.SetSprite(Sprite::MakeRounded("button", 24));
        buy.gameObject().AddComponent<Button>();
        RectTransform& label = Child(buy.transform(), "label", {0, 0}, {1, 1});
        Text& labelText = label.gameObject().AddComponent<Text>();
        labelText.SetText("Buy");
        labelText.SetBold(true);
        labelText.SetRaycastTarget(false);
        RectTransform& badge = Child(card.transform(), "badge", {0.8f, 0.8f}, {1, 1});
        badge.gameObject().AddComponent<Image>().SetSprite(Sprite::MakeCircle("new"));
        RectTransform& tag = Child(badge.transform(), "tag", {0, 0}, {1, 1});
        Text& tagText = tag.gameObject().AddComponent<Text>();
        tagText.SetText("NEW");
        tagText.SetFontSize(24);
        for (RectTransform* w :
             {&card, &icon, &price, &name, &track, &bar, &buy, &label, &badge, &tag}) {
            shop.widgets.push_back(w);
        }
        shop.bars.push_back(&barImage);
        shop.bars.push_back(&iconImage);
    }
    return shop;
}

// Every widget's screen rect, as hit testing or a tween target would ask for it. Nothing is
// cached, so each query walks up to the canvas.
void BM_UiLayoutQueries(benchmark::State& state) {
    Debug::SetLogEnabled(false);
    Engine engine;
    const Shop shop = BuildShop();
    for (auto _ : state) {
        for (const RectTransform* w : shop.widgets) benchmark::DoNotOptimize(w->ScreenRect());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(shop.widgets.size()));
}
BENCHMARK(BM_UiLayoutQueries);

// A whole UI frame's drawing: layout of all 200 widgets, then their geometry, with the bars
// animating so nothing can be reused.
void BM_UiDraw200(benchmark::State& state) {
    Debug::SetLogEnabled(false);
    Engine engine;
    HeadlessImGui imgui;
    Shop shop = BuildShop();
    float t = 0.0f;
    int64_t vertices = 0;
    for (auto _ : state) {
        t += 0.01f;
        for (Image* bar : shop.bars) bar->SetFillAmount(0.5f + 0.45f * std::sin(t));
        ImGui::NewFrame();
        ImDrawList& list = *ImGui::GetBackgroundDrawList();
        UiRenderer::Draw(list, imgui.font);
        vertices = list.VtxBuffer.Size;
        ImGui::EndFrame();
    }
    if (vertices == 0) state.SkipWithError("nothing was drawn");
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(shop.widgets.size()));
    state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_UiDraw200);

// The event system's share of a frame while a finger drags the shop list: one raycast, one
// scroll drag, and the list's LateUpdate, inside a full engine frame.
void BM_UiDragFrame200(benchmark::State& state) {
    Debug::SetLogEnabled(false);
    Engine engine;
    Shop shop = BuildShop();
    PointerState finger{true, true, false, {270, 300}, {0, 0}};
    EventSystem::Get().SetPointerSource([&finger] { return finger; });
    engine.Frame(kFrame);
    finger.down = false;
    // Past the drag threshold before timing, so every timed frame is a drag frame.
    for (int i = 0; i < 4; ++i) {
        finger.position.y += 5;
        engine.Frame(kFrame);
    }
    float y = finger.position.y;
    float dir = 4;
    for (auto _ : state) {
        y += dir;
        if (y > 800 || y < 200) dir = -dir;
        finger.position.y = y;
        engine.Frame(kFrame);
    }
    if (!EventSystem::Get().draggedScrollRect()) state.SkipWithError("the list was not dragged");
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(shop.widgets.size()));
}
BENCHMARK(BM_UiDragFrame200);

// The level's own shop, in the skins panel of level 1 with the shipped catalogue.
class LevelShop {
public:
    LevelShop() {
        Debug::SetLogEnabled(false);
        PlayerPrefs::SetStore(store.get());
        RegisterScenes();
        PlayerPrefs::SetInt("User_Data_CurrentLevel", 1);
    }
    ~LevelShop() { PlayerPrefs::SetStore(nullptr); }
    void OpenLevel() {
        engine.LoadSceneNow(1);
        engine.Frame(kFrame);
    }
    int Cells() const {
        const InGameShopPopup* shop = InGameShopPopup::instance();
        return shop ? static_cast<int>(shop->listSkinUI.size() + shop->listHatUI.size() +
                                       shop->listPetUI.size() + shop->listEmojiUI.size())
                    : 0;
    }

    std::unique_ptr<PrefsStore> store = PrefsStore::OpenInMemory();
    Engine engine;
    HeadlessImGui imgui;
};

// Opening the shop the first time in a scene: the skins button, the four lists of cells
// built from the catalogue, the first selection and preview, and the frame that draws it.
void BM_ShopOpen(benchmark::State& state) {
    LevelShop level;
    int cells = 0;
    for (auto _ : state) {
        state.PauseTiming();
        level.OpenLevel();
        state.ResumeTiming();
        GameManager::Instance->SkinsButton();
        level.engine.Frame(kFrame);
        ImGui::NewFrame();
        UiRenderer::Draw(*ImGui::GetBackgroundDrawList(), level.imgui.font);
        ImGui::EndFrame();
        cells = level.Cells();
    }
    if (cells == 0) state.SkipWithError("no shop was built");
    state.counters["cells"] = cells;
}
BENCHMARK(BM_ShopOpen)->Unit(benchmark::kMillisecond);

// A frame of the level while a finger drags the full skin list: the engine's frame (the
// scene's updates, the drag, the list's coasting) and the whole UI's drawing.
void BM_ShopScrollFrame(benchmark::State& state) {
    LevelShop level;
    level.OpenLevel();
    GameManager::Instance->SkinsButton();
    for (int i = 0; i < 30; ++i) level.engine.Frame(kFrame);
    const InGameShopPopup* shop = InGameShopPopup::instance();
    if (!shop || !shop->scvSkin) {
        state.SkipWithError("no shop");
        return;
    }
    const Rect view = shop->scvSkin->viewport()->ScreenRect();
    PointerState finger{true, true, false, {view.center().x, view.yMin() + 10.0f}, {0, 0}};
    EventSystem::Get().SetPointerSource([&finger] { return finger; });
    level.engine.Frame(kFrame);
    finger.down = false;
    // Past the drag threshold before timing, so every timed frame is a drag frame.
    for (int i = 0; i < 4; ++i) {
        finger.position.y += 6.0f;
        level.engine.Frame(kFrame);
    }
    float dir = 6.0f;
    for (auto _ : state) {
        finger.position.y += dir;
        if (finger.position.y > view.yMax() - 10.0f || finger.position.y < view.yMin() + 10.0f) {
            dir = -dir;
        }
        level.engine.Frame(kFrame);
        ImGui::NewFrame();
        UiRenderer::Draw(*ImGui::GetBackgroundDrawList(), level.imgui.font);
        ImGui::EndFrame();
    }
    if (EventSystem::Get().draggedScrollRect() != shop->scvSkin.Get()) {
        state.SkipWithError("the skin list was not dragged");
    }
    state.counters["cells"] = level.Cells();
}
BENCHMARK(BM_ShopScrollFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hideout
