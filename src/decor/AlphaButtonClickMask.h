// AlphaButtonClickMask: lets the widget image on its object take a pointer only where its
// sprite's picture is not see-through (alpha above 0.1). The picture's pixels must be readable
// here: a grey PGM under data/textures/ (its grey is the alpha). Sprites are whole pictures, so
// the sprite's rectangle is the picture's.
//
// The local point is made relative to the rectangle's top-right corner (1 + local / size), not
// to its pivot: the mask lines up with the picture for images whose pivot is (1, 1).
#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"

class AlphaButtonClickMask : public sw::Component, public sw::PointerHitFilter {
public:
    static constexpr const char* kNeedsTexture = "This script need an Image with a readbale Texture2D to work.";

    void start() override;
    /// Until the first frame, or without a readable picture, every hit inside the image is taken.
    bool isRaycastLocationValid(sw::Vec2 screenPoint) const override;

protected:
    sw::Ref<sw::Image> _image;

private:
    /// The picture of the image's sprite; nullptr and `error` set (empty when the file is
    /// missing, the loader's message when it cannot be read).
    std::shared_ptr<sw::Texture> loadSpriteTexture(std::string& error) const;

    mutable std::shared_ptr<sw::Texture> texture_;
    mutable std::string textureFor_;
};

/// Bilinear alpha of a picture at texture coordinates (0, 0 bottom-left), clamped at the edges.
float sampleAlphaBilinear(const sw::Texture& t, float u, float v);
