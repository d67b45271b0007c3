/*
 * Drives the quit prompt and its back-key handler through small scenes written to disk, then
 * through the overlay the game ships. The scenes differ in whether they hold the facade, the
 * prompt or neither, so loading one by index picks the situation under test. Key presses go
 * through the Input service and are seen when the world ticks, while button methods are called
 * directly. Results are read from the panel's active flag, the world's quit request and the
 * process-wide list of opened addresses, which freshState empties between tests.
 */
#include "tests/publisher/PublisherTestUtil.h"
#include <unistd.h>

#include "engine/input/Input.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/EngineTypes.h"
#include "src/publisher/QuitGameNormal.h"
#include "src/publisher/RateMoreGame.h"

using namespace sw;

namespace {

// Scene indices follow the order in build.json: 0 menu has facade, prompt and key handler; 1 level
// has prompt and key handler; 2 bare has none of them; 3 keysonly has facade and key handler.
// Reordering that list changes what the load calls in the tests mean.
class QuitPrompt : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart, but tests within one process share this path,
        // so leftovers are removed first; freshState itself deletes only prefs.txt.
        dir = ::testing::TempDir() + "/sw_pub_quit-" + std::to_string(::getpid());
        std::filesystem::remove_all(dir);
        pubtest::freshState(dir);
        pubtest::writeFile(dir + "/build.json", R"({"scenes": ["scenes/menu.json", "scenes/level.json",
            "scenes/bare.json", "scenes/keysonly.json"]})");
        // The same prompt goes into scenes 0 and 1, so loading the second after the first brings
        // in a duplicate. Its panel starts inactive, and quitgameObj names it by path.
        const std::string prompt = R"({"name": "Prompt", "components": [{"type": "QuitGameNormal",
            "quitgameObj": "Prompt/Panel"}, {"type": "RateMoreGame"}], "children": [{"name": "Panel", "active": false}]})";
        pubtest::writeFile(dir + "/scenes/menu.json", R"({"name": "Menu", "objects": [
            {"name": "Publisher", "components": [{"type": "VantuSdk"}]}, )" +
                                                          prompt + "]}");
        pubtest::writeFile(dir + "/scenes/level.json", R"({"name": "Level", "objects": [)" + prompt + "]}");
        pubtest::writeFile(dir + "/scenes/bare.json", R"({"name": "Bare", "objects": [{"name": "Thing"}]})");
        pubtest::writeFile(dir + "/scenes/keysonly.json", R"({"name": "Keys", "objects": [
            {"name": "Publisher", "components": [{"type": "VantuSdk"}]},
            {"name": "Keys", "components": [{"type": "RateMoreGame"}]}]})");
        SceneLoader::clearTemplateCache();
        world = std::make_unique<World>(WorldConfig{dir});
        ASSERT_EQ(world->loadBuildList(), "");
    }
    void TearDown() override {
        // The world goes before the class-level state is cleared, so its components are destroyed
        // while that state still stands.
        world.reset();
        pubtest::freshState(dir);
    }
    void load(int index) {
        ASSERT_EQ(world->loadSceneNow(index), "");
        world->tick(1.0f / 60.0f);
    }
    /// A fresh world with the facade and the overlay the game ships, after its first frame.
    void shippedOverlay() {
        // The overlay comes from SW_TEST_DATA, so the fixture's world is dropped and a new one
        // rooted there takes its place.
        world.reset();
        registerEngineTypes();
        world = std::make_unique<World>(WorldConfig{SW_TEST_DATA});
        World::setCurrent(world.get());
        world->activateScene(std::make_unique<Scene>("Empty", 0));
        world->createObject("Publisher")->addComponent<VantuSdk>();
        ASSERT_NE(world->instantiate("PromotionOverlay"), nullptr);
        world->tick(1.0f / 60.0f);
    }
    // One frame sees the key down and the next sees it up, so a following tap counts as a new
    // press.
    void tap(const std::string& key) {
        Input& in = world->service<Input>();
        in.pressKey(key);
        world->tick(1.0f / 60.0f);
        in.releaseKey(key);
        world->tick(1.0f / 60.0f);
    }
    // Null when no prompt exists or its panel reference is empty. Instance is asked on each call,
    // so after a load this is the surviving prompt's panel.
    SceneObject* panel() const {
        QuitGameNormal* q = QuitGameNormal::Instance();
        return q ? q->quitgameObj.get() : nullptr;
    }

    std::string dir;
    std::unique_ptr<World> world;
};

TEST_F(QuitPrompt, TheBackKeyOpensThePromptThroughTheFacadeAndNeverClosesIt) {
    load(0);
    ASSERT_NE(panel(), nullptr);
    EXPECT_FALSE(panel()->activeSelf());
    for (const char* other : {"q", "return", "space", "backspace"})
        tap(other);
    EXPECT_FALSE(panel()->activeSelf());

    Input& in = world->service<Input>();
    in.pressKey("escape");
    world->tick(1.0f / 60.0f);
    EXPECT_TRUE(panel()->activeSelf());
    // The panel is closed by hand while the key stays down. If a held key counted as a new press,
    // one of the next two frames would open it again.
    QuitGameNormal::Instance()->UnShowUI();
    world->tick(1.0f / 60.0f); // held: no repeat
    world->tick(1.0f / 60.0f);
    EXPECT_FALSE(panel()->activeSelf());
    in.releaseKey("escape");
    world->tick(1.0f / 60.0f);

    tap("escape");
    tap("escape"); // a second press leaves it open
    EXPECT_TRUE(panel()->activeSelf());
    EXPECT_FALSE(world->quitRequested());
    EXPECT_EQ(Time::timeScale(), 1.0f); // the prompt leaves time alone
}

