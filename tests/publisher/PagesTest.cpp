/*
 * Runs the shipped promotion overlay frame by frame and checks its pop-up page, its list page with
 * a carousel, and the mask behind them. The fixture instantiates the overlay in an empty scene,
 * runs one frame and then looks up the catalogue and the page components. Tests open a page
 * through the catalogue or by activating its object, advance frames until a page clock reaches a
 * given time, and compare strip positions, dots, texts and opened addresses. Both pages use the
 * static index UISdkInterstitial::_index, so it carries from one page to the other.
 */
#include "tests/publisher/PublisherTestUtil.h"
#include <algorithm>
#include <cctype>
#include <unistd.h>

#include <stdexcept>

#include "engine/prefs/PreferenceStore.h"
#include "engine/EngineTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "src/publisher/MoreGames.h"
#include "src/publisher/ScrollViewController.h"
#include "src/publisher/UISdkInterstitial.h"
#include "src/publisher/UISdkMoreGame.h"

using namespace sw;

struct UISdkMoreGameTestAccess {
    static void clickBanner(UISdkMoreGame& p, SceneObject* o) { p.ClickBannerURL(o); }
};

namespace {

// Colours of the page dots, compared exactly: the current dot is grey on the pop-up and black on
// the list page, and the others are white on both.
const Color kGray{0.5f, 0.5f, 0.5f, 1}, kWhite{1, 1, 1, 1}, kBlack{0, 0, 0, 1};
constexpr float kDt = 1.0f / 60.0f;

/// The shipped overlay on an empty scene of the shipped data.
class Pages : public ::testing::Test {
protected:
    void SetUp() override {
        dir = ::testing::TempDir() + "/sw_pub_pages-" + std::to_string(::getpid());
        std::filesystem::remove_all(dir);
        pubtest::freshState(dir);
        // The overlay template names its component types, so they must be registered before it is
        // instantiated.
        registerEngineTypes();
        // A fixed seed makes the drawn review texts repeatable, so the test that expects new ones
        // does not depend on chance.
        Random::seed(7);
        SceneLoader::clearTemplateCache();
        world = std::make_unique<World>(WorldConfig{SW_TEST_DATA});
        World::setCurrent(world.get());
        world->activateScene(std::make_unique<Scene>("Empty", 0));
        overlay = world->instantiate("PromotionOverlay");
        // An error logged while the overlay is built fails the test here, rather than later as a
        // missing child or a wrong text.
        for (const auto& l : Log::lines())
            if (l.level == LogLevel::Error)
                ADD_FAILURE() << l.text;
        ASSERT_NE(overlay, nullptr);
        // Lets the overlay's components run a first frame before the catalogue is asked for.
        world->tick(kDt);
        catalogue = MoreGames::Instance();
        ASSERT_NE(catalogue, nullptr);
        popObj = overlay->findChild("PopAdPanel");
        listObj = overlay->findChild("MoreGamePanel");
        pop = popObj->getComponent<UISdkInterstitial>();
        carousel = listObj->getComponent<ScrollViewController>();
        list = listObj->getComponent<UISdkMoreGame>();
    }
    void TearDown() override {
        world.reset();
        pubtest::freshState(dir);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world->tick(kDt);
    }
    /// Frames until `done` holds; returns how many ran (fails after `limit`).
    template <class F> int until(F done, int limit = 2000) {
        // The condition is tested before each frame, so one that already holds runs no frames and
        // gives 0.
        int n = 0;
        while (!done()) {
            // At the limit the failure is recorded without ending the test, and the value returned
            // is limit + 1.
            if (++n > limit) {
                ADD_FAILURE() << "condition not reached in " << limit << " frames";
                return n;
            }
            world->tick(kDt);
        }
        return n;
    }
    Color dot(SceneObject* page, int i) const {
        // Dots are numbered from 1 and entries from 0, so entry 0 belongs to dot1.
        return page->findChild("dot" + std::to_string(i))->getComponent<Image>()->color;
    }
    float stripX(SceneObject* page, const char* box) const {
        // Each page has its own strip, so the box name, "Pictures" or "Banners", is part of the
        // path.
        return page->findChild(std::string(box) + "/Strip")->transform().localPosition().x;
    }
    std::string popName() const { return popObj->findChild("pop_name")->getComponent<Text>()->text; }
    std::string popIcon() const { return popObj->findChild("pop_icon")->getComponent<RawImage>()->texture; }

