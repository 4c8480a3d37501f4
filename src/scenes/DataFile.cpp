/*
 * Loads a whole data file under a size limit and words the parts of fault messages that describe
 * JSON values.
 */
#include "scenes/DataFile.h"

#include "platform/core/RegularFile.h"

namespace hideout {

bool ReadDataFile(const std::string& path, std::size_t maxBytes, std::string& text,
                  std::string& error) {
    if (!ReadRegularFile(path, maxBytes, text, error)) return false;
    // A text of exactly maxBytes passes; anything longer is refused and cleared, so no cut-off
    // content reaches the caller.
    if (text.size() > maxBytes) {
        error = path + ":1:1: too large: more than " + std::to_string(maxBytes) + " bytes";
        text.clear();
        return false;
    }
    return true;
}

std::string JsonTypeName(const JsonValue& v) {
    switch (v.type) {
        case JsonType::Null:
            return "null";
        case JsonType::Bool:
            // Gives the value itself, so a message reads "got true".
            return v.boolean ? "true" : "false";
        case JsonType::Number:
            return "a number";
        case JsonType::String:
            return "a string";
        case JsonType::Array:
            return "an array";
        case JsonType::Object:
            return "an object";
    }
    return "a value";
}

void KeepOnOneLine(std::string& message) {
    for (char& c : message) {
        if (c == '\n' || c == '\r') c = ' ';
    }
}

}  // namespace hideout
