// VideoAdsService: a stand-in for the video-ads service. Initialised with a game id; its
// placements are ready when DeviceConfig says so; a show lasts showDuration() of frame time and
// its result (failed, skipped, finished) is delivered on the main thread, in the frame loop
// (DeviceService calls advance() at the start of every frame). Main thread only.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sw {

enum class ShowResult { Failed = 0,
                        Skipped = 1,
                        Finished = 2 };

class VideoAdsService {
public:
    static VideoAdsService& instance();

    void initialize(std::string gameId, bool testMode);
    bool isInitialized() const { return initialized_; }
    bool isSupported() const { return true; }
    bool isShowing() const { return showing_; }
    bool testMode() const { return testMode_; }
    const std::string& gameId() const { return gameId_; }

    /// The default placement can show now.
    bool isReady() const;
    /// A named placement ("" is the default one); every placement here fills alike.
    bool isReady(std::string_view placementId) const;
    /// Shows `placementId` ("" for the default one); `onResult` runs once, on the main thread, in a
    /// later frame: failed at once when nothing is ready, else by DeviceConfig's outcome.
    void show(std::string_view placementId, std::function<void(ShowResult)> onResult);

    /// Main thread, once a frame.
    void advance(float unscaledDt);

    /// Placements shown so far ("" for the default), in order (tests).
    const std::vector<std::string>& shownPlacements() const { return shown_; }
    void reset();

private:
    struct Pending {
        std::function<void(ShowResult)> onResult;
        ShowResult result;
        float remaining;
        bool waitOneFrame; ///< results never arrive inside the call that asked for them
        bool onScreen;     ///< a real show (not a refused one)
    };
    bool initialized_ = false;
    bool testMode_ = false;
    bool showing_ = false;
    std::string gameId_;
    std::vector<Pending> pending_;
    std::vector<std::string> shown_;
};

} // namespace sw
