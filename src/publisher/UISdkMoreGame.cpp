/*
 * Fills the slots of the more-games list from the MoreGames catalogue and turns clicks back into
 * catalogue entries. start ties each slot to the entry with the same position in the list, while
 * the click handlers read the entry index from the clicked object's name. Opening an address and
 * closing the page are left to MoreGames.
 */
#include "src/publisher/UISdkMoreGame.h"

#include <cctype>
#include <charconv>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "src/publisher/MoreGames.h"

namespace {
bool isBlank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}
} // namespace

int UISdkMoreGame::IndexFromName(std::string_view name, size_t skip) {
    // A name exactly as long as its prefix passes here and is refused below, where nothing is left
    // to parse.
    if (name.size() < skip)
        throw std::invalid_argument("'" + std::string(name) + "' is shorter than its prefix");
    std::string_view s = name.substr(skip);
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    // from_chars takes a minus sign but no plus sign, so the plus is removed by hand.
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The parse must reach the last character: "Slot2" with skip 4 gives 2, while "Slot2a" stops
    // early and throws. A number too large for int sets ec.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size())
        throw std::invalid_argument("'" + std::string(name) + "' holds no entry index after its prefix");
    return v;
}

void UISdkMoreGame::start() {
    MoreGames* mg = MoreGames::Instance();
    // A class-level count, so surplus slots are hidden even when there is no live catalogue.
    const int n = MoreGames::count;
    try {
        for (size_t i = 0; i < allIconObj.size(); ++i) {
            sw::SceneObject* slot = allIconObj[i].get();
            // An empty reference is passed over but still uses up its index, so later slots keep
            // their own entries.
            if (!slot)
                continue;
            const int idx = static_cast<int>(i);
            if (idx >= n) {
                slot->setActive(false);
                continue;
            }
            // Without a catalogue the slot keeps the content it has from the scene.
            if (!mg)
                continue;
            if (sw::SceneObject* c = slot->findChild("Icon"))
                if (auto* img = c->getComponent<sw::RawImage>())
                    img->texture = mg->GetNormalIconTexture(idx);
            if (sw::SceneObject* c = slot->findChild("Title"))
                if (auto* t = c->getComponent<sw::Text>())
                    t->text = mg->GetMoreGameTitle(idx);
            if (sw::SceneObject* c = slot->findChild("Des"))
                if (auto* t = c->getComponent<sw::Text>())
                    t->text = mg->GetMoreGameDes(idx);
        }
    } catch (const std::out_of_range& e) {
        // A catalogue whose lists slipped apart: the filling stops at the slot it cannot fill.
        sw::Log::error(std::string("UISdkMoreGame: ") + e.what());
    }
}

void UISdkMoreGame::ClickIconURL(sw::SceneObject* obj) {
    // Checked before the name is read, since obj is dereferenced below whether or not a catalogue
    // exists.
    if (!obj)
        throw std::invalid_argument("ClickIconURL: no clicked object");
    int idx = IndexFromName(obj->name(), 4);
    if (MoreGames* mg = MoreGames::Instance())
        mg->ClickUrl(idx);
}

void UISdkMoreGame::ClickBannerURL(sw::SceneObject* obj) {
    if (!obj)
        throw std::invalid_argument("ClickBannerURL: no clicked object");
    int idx = IndexFromName(obj->name(), 6);
    if (MoreGames* mg = MoreGames::Instance())
        mg->ClickSpecialUrl(idx);
}

void UISdkMoreGame::OnBtnCloseClick() {
    if (MoreGames* mg = MoreGames::Instance())
        mg->CloseMoreGames();
}
