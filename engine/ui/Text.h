// Text: a line (or lines) of text in the widget's rectangle. Texts do not take the pointer
// unless raycastTarget is set, so a label over a button never hides the button.
#pragma once
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/UiEnums.h"

namespace sw {

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 14; ///< layout units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = false; ///< break lines at spaces to fit the rectangle's width (texts set at run time)

    Text() { raycastTarget = false; }
    GraphicKind kind() const override { return GraphicKind::Text; }
};

} // namespace sw
