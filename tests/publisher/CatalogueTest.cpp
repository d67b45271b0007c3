/*
 * Loads small scenes written to a scratch folder and checks how MoreGames turns a text file into
 * titles, package identifiers and descriptions, and what its panels, clicks and stored preferences
 * then do. The text is split by line position into three lists that can end up with different
 * lengths, and several tests rest on that. The first loaded catalogue stays in charge through
 * static state and survives scene changes, so the class state is reset around each test. A test
 * that needs another text must write it before the scene is loaded.
 */
#include "tests/publisher/PublisherTestUtil.h"
#include <unistd.h>

#include <stdexcept>

#include "engine/prefs/PreferenceStore.h"
#include "src/publisher/MoreGames.h"

using namespace sw;

// Gives the tests read access to the three parsed lists. They come back by reference, so a later
// SetContents changes what an earlier result shows.
struct MoreGamesTestAccess {
    static const std::vector<std::string>& titles(const MoreGames& m) { return m.moregame_titles; }
    static const std::vector<std::string>& urls(const MoreGames& m) { return m.moregame_url; }
    static const std::vector<std::string>& des(const MoreGames& m) { return m.moregame_des; }
};

namespace {

using Lines = std::vector<std::string>;

// Each test gets a fresh folder with three scenes: 0 holds a full catalogue with panels, 1 a
// second catalogue of one game, and 2 just the facade. Loading them in different orders gives a
// catalogue alone, two competing copies, or a catalogue with the facade.
class Catalogue : public ::testing::Test {
protected:
    void SetUp() override {
        dir = ::testing::TempDir() + "/sw_pub_catalogue-" + std::to_string(::getpid());
        // All tests of one process share this folder name, so files left by the previous test are
        // removed first.
        std::filesystem::remove_all(dir);
        pubtest::freshState(dir);
        MoreGames::ResetClassState();
        // The order of this list sets the indices that load() takes.
        pubtest::writeFile(dir + "/build.json",
                           R"({"scenes": ["scenes/first.json", "scenes/second.json", "scenes/sdk.json"]})");
        // Panels active in the scene data, so the first frame's hiding shows.
        const char* panels = R"([{"name": "List"}, {"name": "Quit"}, {"name": "PopAd"}])";
        // Four icons but three big pictures go with the four games, so the two picture getters
        // have different upper limits.
        pubtest::writeFile(dir + "/scenes/first.json", std::string(R"({"name": "First", "objects": [
            {"name": "Overlay", "components": [{"type": "MoreGames", "gameInfo": "text/first.txt",
              "icon_sprite": ["i0", "i1", "i2", "i3"], "big_sprite": ["b0", "b1", "b2"],
              "moreGameObj": "Overlay/List", "quitGameObj": "Overlay/Quit", "popAdObj": "Overlay/PopAd"}],
             "children": )") + panels + "}]}");
        pubtest::writeFile(dir + "/scenes/second.json", R"({"name": "Second", "objects": [
            {"name": "Overlay", "components": [{"type": "MoreGames", "gameInfo": "text/second.txt"}]}]})");
        pubtest::writeFile(dir + "/scenes/sdk.json", R"({"name": "Sdk", "objects": [
            {"name": "Publisher", "components": [{"type": "VantuSdk"}]}]})");
        pubtest::writeFile(dir + "/text/second.txt", "Only One\ncom.quarrylane.one\nOne game\n");
        // Four records on purpose: the fourth, index 3, lies beyond the three entries that are
        // recorded and shown in the pop-up.
        useCatalogue("Harbour Crane Driver\ncom.quarrylane.harbourcrane\nShips\n"
                     "Forklift Yard Shift\ncom.quarrylane.forkliftyard\nPallets\n"
                     "Road Roller Run\ncom.quarrylane.roadroller\nTarmac\n"
                     "Tower Crane Builder\ncom.quarrylane.towercrane\nBeams\n");
        // The scene files are written again at the same paths for each test, so templates kept
        // from an earlier one must go before the first load.
        SceneLoader::clearTemplateCache();
        world = std::make_unique<World>(WorldConfig{dir});
        ASSERT_EQ(world->loadBuildList(), "");
    }
    void TearDown() override {
        world.reset();
        MoreGames::ResetClassState();
        VantuSdk::ResetClassState();
        DeviceService::resetAll();
    }
    // The text is read when the scene loads, so calling this afterwards does not change a
    // catalogue that is already there.
    void useCatalogue(const std::string& text) { pubtest::writeFile(dir + "/text/first.txt", text); }
    // Loads the scene and ticks one frame, in which the panels are hidden. It returns the
    // catalogue in charge, which is not the one just loaded if an earlier copy exists.
    MoreGames* load(int index = 0) {
        EXPECT_EQ(world->loadSceneNow(index), "");
        world->tick(1.0f / 60.0f);
        return MoreGames::Instance();
    }
    /// A catalogue of its own on a bare component, parsed as the creation step does.
    MoreGames& parse(const std::string& text) {
        // The component is created once and reused, so each later call also checks that the lists
        // are rebuilt and not added to.
        if (!bare) {
            world->activateScene(std::make_unique<Scene>("Bare", 0));
            bare = world->createObject("Bare")->addComponent<MoreGames>();
        }
        bare->gameInfo.text = text;
        bare->SetContents();
        return *bare;
    }
    // An absent key reads as 0, the same as a stored 0, so tests that need to prove absence ask
    // hasKey instead.
    int pref(const std::string& key) const { return PreferenceStore::global().getInt(key, 0); }
    std::string details(const std::string& id) const {
        return Settings::global().storeAddress + "/store/apps/details?id=" + id;
    }

    std::string dir;
    std::unique_ptr<World> world;
    // Owned by the world, so it is valid only until the world is reset.
    MoreGames* bare = nullptr;
};

