// Graphic: the base of everything a canvas draws (images, raw images, texts). A graphic with
// raycastTarget takes the pointer where it covers the screen: the topmost one under a pointer
// receives it, even when nothing on it handles the event (that is how a dialog's backdrop
// blocks the controls behind it).
#pragma once
#include "engine/core/Component.h"
#include "engine/ui/UiGeometry.h"

namespace sw {

enum class GraphicKind { Image,
                         RawImage,
                         Text };

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    virtual GraphicKind kind() const = 0;
    /// Whether the graphic takes a hit at a local point of its rectangle (the alpha filter of
    /// images); the rectangle test itself is done by the caller.
    virtual bool acceptsHit(Vec2 /*localPoint*/, const LocalRect& /*rect*/) const { return true; }

    /// Subclasses that override these call them: they put the graphic on its canvas's list.
    void onEnable() override;
    void onDisable() override;
};

} // namespace sw
