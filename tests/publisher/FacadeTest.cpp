/*
 * Checks that one VantuSdk facade lives through scene loads and that its advert start-up, toasts,
 * store links and quit and rate routes behave. The fixture writes three small scenes and an
 * overlay template into a temporary folder, and tests load them by index and run a frame. Results
 * are read from the simulated Android bridge, the list of opened addresses, the on-screen labels
 * and the log. The facade keeps static state that outlives a world, so teardown destroys the
 * world, then resets that state, then the device services.
 */
#include <unistd.h>
#include "tests/publisher/PublisherTestUtil.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Gui.h"
#include "src/publisher/StoreLinks.h"

using namespace sw;

namespace {

const char* const kNotReady = "Sorry,video is not ready ,please wait !";

/// Looks at the scene while it is being created: the first root's name and whether it is going.
class PubWatcher : public Component {
public:
    // Static, so the test can read it without finding the component. Each load of the menu scene
    // overwrites both values.
    static inline std::string firstRootName;
    static inline bool firstRootGoing = false;
    void awake() override {
        // Relies on the publisher being the first object in menu.json, so that the facade's
        // creation step has already run when the watcher looks.
        const auto& roots = gameObject().scene()->roots();
        firstRootName = roots.front()->name();
        firstRootGoing = roots.front()->pendingDestroy();
    }
};

/// Asks for the facade in its creation step, before a facade later in the file made its own.
class EarlyCaller : public Component {
public:
    // Points into the world that was loaded last with an EarlyCaller, so it must not be used after
    // that world is gone.
    static inline VantuSdk* found = nullptr;
    void awake() override { found = VantuSdk::Instance(); }
};

class Facade : public ::testing::Test {
protected:
    void SetUp() override {
        dir = ::testing::TempDir() + "/sw_pub_facade-" + std::to_string(::getpid());
        std::filesystem::remove_all(dir);
        pubtest::freshState(dir);
        // The scene files name these types by string, so they have to be registered before a scene
        // that uses them is loaded.
        registerComponent<PubWatcher>("PubWatcher");
        registerComponent<EarlyCaller>("EarlyCaller");
        // The position in this list is the index given to load(): 0 is the menu with a facade, 1
        // has none, 2 has a caller ahead of its facade.
        pubtest::writeFile(dir + "/build.json",
                           R"({"scenes": ["scenes/menu.json", "scenes/other.json", "scenes/early.json"]})");
        pubtest::writeFile(dir + "/scenes/menu.json", R"({"name": "Menu", "objects": [
            {"name": "Publisher", "components": [{"type": "VantuSdk", "moregameObj": "overlay"}]},
            {"name": "Watcher", "components": [{"type": "PubWatcher"}]}]})");
        pubtest::writeFile(dir + "/scenes/other.json",
                           R"({"name": "Other", "objects": [{"name": "Thing"}]})");
        // The order of the objects matters: Caller is created before Publisher, so its lookup runs
        // before the facade's own creation step.
        pubtest::writeFile(dir + "/scenes/early.json", R"({"name": "Early", "objects": [
            {"name": "Caller", "components": [{"type": "EarlyCaller"}]},
            {"name": "Publisher", "components": [{"type": "VantuSdk"}]}]})");
        // The file name is what moregameObj refers to, while the object name "Overlay" is what
        // overlaysInActiveScene counts.
        pubtest::writeFile(dir + "/templates/overlay.json", R"({"object": {"name": "Overlay"}})");
        // The cache is static, so a template read by an earlier test could otherwise be used in
        // place of the file just written.
        SceneLoader::clearTemplateCache();
        world = std::make_unique<World>(WorldConfig{dir});
        ASSERT_EQ(world->loadBuildList(), "");
    }
    void TearDown() override {
        world.reset();
        VantuSdk::ResetClassState();
        DeviceService::resetAll();
    }
    void load(int index) {
        // An empty string means success. A failing ASSERT here returns from this helper but not
        // from the test that called it.
        ASSERT_EQ(world->loadSceneNow(index), "");
        world->tick(1.0f / 60.0f);
    }
    int overlaysInActiveScene() const {
        int n = 0;
        // Roots already marked for destruction are left out, since they can still be in the list.
        // Objects in the persistent scene are not looked at.
        for (auto& r : world->activeScene()->roots())
            n += r->name() == "Overlay" && !r->pendingDestroy();
        return n;
    }
    std::string dir;
    std::unique_ptr<World> world;
};

