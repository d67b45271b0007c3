// The crater and splat stamps: the exact height change for a known texture and depth, heights
// and weights kept in 0..1 over many frames, rectangles kept inside the map at every edge,
// stamps without a terrain, and the maps written back on quit (heights also on disable).
#include <cmath>

#include "ExcavatorTestUtil.h"

namespace sw::test {
namespace {

/// w x h texture, alpha of pixel (c, r) = (1 + c + w r) / (w h): every pixel distinct.
std::shared_ptr<Texture> ramp(int w, int h) {
    // Pixels are appended row by row, so pixel (c, r) is at index c + w r. Distinct alphas make a
    // stamp that is mirrored or has its axes swapped fail the sample checks.
    std::vector<Color> px;
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) px.push_back({1, 1, 1, static_cast<float>(1 + c + w * r) / static_cast<float>(w * h)});
    return std::make_shared<Texture>(w, h, px);
}

class Stamps : public ExcavatorFixture {
protected:
    // 33 x 33 heights over 32 x 32 m at height 0.5 (5 m); 16 x 16 splat samples of 3 layers.
    Terrain* site(Vec3 corner = {}) {
        // Height 5 of a size of 10 is stored as 0.5. The 33 samples are 1 m apart, while a splat
        // sample covers 2 m.
        return terrain({{"resolution", 33}, {"size", {32, 10, 32}}, {"alphamapResolution", 16}, {"alphamapLayers", 3}, {"generator", {{"type", "flat"}, {"height", 5}}}},
                       corner);
    }
    // DepthofDigg is the share of the terrain's full height removed per frame where the alpha is
    // 1.
    Digg* digg(std::shared_ptr<Texture> tex, float depth) {
        auto* d = world->createObject("Digg")->addComponent<Digg>();
        d->DiggTexture = std::move(tex);
        d->DepthofDigg = depth;
        return d;
    }
    TextureChanger* changer(std::shared_ptr<Texture> tex) {
        auto* t = world->createObject("TextureChanger")->addComponent<TextureChanger>();
        t->tex = std::move(tex);
        return t;
    }
    // Both members are static and stay set, so the stamps repeat on each later frame until a test
    // clears isdigg.
    void digAt(Vec3 p) {
        ExcavatorDiging::hitPoint = p;
        ExcavatorDiging::isdigg = true;
    }
};

TEST_F(Stamps, CraterLowersEachSampleByAlphaTimesDepthEveryFrame) {
    TerrainData* d = site()->data();
    digg(ramp(3, 3), 0.001f);
    frames(1);          // first frame: the map is saved before any dig
    digAt({16, 0, 16}); // centre sample 33 * 16 / 32 = 16.5 -> 16, rectangle 15..17
    frames(60);
    ExcavatorDiging::isdigg = false;
    // With the flag off these frames must dig nothing; one more stamp would break the count of 60
    // below.
    frames(5);
    // The whole map is compared, so a write outside the rectangle fails too. Pixel (0, 0) has
    // alpha 1/9, which leaves 0.5 - 0.06 / 9 = 0.4933 at sample (15, 15).
    for (int row = 0; row < 33; ++row)
        for (int col = 0; col < 33; ++col) {
            float want = 0.5f;
            if (row >= 15 && row <= 17 && col >= 15 && col <= 17)
                want -= 60 * 0.001f * static_cast<float>(1 + (col - 15) + 3 * (row - 15)) / 9.0f;
            ASSERT_NEAR(d->getHeight(col, row), want, 1e-5f) << "row " << row << " column " << col;
        }
    // Alpha 1 (pixel (2, 2)) for 60 frames at 0.001: exactly 0.06 of the terrain height.
    EXPECT_NEAR(d->getHeight(17, 17), 0.5f - 0.06f, 1e-5f);
}

TEST_F(Stamps, HeightsStayInZeroToOneAndAreNotChangedOutsideTheStamp) {
    TerrainData* d = site()->data();
    // Even the weakest pixel, alpha 1/16, would remove 200 * 0.05 / 16 = 0.625, more than the 0.5
    // there is, so each stamped sample reaches the floor.
    digg(ramp(4, 4), 0.05f);
    frames(1);
    digAt({8, 0, 8});
    frames(200); // 10 times deeper than the ground
    float lowest = 1, highest = 0;
    for (int row = 0; row < 33; ++row)
        for (int col = 0; col < 33; ++col) {
            lowest = std::min(lowest, d->getHeight(col, row));
            highest = std::max(highest, d->getHeight(col, row));
        }
    EXPECT_FLOAT_EQ(lowest, 0.0f) << "dug to the floor of the height range, not below";
    EXPECT_FLOAT_EQ(highest, 0.5f);
}

// One dig point with a texture of w x h pixels; near an edge the rectangle is shifted inward
// rather than cut.
struct EdgeCase {
    const char* name;
    Vec3 point;
    int w, h;
    int x, y; ///< expected corner of the written rectangle
};
class StampEdges : public Stamps, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(StampEdges, RectangleStaysInsideTheMap) {
    const EdgeCase& c = GetParam();
    TerrainData* d = site()->data();
    // White has alpha 1 everywhere, so one frame lowers every covered sample and the changed
    // samples outline the rectangle exactly.
    digg(std::make_shared<Texture>(c.w, c.h, Color::white()), 0.01f);
    auto* tc = changer(std::make_shared<Texture>(c.w, c.h, Color::white()));
    // Both components take their copy of the maps and their sizes on this frame, before the dig
    // starts.
    frames(1);
    digAt(c.point);
    ASSERT_NO_THROW(frames(1));
    // The start values lie outside 0..32, so the first changed sample replaces all four.
    int changed = 0, minX = 99, minY = 99, maxX = -1, maxY = -1;
    for (int row = 0; row < 33; ++row)
        for (int col = 0; col < 33; ++col)
            if (d->getHeight(col, row) < 0.5f) {
                ++changed;
                minX = std::min(minX, col), maxX = std::max(maxX, col);
                minY = std::min(minY, row), maxY = std::max(maxY, row);
            }
    // A texture wider than the map covers the full width only: 40 x 2 pixels change 33 x 2 = 66
    // samples.
    int w = std::min(c.w, 33), h = std::min(c.h, 33);
    EXPECT_EQ(changed, w * h);
    EXPECT_EQ(minX, c.x);
    EXPECT_EQ(minY, c.y);
    EXPECT_EQ(maxX, c.x + w - 1);
    EXPECT_EQ(maxY, c.y + h - 1);
    // The splat stamp lands inside its own 16 x 16 map as well.
    int marked = 0;
    // A fresh map has all its weight on layer 0, so any weight on layer 1 comes from the stamp.
    // The 40 x 2 texture marks 16 x 2 = 32 samples here.
    for (int row = 0; row < 16; ++row)
        for (int col = 0; col < 16; ++col) marked += d->getAlphamap(col, row, 1) > 0 ? 1 : 0;
    EXPECT_EQ(marked, std::min(c.w, 16) * std::min(c.h, 16));
    EXPECT_EQ(tc->xRes, 16);
}

// The corner is the centre sample minus half the texture, held between 0 and 33 minus its size.
// NearFarEdgeOdd: 33 * 31.5 / 32 gives sample 32, less 3 is 29, held to 33 - 7 = 26.
// WiderThanTheMap: 16 - 20 is negative, so x is 0, and y is 16 - 1 = 15.
INSTANTIATE_TEST_SUITE_P(
    Excavator, StampEdges,
    ::testing::Values(EdgeCase{"Corner", {0, 0, 0}, 4, 4, 0, 0},
                      EdgeCase{"FarCornerOdd", {32, 0, 32}, 5, 5, 28, 28}, // 33 - 5: the last sample is written
                      EdgeCase{"FarCornerEven", {32, 0, 32}, 4, 6, 29, 27},
                      EdgeCase{"OutsideTheTerrain", {-50, 0, 90}, 3, 3, 0, 30},
                      EdgeCase{"NearFarEdgeOdd", {31.5f, 0, 1}, 7, 3, 26, 0},
                      EdgeCase{"WiderThanTheMap", {16, 0, 16}, 40, 2, 0, 15}),
    [](const auto& pi) { return std::string(pi.param.name); });

TEST_F(Stamps, DigPointIsMeasuredFromTheTerrainCorner) {
    TerrainData* d = site({-100, 0, 50})->data();
    // One pixel has no half width, so the written sample is the dig point's own. Different x and z
    // offsets would reveal swapped axes.
    digg(std::make_shared<Texture>(1, 1, Color::white()), 0.01f);
    frames(1);
    digAt({-100 + 8, 3, 50 + 24}); // sample (8.25 -> 8, 24.75 -> 24)
    frames(1);
    EXPECT_NEAR(d->getHeight(8, 24), 0.49f, 1e-6f);
}

TEST_F(Stamps, SplatRaisesLayerOneLowersTheOthersAndKeepsEveryWeightInRange) {
    TerrainData* d = site()->data();
    auto* tc = changer(ramp(4, 4));
    frames(1);
    EXPECT_EQ(tc->layers, 3);
    digAt({16, 0, 16}); // 16 * 0.5 = 8 -> rectangle 6..9
    std::vector<float> before;
    frames(1);
    // k walks the 4 x 4 rectangle in the same order as ramp's pixels. For k = 5, sample (7, 7)
    // gets alpha 6/16 = 0.375, leaving 0.625 on layer 0.
    for (int k = 0; k < 16; ++k) {
        int row = 6 + k / 4, col = 6 + k % 4;
        float a = static_cast<float>(1 + k) / 16.0f;
        EXPECT_NEAR(d->getAlphamap(col, row, 0), 1.0f - a, 1e-6f);
        EXPECT_NEAR(d->getAlphamap(col, row, 1), a, 1e-6f);
        EXPECT_NEAR(d->getAlphamap(col, row, 2), 0.0f, 1e-6f) << "already 0, stays 0";
    }
    // Alpha 1/16 needs 16 frames to move a weight across the full range, so after 300 more frames
    // each stamped weight must rest exactly on 0 or 1.
    frames(300);
    for (int row = 0; row < 16; ++row)
        for (int col = 0; col < 16; ++col) {
            bool inside = row >= 6 && row <= 9 && col >= 6 && col <= 9;
            for (int layer = 0; layer < 3; ++layer) {
                float v = d->getAlphamap(col, row, layer);
                ASSERT_GE(v, 0.0f);
                ASSERT_LE(v, 1.0f);
                float want = inside ? (layer == 1 ? 1.0f : 0.0f) : (layer == 0 ? 1.0f : 0.0f);
                ASSERT_FLOAT_EQ(v, want) << "row " << row << " column " << col << " layer " << layer;
            }
        }
}

TEST_F(Stamps, WithoutATerrainBothStampsSkipWithOneErrorLine) {
    digg(ramp(3, 3), 0.01f);
    changer(ramp(3, 3));
    frames(1);
    digAt({1, 0, 1});
    // The dig flag stays on for all ten frames, yet each stamp may log its line only once.
    ASSERT_NO_THROW(frames(10));
    EXPECT_EQ(countLog("splat stamp skipped"), 1);
    EXPECT_EQ(countLog("no terrain to dig in, crater skipped"), 1);
    world->shutdown();
    // Quitting with no saved map takes a logging path of its own, hence the separate check after
    // shutdown.
    EXPECT_GE(countLog("ni set hua"), 1);
}

TEST_F(Stamps, QuitWritesBothWholeMapsBack) {
    Terrain* t = site();
    TerrainData* d = t->data();
    Heights2D heights = d->getHeights(0, 0, 33, 33);
    Alphas3D splat = d->getAlphamaps(0, 0, 16, 16);
    // Shares ownership of the data, so the maps can still be read after the world has shut down.
    std::shared_ptr<TerrainData> keep = t->terrainData;
    digg(ramp(5, 5), 0.01f);
    changer(ramp(5, 5));
    frames(1);
    digAt({10, 0, 20});
    frames(30);
    // Proves that both maps were changed; otherwise the comparison after shutdown would pass
    // without anything being written back.
    ASSERT_NE(d->getHeights(0, 0, 33, 33), heights);
    ASSERT_NE(d->getAlphamaps(0, 0, 16, 16), splat);
    world->shutdown();
    EXPECT_EQ(keep->getHeights(0, 0, 33, 33), heights);
    EXPECT_EQ(keep->getAlphamaps(0, 0, 16, 16), splat);
}

TEST_F(Stamps, DisablingDiggRestoresHeightsAtOnceButTheSplatMarksStay) {
    TerrainData* d = site()->data();
    Heights2D heights = d->getHeights(0, 0, 33, 33);
    Digg* dg = digg(ramp(5, 5), 0.01f);
    auto* tc = changer(ramp(5, 5));
    frames(1);
    digAt({10, 0, 20});
    frames(10);
    ExcavatorDiging::isdigg = false;
    dg->setEnabled(false);
    tc->setEnabled(false);
    // No frame has run since setEnabled, so the heights were restored inside that call.
    EXPECT_EQ(d->getHeights(0, 0, 33, 33), heights);
    // Sample (5, 10) is the centre of the splat stamp: 10 * 0.5 and 20 * 0.5.
    EXPECT_GT(d->getAlphamap(5, 10, 1), 0.0f);
}

TEST(StampRectangles, TextureFilesLoadBottomRowFirst) {
    auto t = Texture::load(SW_DATA_DIR, "crater.pgm");
    ASSERT_EQ(t->width(), 12);
    EXPECT_EQ(t->getPixels().size(), 144u);
    // The crater is opaque in the middle and clear in the corner, so its stamp leaves the
    // rectangle's corner untouched.
    EXPECT_GT(t->getPixel(6, 6).a, 0.9f);
    EXPECT_FLOAT_EQ(t->getPixel(0, 0).a, 0.0f);
    EXPECT_THROW(Texture::load(SW_DATA_DIR, "missing.pgm"), std::runtime_error);
    // A name that climbs out of the data directory is refused with the same exception type as a
    // missing file.
    EXPECT_THROW(Texture::load(SW_DATA_DIR, "../build.json"), std::runtime_error);
}

} // namespace
} // namespace sw::test
