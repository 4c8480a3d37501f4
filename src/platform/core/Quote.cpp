#include "platform/core/Quote.h"

namespace hideout {

std::string Quote(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    // Built by appending: g++ 12 warns falsely (-Wrestrict) on "'" + std::string at -O3.
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '\'';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            quoted += "\\x";
            quoted += kHex[byte >> 4];
            quoted += kHex[byte & 0xf];
        } else {
            quoted += c;
        }
    }
    quoted += '\'';
    return quoted;
}

}  // namespace hideout
