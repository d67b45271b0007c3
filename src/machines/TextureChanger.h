// TextureChanger: stamps the dig point into the terrain's splat map (layer 1, the dug earth,
// rises; every other layer falls) every frame while the bucket digs. Saves the whole map on its
// first frame and writes it back when the application quits.
//
// Weights stay in 0..1 (a weight already outside that range does not move further out); they
// are not renormalised, so the marks darken towards pure layer 1 as a dig goes on.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Texture.h"
#include "engine/terrain/TerrainData.h"

class TextureChanger : public sw::Component {
public:
    sw::Alphas3D saved;
    std::shared_ptr<sw::TerrainData> tData;
    std::shared_ptr<sw::Texture> tex; ///< stamp shape in its alpha channel
    int xRes = 0, yRes = 0;
    int x = 0, y = 0, z = 0;
    std::vector<sw::Color> craterData;
    int layers = 0;

    sw::Vec3 terrainOrigin{};

    void stamp();

    void start() override;
    void update() override;
    void onApplicationQuit() override;

private:
    bool warned_ = false;
};
