/*
 * Builds store page addresses from a store address, a fixed path and one encoded query value; the
 * store address itself goes in as given.
 */
#include "src/publisher/StoreLinks.h"

#include <cctype>

namespace storelinks {

namespace {
bool isHex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}
} // namespace

std::string encodeQueryValue(std::string_view v) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        // Unsigned, because isalnum is undefined for negative values and the shift below must give
        // an index of 0 to 15.
        unsigned char c = static_cast<unsigned char>(v[i]);
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '+') {
            out += static_cast<char>(c);
        } else if (c == '%' && i + 2 < v.size() && isHex(v[i + 1]) && isHex(v[i + 2])) {
            // Only the percent sign is copied here; its two digits follow as ordinary characters,
            // so "%26" is not encoded twice.
            out += '%';
        } else {
            out += '%';
            // High four bits first: '&' is 0x26 and gives "%26".
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string developerPage(std::string_view storeAddress, std::string_view devName) {
    return std::string(storeAddress) + "/store/apps/developer?id=" + encodeQueryValue(devName);
}

std::string detailsPage(std::string_view storeAddress, std::string_view packageId) {
    return std::string(storeAddress) + "/store/apps/details?id=" + encodeQueryValue(packageId);
}

} // namespace storelinks
