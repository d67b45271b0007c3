// Gui: the immediate-mode label, for components' onGUI. Labels are recorded per frame (the
// list starts empty at each frame's start) so the window can draw them and tests can read them.
// Immediate-mode rectangles have their origin at the top-left of the screen, y down, in pixels.
#pragma once
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/UiEnums.h"
#include "engine/ui/UiGeometry.h"

namespace sw {

struct GuiStyle {
    TextAnchor alignment = TextAnchor::UpperLeft;
    int fontSize = 0; ///< px; 0 is the default size
    Color textColor = Color::white();
};

struct GuiLabel {
    UiRect rect; ///< x, y from the top-left corner, y down, px
    std::string text;
    GuiStyle style;
};

class GuiRecorder : public Service {
public:
    explicit GuiRecorder(World&) {}
    void add(GuiLabel l) { labels_.push_back(std::move(l)); }
    const std::vector<GuiLabel>& labels() const { return labels_; }
    void beginFrame(float) override { labels_.clear(); }

private:
    std::vector<GuiLabel> labels_;
};

class Gui {
public:
    /// Records a label in the current world's frame.
    static void label(UiRect rect, const std::string& text, const GuiStyle& style = {});
    /// This frame's labels so far (the last frame's, between frames).
    static const std::vector<GuiLabel>& labels(World& world) { return world.service<GuiRecorder>().labels(); }
};

} // namespace sw
