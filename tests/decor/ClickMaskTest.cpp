// The alpha click mask: which pointer points a masked image takes (alpha above 0.1 at the sampled
// point of its sprite's picture), where on the picture a point samples, and the error lines for
// an image whose picture cannot be read.
#include "DecorTestUtil.h"
#include "engine/ui/UiEventSystem.h"
#include "src/decor/AlphaButtonClickMask.h"
#include "tests/ui/UiTestUtil.h"

using namespace sw;
using decortest::writeFile;
using uitest::image;
using uitest::object;
using uitest::rect;

namespace {

class ClickMask : public decortest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        // Grey is alpha: three columns 0, 0.1, 0.2; uniform pictures either side of 0.1.
        writeFile("textures/steps.pgm", "P2 3 1 10\n0 1 2\n");
        writeFile("textures/tenth.pgm", "P2 1 1 10\n1\n");
        writeFile("textures/justabove.pgm", "P2 1 1 100\n11\n");
        writeFile("textures/clear.pgm", "P2 1 1 10\n0\n");
        writeFile("textures/solid.pgm", "P2 1 1 10\n10\n");
        writeFile("textures/broken.png", "not a picture");
    }
    /// A full-screen back image and, over it, a 300 x 100 image named "Masked" whose pivot sits
    /// at the screen's centre.
    void load(const std::string& sprite, std::array<float, 2> pivot = {1, 1}, bool withMask = true) {
        std::vector<json> masked = {rect({0.5f, 0.5f}, {0.5f, 0.5f}, pivot, {0, 0}, {300, 100}),
                                    {{"type", "Image"}, {"sprite", sprite}}};
        if (withMask) masked.push_back({{"type", "AlphaButtonClickMask"}});
        json doc = {{"name", "ui"},
                    {"objects",
                     {object("Canvas", {{{"type", "Canvas"}}},
                             {object("Back", {rect({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}), image()}),
                              object("Masked", masked)})}}};
        world->activateScene(SceneLoader::build(*world, doc, "ui.json", 0));
        frames(1);
    }
    std::string takerAt(Vec2 p) {
        SceneObject* o = world->service<UiEventSystem>().widgetAt(p);
        return o ? o->name() : "(none)";
    }
};

} // namespace

TEST_F(ClickMask, TheImageTakesAPointerOnlyWhereTheAlphaIsAboveATenth) {
    struct Case {
        const char* sprite;
        const char* taker;
    } cases[] = {{"tenth", "Back"}, {"justabove", "Masked"}, {"clear", "Back"}, {"solid", "Masked"}};
    for (const Case& c : cases) {
        load(c.sprite);
        EXPECT_EQ(takerAt({490, 310}), c.taker) << c.sprite;
        EXPECT_EQ(takerAt({630, 350}), c.taker) << c.sprite;
        EXPECT_EQ(takerAt({700, 310}), "Back") << c.sprite << ": outside the image";
    }
}

TEST_F(ClickMask, PointsSampleThePictureBilinearlyFromTheTopRightCorner) {
    // Pivot (1, 1): the picture spans the image. Texel centres of the three columns lie at
    // x = 390, 490 and 590; between them the alpha is blended.
    load("steps");
    struct Case {
        float x;
        const char* taker;
    } cases[] = {{345, "Back"}, {390, "Back"}, {475, "Back"}, {505, "Masked"}, {590, "Masked"}, {635, "Masked"}};
    for (const Case& c : cases) EXPECT_EQ(takerAt({c.x, 310}), c.taker) << "at x " << c.x;
}

TEST_F(ClickMask, ThePivotIsNotUsedAnImageCentredOnItsPivotSamplesTheRightHalf) {
    // The point is taken relative to the top-right corner whatever the pivot: with a centred
    // pivot the image's left edge samples the picture's middle, where it is not clear.
    load("steps", {0.5f, 0.5f});
    EXPECT_EQ(takerAt({500, 360}), "Masked");
    EXPECT_EQ(takerAt({780, 360}), "Masked");
}

TEST_F(ClickMask, AnUnreadablePictureIsReportedAtTheFirstFrame) {
    struct Case {
        const char* sprite;
        std::vector<std::string> lines; // "" stands for the loader's own message
    } cases[] = {
        {"steps", {}},
        {"", {AlphaButtonClickMask::kNeedsTexture}},
        {"nosuchpicture", {AlphaButtonClickMask::kNeedsTexture}},
    };
    for (const Case& c : cases) {
        Log::clear();
        load(c.sprite);
        std::vector<std::string> got = errors();
        ASSERT_EQ(got.size(), c.lines.size()) << c.sprite;
        for (size_t i = 0; i < got.size(); ++i)
            if (!c.lines[i].empty()) {
                EXPECT_EQ(got[i], c.lines[i]) << c.sprite;
            }
    }
    EXPECT_STREQ(AlphaButtonClickMask::kNeedsTexture, "This script need an Image with a readbale Texture2D to work.");
}

TEST_F(ClickMask, AnUnreadablePictureFailsTheLoadNamingTheSpriteField) {
    try {
        load("broken");
        FAIL() << "a picture that is not one was accepted";
    } catch (const SceneError& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("ui.json: /objects/0/children/1/components/1/sprite: "), std::string::npos) << what;
        EXPECT_NE(what.find("broken.png: not a PNG or PGM picture"), std::string::npos) << what;
    }
}

TEST_F(ClickMask, WithoutAnImageOnTheObjectTheErrorLineIsWritten) {
    SceneObject* o = world->createObject("Lonely");
    o->addComponent<AlphaButtonClickMask>();
    frames(1);
    EXPECT_EQ(errors(), std::vector<std::string>{AlphaButtonClickMask::kNeedsTexture});
}
