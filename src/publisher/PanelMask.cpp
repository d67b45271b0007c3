/*
 * Recomputes the mask every frame, stopping at the first active panel; an unset panel counts as
 * closed.
 */
#include "src/publisher/PanelMask.h"

void PanelMask::update() {
    bool open = false;
    for (const auto* p : {&popad, &moreGame, &quitGame})
        if (sw::SceneObject* o = p->get(); o && o->activeSelf()) {
            open = true;
            break;
        }
    if (sw::SceneObject* m = mask.get())
        m->setActive(open);
}