TEST_F(Catalogue, LinesTakeTheirRoleFromTheirPositionAndEachListGrowsByItself) {
    struct Case {
        const char* what;
        std::string text;
        Lines titles, urls, des;
    } cases[] = {
        {"two records", "A\ncom.a\nDa\nB\ncom.b\nDb", {"A", "B"}, {"com.a", "com.b"}, {"Da", "Db"}},
        {"a final line feed adds an empty line, skipped", "A\ncom.a\nDa\n", {"A"}, {"com.a"}, {"Da"}},
        // The empty line takes a title's place: B lands on a package position (dropped, no "com."),
        // com.b on a description, Db on a title.
        {"an extra empty line shifts every later role",
         "A\ncom.a\nDa\n\nB\ncom.b\nDb",
         {"A", "Db"},
         {"com.a"},
         {"Da", "com.b"}},
        {"an empty line in a line's place only shortens its list",
         "A\n\nDa\nB\ncom.b\nDb",
         {"A", "B"},
         {"com.b"},
         {"Da", "Db"}},
        {"a package line without \"com.\" is dropped",
         "A\norg.a\nDa\nB\ncom.b\nDb\nC\ncom.c\nDc",
         {"A", "B", "C"},
         {"com.b", "com.c"},
         {"Da", "Db", "Dc"}},
        {"the filter is case-exact and looks anywhere",
         "A\nCom.a\nDa\nB\nnet.com.b\nDb",
         {"A", "B"},
         {"net.com.b"},
         {"Da", "Db"}},
        {"carriage returns and blanks stay", "A \r\ncom.a\r\n Da\r\n", {"A \r"}, {"com.a\r"}, {" Da\r"}},
        {"three lines of which two are empty still parse", "A\n\n", {"A"}, {}, {}},
    };
    // The three lists are compared separately because a skipped or dropped line shortens just its
    // own list. In the row with org.a, three titles stand beside two identifiers, so com.b moves
    // to index 0 while its title B stays at index 1.
    for (const Case& c : cases) {
        MoreGames& m = parse(c.text);
        EXPECT_EQ(MoreGamesTestAccess::titles(m), c.titles) << c.what;
        EXPECT_EQ(MoreGamesTestAccess::urls(m), c.urls) << c.what;
        EXPECT_EQ(MoreGamesTestAccess::des(m), c.des) << c.what;
    }
}