TEST_F(QuitPrompt, OnDesktopEscapeOpensItToo) {
    Application::setPlatform(RuntimePlatform::Desktop);
    load(0);
    tap("escape");
    EXPECT_TRUE(panel()->activeSelf());
}

TEST_F(QuitPrompt, BeforeAnyPromptExistsInstanceIsNoneAndTheBackKeyDoesNothing) {
    load(3); // a facade and a back-key handler, no prompt
    EXPECT_EQ(QuitGameNormal::Instance(), nullptr);
    tap("escape");
    // The facade is also asked directly, without the key handler in between.
    VantuSdk::Instance()->OnQuitGame();
    EXPECT_FALSE(world->quitRequested());
}

TEST_F(QuitPrompt, WithoutAFacadeTheHandlersDoNothing) {
    load(1); // a prompt and a back-key handler, no facade
    tap("escape");
    EXPECT_FALSE(panel()->activeSelf());
    auto* keys = world->findObjectOfType<RateMoreGame>();
    keys->RateUs();
    keys->OpenMoreGame();
    QuitGameNormal::Instance()->RateApp();
    QuitGameNormal::Instance()->MoreGame();
    EXPECT_TRUE(Application::openedURLs().empty());
}

TEST_F(QuitPrompt, ALaterCopyDestroysItselfAndAnOpenPromptStaysOpenAcrossLoads) {
    load(0);
    QuitGameNormal* first = QuitGameNormal::Instance();
    EXPECT_EQ(first->gameObject().scene(), &world->persistentScene());
    first->ShowUI();
    first->ShowUI(); // again: nothing changes
    // level.json brings its own prompt. After the load's frame the count is one and the pointer is
    // unchanged, so it is the newcomer that went.
    load(1);
    EXPECT_EQ(QuitGameNormal::Instance(), first);
    EXPECT_EQ(world->findObjectsOfType<QuitGameNormal>(true).size(), 1u);
    EXPECT_TRUE(panel()->activeSelf());
    // The bare scene holds no prompt, so the one still found can only be the one kept in the
    // persistent scene.
    load(2);
    EXPECT_EQ(QuitGameNormal::Instance(), first);
    EXPECT_TRUE(panel()->activeSelf());
}

TEST_F(QuitPrompt, ItsButtonsRateShowTheOtherGamesCloseAndQuit) {
    load(0);
    QuitGameNormal* q = QuitGameNormal::Instance();
    q->ShowUI();
    const std::string store = Settings::global().storeAddress;
    // The rating page comes from the catalogue; with none, rating opens nothing.
    q->RateApp();
    EXPECT_TRUE(Application::openedURLs().empty());
    q->MoreGame();
    ASSERT_EQ(Application::openedURLs().size(), 1u);
    EXPECT_EQ(Application::openedURLs().back(),
              store + "/store/apps/developer?id=" + Settings::global().devName);
    world->findObjectOfType<RateMoreGame>()->OpenMoreGame();
    EXPECT_EQ(Application::openedURLs().size(), 2u);
    q->UnShowUI();
    EXPECT_FALSE(panel()->activeSelf());
    EXPECT_FALSE(world->quitRequested());
    q->QuitGame();
    EXPECT_TRUE(world->quitRequested());
}

TEST_F(QuitPrompt, TheShippedOverlayRatesThroughItsCatalogue) {
    ASSERT_NO_FATAL_FAILURE(shippedOverlay());
    QuitGameNormal* q = QuitGameNormal::Instance();
    ASSERT_NE(q, nullptr);
    VantuSdk::Instance()->OnQuitGame();
    EXPECT_TRUE(q->quitgameObj->activeSelf());
    q->RateApp();
    ASSERT_EQ(Application::openedURLs().size(), 1u);
    EXPECT_EQ(Application::openedURLs().back(),
              Settings::global().storeAddress + "/store/apps/details?id=" + Settings::global().packageName);
    Application::setPlatform(RuntimePlatform::Desktop);
    world->findObjectOfType<RateMoreGame>()->RateUs();
    EXPECT_EQ(Application::openedURLs().size(), 1u); // not on Android: nothing
}

// Modal from the frame it opens: anywhere on the screen a pointer meets the prompt's own
// backdrop, before the mask behind all panels follows.
TEST_F(QuitPrompt, TheShippedPromptTakesEveryPointerFromTheFrameItOpens) {
    ASSERT_NO_FATAL_FAILURE(shippedOverlay());
    // No tick follows the opening, so the hit tests below run before any further frame.
    VantuSdk::Instance()->OnQuitGame();
    UiEventSystem& ui = world->service<UiEventSystem>();
    for (Vec2 p : {Vec2{2, 2}, Vec2{1278, 718}, Vec2{640, 40}, Vec2{20, 360}}) {
        SceneObject* hit = ui.widgetAt(p);
        ASSERT_NE(hit, nullptr) << p.x << "," << p.y;
        // rfind with position 0 can match only at the start, so this asks whether the path begins
        // with the prompt's panel; objects below the panel pass too.
        EXPECT_EQ(hit->path().rfind("PromotionOverlay/QuitPanel", 0), 0u) << hit->path();
    }
}

} // namespace