TEST_F(Facade, OneFacadeSurvivesSceneLoadsAndALaterCopyDestroysItsOwnObject) {
    load(0);
    VantuSdk* first = VantuSdk::Instance();
    ASSERT_NE(first, nullptr);
    // The object was called "Publisher" in the scene file: the facade renames it and moves it to
    // the persistent scene, which is how it survives the next load.
    EXPECT_EQ(first->gameObject().name(), "VantuSdk");
    EXPECT_EQ(first->gameObject().scene(), &world->persistentScene());
    EXPECT_EQ(overlaysInActiveScene(), 1);
    // Kept to compare identity after the reload; a second start-up would have replaced the client.
    auto video = VantuSdk::videoAd;
    ASSERT_NE(video, nullptr);

    load(0);                                          // the same scene again, with its copy of the facade
    EXPECT_EQ(PubWatcher::firstRootName, "VantuSdk"); // renamed first, then on its way out
    EXPECT_TRUE(PubWatcher::firstRootGoing);
    EXPECT_EQ(world->findObjectsOfType<VantuSdk>().size(), 1u);
    EXPECT_EQ(VantuSdk::Instance(), first);
    EXPECT_EQ(VantuSdk::videoAd, video);   // no second set of clients
    EXPECT_EQ(overlaysInActiveScene(), 0); // the first overlay went with its scene; no second one

    load(1);
    EXPECT_EQ(VantuSdk::Instance(), first);
}

TEST_F(Facade, TheAdvertStartUpRunsOncePerProcess) {
    load(0);
    VantuSdk* sdk = VantuSdk::Instance();
    ASSERT_TRUE(VantuSdk::IsAdInitDone);
    EXPECT_EQ(VideoAdsService::instance().gameId(), Settings::global().videoAdsGameId);
    // Taken as a baseline, because the start-up may already have asked for videos; the check below
    // is that the number does not grow.
    int loads = VantuSdk::videoAd->loadRequests();
    auto interstitial = VantuSdk::interstitialAd;
    ASSERT_NE(interstitial, nullptr);
    EXPECT_EQ(interstitial->loadRequests(), 0); // created empty: the first request only loads

    sdk->OnInit(); // public: runs again, but only the overlay comes again
    EXPECT_EQ(overlaysInActiveScene(), 2);
    EXPECT_EQ(VantuSdk::videoAd->loadRequests(), loads);
    EXPECT_EQ(VantuSdk::interstitialAd, interstitial);
}

TEST_F(Facade, InstanceSearchesByTypeWhenEmptyAndRepeatsAFailedSearch) {
    // This scene holds no facade, so both searches miss. The misses must not stick, or the facade
    // loaded afterwards would go unnoticed.
    load(1);
    EXPECT_EQ(VantuSdk::Instance(), nullptr);
    EXPECT_EQ(VantuSdk::Instance(), nullptr);
    load(0);
    EXPECT_NE(VantuSdk::Instance(), nullptr);
}

TEST_F(Facade, InstanceUsedBeforeTheCreationStepFindsTheFacadeWhichThenStays) {
    // The facade is already the known instance when its own creation step runs. It has to
    // recognise itself there; taking itself for a later copy would destroy the object the caller
    // holds.
    load(2);
    ASSERT_NE(EarlyCaller::found, nullptr);
    // One more frame lets a pending destruction take effect, so that the checks below would notice
    // it.
    world->tick(1.0f / 60.0f);
    EXPECT_EQ(VantuSdk::Instance(), EarlyCaller::found);
    EXPECT_EQ(world->findObjectsOfType<VantuSdk>().size(), 1u);
    EXPECT_TRUE(VantuSdk::IsAdInitDone);
}

