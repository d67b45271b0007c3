/*
 * Turns the catalogue text into title, store id and description lists, then serves entries from
 * them by index. awake parses the text, settles which copy is the live one and hooks the rating
 * route into VantuSdk; start hides the panels. Opening an entry goes through ClickUrl, which also
 * stores a mark in the preferences; ShowLocalAd reads those marks and stays quiet once all three
 * are set. The parsed lists belong to the component, while the instance and the title count are
 * shared by the process.
 */
#include "src/publisher/MoreGames.h"

#include <stdexcept>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/device/AndroidBridge.h"
#include "engine/device/Settings.h"
#include "engine/prefs/PreferenceStore.h"
#include "src/publisher/StoreLinks.h"
#include "src/publisher/VantuSdk.h"

using sw::android::AndroidJavaClass;
using sw::android::AndroidJavaObject;

namespace {

// Tests for a negative index before the cast, as the cast would turn it into a huge unsigned
// value. With 2 entries, index 2 throws "ClickUrl: index 2 out of range (2 entries)" when called
// from ClickUrl. The result refers into the list, so it must not be kept across a SetContents
// call, which refills the lists.
const std::string& at(const std::vector<std::string>& list, int i, const char* what) {
    if (i < 0 || static_cast<size_t>(i) >= list.size())
        throw std::out_of_range(std::string(what) + ": index " + std::to_string(i) + " out of range (" +
                                std::to_string(list.size()) + " entries)");
    return list[static_cast<size_t>(i)];
}

std::string urlKey(int i) {
    return "url_" + std::to_string(i);
}

void openDetailsPage(const std::string& packageId) {
    sw::Application::openURL(storelinks::detailsPage(sw::Settings::global().storeAddress, packageId), "MoreGames");
}

} // namespace

// The search runs while no live copy is known, and its result is cached for later calls. With no
// current world the result is null, and the next call tries again.
MoreGames* MoreGames::Instance() {
    if (MoreGames* m = _instance.get())
        return m;
    sw::World* w = sw::World::current();
    _instance = w ? w->findObjectOfType<MoreGames>() : nullptr;
    return _instance.get();
}

void MoreGames::awake() {
    SetContents();
    count = static_cast<int>(moregame_titles.size());
    // The catalogue is optional: without three complete entries the game runs on and says what it skips.
    if (!HasPopUpEntries()) {
        // Gives the most basic cause first: a load error, then a resource without a name, then the
        // counts that came out of the parse.
        std::string why = !gameInfo.error.empty() ? gameInfo.error
                          : gameInfo.name.empty() ? std::string("no catalogue text")
                                                  : "'" + gameInfo.name + "' gives " + std::to_string(moregame_titles.size()) +
                                                        " titles and " + std::to_string(moregame_url.size()) + " store ids";
        sw::Log::warning("Cross-promotion catalogue unusable (" + why + ", " + std::to_string(icon_sprite.size()) + " icons, " +
                         std::to_string(big_sprite.size()) + " pictures; " + std::to_string(kPopUpEntries) +
                         " complete entries are needed): the promotion pop-up is skipped");
    }
    MoreGames* live = _instance.get();
    if (live && live != this) {
        // The return keeps a later copy from replacing the instance or the rating route; by now it
        // has already parsed its own text and set the shared count.
        world().destroy(&gameObject());
        return;
    }
    _instance = this;
    world().dontDestroyOnLoad(&gameObject());
    // The lambda captures nothing and calls a static method, so the route doesn't depend on this
    // object staying alive.
    VantuSdk::RateAppRoute = [] { MoreGames::RateCurApp(); };
}

void MoreGames::start() {
    _instance = this;
    HideAllObjs();
}

// Clears the lists first, so a repeated call replaces the entries instead of adding to them.
void MoreGames::SetContents() {
    moregame_titles.clear();
    moregame_des.clear();
    moregame_url.clear();
    std::vector<std::string> lines;
    const std::string& text = gameInfo.text;
    size_t from = 0;
    // Splits so that the text after the last line feed is a line too: "a\nb\n" gives "a", "b" and
    // an empty third line, and an empty text gives one empty line.
    for (;;) {
        size_t lf = text.find('\n', from);
        lines.push_back(text.substr(from, lf == std::string::npos ? std::string::npos : lf - from));
        if (lf == std::string::npos)
            break;
        from = lf + 1;
    }
    // Less than one full record leaves all three lists empty. The error is logged once per
    // non-empty line, so an empty text logs nothing here.
    if (lines.size() < 3) {
        for (const std::string& l : lines)
            if (!l.empty())
                sw::Log::error("contents has error.");
        return;
    }
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::string& l = lines[n];
        if (l.empty())
            continue;
        switch (n % 3) {
        case 0:
            moregame_titles.push_back(l);
            break;
        case 1:
            if (l.find("com.") != std::string::npos)
                moregame_url.push_back(l);
            break;
        default:
            moregame_des.push_back(l);
            break;
        }
    }
}

void MoreGames::HideAllObjs() {
    for (const auto* r : {&moreGameObj, &quitGameObj, &popAdObj})
        if (sw::SceneObject* o = r->get())
            o->setActive(false);
}

void MoreGames::ShowMoreGames() {
    if (sw::SceneObject* o = moreGameObj.get())
        o->setActive(true);
    if (sw::SceneObject* o = quitGameObj.get())
        o->setActive(false);
    if (sw::SceneObject* o = popAdObj.get())
        o->setActive(false);
}

