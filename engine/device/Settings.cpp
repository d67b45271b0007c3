/*
 * Reads the settings JSON into a Settings value and keeps one of them as the game's global copy.
 * parse() goes through the document block by block with Reader, which throws a SettingsError at
 * the first thing wrong, so a Settings comes back complete or not at all. load() adds the file
 * reading, and setGlobal() stores the result and passes its hosts to the link policy. loadGlobal()
 * also applies the device block, while the lazy load in global() does not.
 */
#include "engine/device/Settings.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/app/LinkPolicy.h"
#include "engine/core/DataFile.h"
#include "engine/core/World.h"
#include "engine/device/DeviceConfig.h"

namespace sw {

using json = nlohmann::json;

namespace {

std::unique_ptr<Settings>& globalSlot() {
    static std::unique_ptr<Settings> s;
    return s;
}

// The three number types share one name, so messages speak of JSON kinds and not of how the
// library stores a number.
const char* kindName(const json& v) {
    switch (v.type()) {
    case json::value_t::null:
        return "null";
    case json::value_t::object:
        return "an object";
    case json::value_t::array:
        return "an array";
    case json::value_t::string:
        return "a string";
    case json::value_t::boolean:
        return "a boolean";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float:
        return "a number";
    default:
        return "something else";
    }
}

class Reader {
public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    [[noreturn]] void fail(const std::string& path, const std::string& what) const {
        // An empty path is the document root and prints as "/"; a missing store address in a.json
        // reads "a.json: /store/address: missing".
        throw SettingsError(file_ + ": " + (path.empty() ? "/" : path) + ": " + what);
    }

