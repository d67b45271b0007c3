/*
 * Hands a label to the current world's GuiRecorder; with no current world it is logged and
 * dropped.
 */
#include "engine/ui/Gui.h"

#include "engine/core/Log.h"

namespace sw {

void Gui::label(UiRect rect, const std::string& text, const GuiStyle& style) {
    World* w = World::current();
    if (!w) {
        Log::warning("Gui::label outside a running world: '" + text + "' dropped");
        return;
    }
    w->service<GuiRecorder>().add({rect, text, style});
}

} // namespace sw