// Lines are counted before empty ones are skipped: "A\\n" splits into "A" and an empty line, which
// is two lines and one error, while "\\n" gives two empty lines and no error.
TEST_F(Catalogue, FewerThanThreeLinesTakeNothingAndLogOneErrorPerNonEmptyLine) {
    struct Case {
        std::string text;
        int errors;
    } cases[] = {{"", 0}, {"Alone", 1}, {"A\nB", 2}, {"A\n", 1}, {"\n", 0}};
    for (const Case& c : cases) {
        Log::clear();
        // Fills all three lists first, so that finding them empty below proves they were cleared
        // and not just never filled.
        MoreGames& m = parse("Old\ncom.old\nOld one\n"); // lists from an earlier parse go
        m.gameInfo.text = c.text;
        m.SetContents();
        int errors = 0;
        // Counts entries that match in both level and text; each match adds 1 through the
        // conversion from bool.
        for (const auto& l : Log::lines())
            errors += l.level == LogLevel::Error && l.text == "contents has error.";
        EXPECT_EQ(errors, c.errors) << c.text;
        EXPECT_TRUE(MoreGamesTestAccess::titles(m).empty()) << c.text;
        EXPECT_TRUE(MoreGamesTestAccess::urls(m).empty()) << c.text;
        EXPECT_TRUE(MoreGamesTestAccess::des(m).empty()) << c.text;
    }
}

TEST_F(Catalogue, TheCreationStepParsesCountsAndTheFirstFrameHidesThePanels) {
    MoreGames* m = load(0);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(MoreGames::count, 4);
    // The object has moved to the persistent scene, which is why the catalogue is still there
    // after another scene is loaded.
    EXPECT_EQ(m->gameObject().scene(), &world->persistentScene());
    // findChild is called on the overlay itself, so substr(8) cuts off the 8 characters of
    // "Overlay/" and leaves the child's own name.
    for (const char* p : {"Overlay/List", "Overlay/Quit", "Overlay/PopAd"})
        EXPECT_FALSE(m->gameObject().findChild(std::string(p).substr(8))->activeSelf()) << p;
    EXPECT_EQ(m->GetBannerTitle(3), "Tower Crane Builder");
    EXPECT_EQ(m->GetMoreGameDes(1), "Pallets");
    // Both icon getters read the same icon list, while GetBannerTexture reads the big pictures.
    EXPECT_EQ(m->GetBannerIconTexture(2), "i2");
    EXPECT_EQ(m->GetNormalIconTexture(2), "i2");
    EXPECT_EQ(m->GetBannerTexture(1), "b1");
}

TEST_F(Catalogue, ALaterCopyParsesAndCountsButDestroysItselfAndTheFirstStaysInCharge) {
    MoreGames* first = load(0);
    MoreGames* again = load(1); // a second catalogue of one entry
    EXPECT_EQ(again, first);
    // count follows the latest parse and not the surviving lists: it says 1 while the first
    // catalogue still holds four titles, so it is no limit for indexing that one.
    EXPECT_EQ(MoreGames::count, 1); // counted by the copy that went
    EXPECT_EQ(world->findObjectsOfType<MoreGames>(true).size(), 1u);
    EXPECT_EQ(first->GetBannerTitle(3), "Tower Crane Builder");
}

