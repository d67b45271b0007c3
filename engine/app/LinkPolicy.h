// LinkPolicy: which outside addresses the game may open. Only http and https, on a host the
// settings name (the store's host and the host of the main menu's product link), with no user
// info in front of the host and no longer than kMaxLength. Application::openURL applies it to
// every address, so a tampered scene string or catalogue line cannot start an arbitrary page,
// file or program option.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace linkpolicy {

constexpr std::size_t kMaxLength = 2048; ///< characters; longer addresses are refused

/// The host of an http(s) address, lower-cased; "" when the address is not one or carries user info.
std::string hostOf(const std::string& url);
/// Hosts the game may open now (set from the settings).
const std::vector<std::string>& allowedHosts();
void setAllowedHosts(std::vector<std::string> hosts);
/// "" when `url` may be opened on one of `hosts`, else why not.
std::string check(const std::string& url, const std::vector<std::string>& hosts);

} // namespace linkpolicy
