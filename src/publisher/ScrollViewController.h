// ScrollViewController: a second carousel over the same three strip positions as the pop-up page
// (892, 0, -892), switching at 1, 5 and 10 s with critically damped smoothing in scaled time and
// black dots. It drives UISdkInterstitial::_index. It starts its cycle on its first frame only;
// while hidden its clock and strip stand still and it resumes where it stopped.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"

class ScrollViewController : public sw::Component {
public:
    static constexpr float kSmoothTime = 0.3f; ///< s

    sw::Ref<sw::Transform> content; ///< the strip
    float distance = 0.0f;          ///< strip local x
    float time = 0.0f;              ///< s of scaled time in the cycle
    sw::Ref<sw::Image> dot1, dot2, dot3;

    void start() override;
    void update() override;

    float velocity() const { return bounceFri; }

private:
    void place();

    sw::Vec3 contentVec{};
    float bounceFri = 0.0f; ///< the smoothing's velocity, shared by both targets, never reset
};