TEST_F(Catalogue, InstanceSearchesByTypeWhenEmpty) {
    world->activateScene(std::make_unique<Scene>("Empty", 0));
    EXPECT_EQ(MoreGames::Instance(), nullptr);
    MoreGames* m = load(0);
    // Forgets the stored instance while the component lives on, so the next call can only find it
    // by searching the world.
    MoreGames::ResetClassState();
    EXPECT_EQ(MoreGames::Instance(), m);
}

TEST_F(Catalogue, ClickingOpensTheDetailsPageAndRecordsOnlyTheFirstThreeEntries) {
    MoreGames* m = load(0);
    m->ClickUrl(1);
    EXPECT_EQ(Application::openedURLs().back(), details("com.quarrylane.forkliftyard"));
    // The value stored is the index plus one, so entry 1 gives 2 and entry 0 gives 1. An opened
    // entry is thereby never 0, which is what an unset key reads as.
    EXPECT_EQ(pref("url_1"), 2);
    m->ClickSpecialUrl(0);
    EXPECT_EQ(Application::openedURLs().back(), details("com.quarrylane.harbourcrane"));
    EXPECT_EQ(pref("url_0"), 1);
    m->ClickUrl(3); // opened, not recorded
    EXPECT_EQ(Application::openedURLs().back(), details("com.quarrylane.towercrane"));
    // Index 3 is the first one past the recorded range. url_2 is absent for another reason: that
    // entry was never clicked.
    EXPECT_FALSE(PreferenceStore::global().hasKey("url_3"));
    EXPECT_FALSE(PreferenceStore::global().hasKey("url_2"));
}

TEST_F(Catalogue, IndexErrorsAreRefusedBeforeAnythingIsOpenedOrStored) {
    // The second package line has no "com.": the last entry's identifier is missing.
    useCatalogue("A\ncom.a\nDa\nB\norg.b\nDb\nC\ncom.c\nDc\n");
    MoreGames* m = load(0);
    EXPECT_EQ(MoreGames::count, 3);
    m->ClickUrl(1);
    // The identifiers are com.a and com.c, so index 1 opens com.c although the title at index 1 is
    // B.
    EXPECT_EQ(Application::openedURLs().back(), details("com.c")); // identifiers moved up by one
    size_t opened = Application::openedURLs().size();
    // Index 2 is valid for the three titles but not for the two identifiers; -1 and 99 are outside
    // every list.
    for (int idx : {2, -1, 99}) {
        EXPECT_THROW(m->ClickUrl(idx), std::out_of_range) << idx;
        EXPECT_THROW(m->ClickSpecialUrl(idx), std::out_of_range) << idx;
    }
    // The throw comes before any effect: no page was opened, and url_2, which index 2 would have
    // written, does not exist.
    EXPECT_EQ(Application::openedURLs().size(), opened);
    EXPECT_FALSE(PreferenceStore::global().hasKey("url_2"));
    EXPECT_THROW(m->GetBannerTitle(3), std::out_of_range);
    EXPECT_THROW(m->GetMoreGameDes(-1), std::out_of_range);
    EXPECT_THROW(m->GetBannerTexture(3), std::out_of_range); // three pictures
    // There are four icons, so the first refused index is 4 here against 3 for the big pictures.
    EXPECT_THROW(m->GetNormalIconTexture(4), std::out_of_range);
}

TEST_F(Catalogue, ACarriageReturnPassesTheFilterButCannotBreakTheAddress) {
    useCatalogue("A\r\ncom.quarrylane.a\r\nDa\r\n");
    MoreGames* m = load(0);
    m->ClickUrl(0);
    // The identifier keeps its carriage return from the parse and is escaped to %0D only when the
    // address is built.
    EXPECT_EQ(Application::openedURLs().back(), details("com.quarrylane.a%0D"));
}

