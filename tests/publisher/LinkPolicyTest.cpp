// Every address the game opens passes the one link policy, whoever asks; the opener is reaped.
#include "tests/publisher/PublisherTestUtil.h"

#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/app/LinkPolicy.h"
#include "src/game/MainMenuScipt.h"
#include "src/game/ModeSelection.h"
#include "src/publisher/AdsManager.h"
#include "src/publisher/StoreLinks.h"
#include "src/ui/Generic_UI_Controllers.h"

using namespace sw;

namespace {

class Links : public ::testing::Test {
protected:
    void SetUp() override {
        dir = ::testing::TempDir() + "/sw_links-" + std::to_string(::getpid());
        std::filesystem::remove_all(dir);
        pubtest::freshState(dir);
        world = std::make_unique<World>(WorldConfig{SW_TEST_DATA});
        World::setCurrent(world.get());
        world->activateScene(std::make_unique<Scene>("Links", 0));
    }
    void TearDown() override {
        // Launching and the opener command are process-wide. Restoring them here also covers a
        // test that stopped early, so later tests do not start processes.
        Application::setLaunchEnabled(false);
        Application::setOpener("xdg-open");
        world.reset();
        DeviceService::resetAll();
    }

public:
    // Public, along with the fields below, because the lambdas in callers() use the fixture from
    // outside its class.
    template <class T>
    T* make() {
        // Makes a new object for each call, so no component carries a link over from the case
        // before.
        return world->createObject("Caller")->addComponent<T>();
    }
    std::string dir;
    std::unique_ptr<World> world;
};

struct Caller {
    const char* who; ///< the name the refusal is logged under
    // Creates the component in the fixture's world, gives it the address and triggers the opening,
    // all in one call.
    std::function<void(Links&, const std::string&)> open;
};

// The last three entries are different classes that log a refusal under the same name, so a
// failure message alone does not tell them apart.
std::vector<Caller> callers() {
    return {
        {"AdsManager.RateUs",
         [](Links& t, const std::string& u) {
             auto* a = t.make<AdsManager>();
             a->rateUsLink = u;
             a->RateUs();
         }},
        {"AdsManager.MoreApps",
         [](Links& t, const std::string& u) {
             auto* a = t.make<AdsManager>();
             a->moreAppsLink = u;
             a->MoreApps();
         }},
        {"OpenOtherLink", [](Links& t, const std::string& u) { t.make<Generic_UI_Controllers>()->OpenOtherLink(u); }},
        {"OpenOtherLink", [](Links& t, const std::string& u) { t.make<MainMenuScipt>()->OpenOtherLink(u); }},
        {"OpenOtherLink", [](Links& t, const std::string& u) { t.make<ModeSelection>()->OpenOtherLink(u); }},
    };
}

TEST_F(Links, EveryCallerOfSceneDataAddressesIsHeldToThePolicy) {
    // An ordinary page on the store host. Without this case a policy that refused everything would
    // pass.
    const std::string good = "https://store.example.com/store/apps/details?id=com.example.other";
    const std::vector<std::string> hostile = {
        "", // nothing checks an empty link in the scene data
        "javascript:alert(1)", "file:///etc/passwd", "--help", "https://elsewhere.example.net/",
        "https://store.example.com@other.net/", "https://store.example.com/" + std::string(3000, 'a'),
        "https://store.example.com/a b", "https://store.example.com/\xc3\xa9"};
    for (const Caller& c : callers()) {
        for (const std::string& url : hostile) {
            // The list and the log are cleared for every address, so what is found afterwards can
            // belong to this one alone.
            Application::clearOpenedURLs();
            Log::clear();
            c.open(*this, url);
            EXPECT_TRUE(Application::openedURLs().empty()) << c.who << " opened '" << url << "'";
            EXPECT_TRUE(Log::containsSince(std::string(c.who) + ": refused")) << c.who << " " << url.substr(0, 60);
        }
        Application::clearOpenedURLs();
        c.open(*this, good);
        EXPECT_EQ(Application::openedURLs(), std::vector<std::string>{good}) << c.who;
    }
}

TEST_F(Links, StorePagesBuiltFromDataStayOnTheStoreHost) {
    // A package line or developer account from data cannot move the page to another host.
    for (std::string id : {"com.x@other.net/", "com.y?a=1#@x", "com.\r\n--help"})
        EXPECT_EQ(linkpolicy::hostOf(storelinks::detailsPage(Settings::global().storeAddress, id)), "store.example.com") << id;
    EXPECT_EQ(linkpolicy::hostOf(storelinks::developerPage(Settings::global().storeAddress, "a@other.net/b")),
              "store.example.com");
}

TEST_F(Links, AStoreAddressWithUserInfoIsASettingsError) {
    std::ifstream in(std::string(SW_TEST_DATA) + "/settings.json");
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    const std::string from = "\"https://store.example.com\"";
    ASSERT_NE(text.find(from), std::string::npos);
    // The quotes are part of the searched text, so exactly one whole JSON value is replaced. The
    // assertion before it matters: replace throws when given npos.
    text.replace(text.find(from), from.size(), "\"https://store.example.com@other.net\"");
    try {
        Settings::parse(text, "settings.json");
        FAIL() << "accepted";
    } catch (const SettingsError& e) {
        // The message has to name both the file and the path of the setting, so that whoever edits
        // the settings can find the entry.
        EXPECT_NE(std::string(e.what()).find("settings.json: /store/address: "), std::string::npos) << e.what();
    }
}

// Counts the children of this process that have exited but have not been waited for, by reading
// the Linux /proc folder. If that folder cannot be opened the result is 0.
int zombieChildren() {
    int n = 0;
    const std::string me = std::to_string(::getpid());
    DIR* d = opendir("/proc");
    while (dirent* e = d ? readdir(d) : nullptr) {
        std::ifstream st(std::string("/proc/") + e->d_name + "/stat");
        std::string line;
        if (!std::getline(st, line)) continue;
        // pid (comm) state ppid ...
        auto close = line.rfind(')');
        // The search runs from the right because a command name may itself contain parentheses.
        // The entry "." leads to /proc/stat, whose first line has none, and is skipped here.
        if (close == std::string::npos) continue;
        // Skips the parenthesis and the space after it. From "42 (true) Z 7 1" the rest is "Z 7
        // 1", which gives state Z and parent 7.
        std::istringstream rest(line.substr(close + 2));
        std::string state, ppid;
        rest >> state >> ppid;
        if (ppid == me && state == "Z") ++n;
    }
    if (d) closedir(d);
    return n;
}

TEST_F(Links, TheOpenerProcessIsReapedWhileTheGameRuns) {
    // This command exits at once, so a child that nobody waits for soon shows up as a zombie.
    Application::setOpener("true");
    Application::setLaunchEnabled(true);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Application::openURL("https://store.example.com/x" + std::to_string(i)));
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Gives the children time to start and exit; a count of zero taken too early could just mean
    // that none had finished.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    while (zombieChildren() > 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(zombieChildren(), 0);
}

} // namespace
