// Settings: the publisher's account values and the store's address, read from
// <dataDir>/settings.json, so no identifier lives in the code. A bad file fails loudly with the
// file, the JSON path and what is wrong.
//
// {
//   "adverts": {"interstitialUnitId": "...", "bannerUnitId": "...", "rewardedVideoUnitId": "...",
//               "videoAdsGameId": "...", "secondAdsKey": "..." (optional)},
//   "store":   {"address": "https://...", "developerAccount": "Name+In+URL+Form", "packageName": "com.x.y"},
//   "links":   {"proLinkUrl": "https://..."},
//   "device":  {"advertReady": true, "advertOutcome": "watched", "loadDelaySeconds": 1.0, "showSeconds": 2.0}
// }
// Every key is required except "device" (defaults below) and "adverts/secondAdsKey" (empty when
// absent); "comment" keys are ignored.
#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

namespace sw {

struct SettingsError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// How the simulated advert networks answer in a normal run (see DeviceConfig).
struct DeviceSettings {
    bool advertReady = true;
    std::string advertOutcome = "watched"; ///< watched | skipped | failed | closed
    float loadDelaySeconds = 0.0f;         ///< s, load request to result
    float showSeconds = 0.0f;              ///< s, an advert on screen
};

struct Settings {
    std::string adUnitId;       ///< interstitial unit id
    std::string adBannerId;     ///< banner unit id
    std::string networkVideoId; ///< rewarded-video unit id; may be empty (no rewarded video from the SDK)
    std::string videoAdsGameId; ///< game id of the video-ads service
    std::string secondAdsKey;   ///< account key of the second adverts SDK (dormant); optional
    std::string storeAddress;   ///< "https://host[/path]", no trailing slash, no query
    std::string devName;        ///< developer account, already in URL form (spaces as '+'); may be empty
    std::string packageName;    ///< the app's own package id
    std::string proLinkUrl;     ///< the main menu's link to another product
    DeviceSettings device;
    std::string file; ///< where they were read from

    /// Reads <dataDir>/settings.json. Throws SettingsError "FILE: /json/path: what".
    static Settings load(const std::string& dataDir);
    static Settings parse(std::string_view text, const std::string& fileName);

    /// The settings the game reads. When none were set, loads them from the current world's data
    /// folder (throws SettingsError when that fails or no world exists).
    static const Settings& global();
    static void setGlobal(Settings s);
    static bool hasGlobal();
    /// Loads <dataDir>/settings.json as the global settings and applies its device block.
    static const Settings& loadGlobal(const std::string& dataDir);
};

} // namespace sw
