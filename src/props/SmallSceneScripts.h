// Small components a scene can attach to an object: flowing water, the world point under the
// mouse, a marker dropped on each left click, and a contact that renames both objects.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

/// Moves the main texture of a renderer's material along u, 0.01 every 0.03 s of scaled time.
class WaterMovement : public sw::Component {
public:
    sw::Ref<sw::Renderer> water; ///< the surface whose material flows

    void start() override;
    void Move();
};

/// Keeps the last world point hit under the mouse cursor.
class mouse : public sw::Component {
public:
    static inline sw::Vec3 mousepos{};

    void update() override;
};

/// Drops a copy of `PointofI` at its own position on every left click.
class Cursors : public sw::Component {
public:
    std::string PointofI; ///< template name of the marker

    void update() override;
};

/// On contact: its own object is renamed "ok", then the other one "y".
class test : public sw::Component {
public:
    void onCollisionEnter(const sw::Collision& c) override;
};
