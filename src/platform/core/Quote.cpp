/*
 * Copies text byte by byte, hex-escaping control bytes; Quote adds single quotes around that
 * result.
 */
#include "platform/core/Quote.h"

namespace hideout {

std::string EscapeControls(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string line;
    line.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, non-ASCII UTF-8 bytes would be negative and pass the < 0x20 test.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            line += "\\x";
            // A newline, 0x0a, gives '0' and then 'a': \x0a.
            line += kHex[byte >> 4];
            line += kHex[byte & 0xf];
        } else {
            line += c;
        }
    }
    return line;
}

std::string Quote(std::string_view text) {
    // Built by appending: g++ 12 warns falsely (-Wrestrict) on "'" + std::string at -O3.
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '\'';
    quoted += EscapeControls(text);
    quoted += '\'';
    return quoted;
}

}  // namespace hideout
