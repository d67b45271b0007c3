/*
 * Decides whether an address may be opened by reducing it to its host and looking that up in a
 * list. check tests length and characters first, then calls hostOf, then wants an exact match.
 * setAllowedHosts fills the process-wide list that allowedHosts returns, but check reads only the
 * list it is given.
 */
#include "engine/app/LinkPolicy.h"

#include <algorithm>
#include <cctype>

namespace linkpolicy {

namespace {
std::string lower(std::string s) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
bool startsWith(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }
std::vector<std::string>& hostSlot() {
    static std::vector<std::string> hosts;
    return hosts;
}
} // namespace

std::string hostOf(const std::string& url) {
    std::string u = lower(url);
    size_t start;
    if (startsWith(u, "https://")) start = 8;
    else if (startsWith(u, "http://")) start = 7;
    else return "";
    // The authority ends at the first of these characters or at the end of the text. After the
    // scheme, "ab.c:80/x" gives authority "ab.c:80", host "ab.c" and port "80".
    size_t end = u.find_first_of("/?#\\", start);
    std::string authority = u.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (authority.find('@') != std::string::npos) return ""; // user info hides the real host
    size_t colon = authority.find(':');
    std::string host = authority.substr(0, colon);
    if (colon != std::string::npos) {
        std::string port = authority.substr(colon + 1);
        // The port is checked for form, one to five digits, and left out of the result, so hosts
        // compare without it.
        if (port.empty() || port.size() > 5 ||
            !std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); }))
            return "";
    }
    if (host.empty() || host.front() == '.' || host.back() == '.') return "";
    for (unsigned char c : host)
        if (!(std::isalnum(c) || c == '-' || c == '.')) return "";
    return host;
}

const std::vector<std::string>& allowedHosts() { return hostSlot(); }

void setAllowedHosts(std::vector<std::string> hosts) {
    // hostOf returns lower case and check compares exactly, so an entry with capitals would never
    // match.
    for (auto& h : hosts) h = lower(h);
    hostSlot() = std::move(hosts);
}

std::string check(const std::string& url, const std::vector<std::string>& hosts) {
    if (url.size() > kMaxLength)
        return "the address is longer than " + std::to_string(kMaxLength) + " characters";
    for (unsigned char c : url) {
        if (c < 0x21 || c >= 0x7f) return "the address contains spaces, control or non-ASCII characters";
        if (c == '\\') return "the address contains a backslash (openers disagree on what it separates)";
    }
    std::string host = hostOf(url);
    if (host.empty()) return "only http and https addresses with a plain host (no user info) are opened";
    // A subdomain needs its own entry, and an empty list refuses every host.
    if (std::find(hosts.begin(), hosts.end(), host) == hosts.end()) return "host '" + host + "' is not one the settings allow";
    return "";
}

} // namespace linkpolicy
