// TerrainData: rectangles of heights and splat weights, generators, height-map files and the
// scene data block.
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/terrain/TerrainData.h"

namespace sw {
namespace {

TEST(TerrainData, HeightRectanglesRoundTripRowByColumn) {
    TerrainData d(17, {160, 10, 160});
    Heights2D h = {{0.1f, 0.2f, 0.3f}, {0.4f, 0.5f, 0.6f}};
    d.setHeights(2, 5, h); // column 2, row 5; two rows of three
    // Exact comparison is intended: heights come back as the very floats written, with no rounding
    // to a coarser format.
    EXPECT_EQ(d.getHeight(2, 5), 0.1f);
    EXPECT_EQ(d.getHeight(4, 5), 0.3f);
    EXPECT_EQ(d.getHeight(2, 6), 0.4f);
    EXPECT_EQ(d.heightData()[6 * 17 + 3], 0.5f) << "row-major: row along z, column along x";
    EXPECT_EQ(d.getHeights(2, 5, 3, 2), h);
    Heights2D all = d.getHeights(0, 0, 17, 17);
    EXPECT_EQ(all.size(), 17u);
    // The nested vectors are indexed row first, so all[6][4] is the sample that getHeight(4, 6)
    // names column first.
    EXPECT_EQ(all[6][4], 0.6f);
}

TEST(TerrainData, HeightsOutsideTheNominalRangeAreKept) {
    // A crater may go below 0; the data keeps what was written so it can be restored exactly.
    TerrainData d(9, {10, 10, 10});
    // One row of two values: the second lands in column 1, not in row 1.
    d.setHeights(0, 0, {{-0.25f, 1.75f}});
    EXPECT_EQ(d.getHeight(0, 0), -0.25f);
    EXPECT_EQ(d.getHeight(1, 0), 1.75f);
}

struct BadRect {
    const char* name;
    int x, y, w, h;
};

class HeightRectErrors : public ::testing::TestWithParam<BadRect> {};

TEST_P(HeightRectErrors, ThrowWithTheRectangle) {
    TerrainData d(9, {10, 10, 10});
    const BadRect& b = GetParam();
    // The array has exactly the shape of the rectangle, so its position on the map is the only
    // thing wrong with the write.
    Heights2D h(static_cast<size_t>(b.h), std::vector<float>(static_cast<size_t>(b.w), 0.5f));
    EXPECT_THROW(d.getHeights(b.x, b.y, b.w, b.h), std::out_of_range);
    try {
        d.setHeights(b.x, b.y, h);
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("leaves the 9 x 9 map"), std::string::npos) << e.what();
    }
    // In the "negative" case the rectangle covers sample (0, 0), so a write that copied the valid
    // part before throwing would show up here as 0.5.
    EXPECT_EQ(d.getHeight(0, 0), 0.0f) << "nothing written";
}

// Valid indices are 0 to 8. Columns 8 and 9 pass the right edge by one, as do rows 7 to 9 at the
// top. The names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Terrain, HeightRectErrors,
                         ::testing::Values(BadRect{"negative", -1, 0, 2, 2}, BadRect{"pastRight", 8, 0, 2, 1},
                                           BadRect{"pastTop", 0, 7, 1, 3}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(TerrainData, RaggedOrNonFiniteHeightsAreRefused) {
    TerrainData d(9, {10, 10, 10});
    // The first row is well formed, yet sample (0, 0) is still 0 afterwards: the shape and the
    // values are checked before anything is copied.
    EXPECT_THROW(d.setHeights(0, 0, {{0.1f, 0.2f}, {0.3f}}), std::invalid_argument);
    EXPECT_THROW(d.setHeights(0, 0, {{NAN}}), std::invalid_argument);
    EXPECT_EQ(d.getHeight(0, 0), 0.0f);
}

TEST(TerrainData, ListenersHearEachWrittenRectangle) {
    TerrainData d(9, {10, 10, 10});
    int calls = 0, lx = -1, ly = -1, lw = -1, lh = -1;
    int id = d.addListener([&](int x, int y, int w, int h) {
        ++calls;
        lx = x, ly = y, lw = w, lh = h;
    });
    // Two rows of three values are heard as w 3, h 2: the width is the length of a row, the height
    // the number of rows.
    d.setHeights(3, 4, {{1, 1, 1}, {1, 1, 1}});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(lx, 3);
    EXPECT_EQ(ly, 4);
    EXPECT_EQ(lw, 3);
    EXPECT_EQ(lh, 2);
    d.removeListener(id);
    d.setHeights(0, 0, {{1}});
    // The count stays at 1 because the id returned by addListener was given back before the second
    // write.
    EXPECT_EQ(calls, 1);
}

TEST(TerrainData, SplatListenersHearWrittenRectanglesAndANewResolution) {
    TerrainData d(9, {10, 10, 10}, 8, 2);
    std::vector<std::array<int, 4>> heard;
    int id = d.addAlphamapListener([&](int x, int y, int w, int h) { heard.push_back({x, y, w, h}); });
    int heights = 0;
    d.addListener([&](int, int, int, int) { ++heights; });
    // The nesting is row, column, layer: 3 rows of 4 cells with 2 weights each. It is heard as {2,
    // 5, 4, 3}, and its last row, 5 + 3 - 1 = 7, is the last one of the 8 x 8 map.
    d.setAlphamaps(2, 5, Alphas3D(3, std::vector<std::vector<float>>(4, {0.5f, 0.5f})));
    // A new resolution makes every earlier cell position stale, so it is reported as one rectangle
    // over the whole new map.
    d.setAlphamapResolution(16, 2);
    d.setAlphamaps(0, 0, Alphas3D{});
    ASSERT_EQ(heard.size(), 2u) << "an empty write is not heard";
    EXPECT_EQ(heard[0], (std::array<int, 4>{2, 5, 4, 3}));
    EXPECT_EQ(heard[1], (std::array<int, 4>{0, 0, 16, 16}));
    EXPECT_EQ(heights, 0) << "weights are not heights";
    d.removeAlphamapListener(id);
    d.setAlphamaps(0, 0, Alphas3D(1, std::vector<std::vector<float>>(1, {1.0f, 0.0f})));
    EXPECT_EQ(heard.size(), 2u);
}

TEST(TerrainData, SplatRectanglesHaveALayerIndex) {
    TerrainData d(9, {10, 10, 10}, 8, 3);
    EXPECT_EQ(d.getAlphamap(5, 5, 0), 1.0f) << "layer 0 covers a new map";
    Alphas3D a = d.getAlphamaps(1, 2, 2, 1);
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(a[0].size(), 2u);
    ASSERT_EQ(a[0][0].size(), 3u);
    // The weights add up to 1.4 and one is negative, so clamping or normalising on the way in
    // would change the values read below.
    a[0][1] = {0.2f, 1.5f, -0.3f}; // not clamped, not renormalised
    d.setAlphamaps(1, 2, a);
    EXPECT_EQ(d.getAlphamap(2, 2, 1), 1.5f);
    EXPECT_EQ(d.getAlphamap(2, 2, 2), -0.3f);
    // Cell 1 of a rectangle starting at column 1 is column 2 of the map; read from the whole map
    // it is row 2, column 2.
    EXPECT_EQ(d.getAlphamaps(0, 0, 8, 8)[2][2][0], 0.2f);
    // Two cells from column 7 would need column 8, one past the end of the 8-cell map.
    EXPECT_THROW(d.setAlphamaps(7, 7, {{{1, 0, 0}, {1, 0, 0}}}), std::out_of_range);
    EXPECT_THROW(d.setAlphamaps(0, 0, {{{1, 0}}}), std::invalid_argument) << "wrong layer count";
}

TEST(TerrainData, GeneratorsWorkInMetres) {
    // 11 samples over 100 m are 10 m apart, so row 2 is z 20 and the height there is 5 + 20 x tan
    // 45 = 25 m, stored as 0.5 of the 50 m size.
    json slope = {{"resolution", 11}, {"size", {100, 50, 100}}, {"generator", {{"type", "slope"}, {"base", 5}, {"degrees", 45}, {"axis", "z"}}}};
    auto d = TerrainData::fromJson(slope, "");
    EXPECT_NEAR(d->getHeight(0, 0) * 50.0f, 5.0f, 1e-4f);
    EXPECT_NEAR(d->getHeight(0, 2) * 50.0f, 25.0f, 1e-3f) << "20 m along z at 45 degrees";
    EXPECT_NEAR(d->getHeight(7, 2) * 50.0f, 25.0f, 1e-3f) << "no change along x";

    // The ramp runs from x 20 to 60. Columns 1 and 8 are x 10 and x 80, outside the rect, and both
    // are at the base of 1 m: the ground past the upper end drops back and does not stay at the
    // top. Column 4 gives 1 + 4 x (40 - 20) / 40 = 3 m.
    json ramps = {{"resolution", 11}, {"size", {100, 20, 100}}, {"generator", {{"type", "ramps"}, {"base", 1}, {"ramps", {{{"rect", {20, 0, 60, 100}}, {"rise", 4}, {"axis", "x"}}}}}}};
    auto r = TerrainData::fromJson(ramps, "");
    EXPECT_NEAR(r->getHeight(1, 3) * 20.0f, 1.0f, 1e-4f);
    EXPECT_NEAR(r->getHeight(4, 3) * 20.0f, 3.0f, 1e-4f) << "x 40 m: half way up the 4 m ramp";
    EXPECT_NEAR(r->getHeight(8, 3) * 20.0f, 1.0f, 1e-4f);

    json noise = {{"resolution", 33}, {"size", {100, 20, 100}}, {"generator", {{"type", "noise"}, {"base", 2}, {"amplitude", 3}, {"scale", 20}, {"seed", 7}}}};
    auto n1 = TerrainData::fromJson(noise, ""), n2 = TerrainData::fromJson(noise, "");
    EXPECT_EQ(n1->getHeights(0, 0, 33, 33), n2->getHeights(0, 0, 33, 33)) << "same seed, same field";
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 33 * 33; ++i) {
        lo = std::min(lo, n1->heightData()[i] * 20.0f);
        hi = std::max(hi, n1->heightData()[i] * 20.0f);
    }
    // The noise only adds to the base: it lies between base and base + amplitude, 2 to 5 m. The
    // spread checked last rules out a field that is merely constant within that range.
    EXPECT_GE(lo, 2.0f);
    EXPECT_LE(hi, 5.0f);
    EXPECT_GT(hi - lo, 0.5f);
}

struct BadBlock {
    const char* name;
    const char* text;
    // The exact path of the offending key inside the block.
    const char* where;
    // A part of the message, looked for anywhere in it, so the wording around it may change.
    const char* says;
};

class TerrainBlockErrors : public ::testing::TestWithParam<BadBlock> {};

TEST_P(TerrainBlockErrors, NameThePathAndTheFault) {
    try {
        TerrainData::fromJson(json::parse(GetParam().text), "");
        FAIL() << "accepted";
    } catch (const FieldError& e) {
        EXPECT_EQ(e.where, GetParam().where);
        EXPECT_NE(std::string(e.what()).find(GetParam().says), std::string::npos) << e.what();
    }
}

// Array entries are named by index, so a zero in the second extent is reported at /size/1. In
// badRamp x0 is 5 and x1 is 1, a rectangle turned inside out. The last two cases expect a
// complaint about the form of the path, unlike missingFile, which gets as far as trying to read.
INSTANTIATE_TEST_SUITE_P(
    Terrain, TerrainBlockErrors,
    ::testing::Values(BadBlock{"unknownGenerator", R"({"generator":{"type":"hills"}})", "/generator/type", "unknown terrain generator 'hills'"},
                      BadBlock{"unknownKey", R"({"resolution":33,"colour":1})", "/colour", "unknown key"},
                      BadBlock{"badSize", R"({"size":[10,0,10]})", "/size/1", "extent 0 m outside (0, 100000]"},
                      BadBlock{"badResolution", R"({"resolution":1})", "/resolution", "out of range"},
                      BadBlock{"badRamp", R"({"generator":{"type":"ramps","ramps":[{"rect":[5,0,1,9]}]}})", "/generator/ramps/0/rect", "x0 < x1"},
                      BadBlock{"missingFile", R"({"heightmap":"no/such.pgm"})", "/heightmap", "no/such.pgm: cannot read"},
                      BadBlock{"both", R"({"heightmap":"a.pgm","generator":{"type":"flat"}})", "/heightmap", "not both"},
                      BadBlock{"hugeExtent", R"({"size":[1e38,20,100]})", "/size/0", "extent 1e+38 m outside"},
                      BadBlock{"splatTooBig", R"({"alphamapResolution":4096,"alphamapLayers":16})", "/alphamapResolution",
                               "4096 x 4096 x 16 layers is 268435456 weights, more than 16777216"},
                      BadBlock{"mapOutOfData", R"({"heightmap":"../../../etc/passwd"})", "/heightmap",
                               "height map '../../../etc/passwd': '..' leads out of the data folder"},
                      BadBlock{"mapAbsolute", R"({"heightmap":"/etc/passwd"})", "/heightmap", "is an absolute path"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(TerrainData, PgmHeightMapsLoadWithTheFarEdgeOnTop) {
    std::string dir = ::testing::TempDir();
    {
        // The inner scope closes the stream, so the file is complete on disk before fromJson reads
        // it.
        std::ofstream f(dir + "/ascii.pgm");
        f << "P2\n# a 3 x 3 test map\n3 3\n100\n0 50 100\n0 0 0\n10 20 30\n";
    }
    {
        std::ofstream f(dir + "/binary.pgm", std::ios::binary);
        f << "P5\n2 2\n65535\n";
        // With a maximum of 65535 each pixel takes two bytes, high byte first: the top row is
        // 65535, 0 and the bottom row 32768, 0.
        const unsigned char px[] = {0xff, 0xff, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00};
        f.write(reinterpret_cast<const char*>(px), sizeof px);
    }
    auto a = TerrainData::fromJson({{"resolution", 3}, {"heightmap", "ascii.pgm"}}, dir);
    // The last line of the image, 10 20 30 out of a maximum of 100, becomes row 0, and the first
    // line becomes row 2.
    EXPECT_NEAR(a->getHeight(0, 0), 0.10f, 1e-6f) << "the image's bottom row is row 0";
    EXPECT_NEAR(a->getHeight(2, 0), 0.30f, 1e-6f);
    EXPECT_NEAR(a->getHeight(1, 2), 0.50f, 1e-6f);
    auto b = TerrainData::fromJson({{"resolution", 3}, {"heightmap", "binary.pgm"}}, dir);
    EXPECT_NEAR(b->getHeight(0, 2), 1.0f, 1e-6f);
    EXPECT_NEAR(b->getHeight(0, 0), 0.5f, 1e-4f);
    // Stretching 2 x 2 pixels to 3 x 3 samples keeps the corners and puts the middle sample
    // halfway between all four: (1 + 0 + 0.5 + 0) / 4 = 0.375.
    EXPECT_NEAR(b->getHeight(1, 1), (1.0f + 0.5f) / 4.0f, 1e-4f) << "resampled bilinearly";
    {
        std::ofstream f(dir + "/short.pgm", std::ios::binary);
        // The header promises 16 pixels and only two bytes follow, which must be an error and not
        // a map padded with zeros.
        f << "P5\n4 4\n255\nab";
    }
    EXPECT_THROW(TerrainData::fromJson({{"heightmap", "short.pgm"}}, dir), FieldError);
}

} // namespace
} // namespace sw