TEST_F(Facade, AToastShowsOnAndroidOnlyAndReleasesItsHandles) {
    auto& bridge = android::AndroidBridge::instance();
    // Handles are compared with this starting count, so ones held elsewhere do not disturb the
    // check.
    int base = bridge.openHandles();
    load(0);
    VantuSdk::showToast("Hello there");
    VantuSdk::showToast("");
    // The toasts are made in a runnable, so a frame has to pass before they are read.
    world->tick(1.0f / 60.0f);
    auto toasts = bridge.toasts();
    ASSERT_EQ(toasts.size(), 2u);
    EXPECT_EQ(toasts[0].text, "Hello there");
    EXPECT_EQ(toasts[0].duration, 1); // long
    EXPECT_EQ(toasts[1].text, "");
    EXPECT_EQ(bridge.openHandles(), base);

    Application::setPlatform(RuntimePlatform::Desktop);
    VantuSdk::showToast("not here");
    // The count stays at two after this frame: on the desktop nothing reaches the bridge.
    world->tick(1.0f / 60.0f);
    EXPECT_EQ(bridge.toasts().size(), 2u);
}

TEST_F(Facade, AStoreThatCannotSaveTellsThePlayerOnce) {
    // The store's folder is a file: every write fails, the player hears of it once.
    pubtest::writeFile(dir + "/blocker", "in the way");
    PreferenceStore::setGlobal(std::make_unique<PreferenceStore>(dir + "/blocker/prefs.txt"));
    load(0);
    auto& bridge = android::AndroidBridge::instance();
    // Two values are set and neither can be saved, yet a single toast is expected.
    PreferenceStore::global().setInt("levelno", 5);
    PreferenceStore::global().setInt("cash", 2500);
    world->tick(1.0f / 60.0f);
    auto toasts = bridge.toasts();
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].text, "Progress could not be saved");
}

TEST_F(Facade, OffThePhoneAStoreThatCannotSaveTellsThePlayerOnTheScreen) {
    // No toasts off the phone: the same words are a label for a few seconds.
    Application::setPlatform(RuntimePlatform::Desktop);
    pubtest::writeFile(dir + "/blocker", "in the way");
    PreferenceStore::setGlobal(std::make_unique<PreferenceStore>(dir + "/blocker/prefs.txt"));
    load(0);
    auto shown = [&] {
        for (const GuiLabel& l : Gui::labels(*world))
            if (l.text == VantuSdk::kProgressNotSaved) return true;
        return false;
    };
    // A frame without a write comes first, to show that the label comes from the failed save and
    // not from the start-up.
    world->tick(1.0f / 60.0f);
    EXPECT_FALSE(shown());
    PreferenceStore::global().setInt("levelno", 5);
    world->tick(1.0f / 60.0f);
    EXPECT_TRUE(shown());
    EXPECT_TRUE(android::AndroidBridge::instance().toasts().empty());
    // 180 frames are three seconds and the label is still there; the 120 after them bring it to
    // about five, by when it must be gone.
    for (int i = 0; i < 60 * 3; ++i) world->tick(1.0f / 60.0f);
    EXPECT_TRUE(shown());
    for (int i = 0; i < 60 * 2; ++i) world->tick(1.0f / 60.0f);
    EXPECT_FALSE(shown());
}

TEST_F(Facade, AFailingToastNeverThrowsOutOfItsRunnable) {
    auto& bridge = android::AndroidBridge::instance();
    int base = bridge.openHandles();
    load(0);
    // The log checks below look at lines after this mark only, so messages from the scene load
    // cannot satisfy or spoil them.
    uint64_t mark = Log::lastSeq();
    // The failure hits one call: the first toast is lost, and the one sent after it gets through.
    bridge.injectFailure("android.widget.Toast", "makeText");
    VantuSdk::showToast("lost");
    world->tick(1.0f / 60.0f);
    EXPECT_TRUE(Log::containsSince("Toast failed", mark));
    EXPECT_FALSE(Log::containsSince("Uncaught exception", mark));
    // The handles opened before the failure have to be released on the error path as well.
    EXPECT_EQ(bridge.openHandles(), base);
    VantuSdk::showToast(kNotReady);
    world->tick(1.0f / 60.0f);
    EXPECT_TRUE(bridge.toastShown(kNotReady));
}

