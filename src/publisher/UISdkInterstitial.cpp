/*
 * Drives the promotion page from one clock. onEnable restarts the clock, draws new review counts
 * and starts SetUp, which fills the pictures and puts the strip on page 0 after a short wait. From
 * then on UpdateScroll moves the strip, sets the shared page index and copies that entry's details
 * from MoreGames. The buttons act on the same index.
 */
#include "src/publisher/UISdkInterstitial.h"

#include <algorithm>
#include <stdexcept>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "src/publisher/MoreGames.h"
#include "src/publisher/PageDots.h"
#include "src/publisher/VantuSdk.h"

using sw::Color;

namespace {
const Color kGray = Color::grey();
const Color kWhite = Color::white();
} // namespace

std::string UISdkInterstitial::ReviewText(int n) {
    return "(" + std::to_string(n / 1000) + "," + std::to_string(n % 1000) + ")";
}

void UISdkInterstitial::onEnable() {
    time = 0.0f;
    for (std::string& t : pinglunNum)
        t = ReviewText(sw::Random::range(1000, 5000));
    // Lets a short catalogue be reported once more at each showing.
    contentFaultLogged = false;
    startRoutine(SetUp());
}

void UISdkInterstitial::onDisable() {
    _index = 0;
    time = 0.0f;
}

void UISdkInterstitial::start() {
    _instance = this;
}

sw::Routine UISdkInterstitial::SetUp() {
    // UpdateScroll may already run during this wait, with the strip still where the last showing
    // left it; the lines after the loop put it back on page 0.
    co_await sw::waitSeconds(0.1f);
    if (MoreGames* mg = MoreGames::Instance())
        for (size_t i = 0; i < pop_image.size(); ++i)
            if (sw::RawImage* img = pop_image[i].get())
                img->texture = mg->GetBannerTexture(static_cast<int>(i)); // throws past the last picture
    distance = kPage0;
    _index = 0;
    contentVec = {kPage0, 0, 0};
    if (sw::Transform* t = content.get())
        t->setLocalPosition(contentVec);
    colourPageDots(dot1, dot2, dot3, kGray, kWhite, kWhite);
}

void UISdkInterstitial::UpdateScroll() {
    time += sw::Time::deltaTime();
    const float t = time;
    // At 3000 units per s a 0.02 s frame moves the strip 60 units, so the 892 units between two
    // pages take 15 frames.
    const float step = sw::Time::unscaledDeltaTime() * bounceFri;
    if (t > 3.0f && distance > 0.0f) {
        // The clamp lands the strip on exactly 0, which ends this step and leaves the strip to the
        // next one.
        distance = std::max(distance - step, 0.0f);
        colourPageDots(dot1, dot2, dot3, kWhite, kGray, kWhite);
        _index = 1;
    }
    if (t > 6.0f && t < 9.0f) {
        distance = std::max(distance - step, -kPage0);
        colourPageDots(dot1, dot2, dot3, kWhite, kWhite, kGray);
        _index = 2;
    }
    if (t > 9.0f) {
        distance = kPage0;
        colourPageDots(dot1, dot2, dot3, kGray, kWhite, kWhite);
        time = 0.0f;
        _index = 0;
    }
    contentVec = {distance, 0, 0};
    if (sw::Transform* tr = content.get())
        tr->setLocalPosition(contentVec);

    // The strip has moved by now, so a missing catalogue holds back only the icon, title and
    // review count.
    MoreGames* mg = MoreGames::Instance();
    if (!mg)
        return;
    // The fields are filled in order, and the first lookup that throws leaves the rest showing
    // what they had.
    try {
        if (sw::RawImage* icon = pop_icon.get())
            icon->texture = mg->GetBannerIconTexture(_index);
        if (sw::Text* name = pop_name.get())
            name->text = mg->GetBannerTitle(_index);
        if (sw::Text* reviews = pop_pinglun.get())
            reviews->text = pinglunNum.at(static_cast<size_t>(_index));
    } catch (const std::out_of_range& e) {
        // A catalogue shorter than the page: the step stops here every frame; say so once.
        if (!contentFaultLogged)
            sw::Log::error(std::string("UISdkInterstitial: ") + e.what());
        contentFaultLogged = true;
    }
}

void UISdkInterstitial::OpenBigURL() {
    if (MoreGames* mg = MoreGames::Instance())
        mg->ClickSpecialUrl(_index);
}

void UISdkInterstitial::OpenCurBannerUrl(sw::SceneObject*) {
    OpenBigURL();
}

void UISdkInterstitial::QuitGame_BtnNo() {
    gameObject().setActive(false);
}

void UISdkInterstitial::QuitGame_BtnYes() {
    sw::Application::quit();
}

void UISdkInterstitial::QuitGame_BtnMoreGame() {
    if (VantuSdk* v = VantuSdk::Instance())
        v->OpenMoreGame();
}

void UISdkInterstitial::OnBtnCloseClick(sw::SceneObject*) {
    gameObject().setActive(false);
}

void UISdkInterstitial::ResetClassState() {
    _index = 0;
    _instance = nullptr;
}