    std::string dir;
    std::unique_ptr<World> world;
    SceneObject *overlay = nullptr, *popObj = nullptr, *listObj = nullptr;
    MoreGames* catalogue = nullptr;
    UISdkInterstitial* pop = nullptr;
    ScrollViewController* carousel = nullptr;
    UISdkMoreGame* list = nullptr;
};

TEST_F(Pages, ThePopUpPageStepsThroughItsThreeEntriesAtThreeSixAndNineSeconds) {
    catalogue->ShowLocalAd();
    frames(1);
    ASSERT_TRUE(popObj->activeInHierarchy());
    until([&] { return pop->time > 0.1f; });
    frames(1); // the set-up routine is due
    // The strip rests at 892, 0 and -892 for entries 0, 1 and 2, which is 892 * (1 - index).
    EXPECT_FLOAT_EQ(stripX(popObj, "Pictures"), 892.0f);
    EXPECT_EQ(UISdkInterstitial::_index, 0);
    EXPECT_EQ(dot(popObj, 1), kGray);
    EXPECT_EQ(dot(popObj, 2), kWhite);
    EXPECT_EQ(popName(), "Harbour Crane Driver");
    EXPECT_EQ(popIcon(), "promo_icon0.png");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(popObj->findChild("Pictures/Strip/Picture" + std::to_string(i))
                      ->getComponent<RawImage>()
                      ->texture,
                  "promo_picture" + std::to_string(i) + ".png");

    until([&] { return pop->time > 3.0f; });
    EXPECT_EQ(UISdkInterstitial::_index, 1);
    EXPECT_EQ(dot(popObj, 2), kGray);
    EXPECT_EQ(dot(popObj, 1), kWhite);
    EXPECT_GT(stripX(popObj, "Pictures"), 0.0f); // sliding, not jumping
    int slide = until([&] { return stripX(popObj, "Pictures") == 0.0f; });
    // At 3000 units a second the 892 units take about 0.297 s, or 18 frames. The slide had begun
    // before counting started, hence the tolerance of two frames.
    EXPECT_NEAR(slide * kDt, 892.0f / 3000.0f, 2 * kDt);
    EXPECT_EQ(popName(), "Forklift Yard Shift");

    until([&] { return pop->time > 6.0f; });
    EXPECT_EQ(UISdkInterstitial::_index, 2);
    EXPECT_EQ(dot(popObj, 3), kGray);
    // The limit leaves a few frames beyond the 18 a slide needs. Exact equality shows that the
    // movement stops on its target and does not overshoot.
    until([&] { return stripX(popObj, "Pictures") == -892.0f; }, 25);
    EXPECT_EQ(popName(), "Road Roller Run");
    EXPECT_EQ(popIcon(), "promo_icon2.png");

    until([&] { return pop->time < 1.0f; }); // the first frame after 9 s
    // The wrap has no slide: in the frame where the clock returns to zero the strip is already
    // back at its first place.
    EXPECT_FLOAT_EQ(stripX(popObj, "Pictures"), 892.0f);
    EXPECT_EQ(pop->time, 0.0f);
    EXPECT_EQ(UISdkInterstitial::_index, 0);
    EXPECT_EQ(dot(popObj, 1), kGray);
    EXPECT_EQ(dot(popObj, 3), kWhite);
    EXPECT_EQ(popName(), "Harbour Crane Driver");
}

TEST_F(Pages, AtTimeScaleZeroThePopUpClockStopsButABegunSlideFinishes) {
    catalogue->ShowLocalAd();
    until([&] { return pop->time > 3.0f; });
    ASSERT_GT(stripX(popObj, "Pictures"), 0.0f);
    Time::setTimeScale(0.0f);
    const float t = pop->time;
    // Half a second of frames is longer than a whole slide. The clock follows scaled time and
    // stands still, while the slide goes on in unscaled time.
    frames(30);
    EXPECT_EQ(pop->time, t);
    EXPECT_EQ(stripX(popObj, "Pictures"), 0.0f);
    Time::setTimeScale(1.0f);
}

TEST_F(Pages, HidingResetsTheIndexAndAShowingKeepsTheOldStripForAFirstTenthOfASecond) {
    catalogue->ShowLocalAd();
    // About a tenth of a second into the slide, with some 300 of the 892 units covered, so the
    // strip is hidden part of the way.
    until([&] { return pop->time > 3.1f; });
    const float hiddenAt = stripX(popObj, "Pictures");
    ASSERT_GT(hiddenAt, 0.0f);
    ASSERT_LT(hiddenAt, 892.0f);
    catalogue->ClosePopAd();
    frames(1);
    EXPECT_EQ(UISdkInterstitial::_index, 0);
    EXPECT_EQ(pop->time, 0.0f);

    // Shown and hidden again within 0.1 s: that set-up never runs.
    catalogue->ShowLocalAd();
    // Three frames are 0.05 s, short of the 0.1 s after which the set-up places the strip.
    frames(3);
    EXPECT_EQ(stripX(popObj, "Pictures"), hiddenAt);
    EXPECT_EQ(popName(), "Harbour Crane Driver"); // entry _index, which the hiding reset
    pop->QuitGame_BtnNo();
    frames(1);
    EXPECT_FALSE(popObj->activeSelf());
    catalogue->ShowLocalAd();
    // Counted from the previous showing, 3 + 1 + 4 frames make 0.13 s, so a surviving set-up would
    // have fired. The new showing has had only 0.07 s, so its own is not due yet.
    frames(4); // 4 frames: the cancelled set-up would be due by now
    EXPECT_EQ(stripX(popObj, "Pictures"), hiddenAt);
    until([&] { return pop->time > 0.1f; });
    frames(1);
    EXPECT_FLOAT_EQ(stripX(popObj, "Pictures"), 892.0f);
}

TEST_F(Pages, ReviewTextsAreDrawnAtEachShowingAndKeptWhileShown) {
    // The thousands become the first number and the remainder follows without leading zeros: 2034
    // gives 2 and 34, not 034.
    EXPECT_EQ(UISdkInterstitial::ReviewText(2034), "(2,34)");
    EXPECT_EQ(UISdkInterstitial::ReviewText(1000), "(1,0)");
    EXPECT_EQ(UISdkInterstitial::ReviewText(4999), "(4,999)");
    catalogue->ShowLocalAd();
    frames(2);
    auto first = pop->reviewTexts();
    // "(S,N)": S a whole star count 1..4, N one to three digits.
    auto reviewForm = [](const std::string& t) {
        // The length is tested first, so the characters at 0 to 2 exist when they are read. The
        // shortest form, "(1,0)", has five characters and the longest, "(4,999)", has seven.
        if (t.size() < 5 || t.size() > 7 || t[0] != '(' || t[1] < '1' || t[1] > '4' || t[2] != ',' || t.back() != ')')
            return false;
        return std::all_of(t.begin() + 3, t.end() - 1, [](unsigned char c) { return std::isdigit(c); });
    };
    for (const auto& t : first)
        EXPECT_TRUE(reviewForm(t)) << t;
    EXPECT_EQ(popObj->findChild("pop_pinglun")->getComponent<Text>()->text, first[0]);
    // 200 frames are about 3.3 s, past the first step, so the label now shows the text of another
    // entry from the same unchanged set.
    frames(200);
    EXPECT_EQ(pop->reviewTexts(), first);
    EXPECT_EQ(popObj->findChild("pop_pinglun")->getComponent<Text>()->text, first[UISdkInterstitial::_index]);
    catalogue->ClosePopAd();
    frames(1);
    catalogue->ShowLocalAd();
    frames(1);
    EXPECT_NE(pop->reviewTexts(), first);
}

TEST_F(Pages, ThePopUpOpensTheEntryItShowsAndItsOtherButtons) {
    catalogue->ShowLocalAd();
    until([&] { return UISdkInterstitial::_index == 1; });
    pop->OpenBigURL();
    EXPECT_EQ(Application::openedURLs().back(),
              Settings::global().storeAddress + "/store/apps/details?id=com.quarrylane.forkliftyard");
    // The record under "url_" and the index holds the index plus one: entry 1 stores 2. A stored
    // value thus differs from the default 0 even for entry 0.
    EXPECT_EQ(PreferenceStore::global().getInt("url_1", 0), 2);
    Application::clearOpenedURLs();
    pop->QuitGame_BtnMoreGame(); // no facade here
    EXPECT_TRUE(Application::openedURLs().empty());
    pop->OnBtnCloseClick(nullptr);
    EXPECT_FALSE(popObj->activeSelf());
    EXPECT_FALSE(world->quitRequested());
    pop->QuitGame_BtnYes();
    EXPECT_TRUE(world->quitRequested());
}

TEST_F(Pages, AShortCatalogueStopsTheStepThatAddressesTheMissingEntry) {
    // An entry takes three lines: title, package id and description. Changing the text has no
    // effect until SetContents reads it again.
    catalogue->gameInfo.text = "Only\ncom.quarrylane.only\nOne\n";
    catalogue->SetContents();
    catalogue->big_sprite = {"promo_picture0.png"}; // fewer pictures than the strip holds
    // A marker value: the set-up would overwrite it, so finding it unchanged shows that the
    // routine stopped before that step.
    pop->distance = 100.0f;
    catalogue->ShowLocalAd();
    EXPECT_FALSE(catalogue->popAdObj->activeSelf()) << "the gate keeps a short catalogue's pop-up shut";
    catalogue->popAdObj->setActive(true); // shown by the scene data: the page copes on its own
    uint64_t mark = Log::lastSeq();
    until([&] { return pop->time > 0.2f; });
    EXPECT_TRUE(Log::containsSince("Routine of PopAdPanel failed", mark));
    EXPECT_EQ(pop->distance, 100.0f); // the set-up stopped before it placed the strip
    EXPECT_EQ(popName(), "Only");
    until([&] { return pop->time > 3.0f; });
    frames(2);
    EXPECT_EQ(UISdkInterstitial::_index, 1);
    EXPECT_EQ(popName(), "Only"); // entry 1 has no title: the content step stops each frame
    int faults = 0;
    // Adds one for each line that contains the prefix, over the whole log and not from the mark.
    for (const auto& l : Log::lines())
        faults += l.text.find("UISdkInterstitial: ") != std::string::npos;
    EXPECT_EQ(faults, 1); // said once per showing, not every frame
}

TEST_F(Pages, TheSecondCarouselSmoothsInScaledTimeAndResumesWhereItStopped) {
    listObj->setActive(true);
    frames(1);
    EXPECT_FLOAT_EQ(stripX(listObj, "Banners"), 892.0f);
    EXPECT_EQ(dot(listObj, 1), kBlack);
    EXPECT_EQ(dot(listObj, 2), kWhite);
    // This page has its own timetable: it steps at 1 s and 5 s and starts again after 10 s, while
    // the pop-up steps every three seconds.
    until([&] { return carousel->time > 1.0f; });
    EXPECT_EQ(UISdkInterstitial::_index, 1);
    EXPECT_EQ(dot(listObj, 2), kBlack);
    float x = stripX(listObj, "Banners");
    EXPECT_LT(x, 892.0f);
    EXPECT_GT(x, 700.0f); // smoothing starts slowly
    until([&] { return carousel->time > 2.5f; });
    // The smoothing closes in on its target gradually, so a tolerance is used here where the
    // pop-up's slide is compared exactly.
    EXPECT_NEAR(stripX(listObj, "Banners"), 0.0f, 5.0f);

    // Time stopped: the carousel stands completely still.
    Time::setTimeScale(0.0f);
    const float t = carousel->time, at = stripX(listObj, "Banners");
    frames(30);
    EXPECT_EQ(carousel->time, t);
    EXPECT_EQ(stripX(listObj, "Banners"), at);
    // With the scale at zero the frame time is zero, and a smoothing step that divided by it would
    // leave a velocity that is no longer a finite number.
    EXPECT_TRUE(std::isfinite(carousel->velocity()));
    Time::setTimeScale(1.0f);

    until([&] { return carousel->time > 5.0f; });
    EXPECT_EQ(UISdkInterstitial::_index, 2);
    EXPECT_EQ(dot(listObj, 3), kBlack);
    until([&] { return carousel->time > 7.0f; });
    EXPECT_NEAR(stripX(listObj, "Banners"), -892.0f, 5.0f);

    listObj->setActive(false); // hidden: clock and strip stay
    const float hiddenT = carousel->time, hiddenX = stripX(listObj, "Banners");
    frames(60);
    listObj->setActive(true);
    frames(1);
    // The clock goes on from where it was, plus the single frame since the page was shown; the
    // pop-up's clock is reset by hiding.
    EXPECT_NEAR(carousel->time, hiddenT + kDt, 1e-4);
    EXPECT_NEAR(stripX(listObj, "Banners"), hiddenX, 1.0f);

    until([&] { return carousel->time < 1.0f; }); // the first frame after 10 s
    EXPECT_FLOAT_EQ(stripX(listObj, "Banners"), 892.0f);
    EXPECT_EQ(UISdkInterstitial::_index, 0);
    EXPECT_EQ(dot(listObj, 1), kBlack);
}

TEST_F(Pages, TheListPageFillsItsSlotsOnceAndHidesTheOnesPastTheCatalogue) {
    catalogue->gameInfo.text = "A\ncom.quarrylane.a\nDa\nB\ncom.quarrylane.b\nDb\nC\ncom.quarrylane.c\nDc\n";
    catalogue->SetContents();
    // The slots are filled up to this count, so with 3 the fourth, Slot3, has no entry and is
    // hidden.
    MoreGames::count = 3;
    listObj->setActive(true);
    frames(1);
    for (int i = 0; i < 3; ++i) {
        SceneObject* slot = listObj->findChild("Slot" + std::to_string(i));
        EXPECT_TRUE(slot->activeSelf()) << i;
        EXPECT_EQ(slot->findChild("Icon")->getComponent<RawImage>()->texture,
                  "promo_icon" + std::to_string(i) + ".png");
        EXPECT_EQ(slot->findChild("Title")->getComponent<Text>()->text, std::string(1, char('A' + i)));
        EXPECT_EQ(slot->findChild("Des")->getComponent<Text>()->text, "D" + std::string(1, char('a' + i)));
    }
    EXPECT_FALSE(listObj->findChild("Slot3")->activeSelf());
    catalogue->gameInfo.text = "Z\ncom.z\nDz\n";
    catalogue->SetContents();
    // Hiding and showing again must not repeat the fill, even though the catalogue now holds other
    // contents.
    listObj->setActive(false);
    listObj->setActive(true);
    frames(1);
    EXPECT_EQ(listObj->findChild("Slot0/Title")->getComponent<Text>()->text, "A"); // filled once
}

TEST_F(Pages, AClickedSlotOpensTheEntryNamedInItsNameAndRecordsIt) {
    listObj->setActive(true);
    frames(1);
    ASSERT_TRUE(listObj->findChild("Slot2")->getComponent<Button>()->click()); // through its binding
    EXPECT_EQ(Application::openedURLs().back(),
              Settings::global().storeAddress + "/store/apps/details?id=com.quarrylane.roadroller");
    EXPECT_EQ(PreferenceStore::global().getInt("url_2", 0), 3);
    // The index is read from the object's name after "Banner", just as it is after "Slot", so both
    // kinds of object lead to the same catalogue entries.
    SceneObject* banner = world->createObject("Banner1");
    UISdkMoreGameTestAccess::clickBanner(*list, banner);
    EXPECT_EQ(PreferenceStore::global().getInt("url_1", 0), 2);
    size_t opened = Application::openedURLs().size();
    SceneObject* negative = world->createObject("Slot-1");
    // The two bad names fail at different stages: "-1" is a valid integer but not a valid entry,
    // while "Sl" is shorter than the prefix and never yields a number.
    EXPECT_THROW(list->ClickIconURL(negative), std::out_of_range);
    SceneObject* bad = world->createObject("Sl");
    EXPECT_THROW(list->ClickIconURL(bad), std::invalid_argument);
    EXPECT_EQ(Application::openedURLs().size(), opened);
}

// The prefix is skipped by length and not compared, so "Icon10" works with 4. Spaces around the
// number and a sign are accepted; a missing number, trailing letters, a space inside it or a value
// too large for an int are rejected as invalid arguments.
TEST(UISdkMoreGameNames, TheIndexIsTheIntegerAfterThePrefix) {
    struct Ok {
        const char* name;
        size_t skip;
        int idx;
    } oks[] = {{"Slot2", 4, 2}, {"Slot 12 ", 4, 12}, {"Slot+3", 4, 3}, {"Slot-1", 4, -1}, {"Banner7", 6, 7}, {"Icon10", 4, 10}};
    for (const Ok& c : oks)
        EXPECT_EQ(UISdkMoreGame::IndexFromName(c.name, c.skip), c.idx) << c.name;
    for (const char* bad : {"Slo", "Slot", "Slot ", "Slotx", "Slot2a", "Slot1 2", "Slot99999999999"})
        EXPECT_THROW(UISdkMoreGame::IndexFromName(bad, 4), std::invalid_argument) << bad;
}

TEST_F(Pages, TheMaskStandsBehindAnyOpenPanelByItsOwnFlag) {
    SceneObject* mask = overlay->findChild("Mask");
    SceneObject* quit = overlay->findChild("QuitPanel");
    frames(1);
    EXPECT_FALSE(mask->activeSelf());
    quit->setActive(true);
    // The mask is brought up to date during the frame and not by setActive, so each check comes
    // after one.
    frames(1);
    EXPECT_TRUE(mask->activeSelf());
    // The list is opened before the quit panel closes, so at the next frame one panel is still
    // open and the mask has to stay.
    listObj->setActive(true);
    quit->setActive(false);
    frames(1);
    EXPECT_TRUE(mask->activeSelf());
    catalogue->HideAllObjs();
    frames(1);
    EXPECT_FALSE(mask->activeSelf());
}

} // namespace