TEST_F(Facade, StoreLinksGoThroughOpenUrlWithTheAccountEncoded) {
    load(0);
    VantuSdk* sdk = VantuSdk::Instance();
    const std::string page = Settings::global().storeAddress + "/store/apps/developer?id=";
    struct Case {
        std::string devName, query;
    };
    // The empty account still opens the page, with nothing after "id=". Characters that would end
    // the value, such as & and #, are encoded, while text already in URL form passes unchanged and
    // is not encoded twice.
    for (const Case& c : {Case{Settings::global().devName, Settings::global().devName}, Case{"", ""},
                          Case{"A&B C#", "A%26B%20C%23"}, Case{"Caf%C3%A9+Games", "Caf%C3%A9+Games"}}) {
        VantuSdkTestAccess::setDevName(*sdk, c.devName);
        sdk->OpenMoreGame();
        ASSERT_FALSE(Application::openedURLs().empty());
        EXPECT_EQ(Application::openedURLs().back(), page + c.query) << c.devName;
    }
}

// A percent sign is kept if two hex digits follow it, so "ok%2B" is unchanged while "50%" becomes
// "50%25" and "%zz" becomes "%25zz". A plus sign is kept too. Bytes outside ASCII are encoded one
// by one: the two bytes C3 A9 become "%C3%A9".
TEST(StoreLinks, QueryValuesArePercentEncodedExceptTheirUrlForm) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"com.example.game", "com.example.game"},
                 {"com.x.y\r", "com.x.y%0D"},
                 {"a b", "a%20b"},
                 {"x&id=evil", "x%26id%3Devil"},
                 {"50%", "50%25"},
                 {"%zz", "%25zz"},
                 {"ok%2B", "ok%2B"},
                 {"Some+Name", "Some+Name"},
                 {"\xC3\xA9", "%C3%A9"}};
    for (const auto& c : cases)
        EXPECT_EQ(storelinks::encodeQueryValue(c.in), c.out) << c.in;
    EXPECT_EQ(storelinks::detailsPage("https://s.example", "com.a b"),
              "https://s.example/store/apps/details?id=com.a%20b");
}

TEST_F(Facade, QuitAndRateFollowTheirRoutesAndDoNothingWithoutThem) {
    load(0);
    VantuSdk* sdk = VantuSdk::Instance();
    sdk->OnQuitGame(); // no quit prompt yet
    sdk->RateApp();
    int quits = 0, rates = 0;
    // The routes capture local counters by reference, so they must not be called after this test
    // returns; the fixture resets the class state at that point.
    VantuSdk::QuitGameRoute = [&] { ++quits; };
    VantuSdk::RateAppRoute = [&] { ++rates; };
    sdk->OnQuitGame();
    sdk->RateApp();
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(rates, 1);
    EXPECT_FALSE(world->quitRequested()); // the facade itself never quits
}

TEST_F(Facade, MembersWithoutEffectStayQuiet) {
    load(0);
    VantuSdk* sdk = VantuSdk::Instance();
    uint64_t mark = Log::lastSeq();
    sdk->OnExit();
    sdk->ToastTextTest("hi");
    world->tick(1.0f / 60.0f);
    EXPECT_TRUE(android::AndroidBridge::instance().toasts().empty());
    // An unchanged sequence number means that not one line was logged, whatever its level.
    EXPECT_EQ(Log::lastSeq(), mark);
    EXPECT_EQ(sdk->logInfo(), "");
    sdk->TestVideoSuc();
    EXPECT_TRUE(Log::containsSince("watch video suc!!", mark));
}

TEST_F(Facade, AMissingOverlayTemplateFieldMeansNoOverlayAndNoLog) {
    load(2); // its facade has no moregameObj
    world->tick(1.0f / 60.0f);
    EXPECT_EQ(overlaysInActiveScene(), 0);
    for (const auto& l : Log::lines())
        EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

} // namespace
