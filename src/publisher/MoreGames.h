// MoreGames: the local cross-promotion catalogue. The publisher's other games come from a text
// resource of three-line records (title, store package id, description) beside two texture lists
// (icons, large pictures) from the scene data; nothing is downloaded. It opens an entry's store
// page and remembers which of the first three the player opened ("url_0".."url_2"), gates the
// pop-up page on those, and opens the running app's own page for rating.
//
// One catalogue per process: it lives in the promotion overlay that VantuSdk instantiates and
// keeps that object across scene loads; a later copy destroys its own object.
//
// Catalogue lines are cut at line feeds only (a carriage return stays on its line, nothing is
// trimmed); line n has role n mod 3. Empty lines add nothing but still count, and a package line
// without "com." is dropped, so each list can slip against the others: nothing lines them up.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "src/publisher/TextResource.h"

class MoreGames : public sw::Component {
public:
    // --- scene data ---
    std::vector<std::string> icon_sprite; ///< icon texture of entry i at index i
    std::vector<std::string> big_sprite;  ///< large picture of entry i at index i
    TextResource gameInfo;                ///< the catalogue text
    sw::Ref<sw::SceneObject> moreGameObj; ///< panel of the more-games list page
    sw::Ref<sw::SceneObject> quitGameObj; ///< panel of the overlay's quit page
    sw::Ref<sw::SceneObject> popAdObj;    ///< panel of the pop-up promotion page

    static inline int count = 0; ///< titles in the catalogue of the copy created last

    /// The live catalogue, else the first one found among the loaded objects (nullptr when none).
    static MoreGames* Instance();

    void awake() override;
    void start() override;

    void SetContents();
    void HideAllObjs();
    void ShowLocalAd();
    /// Opens the list page in place of the quit page and the pop-up (the quit prompt's OUR GAMES,
    /// bound before ShowLocalAd, which puts the pop-up over it while its gate is open).
    void ShowMoreGames();

    // Index errors throw std::out_of_range before anything is opened or stored.
    void ClickUrl(int _idx);
    void ClickSpecialUrl(int _idx);
    const std::string& GetBannerIconTexture(int _idx) const;
    const std::string& GetNormalIconTexture(int _idx) const;
    const std::string& GetBannerTexture(int _idx) const;
    const std::string& GetBannerTitle(int _idx) const;
    const std::string& GetMoreGameTitle(int _idx) const;
    const std::string& GetMoreGameDes(int _idx) const;

    void OpenMoreGames();
    void OpenMoreGamesFromQuit();
    void OpenQuitGame();
    void CloseMoreGames() {}
    void CloseQuitGame();
    void ClosePopAd();
    void CloseApp();
    void RateApp();
    /// The store page of the running app itself; Android only. A failing bridge call passes on.
    static void RateCurApp();
    void DownloadForFree();
    void DownGame();

    /// Process-wide state back to a fresh start (tests).
    static void ResetClassState();

private:
    friend struct MoreGamesTestAccess;
    bool AllClickUrl() const;
    bool HasPopUpEntries() const;
    void SaveClickUrlIdx(int _idx);

    static constexpr size_t kPopUpEntries = 3; ///< the pop-up's pages, entries 0 to 2

    std::vector<std::string> moregame_titles;
    std::vector<std::string> moregame_des;
    std::vector<std::string> moregame_url;
    static inline sw::Ref<MoreGames> _instance;
};