// The pop-up shows entries 0 to 2, each title with its icon and picture: with fewer than three
// complete entries it would put one game's title under another's picture, so it stays shut.
bool MoreGames::HasPopUpEntries() const {
    // Descriptions aren't counted, so a catalogue without them can still open the pop-up.
    return moregame_titles.size() >= kPopUpEntries && moregame_url.size() >= kPopUpEntries &&
           icon_sprite.size() >= kPopUpEntries && big_sprite.size() >= kPopUpEntries;
}

void MoreGames::ShowLocalAd() {
    // Tested before the entry check, so a player who has opened all three entries causes no
    // warning about the catalogue.
    if (AllClickUrl())
        return;
    if (!HasPopUpEntries()) {
        sw::Log::warning("MoreGames: the pop-up needs " + std::to_string(kPopUpEntries) + " complete entries, the catalogue has " +
                         std::to_string(moregame_titles.size()) + " titles, " + std::to_string(moregame_url.size()) +
                         " store ids, " + std::to_string(icon_sprite.size()) + " icons and " +
                         std::to_string(big_sprite.size()) + " pictures; not shown");
        return;
    }
    if (sw::SceneObject* o = popAdObj.get())
        o->setActive(true);
    if (sw::SceneObject* o = moreGameObj.get())
        o->setActive(false);
    if (sw::SceneObject* o = quitGameObj.get())
        o->setActive(false);
}

// A key that was never saved reads as 0 and counts as not opened; the saved values 1, 2 and 3 all
// pass the test.
bool MoreGames::AllClickUrl() const {
    const sw::PreferenceStore& p = sw::PreferenceStore::global();
    for (int i = 0; i < 3; ++i)
        if (p.getInt(urlKey(i), 0) < 1)
            return false;
    return true;
}

void MoreGames::ClickUrl(int _idx) {
    // The index is checked while the argument is evaluated, so a bad one throws before a page
    // opens or a mark is saved.
    openDetailsPage(at(moregame_url, _idx, "ClickUrl"));
    SaveClickUrlIdx(_idx);
}

void MoreGames::ClickSpecialUrl(int _idx) {
    ClickUrl(_idx);
}

// Saves the index plus one: entry 0 stores 1 under "url_0", since a stored 0 would read as not
// opened. Entries from 3 up open their page but leave no mark.
void MoreGames::SaveClickUrlIdx(int _idx) {
    if (_idx >= 0 && _idx <= 2)
        sw::PreferenceStore::global().setInt(urlKey(_idx), _idx + 1);
}

const std::string& MoreGames::GetBannerIconTexture(int _idx) const {
    return at(icon_sprite, _idx, "icon_sprite");
}
// Reads the same list as GetBannerIconTexture, so a change to icon_sprite shows in both.
const std::string& MoreGames::GetNormalIconTexture(int _idx) const {
    return at(icon_sprite, _idx, "icon_sprite");
}
const std::string& MoreGames::GetBannerTexture(int _idx) const {
    return at(big_sprite, _idx, "big_sprite");
}
const std::string& MoreGames::GetBannerTitle(int _idx) const {
    return at(moregame_titles, _idx, "moregame_titles");
}
const std::string& MoreGames::GetMoreGameTitle(int _idx) const {
    return at(moregame_titles, _idx, "moregame_titles");
}
const std::string& MoreGames::GetMoreGameDes(int _idx) const {
    return at(moregame_des, _idx, "moregame_des");
}

// Hands over to VantuSdk instead of showing moreGameObj itself; without a VantuSdk instance
// nothing happens. The two methods below take the same path.
void MoreGames::OpenMoreGames() {
    if (VantuSdk* v = VantuSdk::Instance())
        v->OpenMoreGame();
}
void MoreGames::OpenMoreGamesFromQuit() {
    OpenMoreGames();
}
void MoreGames::OpenQuitGame() {
    OpenMoreGames();
}

void MoreGames::CloseQuitGame() {
    if (sw::SceneObject* o = quitGameObj.get())
        o->setActive(false);
}

void MoreGames::ClosePopAd() {
    if (sw::SceneObject* o = popAdObj.get())
        o->setActive(false);
}

void MoreGames::CloseApp() {
    sw::Application::quit();
}

void MoreGames::RateApp() {
    RateCurApp();
}

void MoreGames::RateCurApp() {
    if (!sw::Application::isAndroid())
        return;
    std::string package;
    {
        // Declared in this order, the handles go context, activity, class; also on a throw.
        AndroidJavaClass player(sw::android::AndroidBridge::kPlayerClass);
        AndroidJavaObject activity = player.getStatic<AndroidJavaObject>("currentActivity");
        AndroidJavaObject context = activity.call<AndroidJavaObject>("getApplicationContext");
        package = context.call<std::string>("getPackageName");
    }
    // Placed after the block so that the Java handles are already released; the package name
    // outlives them as a std::string.
    openDetailsPage(package);
}

void MoreGames::DownloadForFree() {
    sw::Log::info("download for free!");
}
void MoreGames::DownGame() {
    sw::Log::info("download game!");
}

// Covers this class's statics alone: the saved "url_" marks and VantuSdk::RateAppRoute stay as
// they are.
void MoreGames::ResetClassState() {
    count = 0;
    _instance = nullptr;
}
