// UISdkMoreGame: the more-games list page. Its slots are filled once, on its first frame, from
// the catalogue (children "Icon", "Title", "Des"); slots past the catalogue are hidden. A clicked
// object's name carries the entry index after a fixed prefix: 4 characters for an icon
// ("Slot2"), 6 for a banner ("Banner2").
#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class UISdkMoreGame : public sw::Component {
public:
    std::vector<sw::Ref<sw::SceneObject>> allIconObj; ///< slots in display order

    void start() override;

    void ClickIconURL(sw::SceneObject* obj);
    void OnBtnCloseClick();

    /// The decimal integer in `name` from character `skip` on (white space around it and a sign
    /// allowed). Throws std::invalid_argument when there is none or it is too large.
    static int IndexFromName(std::string_view name, size_t skip);

private:
    friend struct UISdkMoreGameTestAccess;
    void ClickBannerURL(sw::SceneObject* obj);
    void UpdateBanner() {}
    void CheckDot() {}
};
