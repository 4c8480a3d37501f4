#pragma once

#include <functional>

#include "framework/ui/PopUpAnimate.h"
#include "framework/util/SceneObjects.h"
#include "platform/core/Core.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace hideout {

/// The animated popup base: one registered instance per popup class T (T derives from
/// PopupUI<T>), a window that comes in when the popup is enabled and goes out when it is
/// closed, an optional close after `autoCloseTime`, and then the popup destroyed or
/// deactivated and `OnClose` called.
///
/// Every show and hide tween runs on real time, so popups move while the game is paused.
/// A kind that has no hide animation (NONE, SCALEROTATE, AUTO_CLOSE, FADE_SLIDE, FADEIN
/// without a `fadeGround`) closes at once when closed: it still closes once and calls
/// `OnClose`. A close asked for while one is running is ignored, so `OnClose` runs once per
/// showing.
template <class T>
class PopupUI : public Component {
public:
    /// Called once the close has finished, before the popup is destroyed or deactivated.
    std::function<void()> OnClose;
    /// Scene data: how the window comes and goes.
    PopUpAnimate animate = PopUpAnimate::SLIDEDOWN;
    /// Seconds of game time before an AUTO_CLOSE popup closes itself.
    float autoCloseTime = 5.0f;
    /// Scene data: the full-screen image FADEIN fades, or empty.
    Ref<Image> fadeGround;
    /// Scene data: the part of the popup that slides or scales, or empty.
    Ref<GameObject> window;
    /// Destroy the popup's object once closed; otherwise deactivate it (it can be shown again).
    bool destroyOnClose = true;
    /// Seconds of every show and hide tween.
    float animateTime = 0.3f;
    /// Slide distances along the window's local y and x, in its local units.
    float _moveY = 2500.0f;
    float _moveX = 1500.0f;
    /// Scene data: the interface click a close plays (the sound board lives with the level,
    /// above this layer). None plays nothing.
    std::function<void()> buttonClickSound;

    /// The registered instance of T, or null.
    static T* instance() { return instantiated ? _instance.Get() : nullptr; }

    void Awake() override {
        Component::Awake();
        SetActive(window, false);
        if (!_instance) {
            _instance = static_cast<T*>(this);
            instantiated = true;
        } else if (_instance.Get() != this) {
            // One popup per class: a second copy keeps its object but loses its behaviour.
            Object::Destroy(this);
        }
    }

    void OnDestroy() override {
        Component::OnDestroy();
        if (_instance.Get() == this) {
            _instance = nullptr;
            instantiated = false;
        }
    }

    void OnEnable() override {
        Component::OnEnable();
        _closing = false;
        SetActive(window, true);
        StartCoroutine(IEShow());
        if (animate == PopUpAnimate::AUTO_CLOSE) closeRoutine = StartCoroutine(IEAutoClose());
    }

    /// Starts closing; nothing while the popup's object is inactive or already closing.
    virtual void Close() {
        if (!gameObject().activeSelf() || _closing) return;
        if (animate != PopUpAnimate::AUTO_CLOSE && buttonClickSound) buttonClickSound();
        StartHide();
    }

    /// Whether a close has started and not yet finished.
    bool isClosing() const { return _closing; }

protected:
    /// Called before the window comes in; the base does nothing.
    virtual void WillShowContent() {}
    /// Called when the window has come in (sliding and scaling kinds only).
    virtual void DidShowContent() {}

    /// Finishes closing: `OnClose`, then the popup destroyed or deactivated.
    virtual void OnAnimationCloseFinish() {
        if (OnClose) OnClose();
        if (destroyOnClose) {
            if (_instance.Get() == this) _instance = nullptr;
            Object::Destroy(&gameObject());
        } else {
            gameObject().SetActive(false);
        }
    }

    /// Closes itself after `autoCloseTime` through the base's Close, whatever T makes of it.
    Routine IEAutoClose() {
        co_await WaitForSeconds(autoCloseTime);
        PopupUI<T>::Close();
    }

    /// Starts the hide routine, once per showing.
    void StartHide() {
        if (_closing) return;
        _closing = true;
        StartCoroutine(IEHide());
    }

