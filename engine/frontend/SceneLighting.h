// FrameLighting: the lights of one frame, gathered from the scene's Light components.
#pragma once
#include "engine/core/Math.h"
#include "engine/frontend/GlProgram.h"
#include "engine/frontend/Shaders.h"

namespace sw::gfx {

// Carries one frame's sun, ambient, point lights and fog from SceneRenderer::collect() to the
// shaders; apply() needs its program already in use, because glUniform calls write to the current
// one.
struct FrameLighting {
    Vec3 sunDir = Vec3{0.35f, -0.8f, 0.45f}.normalized(); ///< the way the sunlight travels
    Vec3 sunColor{0.72f, 0.7f, 0.64f};
    Vec3 ambient{0.4f, 0.41f, 0.45f};
    int pointCount = 0;
    Vec3 pointPos[shaders::kMaxPointLights];
    Vec3 pointColor[shaders::kMaxPointLights];
    float pointRange[shaders::kMaxPointLights] = {};
    Vec3 eye{};
    Color sky{0.55f, 0.72f, 0.9f, 1.0f};
    // Fog share is 1 - exp(-density * distance): at 500 units, 1 - exp(-0.6), about 0.45.
    // Orthographic views set it to 0.
    float fogDensity = 0.0012f;

    void apply(GlProgram& p) const {
        p.set("uSunDir", sunDir);
        p.set("uSunColor", sunColor);
        p.set("uAmbient", ambient);
        p.set("uPointCount", pointCount);
        if (pointCount > 0) {
            // Reads 3 * pointCount floats in one run, so Vec3 must stay three packed floats.
            glUniform3fv(p.loc("uPointPos[0]"), pointCount, &pointPos[0].x);
            glUniform3fv(p.loc("uPointColor[0]"), pointCount, &pointColor[0].x);
            glUniform1fv(p.loc("uPointRange[0]"), pointCount, pointRange);
        }
        p.set("uEye", eye);
        p.set("uFogColor", Vec3{sky.r, sky.g, sky.b});
        p.set("uFogDensity", fogDensity);
    }
};

} // namespace sw::gfx
