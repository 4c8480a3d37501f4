// libFuzzer target for the save file's reader: any bytes at all must give values the game
// could have written (each key known, each value in its range, nothing of one machine's own)
// or a one-line refusal at a place in the file. Every value it takes must also be written
// back by an export exactly as read, so a file imported once exports and imports again. The
// same bytes, read as "key value" lines, fill a store that must export to a file the reader
// takes: the game's own backup of any store always imports. scripts/fuzz builds and runs it.
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "economy/SaveSchema.h"
#include "economy/SaveTransfer.h"
#include "platform/prefs/PrefsStore.h"

namespace {

// Breaks into the fuzzer as a crash, so a broken promise is saved like any other finding.
void Require(bool promise) {
    if (!promise) __builtin_trap();
}

// The shipped catalogue's size, near enough: what matters is that ids past it are refused.
const hideout::SaveSchema& Schema() {
    static const hideout::SaveSchema schema(hideout::SaveSchema::ItemCounts{16, 12, 8, 10});
    return schema;
}

// Whatever a store may hold (any key, any 32-bit value) goes out in a file that comes back in.
void FuzzExport(std::string_view text) {
    using namespace hideout;
    auto store = PrefsStore::OpenInMemory();
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        const std::size_t space = line.rfind(' ');
        if (space == std::string_view::npos) continue;
        int32_t value = 0;
        std::from_chars(line.data() + space + 1, line.data() + line.size(), value);
        store->SetInt(line.substr(0, space), value);
    }
    std::ostringstream warnings;
    const std::string exported = SaveTransfer::Write(*store, Schema(), warnings);
    SaveTransfer::Values values;
    std::string error;
    Require(SaveTransfer::Parse(exported, "export.json", Schema(), values, error));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace hideout;
    const SaveSchema& schema = Schema();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    FuzzExport(text);
    SaveTransfer::Values values;
    std::string error;
    if (!SaveTransfer::Parse(text, "fuzz.json", schema, values, error)) {
        Require(error.rfind("fuzz.json:", 0) == 0);
        Require(error.find('\n') == std::string::npos && error.find('\r') == std::string::npos);
        Require(values.empty());
        return 0;
    }
    Require(error.empty());
    auto store = PrefsStore::OpenInMemory();
    for (const auto& [key, value] : values) {
        const std::optional<SaveSchema::Range> range = schema.RangeOf(key);
        Require(range && !range->local && range->Holds(value));
        int32_t again = 0;
        Require(SaveSchema::ParseValue(std::to_string(value), again) && again == value);
        store->SetInt(key, value);
    }
    // What was taken goes out and comes back unchanged, with nothing to warn about.
    std::ostringstream warnings;
    const std::string exported = SaveTransfer::Write(*store, schema, warnings);
    Require(warnings.str().empty());
    SaveTransfer::Values back;
    Require(SaveTransfer::Parse(exported, "export.json", schema, back, error));
    Require(back.size() == values.size());
    for (const auto& [key, value] : back) Require(store->GetInt(key, value + 1) == value);
    return 0;
}
