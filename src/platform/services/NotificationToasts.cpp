/*
 * Keeps a queue of toasts and draws the front one as a card over the game. Show only queues; the
 * overlay that Attach registers asks Current for the front toast on each draw, and that call also
 * retires expired toasts.
 */
#include "platform/services/NotificationToasts.h"

#include <imgui.h>

#include <algorithm>
#include <chrono>

#include "platform/render/RenderSystem.h"

namespace hideout {

namespace {

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

void NotificationToasts::Show(std::string title, std::string body) {
    _waiting.push_back({std::move(title), std::move(body)});
}

// A toast first returned at 100.0 is dropped by the first call at or after 106.0, and that same
// call starts the next one's time. The pointer is into the queue, so use it before calling again.
const NotificationToasts::Toast* NotificationToasts::Current(double now) {
    if (!_waiting.empty() && _since >= 0.0 && now - _since >= kSeconds) {
        _waiting.pop_front();
        _since = -1.0;
    }
    if (_waiting.empty()) return nullptr;
    // Timed from its first frame on screen, so a toast queued behind a long load is still seen.
    if (_since < 0.0) _since = now;
    return &_waiting.front();
}

void NotificationToasts::Attach(const std::shared_ptr<NotificationToasts>& toasts) {
    // The overlay holds only a weak reference, so it cannot keep the toasts alive.
    std::weak_ptr<NotificationToasts> weak = toasts;
    RenderSystem::Get().AddOverlay([weak](ImDrawList& list, ImFont* font) {
        auto live = weak.lock();
        if (!live || !font) return;
        const Toast* toast = live->Current(SteadySeconds());
        if (!toast) return;
        const ImVec2 screen = ImGui::GetIO().DisplaySize;
        // Sizes scale with window height: at 800 pixels a unit is 20, and the card spans 64 to
        // 148.
        const float unit = screen.y / 40.0f;
        const ImVec2 from(screen.x * 0.06f, unit * 3.2f);
        const ImVec2 to(screen.x * 0.94f, unit * 7.4f);
        list.AddRectFilled(from, to, IM_COL32(24, 28, 40, 235), unit * 0.5f);
        list.AddRect(from, to, IM_COL32(255, 199, 56, 255), unit * 0.5f, 0, 2.0f);
        const float wrap = to.x - from.x - unit * 1.6f;
        list.AddText(font, unit * 1.1f, ImVec2(from.x + unit * 0.8f, from.y + unit * 0.5f),
                     IM_COL32(255, 199, 56, 255), toast->title.c_str());
        list.AddText(font, unit * 0.9f, ImVec2(from.x + unit * 0.8f, from.y + unit * 1.9f),
                     IM_COL32(240, 242, 248, 255), toast->body.c_str(), nullptr, wrap);
    });
}

}  // namespace hideout
