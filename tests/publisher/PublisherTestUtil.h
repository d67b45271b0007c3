// Shared set-up of the publisher tests: a fresh preference store, the shipped settings, the device
// stand-ins back at their start and the facade's class-level state cleared.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/device/AndroidBridge.h"
#include "engine/device/DeviceService.h"
#include "engine/device/Settings.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneLoader.h"
#include "src/events/Event.h"
#include "src/publisher/MoreGames.h"
#include "src/publisher/PublisherTypes.h"
#include "src/publisher/QuitGameNormal.h"
#include "src/publisher/UISdkInterstitial.h"
#include "src/publisher/VantuSdk.h"
#include "src/publisher/WatchTime.h"
#include "src/GameState.h"

namespace pubtest {

inline void freshState(const std::string& dir) {
    registerPublisherTypes();
    std::filesystem::create_directories(dir);
    std::filesystem::remove(dir + "/prefs.txt");
    sw::PreferenceStore::setGlobal(std::make_unique<sw::PreferenceStore>(dir + "/prefs.txt"));
    sw::Settings::setGlobal(sw::Settings::load(SW_TEST_DATA));
    sw::DeviceService::resetAll();
    resetGameClassState();
    watchtime::setClock(nullptr);
    sw::Application::clearOpenedURLs();
    sw::Application::setPlatform(sw::RuntimePlatform::Android);
    sw::Log::setEcho(false);
    sw::Log::clear();
}

inline void writeFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
}

} // namespace pubtest

/// Reaches the facade's private members that tests need to drive directly.
struct VantuSdkTestAccess {
    static void HandleShowResult(int r) { VantuSdk::HandleShowResult(r); }
    static const sw::Ref<sw::SceneObject>& overlay(const VantuSdk& v) { return v.curMoreGameObj; }
    static const std::string& devName(const VantuSdk& v) { return v.dev_name; }
    static void setDevName(VantuSdk& v, std::string n) { v.dev_name = std::move(n); }
};
