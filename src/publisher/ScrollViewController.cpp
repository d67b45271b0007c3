/*
 * Runs a three-page carousel off one scaled clock. start puts the strip on page 0; update moves it
 * on, recolours the dots and sets the shared page index. place comes last, so the strip shows
 * where the frame's steps left it.
 */
#include "src/publisher/ScrollViewController.h"

#include "engine/core/Time.h"
#include "src/publisher/PageDots.h"
#include "src/publisher/UISdkInterstitial.h"

using sw::Color;

namespace {
// Written as 0 and 255 on the 0..1 scale; a widget clamps them to opaque black and white.
const Color kBlack = Color::black();
const Color kWhite = Color::white();
} // namespace

void ScrollViewController::start() {
    distance = UISdkInterstitial::kPage0;
    UISdkInterstitial::_index = 0;
    place();
    colourPageDots(dot1, dot2, dot3, kBlack, kWhite, kWhite);
}

void ScrollViewController::update() {
    const float dt = sw::Time::deltaTime();
    time += dt;
    const float t = time;
    // This step ends once the strip is below 0, so it cannot pull page 2 back. Just after 5 s both
    // steps can run in one frame, and the later one settles dots and index.
    if (t > 1.0f && distance >= 0.0f) {
        distance = sw::mathf::smoothDamp(distance, 0.0f, bounceFri, kSmoothTime, dt);
        colourPageDots(dot1, dot2, dot3, kWhite, kBlack, kWhite);
        UISdkInterstitial::_index = 1;
    }
    if (t > 5.0f && t < 10.0f) {
        distance = sw::mathf::smoothDamp(distance, -UISdkInterstitial::kPage0, bounceFri, kSmoothTime, dt);
        colourPageDots(dot1, dot2, dot3, kWhite, kWhite, kBlack);
        UISdkInterstitial::_index = 2;
    }
    if (t > 10.0f) {
        distance = UISdkInterstitial::kPage0;
        colourPageDots(dot1, dot2, dot3, kBlack, kWhite, kWhite);
        time = 0.0f;
        UISdkInterstitial::_index = 0;
    }
    place();
}

void ScrollViewController::place() {
    contentVec = {distance, 0, 0};
    if (sw::Transform* tr = content.get())
        tr->setLocalPosition(contentVec);
}
