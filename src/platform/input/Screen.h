#pragma once

namespace hideout {

/// The size of the game's screen in pixels: the window's drawable area, or a phone-shaped
/// 540 x 960 when headless. Pointer positions and the UI canvas are measured against it.
class Screen {
public:
    static int width() { return State().width; }
    static int height() { return State().height; }
    /// Set by the window when it opens or is resized (and by tests).
    static void SetSize(int width, int height) {
        if (width > 0 && height > 0) State() = {width, height};
    }

private:
    struct Size {
        int width = 540;
        int height = 960;
    };
    static Size& State() {
        static Size size;
        return size;
    }
};

}  // namespace hideout
