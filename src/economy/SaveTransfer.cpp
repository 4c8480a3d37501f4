/*
 * Turns the preference store into a checksummed JSON text and back. Export builds the text with
 * Write and passes it to ReplaceFile, while Read and Import both go through Check, which loads the
 * file and hands it to Parse. SaveSchema decides on both sides which keys and values may travel.
 * Import finishes checking before it copies the store aside, and only then replaces the store's
 * contents. A step that fails returns false with its reason in `error`, and the callers pass that
 * on unchanged.
 */
#include "economy/SaveTransfer.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include <zlib.h>

#include "economy/SaveSchema.h"
#include "platform/app/AppSettings.h"
#include "platform/core/FileReplace.h"
#include "platform/core/JsonReader.h"
#include "platform/core/Quote.h"
#include "platform/core/UtcTime.h"
#include "platform/prefs/PrefsStore.h"

namespace hideout {

namespace {

namespace fs = std::filesystem;

using Values = SaveTransfer::Values;

// CRC-32 as zip and PNG compute it: enough to tell a damaged or hand-edited file, which is all
// a checksum here is for.
uint32_t Crc32(std::string_view bytes) {
    // The inner call with a null buffer yields zlib's starting value, which the outer call carries
    // over the bytes.
    return static_cast<uint32_t>(::crc32_z(
        ::crc32_z(0, nullptr, 0), reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

// The checksum covers the version and every key=value line in bytewise key order, so it does
// not depend on how a JSON writer spaced or ordered the file.
std::string Checksum(int version, Values values) {
    // `values` was taken by value, so sorting leaves the caller's order alone: Parse still hands
    // back the order of the file.
    std::sort(values.begin(), values.end());
    // For version 1 and a single Token of 25 the text is the line "hideout-save 1" and the line
    // "Token=25", each ended by a newline.
    std::string text = std::string(SaveTransfer::kFormat) + " " + std::to_string(version) + "\n";
    for (const auto& [key, value] : values) {
        text.append(key).append("=").append(std::to_string(value)).append("\n");
    }
    // Eight digits and the terminator fit. Zero padding and lower case give each sum a single
    // spelling, which ParseText relies on when it compares strings.
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08x", Crc32(text));
    return std::string("crc32:").append(hex);
}

// A fault at a place in the file, in the form editors jump to.
std::string At(std::string_view file, JsonPosition position, std::string_view what) {
    return std::string(file) + ":" + std::to_string(position.line) + ":" +
           std::to_string(position.column) + ": " + std::string(what);
}

bool ReadFile(const fs::path& file, std::string& text, std::string& error) {
    std::error_code code;
    const auto size = fs::file_size(file, code);
    if (code) {
        error = "cannot read " + Quote(file.native()) + ": " + code.message();
        return false;
    }
    // A file of exactly kMaxBytes (1048576) still passes.
    if (size > SaveTransfer::kMaxBytes) {
        error = "cannot read " + Quote(file.native()) + ": " + std::to_string(size) +
                " bytes is too large for a save file (at most " +
                std::to_string(SaveTransfer::kMaxBytes) + ")";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A failed open leaves the fail bit set and the iterators yield nothing, so this test keeps a
    // file that would not open from passing as empty text.
    if (!in.good() && !in.eof()) {
        error = "cannot read " + Quote(file.native());
        return false;
    }
    return true;
}

// A value's own characters in the file, read by the parser every stored value's text goes
// through, so that 1.0 or 1e3 are refused here as they are in a replay.
std::string_view Written(std::string_view text, const JsonValue& value) {
    // The empty view is not a whole number in the one text form, so Refusal answers a string, true
    // or null with its "must be" message.
    if (value.type != JsonType::Number) return {};
    // The offset counts from the start of the parsed text, so `text` must be the same text that
    // produced `value`.
    const std::string_view rest = text.substr(value.offset);
    // Stops at the first character no JSON number contains: "25," gives 25. If the number runs to
    // the end of the text, the search finds nothing and substr takes all that is left.
    return rest.substr(0, rest.find_first_not_of("+-.0123456789eE"));
}

// The values `range` takes, as a refusal names them: "from 1 to 9999", or "0, 2, 4 or 8".
std::string Takes(const SaveSchema::Range& range) {
    if (range.only.empty())
        return "from " + std::to_string(range.min) + " to " + std::to_string(range.max);
    std::string listed;
    for (std::size_t i = 0; i < range.only.size(); ++i) {
        // The last separator differs: for 100, 125 and 150 the second entry gets a comma and the
        // third " or ", giving "100, 125 or 150".
        if (i > 0) listed += i + 1 == range.only.size() ? " or " : ", ";
        listed += std::to_string(range.only[i]);
    }
    return listed;
}

// Why `key` cannot hold the value written `written`, or nothing when it can (and `value` is
// what was written).
std::optional<std::string> Refusal(std::string_view key, const SaveSchema::Range& range,
                                   std::string_view written, int32_t& value) {
    // `value` is set only for Reading::Value, so the tests below look at the reading before they
    // use it.
    const SaveSchema::Reading reading = SaveSchema::Read(written, value);
    using Reading = SaveSchema::Reading;
    if (reading == Reading::Other) {
        return Quote(key) + (range.only.empty() ? " must be a whole number " : " must be ") +
               Takes(range);
    }
    if (reading == Reading::Value && range.Holds(value)) return std::nullopt;
    const std::string is = Quote(key) + " is " + std::string(written);
    // A number past 32 bits is past every key's most. A count past its most is one the game's
    // own arithmetic never reaches, which says more than the range does.
    const bool above =
        reading == Reading::Above || (reading == Reading::Value && value > range.max);
    if (above && range.count)
        return is + ", past the most the game keeps (" + std::to_string(range.max) + ")";
    // A listed key needs its own wording: with 0, 2, 4 and 8 allowed, a 3 lies between the least
    // and the most, and naming that range would not explain the refusal.
    if (!range.only.empty()) return is + ", not one the game writes (" + Takes(range) + ")";
    return is + ", outside " + std::to_string(range.min) + " to " + std::to_string(range.max);
}

// One warning line naming the keys an export could not carry as they are.
void Name(std::ostream& warnings, const std::vector<std::string>& keys, std::string_view what) {
    if (keys.empty()) return;
    warnings << "hideout: --export " << what << ":";
    for (const std::string& key : keys) warnings << " " << key;
    warnings << "\n";
}

// Everything about the file's text.
bool ParseText(std::string_view text, std::string_view file, const SaveSchema& schema,
               Values& values, std::string& error) {
    JsonValue root;
    JsonError fault;
    if (!JsonReader::Parse(text, root, fault)) {
        error = At(file, fault.position, fault.message);
        return false;
    }
    if (root.type != JsonType::Object) {
        error = At(file, root.position, "a save file is a JSON object");
        return false;
    }
    // Only the top level is checked here; the keys inside "values" are held against the schema
    // further down.
    for (const JsonMember& member : root.members) {
        if (member.key != "format" && member.key != "version" && member.key != "game" &&
            member.key != "exported" && member.key != "values" && member.key != "checksum") {
            error = At(file, member.keyPosition, "unknown member " + Quote(member.key));
            return false;
        }
    }
    // Gives the member, or null with `error` already set, so callers just return false. The
    // pointer leads into `root` and is good only while `root` lives.
    const auto require = [&](std::string_view name, JsonType type, const char* what) {
        const JsonValue* found = root.Find(name);
        if (!found) {
            error = At(file, root.position, "no " + Quote(name) + " member");
        } else if (found->type != type) {
            error = At(file, found->position, Quote(name) + " must be " + what);
            found = nullptr;
        }
        return found;
    };
    const JsonValue* format = require("format", JsonType::String, "a string");
    if (!format) return false;
    if (format->string != SaveTransfer::kFormat) {
        error = At(file, format->position,
                   "not a save file of this game (format " + Quote(format->string) + ")");
        return false;
    }
    const JsonValue* version = require("version", JsonType::Number, "a whole number");
    if (!version) return false;
    if (version->number != SaveTransfer::kVersion) {
        std::ostringstream said;
        said << "version " << version->number << " is not one this game reads (it reads "
             << SaveTransfer::kVersion << ")";
        error = At(file, version->position, said.str());
        return false;
    }
    // Both are optional and only their type matters. The checksum does not cover them, so changing
    // their text does not stop an import.
    for (const char* textMember : {"game", "exported"}) {
        if (const JsonValue* found = root.Find(textMember);
            found && found->type != JsonType::String) {
            error = At(file, found->position, Quote(textMember) + " must be a string");
            return false;
        }
    }
    const JsonValue* stored = require("values", JsonType::Object, "an object");
    if (!stored) return false;
    const JsonValue* checksum = require("checksum", JsonType::String, "a string");
    if (!checksum) return false;

    // Filled in file order as the loop goes, so a fault halfway leaves some entries behind; Parse
    // clears them.
    values.clear();
    for (const JsonMember& member : stored->members) {
        const std::optional<SaveSchema::Range> range = schema.RangeOf(member.key);
        if (!range) {
            error = At(file, member.keyPosition, "unknown key " + Quote(member.key));
            return false;
        }
        // Refused even when the value itself would be in range. Write leaves such keys out, and
        // Import relies on their absence when it adds the store's own.
        if (range->local) {
            error = At(file, member.keyPosition,
                       Quote(member.key) + " belongs to one machine and is never carried");
            return false;
        }
        int32_t value = 0;
        if (const std::optional<std::string> refusal =
                Refusal(member.key, *range, Written(text, member.value), value)) {
            error = At(file, member.value.position, *refusal);
            return false;
        }
        values.emplace_back(member.key, value);
    }
    // Compared last, so a bad key or value is reported at its own place instead of as a checksum
    // mismatch. The sum is computed from the parsed values, so spacing and member order do not
    // affect it.
    if (checksum->string != Checksum(SaveTransfer::kVersion, values)) {
        error = At(file, checksum->position,
                   "checksum does not match the values (the file was changed or damaged)");
        return false;
    }
    return true;
}

// Everything about the file, before anything is touched.
bool Check(const fs::path& file, const SaveSchema& schema, Values& values, std::string& error) {
    std::string text;
    if (!ReadFile(file, text, error)) return false;
    // The path is passed only as the name that messages start with; the text has already been
    // read.
    return SaveTransfer::Parse(text, file.native(), schema, values, error);
}

// A name beside the store that nothing holds yet.
fs::path BackupName(const fs::path& storeFile) {
    const std::string base = storeFile.string() + ".before-import-" + UtcNow(UtcFormat::FileName);
    fs::path name = base;
    std::error_code ignored;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as a
    // taken name.
    for (int counter = 1; fs::symlink_status(name, ignored).type() != fs::file_type::not_found;
         ++counter) {
        // Built from `base` each time, so a second clash ends in "-2" and not "-1-2".
        name = base + "-" + std::to_string(counter);
    }
    return name;
}

}  // namespace

bool SaveTransfer::Parse(std::string_view text, std::string_view file, const SaveSchema& schema,
                         Values& values, std::string& error) {
    values.clear();
    if (ParseText(text, file, schema, values, error)) return true;
    // Drops whatever was collected before the fault, so a failed parse never hands out part of a
    // file.
    values.clear();
    return false;
}

std::string SaveTransfer::Write(const PrefsStore& store, const SaveSchema& schema,
                                std::ostream& warnings) {
    // The import's own rule decides what is carried, so that every file written here imports.
    Values values;
    // One list for each kind of warning, so an export prints at most three lines however many keys
    // are affected.
    std::vector<std::string> unknown;
    std::vector<std::string> outside;
    std::vector<std::string> clamped;
    for (const std::string& key : store.Keys()) {
        const int32_t stored = store.GetInt(key, 0);
        const SaveSchema::Carry carry = schema.Carried(key, stored);
        using Kind = SaveSchema::Carry::Kind;
        // Kind::Local matches none of the tests in this loop, which is how this machine's own
        // values are left out silently.
        if (carry.kind == Kind::Value || carry.kind == Kind::Clamped)
            values.emplace_back(key, carry.value);
        // The parenthesis stays open for the branches to close: a clamped count reads "(1000000000
        // as 999999999)", an outside value just "(7)".
        const std::string named = Quote(key) + " (" + std::to_string(stored);
        if (carry.kind == Kind::Unknown) unknown.push_back(Quote(key));
        if (carry.kind == Kind::Outside) outside.push_back(named + ")");
        if (carry.kind == Kind::Clamped)
            clamped.push_back(named + " as " + std::to_string(carry.value) + ")");
    }
    const auto count = [](const std::vector<std::string>& keys) {
        return std::to_string(keys.size()) + (keys.size() == 1 ? " value" : " values");
    };
    Name(warnings, unknown, "leaves out " + count(unknown) + " this game does not use");
    Name(warnings, outside,
         "leaves out " + count(outside) +
             " this game never writes there (an import leaves them at their defaults)");
    Name(warnings, clamped,
         "writes " + count(clamped) + " past the most the game keeps as that most");
    // ordered_json keeps insertion order, so the members appear in the file as they are listed
    // here.
    nlohmann::ordered_json stored = nlohmann::ordered_json::object();
    for (const auto& [key, value] : values) stored[key] = value;
    const nlohmann::ordered_json document = {
        {"format", kFormat},
        {"version", kVersion},
        {"game", std::string(AppSettings::kProductName) + " " + AppSettings::kVersion},
        {"exported", UtcNow(UtcFormat::Seconds)},
        {"values", stored},
        {"checksum", Checksum(kVersion, values)},
    };
    return document.dump(2) + "\n";
}

bool SaveTransfer::Export(const PrefsStore& store, const SaveSchema& schema, const fs::path& file,
                          std::ostream& warnings, std::string& error) {
    // The text is complete before the file is replaced, and the warnings have been written by then
    // even if the replacement fails.
    return ReplaceFile(file, Write(store, schema, warnings), error);
}

bool SaveTransfer::Read(const fs::path& file, const SaveSchema& schema, Values& values,
                        std::string& error) {
    return Check(file, schema, values, error);
}

bool SaveTransfer::Import(PrefsStore& store, const SaveSchema& schema, const fs::path& file,
                          fs::path& backup, std::string& error) {
    Values values;
    // A file refused here leaves the store untouched, and `backup` too, since it is cleared only
    // further down.
    if (!Check(file, schema, values, error)) return false;
    // What belongs to this machine stays as it is.
    for (const std::string& key : store.Keys()) {
        const std::optional<SaveSchema::Range> range = schema.RangeOf(key);
        // ReplaceAll drops whatever is not in `values`, so without this the import would erase
        // local keys. Parse refuses them in a file, so none is added twice.
        if (range && range->local) values.emplace_back(key, store.GetInt(key, 0));
    }
    backup.clear();
    // A store without a path has no file to copy; the import goes on and `backup` stays empty.
    if (!store.Path().empty()) {
        const fs::path copy = BackupName(store.Path());
        if (!store.BackupTo(copy, error)) return false;
        // Set only once the copy exists, so a non-empty `backup` tells the cleanup below that
        // there is a file to remove.
        backup = copy;
    }
    if (!store.ReplaceAll(values, error)) {
        // The copy is of a store that did not change: nothing to keep it for.
        std::error_code ignored;
        // The separate error code keeps a failed removal from throwing or replacing the reason
        // ReplaceAll gave.
        if (!backup.empty()) fs::remove(backup, ignored);
        backup.clear();
        return false;
    }
    return true;
}

}  // namespace hideout
