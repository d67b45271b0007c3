/*
 * Checks which widget takes the pointer when an alpha mask or a filter component can refuse the
 * spot, and how mask pictures are parsed and sampled. SetUp registers the extra filter and writes
 * two small pictures first, because the scenes refer to them by name. Dispatch is observed through
 * click() and the probe log, the parser is called directly with bytes, and load errors are
 * compared as full text.
 */
#include "UiTestUtil.h"
#include "engine/ui/AlphaMask.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"

using namespace sw;
using namespace uitest;

namespace {

/// Refuses hits left of the screen's centre line (what a game-side click mask does).
class RightHalfOnly : public Component, public PointerHitFilter {
public:
    // Works on screen pixels, not on the widget's own coordinates, and accepts the centre line
    // itself.
    bool isRaycastLocationValid(Vec2 p) const override { return p.x >= 640; }
};

// A 200 by 200 button that reports its own name. imageFields is merged over a bare Image
// component, so an empty object gives an image with no mask.
json masked(const std::string& name, json imageFields, std::array<float, 2> pos) {
    json img = {{"type", "Image"}};
    img.update(imageFields);
    return object(name, {centred(pos, {200, 200}), img, button({binding("Probe", "Hit", name)})});
}

class HitFilter : public UiFixture {
protected:
    void SetUp() override {
        // The base version registers the widget types and clears the call log; an override that
        // left it out would lose both.
        UiFixture::SetUp();
        registerComponent<RightHalfOnly>("RightHalfOnly");
        // 2x2, top row opaque, bottom row clear; and a 2x1 text picture, left clear, right opaque.
        writeTexture("halves.pgm", std::string("P5\n# top row first\n2 2\n255\n") + "\xff\xff" + std::string(2, '\0'));
        // P2 holds the samples as text. With a maximum of 9, the values 0 and 9 stand for fully
        // clear and fully opaque.
        writeTexture("sides.pgm", "P2 2 1 9\n0 9\n");
    }
};

} // namespace

TEST_F(HitFilter, TransparentPartsLetThePointerThrough) {
    load({probe(), canvas("Canvas", 0,
                          {object("Back", {rect({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}), image(), button({binding("Probe", "Hit", "back")})}),
                           masked("Disc", {{"alphaMask", "circle"}, {"alphaHitTestMinimumThreshold", 0.5}}, {-400, 0}),
                           masked("Ring", {{"alphaMask", "ring:0.5"}, {"alphaHitTestMinimumThreshold", 0.5}}, {-150, 0}),
                           masked("Sprite", {{"sprite", "halves"}, {"alphaHitTestMinimumThreshold", 0.5}}, {100, 0}),
                           masked("Sides", {{"alphaMask", "sides.pgm"}, {"alphaHitTestMinimumThreshold", 0.5}}, {350, 0}),
                           masked("Unfiltered", {{"alphaMask", "circle"}}, {100, 250}),
                           object("Filtered", {{{"type", "RightHalfOnly"}}},
                                  {masked("Half", json::object(), {0, -250})})})});
    // Positions are offsets from the screen centre. Disc has a radius of 100: 95 to the side is
    // inside, while (90, 90) is about 127 away and misses. Ring's hole reaches half the radius, to
    // 50, so 75 is on the rim.
    struct Case {
        float x, y;
        const char* taker;
    } cases[] = {
        {-400, 0, "Disc"}, {-400 + 95, 0, "Disc"}, {-400 + 90, 90, "back"}, // corner of the disc's box
        {-150, 0, "back"},
        {-150 + 75, 0, "Ring"},
        {-150, -75, "Ring"}, // hole and rim
        {100, 60, "Sprite"},
        {100, -60, "back"}, // data/textures/<sprite>.pgm, first row on top
        {350 - 60, 0, "back"},
        {350 + 60, 0, "Sides"},             // a text (P2) picture
        {100 + 90, 250 + 90, "Unfiltered"}, // threshold 0: the mask is not consulted
        {-60, -250, "back"},
        {60, -250, "Half"}, // a filter on a parent vetoes
    };
    for (const Case& c : cases) {
        calls().clear();
        // Back fills the canvas beneath the others, so a refused hit shows up as "Probe:back" and
        // not as an empty log.
        click({640 + c.x, 360 + c.y});
        EXPECT_EQ(calls(), std::vector<std::string>{std::string("Probe:") + c.taker}) << "at " << c.x << ", " << c.y;
    }
}

TEST_F(HitFilter, MasksSampleBilinearlyWithRowZeroAtTheBottom) {
    std::string error;
    // The length is given because the pixels contain zero bytes; a plain C string would end at the
    // first of them.
    auto m = AlphaMaskLibrary::parsePgm(std::string("P5 2 2 255 ") + std::string("\xff\x00\x00\x00", 4), error);
    ASSERT_TRUE(m) << error;
    EXPECT_FLOAT_EQ(m->sample(0.0f, 1.0f), 1.0f); // top-left texel of the file
    EXPECT_FLOAT_EQ(m->sample(1.0f, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(m->sample(0.0f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(m->sample(0.5f, 1.0f), 0.5f); // halfway between texel centres
    // In the middle all four texels weigh the same: (1 + 0 + 0 + 0) / 4 = 0.25.
    EXPECT_FLOAT_EQ(m->sample(0.5f, 0.5f), 0.25f);

    // Each input is paired with its exact message. "P5 2 2 255 ab" brings two bytes for four
    // pixels; "P2 2 1 9 3" has pixel 0 but lacks pixel 1, as pixels count from 0.
    const char* broken[][2] = {
        {"P6 1 1 255 x", "not a PGM picture (expected P5 or P2)"},
        {"P5 2 2 255 ab", "PGM data too short: 4 pixels expected"},
        {"P5 0 2 255 ", "PGM size 0x2 out of range (1..4096)"},
        {"P2 2 1 9 3", "PGM data too short or not a number at pixel 1"},
        {"P5 2", "bad PGM header (width, height, maximum value)"},
    };
    for (auto& b : broken) {
        // A message left by the previous entry must not be taken for this one's.
        error.clear();
        EXPECT_FALSE(AlphaMaskLibrary::parsePgm(b[0], error));
        EXPECT_EQ(error, b[1]);
    }
}

TEST_F(HitFilter, ABadMaskFailsTheLoadAtItsField) {
    // The header announces 4 x 4 = 16 pixels and three bytes follow. The file has to be there
    // before the loop loads a scene that names it.
    writeTexture("short.pgm", "P5 4 4 255 abc");
    struct Case {
        const char* maskName;
        std::string message;
    } cases[] = {
        {"square", "unknown alpha mask 'square' (circle, ellipse, ring:HOLE or a .pgm file under textures/)"},
        {"ring:1.5", "alpha mask 'ring:1.5': the hole must be a number between 0 and 1 (ring:0.6)"},
        {"nowhere.pgm", "alpha mask 'nowhere.pgm': cannot open " + dataDir() + "/textures/nowhere.pgm"},
        {"short.pgm", dataDir() + "/textures/short.pgm: PGM data too short: 16 pixels expected"},
        {"../escape.pgm", "alpha mask '../escape.pgm': a file name under textures/ expected"},
    };
    for (const Case& c : cases) {
        std::string e = loadError({canvas("Canvas", 0, {masked("M", {{"alphaMask", c.maskName}}, {0, 0})})});
        // The path mirrors the scene: object 0 is the canvas, its child 0 is M, and component 1 is
        // the Image, after the layout. Reordering the components in masked() would change this
        // text.
        EXPECT_EQ(e, "ui.json: /objects/0/children/0/components/1/alphaMask: " + c.message);
    }
}
