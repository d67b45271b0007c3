// UISdkInterstitial: the pop-up promotion page. A strip of three large pictures (catalogue entries
// 0, 1, 2) steps through its pages by itself at 3, 6 and 9 s of scaled time while it is shown,
// sliding at a constant speed in unscaled time, so a slide that began finishes even while the
// game is paused. It shows the current entry's icon, title and a made-up review count, and opens
// the current entry's store page.
//
// `_index` is one page index for the process, shared with ScrollViewController: whichever ran
// last in a frame decides what this page shows and opens.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

class UISdkInterstitial : public sw::Component {
public:
    static constexpr float kPage0 = 892.0f; ///< strip local x of page 0; 0 is page 1, -892 page 2

    // --- scene data ---
    sw::Ref<sw::Transform> content;               ///< the strip of pictures, moved along its local x
    float distance = 0.0f;                        ///< strip local x
    float time = 0.0f;                            ///< s of scaled time in the current cycle
    sw::Ref<sw::Image> dot1, dot2, dot3;          ///< page dots of pages 0, 1, 2
    std::vector<sw::Ref<sw::RawImage>> pop_image; ///< the strip's pictures, in page order
    sw::Ref<sw::RawImage> pop_icon;
    sw::Ref<sw::Text> pop_name;
    sw::Ref<sw::Text> pop_pinglun; ///< review count of the current page

    static inline int _index = 0; ///< current page 0..2, shared by both carousels

    /// The page whose first frame ran last (nullptr before any); no search.
    static UISdkInterstitial* Instance() { return _instance.get(); }

    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override { UpdateScroll(); }

    void UpdateScroll();
    void OpenBigURL();
    void QuitGame_BtnNo();
    void QuitGame_BtnYes();
    void QuitGame_BtnMoreGame();
    void OnBtnCloseClick(sw::SceneObject* obj);
    void OnDownloadClick() {}

    /// "(" n div 1000 "," n mod 1000 ")" for n drawn from 1000..4999: 2034 gives "(2,34)".
    static std::string ReviewText(int n);
    const std::array<std::string, 3>& reviewTexts() const { return pinglunNum; }

    static void ResetClassState();

private:
    sw::Routine SetUp();
    void OpenCurBannerUrl(sw::SceneObject* obj);
    void UpdateCurBanner() {}
    void CheckDot() {}

    sw::Vec3 contentVec{};
    float bounceFri = 3000.0f; ///< units per s of unscaled time
    std::array<std::string, 3> pinglunNum;
    bool contentFaultLogged = false;
    static inline sw::Ref<UISdkInterstitial> _instance;
};
