/*
 * Decides whether an address may be handed to the system's opener. openChecked builds the host
 * list anew from the current settings on each call, check looks in it for the host that hostOf
 * cuts out of the address, and an empty reason string means go ahead. The same parser reads the
 * settings and the requested address, so both sides are lower-cased and cut alike before they are
 * compared.
 */
#include "src/ui/LinkPolicy.h"

#include <algorithm>
#include <cctype>

#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "engine/device/Settings.h"

namespace linkpolicy {

namespace {
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
bool startsWith(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }
} // namespace

// Takes the text between the scheme and the first '/', '?' or '#', then drops the port: an
// authority of "Shop:8080" gives "shop". "Shop:" and "Shop:80a" both give "", as a port must have
// one or more digits and nothing else.
std::string hostOf(const std::string& url) {
    std::string u = lower(url);
    size_t start;
    if (startsWith(u, "https://")) start = 8;
    else if (startsWith(u, "http://")) start = 7;
    else return "";
    size_t end = u.find_first_of("/?#", start);
    std::string authority = u.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (authority.find('@') != std::string::npos) return ""; // user info hides the real host
    size_t colon = authority.find(':');
    std::string host = authority.substr(0, colon);
    if (colon != std::string::npos) {
        std::string port = authority.substr(colon + 1);
        if (port.empty() || !std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); })) return "";
    }
    if (host.empty()) return "";
    for (unsigned char c : host)
        if (!(std::isalnum(c) || c == '-' || c == '.')) return "";
    return host;
}

std::vector<std::string> allowedHosts() {
    std::vector<std::string> hosts;
    const sw::Settings* settings = nullptr;
    try {
        settings = &sw::Settings::global();
    } catch (const std::exception&) {
        return hosts; // no settings: nothing is allowed
    }
    const sw::Settings& s = *settings;
    // Two settings on one host yield a single entry, and a setting that is no http(s) address adds
    // none.
    for (const std::string* a : {&s.storeAddress, &s.proLinkUrl}) {
        std::string h = hostOf(*a);
        if (!h.empty() && std::find(hosts.begin(), hosts.end(), h) == hosts.end()) hosts.push_back(h);
    }
    return hosts;
}

std::string check(const std::string& url, const std::vector<std::string>& hosts) {
    for (unsigned char c : url)
        if (c < 0x21 || c == 0x7f) return "the address contains spaces or control characters";
    std::string host = hostOf(url);
    if (host.empty()) return "only http and https addresses with a plain host are opened";
    // The match is on the whole host name, so a subdomain of an allowed host is refused.
    if (std::find(hosts.begin(), hosts.end(), host) == hosts.end()) return "host '" + host + "' is not one the settings allow";
    return "";
}

void openChecked(const std::string& url, const std::string& who) {
    std::string why = check(url, allowedHosts());
    if (!why.empty()) {
        sw::Log::warning(who + ": refused '" + url + "': " + why);
        return;
    }
    sw::Application::openURL(url); // argv to the opener, never through a shell
}

} // namespace linkpolicy
