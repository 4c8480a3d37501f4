#pragma once

#include <cctype>
#include <ostream>
#include <string>

#include "platform/input/Screen.h"
#include "platform/ui/Ui.h"
#include "support/HeadlessFixture.h"

namespace hideout {
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "Rect{" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << "}";
}
}  // namespace hideout

namespace hideout::test {

/// Rects compare within a hundredth of a pixel: layout goes through float products.
MATCHER_P(RectNear, expected, "") {
    constexpr float kTolerance = 0.01f;
    return std::abs(arg.x - expected.x) < kTolerance && std::abs(arg.y - expected.y) < kTolerance &&
           std::abs(arg.width - expected.width) < kTolerance &&
           std::abs(arg.height - expected.height) < kTolerance;
}

/// A headless engine on the phone-shaped default screen (540 x 960, so one canvas unit is
/// half a pixel), with an event system fed by a finger the test moves frame by frame.
class UiFixture : public HeadlessFixture {
protected:
    UiFixture() {
        Screen::SetSize(540, 960);
        EventSystem::Get().SetPointerSource([this] { return _finger; });
    }
    ~UiFixture() override { Screen::SetSize(540, 960); }

    GameObject& MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        GameObject& o = GameObject::Create(name);
        o.AddComponent<Canvas>().SetSortingOrder(sortingOrder);
        return o;
    }

    /// A rect at `r` (canvas units, from the parent's lower-left corner) under `parent`.
    RectTransform& Box(GameObject& parent, const std::string& name, const Rect& r) {
        GameObject& o = GameObject::Create(name);
        o.transform().SetParent(&parent.transform(), false);
        RectTransform& rt = o.AddComponent<RectTransform>();
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetPivot({0, 0});
        rt.SetAnchoredPosition(r.min());
        rt.SetSizeDelta(r.size());
        return rt;
    }
    /// A Box with an Image on it.
    Image& Panel(GameObject& parent, const std::string& name, const Rect& r) {
        return Box(parent, name, r).gameObject().AddComponent<Image>();
    }
    /// A Panel with a Button on it that counts its clicks.
    Button& CountingButton(GameObject& parent, const std::string& name, const Rect& r,
                           int& clicks) {
        Button& b = Panel(parent, name, r).gameObject().AddComponent<Button>();
        b.onClick.AddListener([&clicks] { ++clicks; });
        return b;
    }

    // The finger, one frame per call; positions in screen pixels.
    void Press(const Vector2& at) { Frame({true, true, false, at, {0, 0}}); }
    void MoveTo(const Vector2& at) { Frame({true, false, false, at, {0, 0}}); }
    void Release(const Vector2& at) { Frame({false, false, true, at, {0, 0}}); }
    void Tap(const Vector2& at) {
        Press(at);
        Release(at);
    }
    /// Down at `from`, `steps` held frames evenly on the way to `to`, up at `to`.
    void Swipe(const Vector2& from, const Vector2& to, int steps = 5, bool release = true) {
        Press(from);
        for (int i = 1; i <= steps; ++i) MoveTo(glm::mix(from, to, float(i) / float(steps)));
        if (release) Release(to);
    }
    void Wheel(const Vector2& at, const Vector2& steps) { Frame({false, false, false, at, steps}); }

    /// Canvas units (from the canvas's lower-left) to screen pixels at the default scale.
    static Vector2 Px(float x, float y) { return {x * 0.5f, y * 0.5f}; }

private:
    void Frame(const PointerState& state) {
        _finger = state;
        Step();
        _finger = {false, false, false, state.position, {0, 0}};
    }
    PointerState _finger;
};

}  // namespace hideout::test

namespace hideout::test {

/// Test names for a table of cases with a `name` field: its words joined in camel case.
struct CaseName {
    template <class Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
        std::string out;
        bool upper = true;
        for (const char* p = info.param.name; *p; ++p) {
            const char ch = *p;
            if (std::isalnum(static_cast<unsigned char>(ch))) {
                out += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
                upper = false;
            } else {
                upper = true;
            }
        }
        return out;
    }
};

}  // namespace hideout::test