    /// The running auto-close routine, if any.
    Coroutine closeRoutine;

private:
    // UI windows are placed by their anchored position (layout ignores the transform's);
    // anything else by its local position.
    static Vector3 LocalPosition(GameObject& w) {
        if (auto* rect = w.GetComponent<RectTransform>()) {
            const Vector2 p = rect->anchoredPosition();
            return {p.x, p.y, w.transform().localPosition().z};
        }
        return w.transform().localPosition();
    }
    static void SetLocalPosition(GameObject& w, const Vector3& p) {
        if (auto* rect = w.GetComponent<RectTransform>()) {
            rect->SetAnchoredPosition(Vector2(p.x, p.y));
            Vector3 local = w.transform().localPosition();
            local.z = p.z;
            w.transform().SetLocalPosition(local);
        } else {
            w.transform().SetLocalPosition(p);
        }
    }
    Tween Slide(const Vector3& end) {
        GameObject& w = *window;
        Ref<GameObject> target(w);
        return Tweens::To<Vector3>(
                   Ref<Object>(&w), [target] { return LocalPosition(*target); },
                   [target](const Vector3& p) { SetLocalPosition(*target, p); }, end, animateTime)
            .SetUnscaled();
    }
    Tween ScaleTo(float scale) {
        return Tweens::Scale(window->transform(), Vector3(scale), animateTime).SetUnscaled();
    }
    std::function<void()> Then(void (PopupUI::*step)()) {
        Ref<PopupUI> self(this);
        return [self, step] {
            if (self) (self.Get()->*step)();
        };
    }

    Routine IEShow() {
        if (window) {
            WillShowContent();
            GameObject& w = *window;
            const Vector3 p = LocalPosition(w);
            const auto shown = Then(&PopupUI::DidShowContent);
            switch (animate) {
                case PopUpAnimate::SLIDEDOWN:
                    SetLocalPosition(w, {p.x, _moveY, p.z});
                    Slide({p.x, 0.0f, p.z}).OnComplete(shown);
                    break;
                case PopUpAnimate::SLIDERIGHT:
                    SetLocalPosition(w, {-_moveX, p.y, p.z});
                    Slide({0.0f, p.y, p.z}).OnComplete(shown);
                    break;
                case PopUpAnimate::SLIDELEFT:
                    SetLocalPosition(w, {_moveX, p.y, p.z});
                    Slide({0.0f, p.y, p.z}).OnComplete(shown);
                    break;
                case PopUpAnimate::SCALEUP:
                    w.transform().SetLocalScale(Vector3(0.0f));
                    ScaleTo(1.0f).OnComplete(shown);
                    break;
                case PopUpAnimate::SCALEDOWN:
                    w.transform().SetLocalScale(Vector3(10.0f, 10.0f, 1.0f));
                    ScaleTo(1.0f).OnComplete(shown);
                    break;
                case PopUpAnimate::FADEIN:
                    if (fadeGround) {
                        fadeGround->SetColor(Vector4(0.0f, 0.0f, 0.0f, 1.0f));
                        UiTweens::Fade(*fadeGround, 0.0f, animateTime).SetUnscaled();
                    }
                    break;
                default:
                    break;
            }
        }
        co_await NextFrame();
    }

    Routine IEHide() {
        const auto finished = Then(&PopupUI::OnAnimationCloseFinish);
        Tween hide;
        if (window) {
            const Vector3 p = LocalPosition(*window);
            switch (animate) {
                case PopUpAnimate::SLIDEDOWN:
                    hide = Slide({p.x, _moveY, p.z});
                    break;
                case PopUpAnimate::SLIDERIGHT:
                    hide = Slide({-_moveX, p.y, p.z});
                    break;
                case PopUpAnimate::SLIDELEFT:
                    hide = Slide({_moveX, p.y, p.z});
                    break;
                case PopUpAnimate::SCALEUP:
                    hide = ScaleTo(0.0f);
                    break;
                case PopUpAnimate::SCALEDOWN:
                    hide = ScaleTo(10.0f);
                    break;
                case PopUpAnimate::FADEIN:
                    if (fadeGround) {
                        hide = UiTweens::Fade(*fadeGround, 1.0f, animateTime).SetUnscaled();
                    }
                    break;
                default:
                    break;
            }
        }
        if (hide.IsActive()) {
            hide.OnComplete(finished);
        } else {
            // No window, or a kind without a way out: closed at once.
            finished();
        }
        co_await NextFrame();
    }

    static inline Ref<T> _instance;
    static inline bool instantiated = false;
    bool _closing = false;
};

}  // namespace hideout
