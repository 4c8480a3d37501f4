/*
 * Small builders that the scene code uses to assemble its UI, plus the button sound. Each widget
 * builder makes a named child, lays it out with Place or Fill and then adds the components that
 * draw it or react to touch. Labels and pictures ignore touch, so they can lie on a button without
 * blocking it.
 */
#include "scenes/UiKit.h"
#include "scenes/ChildObject.h"

#include <algorithm>

#include "world/AudioManager.h"
#include "world/SoundManager.h"

namespace hideout::UiKit {

// The anchor doubles as the pivot, so `position` runs between matching points of parent and
// object. With anchor (1, 0.5) and position (-14, 0), the object's right edge sits 14 units inside
// the parent's right edge.
RectTransform& Place(GameObject& object, GameObject& parent, const Vector2& anchor,
                     const Vector2& position, const Vector2& size) {
    object.transform().SetParent(&parent.transform(), false);
    RectTransform* rect = object.GetComponent<RectTransform>();
    if (!rect) rect = &object.AddComponent<RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(anchor);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return *rect;
}

// Unlike Place, this leaves the pivot alone. Callers can inset the result afterwards with a
// negative size delta.
RectTransform& Fill(GameObject& object, GameObject& parent) {
    object.transform().SetParent(&parent.transform(), false);
    RectTransform* rect = object.GetComponent<RectTransform>();
    if (!rect) rect = &object.AddComponent<RectTransform>();
    rect->SetAnchors(Vector2(0.0f), Vector2(1.0f));
    rect->SetAnchoredPosition(Vector2(0.0f));
    rect->SetSizeDelta(Vector2(0.0f));
    return *rect;
}

GameObject& Panel(GameObject& parent, const std::string& name, float backdropAlpha) {
    GameObject& panel = hideout::Child(parent, name);
    Fill(panel, parent);
    // At alpha 0 the panel gets no Image: it draws nothing, and the caller may add its own.
    if (backdropAlpha > 0.0f) {
        Image& backdrop = panel.AddComponent<Image>();
        backdrop.SetColor(Vector4(0.05f, 0.07f, 0.12f, backdropAlpha));
    }
    return panel;
}

Text& Label(GameObject& parent, const std::string& name, const std::string& text,
            const Vector2& anchor, const Vector2& position, float fontSize, const Vector2& size) {
    GameObject& o = hideout::Child(parent, name);
    Place(o, parent, anchor, position, size);
    Text& label = o.AddComponent<Text>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetBold(true);
    // Whatever the player's text size, a label keeps to its rect: shrunk, or broken at
    // spaces where the rect has the height for more lines.
    label.SetWrap(true);
    label.SetBestFit(true);
    label.SetRaycastTarget(false);
    // The shop's tabs look this component up on their captions, so removing it would leave them
    // without a shadow to adjust.
    o.AddComponent<Shadow>();
    return label;
}

// The returned object has a RectTransform, an Image and a Button, which callers fetch without a
// null check. The caption, if there is one, is its first child.
GameObject& TextButton(GameObject& parent, const std::string& name, const std::string& caption,
                       const Vector2& anchor, const Vector2& position, const Vector2& size,
                       const Vector4& color, std::function<void()> onClick) {
    GameObject& o = hideout::Child(parent, name);
    Place(o, parent, anchor, position, size);
    Image& face = o.AddComponent<Image>();
    face.SetSprite(Sprite::MakeRounded(name, std::min(size.x, size.y) * 0.3f));
    face.SetColor(color);
    o.AddComponent<Button>().onClick.AddListener(std::move(onClick));
    if (!caption.empty()) {
        // Kept off the rounded ends, where letters would seem to run off the button.
        const Vector2 inset(std::min(size.x, size.y) * 0.12f, size.y * 0.04f);
        // For a 440 by 110 button the inset is 13.2 by 4.4, giving a label of 413.6 by 101.2 at
        // font size 46.2.
        Label(o, "Text", caption, Vector2(0.5f), Vector2(0.0f), size.y * 0.42f,
              size - 2.0f * inset);
    }
    return o;
}

Image& Picture(GameObject& parent, const std::string& name, Sprite sprite, const Vector2& anchor,
               const Vector2& position, const Vector2& size, const Vector4& color) {
    GameObject& o = hideout::Child(parent, name);
    Place(o, parent, anchor, position, size);
    Image& image = o.AddComponent<Image>();
    image.SetSprite(std::move(sprite));
    image.SetColor(color);
    // A picture that should catch taps, such as a card, has to turn this back on.
    image.SetRaycastTarget(false);
    return image;
}

void PlayGameButton() {
    const AudioManager* board = AudioManager::Instance.Get();
    SoundManager* sound = SoundManager::Instance();
    // Without an AudioManager the sound still plays; its switch silences the click only when one
    // exists.
    if (sound && (!board || board->soundIsOn)) sound->PlayGameButton();
}

}  // namespace hideout::UiKit