    /// The object at `key` of `obj`; checks it has only `known` keys (plus "comment").
    const json& object(const json& obj, const std::string& path, const std::set<std::string>& known) const {
        if (!obj.is_object())
            fail(path, std::string("expected an object, got ") + kindName(obj));
        for (auto it = obj.begin(); it != obj.end(); ++it)
            if (it.key() != "comment" && !known.count(it.key()))
                fail(path + "/" + it.key(), "unknown key '" + it.key() + "'");
        // The argument itself is handed back, not a copy, so the result lives only as long as the
        // parsed document.
        return obj;
    }
    const json& member(const json& obj, const std::string& path, const char* key) const {
        auto it = obj.find(key);
        if (it == obj.end())
            fail(path + "/" + key, "missing");
        return *it;
    }
    std::string text(const json& obj, const std::string& path, const char* key, bool mayBeEmpty) const {
        const json& v = member(obj, path, key);
        if (!v.is_string())
            fail(path + "/" + key, std::string("expected a string, got ") + kindName(v));
        std::string s = v.get<std::string>();
        if (!mayBeEmpty && s.empty())
            fail(path + "/" + key, "must not be empty");
        // The unsigned type keeps UTF-8 bytes from 0x80 up from turning negative where char is
        // signed, which would make them pass for control characters below 0x20.
        for (unsigned char c : s)
            if (c < 0x20 || c == 0x7f)
                fail(path + "/" + key, "contains a control character");
        return s;
    }

private:
    std::string file_;
};

void checkAddress(const Reader& r, const std::string& path, const std::string& url, bool allowQuery) {
    auto scheme = url.find("://");
    std::string s = scheme == std::string::npos ? "" : url.substr(0, scheme);
    if (s != "https" && s != "http")
        r.fail(path, "expected an http or https address, got '" + url + "'");
    if (url.size() <= scheme + 3 || url[scheme + 3] == '/')
        r.fail(path, "address has no host: '" + url + "'");
    if (url.find(' ') != std::string::npos)
        r.fail(path, "address contains a blank: '" + url + "'");
    if (linkpolicy::hostOf(url).empty())
        r.fail(path, "expected a plain host (no user info, a numeric port), got '" + url + "'");
    if (!allowQuery && (url.find('?') != std::string::npos || url.find('#') != std::string::npos))
        r.fail(path, "the store address takes no query or fragment: '" + url + "'");
}

} // namespace

Settings Settings::parse(std::string_view textIn, const std::string& fileName) {
    json doc;
    try {
        doc = parseDataJson(textIn, fileName);
    } catch (const DataError& e) {
        throw SettingsError(e.what());
    }
    Reader r(fileName);
    Settings s;
    s.file = fileName;
    r.object(doc, "", {"adverts", "store", "links", "device"});

    const json& ad =
        r.object(r.member(doc, "", "adverts"), "/adverts",
                 {"interstitialUnitId", "bannerUnitId", "rewardedVideoUnitId", "videoAdsGameId", "secondAdsKey"});
    s.adUnitId = r.text(ad, "/adverts", "interstitialUnitId", false);
    s.adBannerId = r.text(ad, "/adverts", "bannerUnitId", false);
    s.networkVideoId = r.text(ad, "/adverts", "rewardedVideoUnitId", true);
    s.videoAdsGameId = r.text(ad, "/adverts", "videoAdsGameId", false);
    // When absent, the key stays empty; when present, it must still be a string without control
    // characters.
    if (ad.contains("secondAdsKey"))
        s.secondAdsKey = r.text(ad, "/adverts", "secondAdsKey", true);

    const json& st =
        r.object(r.member(doc, "", "store"), "/store", {"address", "developerAccount", "packageName"});
    s.storeAddress = r.text(st, "/store", "address", false);
    checkAddress(r, "/store/address", s.storeAddress, false);
    while (s.storeAddress.size() > 1 && s.storeAddress.back() == '/')
        s.storeAddress.pop_back();
    s.devName = r.text(st, "/store", "developerAccount", true);
    s.packageName = r.text(st, "/store", "packageName", false);

    const json& ln = r.object(r.member(doc, "", "links"), "/links", {"proLinkUrl"});
    s.proLinkUrl = r.text(ln, "/links", "proLinkUrl", false);
    checkAddress(r, "/links/proLinkUrl", s.proLinkUrl, true);

    // The block and each key in it are optional; what is absent keeps its DeviceSettings default.
    if (auto it = doc.find("device"); it != doc.end()) {
        const json& dv =
            r.object(*it, "/device", {"advertReady", "advertOutcome", "loadDelaySeconds", "showSeconds"});
        if (auto b = dv.find("advertReady"); b != dv.end()) {
            if (!b->is_boolean())
                r.fail("/device/advertReady", std::string("expected a boolean, got ") + kindName(*b));
            s.device.advertReady = b->get<bool>();
        }
        if (dv.contains("advertOutcome")) {
            s.device.advertOutcome = r.text(dv, "/device", "advertOutcome", false);
            // Checked here so the error names the JSON path; DeviceConfig::apply later parses the
            // same text.
            if (!DeviceConfig::parseOutcome(s.device.advertOutcome))
                r.fail("/device/advertOutcome",
                       "expected watched, skipped, failed or closed, got '" + s.device.advertOutcome + "'");
        }
        for (const char* key : {"loadDelaySeconds", "showSeconds"}) {
            auto v = dv.find(key);
            if (v == dv.end())
                continue;
            std::string p = std::string("/device/") + key;
            if (!v->is_number())
                r.fail(p, std::string("expected a number, got ") + kindName(*v));
            double d = v->get<double>();
            // Both ends are allowed; the lower one also keeps the value acceptable to
            // DeviceConfig's delay setters.
            if (!(d >= 0.0 && d <= 600.0))
                r.fail(p, "expected seconds in [0, 600], got " + v->dump());
            (std::string_view(key) == "showSeconds" ? s.device.showSeconds : s.device.loadDelaySeconds) =
                static_cast<float>(d);
        }
    }
    return s;
}

Settings Settings::load(const std::string& dataDir) {
    std::string file = dataDir + "/settings.json";
    std::string text;
    try {
        text = readDataFile(file);
    } catch (const DataError& e) {
        // Turned into a SettingsError, as in parse(), so callers have one type to catch for a bad
        // read and bad content.
        throw SettingsError(e.what());
    }
    return parse(text, file);
}

// Loads on first use if nothing was set; a failed load throws and leaves the slot empty, so the
// next call tries again. The returned reference ends with the next setGlobal(), which replaces the
// object.
const Settings& Settings::global() {
    auto& slot = globalSlot();
    if (!slot) {
        World* w = World::current();
        if (!w)
            throw SettingsError("settings.json: no settings loaded and no world to find the data folder");
        setGlobal(load(w->dataDir()));
    }
    return *slot;
}

void Settings::setGlobal(Settings s) {
    // The addresses the game may open follow the settings: the store's host and the product link's.
    std::vector<std::string> hosts;
    for (const std::string* a : {&s.storeAddress, &s.proLinkUrl}) {
        std::string h = linkpolicy::hostOf(*a);
        // Two addresses on one host give one entry, and an address without a readable host adds
        // none.
        if (!h.empty() && std::find(hosts.begin(), hosts.end(), h) == hosts.end()) hosts.push_back(h);
    }
    linkpolicy::setAllowedHosts(std::move(hosts));
    globalSlot() = std::make_unique<Settings>(std::move(s));
}
bool Settings::hasGlobal() {
    return globalSlot() != nullptr;
}

const Settings& Settings::loadGlobal(const std::string& dataDir) {
    Settings s = load(dataDir);
    // Applied before the global copy is replaced, so if a value is refused the former global
    // settings stay.
    DeviceConfig::apply(s.device);
    setGlobal(std::move(s));
    return *globalSlot();
}

} // namespace sw
