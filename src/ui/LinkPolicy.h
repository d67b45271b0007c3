// Which outside addresses a link button may open: http or https, on a host the settings name
// (the store's host and the host of the main menu's product link). Anything else is refused
// with a reason, so a mistyped or tampered binding cannot start an arbitrary program or page.
#pragma once
#include <string>
#include <vector>

namespace linkpolicy {

/// The host of an http(s) address, lower-cased; "" when the address is not one.
std::string hostOf(const std::string& url);
/// Hosts allowed by the current settings.
std::vector<std::string> allowedHosts();
/// "" when `url` may be opened, else why not.
std::string check(const std::string& url, const std::vector<std::string>& hosts);
/// Opens `url` when the settings allow it; otherwise logs a warning naming `who` and the reason.
void openChecked(const std::string& url, const std::string& who);

} // namespace linkpolicy