TEST_F(Catalogue, ThePopUpGateShowsThePageUntilTheFirstThreeEntriesWereOpened) {
    MoreGames* m = load(0);
    SceneObject& o = m->gameObject();
    SceneObject *list = o.findChild("List"), *quit = o.findChild("Quit"), *pop = o.findChild("PopAd");
    // Two of the three entries count as opened and url_2 is missing, which is enough for the
    // pop-up to appear.
    PreferenceStore::global().setInt("url_0", 1);
    PreferenceStore::global().setInt("url_1", 2);
    // Both panels are opened first, because otherwise the checks that the pop-up closes them would
    // pass without it doing anything.
    list->setActive(true);
    quit->setActive(true);
    m->ShowLocalAd();
    EXPECT_TRUE(pop->activeSelf());
    EXPECT_FALSE(list->activeSelf());
    EXPECT_FALSE(quit->activeSelf());

    m->ClickSpecialUrl(2);
    EXPECT_EQ(pref("url_2"), 3);
    m->HideAllObjs();
    // An open list and a closed pop-up are the opposite of what the gate would produce, so a
    // change by ShowLocalAd would be noticed.
    list->setActive(true);
    m->ShowLocalAd(); // all three opened: the gate changes nothing
    EXPECT_FALSE(pop->activeSelf());
    EXPECT_TRUE(list->activeSelf());

    // A key below 1 (written by something else) counts as not opened.
    PreferenceStore::global().setInt("url_1", 0);
    m->ShowLocalAd();
    EXPECT_TRUE(pop->activeSelf());
}

// The pop-up pages through entries 0 to 2 with their icons and pictures: a catalogue short of
// any of them never opens it (it would show one game's title under another's picture).
TEST_F(Catalogue, ThePopUpStaysShutWithFewerThanThreeCompleteEntries) {
    struct Case {
        const char* what;
        const char* text;
    };
    // The second row has three titles but two identifiers, so a check of the titles alone would
    // let it through. "x\\n" has two lines, too few to parse, and leaves all lists empty.
    for (Case c : {Case{"two games", "A\ncom.quarrylane.a\nDa\nB\ncom.quarrylane.b\nDb\n"},
                   Case{"a third id dropped", "A\ncom.quarrylane.a\nDa\nB\ncom.quarrylane.b\nDb\nC\nno-id\nDc\n"},
                   Case{"no catalogue", "x\n"}}) {
        SCOPED_TRACE(c.what);
        // Without this the catalogue of the previous round would stay in charge and the new copy
        // would destroy itself.
        MoreGames::ResetClassState();
        useCatalogue(c.text);
        MoreGames* m = load(0);
        SceneObject* pop = m->gameObject().findChild("PopAd");
        m->ShowLocalAd();
        EXPECT_FALSE(pop->activeSelf());
    }
    // Three games but two pictures.
    MoreGames::ResetClassState();
    useCatalogue("A\ncom.quarrylane.a\nDa\nB\ncom.quarrylane.b\nDb\nC\ncom.quarrylane.c\nDc\n");
    MoreGames* m = load(0);
    // Leaves pictures for entries 0 and 1 only. Putting the third back below opens the pop-up, so
    // the picture was all that kept it shut.
    m->big_sprite.pop_back();
    m->ShowLocalAd();
    EXPECT_FALSE(m->gameObject().findChild("PopAd")->activeSelf());
    m->big_sprite.push_back("b2");
    m->ShowLocalAd();
    EXPECT_TRUE(m->gameObject().findChild("PopAd")->activeSelf());
}

