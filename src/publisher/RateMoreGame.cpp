/*
 * Forwards the escape key and its button targets to the VantuSdk facade; while no facade is found,
 * the request is dropped.
 */
#include "src/publisher/RateMoreGame.h"

#include "engine/input/Input.h"
#include "src/publisher/VantuSdk.h"

void RateMoreGame::update() {
    if (sw::Input::get().getKeyDown("escape"))
        OnQuit();
}

void RateMoreGame::OnQuit() {
    if (VantuSdk* v = VantuSdk::Instance())
        v->OnQuitGame();
}

void RateMoreGame::RateUs() {
    if (VantuSdk* v = VantuSdk::Instance())
        v->RateApp();
}

void RateMoreGame::OpenMoreGame() {
    if (VantuSdk* v = VantuSdk::Instance())
        v->OpenMoreGame();
}
