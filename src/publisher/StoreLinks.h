// StoreLinks: the store addresses the game opens, built from data/settings.json. Parts that come
// from data (the developer account, a package id) are percent-encoded, so a stray blank, '&' or
// line end cannot break or extend the address.
#pragma once
#include <string>
#include <string_view>

namespace storelinks {

/// Percent-encodes a query value: letters, digits and "-._~" stay; so do '+' and well-formed
/// "%XX", since values kept in URL form already use them; everything else becomes %XX.
std::string encodeQueryValue(std::string_view value);

/// `storeAddress` (from the settings) + "/store/apps/developer?id=" + the developer account.
std::string developerPage(std::string_view storeAddress, std::string_view devName);
/// `storeAddress` (from the settings) + "/store/apps/details?id=" + the package id.
std::string detailsPage(std::string_view storeAddress, std::string_view packageId);

} // namespace storelinks