TEST_F(Catalogue, ClosingTargetsHideTheirOwnPanelAndCloseAppQuits) {
    MoreGames* m = load(0);
    SceneObject& o = m->gameObject();
    // The first frame has hidden all three panels, so they are opened here to give the closing
    // calls something to do.
    for (const char* p : {"List", "Quit", "PopAd"})
        o.findChild(p)->setActive(true);
    m->CloseMoreGames(); // no effect
    EXPECT_TRUE(o.findChild("List")->activeSelf());
    m->CloseQuitGame();
    EXPECT_FALSE(o.findChild("Quit")->activeSelf());
    // Still open after the quit panel was closed, so each call touches its own panel alone.
    EXPECT_TRUE(o.findChild("PopAd")->activeSelf());
    m->ClosePopAd();
    EXPECT_FALSE(o.findChild("PopAd")->activeSelf());
    uint64_t mark = Log::lastSeq();
    m->DownloadForFree();
    m->DownGame();
    EXPECT_TRUE(Log::containsSince("download for free!", mark));
    EXPECT_TRUE(Log::containsSince("download game!", mark));
    // Both download calls do no more than write their log line; no page is opened.
    EXPECT_TRUE(Application::openedURLs().empty());
    EXPECT_FALSE(world->quitRequested());
    m->CloseApp();
    EXPECT_TRUE(world->quitRequested());
}

TEST_F(Catalogue, DeveloperPageTargetsGoThroughTheFacadeAndDoNothingWithoutOne) {
    MoreGames* m = load(0);
    m->OpenMoreGames();
    EXPECT_TRUE(Application::openedURLs().empty());
    // The catalogue lives in the persistent scene, so m stays valid after this scene change. From
    // here on there is a facade to pass the request to.
    load(2);
    const std::string page =
        Settings::global().storeAddress + "/store/apps/developer?id=" + Settings::global().devName;
    m->OpenMoreGames();
    m->OpenMoreGamesFromQuit();
    m->OpenQuitGame();
    ASSERT_EQ(Application::openedURLs().size(), 3u);
    for (const auto& u : Application::openedURLs())
        EXPECT_EQ(u, page);
}

TEST_F(Catalogue, RatingOpensTheRunningAppsOwnPageOnAndroidOnly) {
    auto& bridge = android::AndroidBridge::instance();
    // Handles are compared with this starting count, so that one left open by RateApp or by a
    // failed call shows up as a difference.
    const int base = bridge.openHandles();
    load(0);
    load(2);
    bridge.setPackageName("com.quarrylane.sitework");
    VantuSdk::Instance()->RateApp(); // the facade's rating runs the catalogue's
    ASSERT_EQ(Application::openedURLs().size(), 1u);
    EXPECT_EQ(Application::openedURLs().back(), details("com.quarrylane.sitework"));
    EXPECT_EQ(bridge.openHandles(), base);

    // Fails one Java call halfway through the rating. The exception must reach the caller, no page
    // may open, and handles taken up to then must still be released.
    bridge.injectFailure(android::AndroidBridge::kActivityClass, "getApplicationContext");
    EXPECT_THROW(MoreGames::RateCurApp(), android::JavaException);
    EXPECT_EQ(Application::openedURLs().size(), 1u);
    EXPECT_EQ(bridge.openHandles(), base);

    Application::setPlatform(RuntimePlatform::Desktop);
    uint64_t mark = Log::lastSeq();
    MoreGames::RateCurApp();
    // Neither the static call nor the one on the instance opens a page or writes a log line on the
    // desktop.
    MoreGames::Instance()->RateApp();
    EXPECT_EQ(Application::openedURLs().size(), 1u);
    EXPECT_EQ(Log::lastSeq(), mark);
}

TEST_F(Catalogue, AMissingCatalogueFileIsSkippedWithAWarningNamingIt) {
    // The catalogue is optional: the game runs on without promotion and says what it skips.
    std::filesystem::remove(dir + "/text/first.txt");
    uint64_t seq = Log::lastSeq();
    // The empty result means that the scene itself loaded without an error. No frame is ticked, so
    // the count and both warnings come from the load alone.
    EXPECT_EQ(world->loadSceneNow(0), "");
    EXPECT_EQ(MoreGames::count, 0);
    EXPECT_TRUE(Log::containsSince("text/first.txt", seq));
    EXPECT_TRUE(Log::containsSince("the promotion pop-up is skipped", seq));
}

} // namespace
