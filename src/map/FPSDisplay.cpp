#include "src/map/FPSDisplay.h"

#include <cstdio>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Gui.h"

using namespace sw;

void FPSDisplay::update() { deltaTime += (Time::deltaTime() - deltaTime) * 0.1f; }

void FPSDisplay::onGUI() {
    const World& w = world();
    int h = w.screenHeight();
    GuiStyle style;
    style.alignment = TextAnchor::UpperLeft;
    style.fontSize = h * 6 / 100;
    style.textColor = Color{0.0f, 0.0f, 0.5f, 1.0f};
    float msec = deltaTime * 1000.0f;
    char text[64];
    // While time stands still the smoothed time decays toward 0 (down to denormals): a rate
    // from it would read "inf", so below a twentieth of a millisecond none is shown.
    if (deltaTime < kShortestFrame) {
        std::snprintf(text, sizeof text, "%.1f ms (-- fps)", static_cast<double>(msec));
    } else {
        float fps = 1.0f / deltaTime;
        // "{0:0.0} ms ({1:0.} fps)": one decimal, then the rate rounded to a whole number.
        std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", static_cast<double>(msec), static_cast<double>(fps));
    }
    Gui::label(UiRect{0, 0, static_cast<float>(w.screenWidth()), static_cast<float>(h * 2 / 100)}, text, style);
}
