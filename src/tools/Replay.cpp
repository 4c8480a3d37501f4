/*
 * Reads a recorded run back into a Replay and holds the text encodings its writer uses too. Read
 * loads the file and hands its text to Parse, which takes it line by line through four stages that
 * only move forward: the magic line, the header, the entries and the end line. Each stage accepts
 * its own kinds of line, and the frame number reached so far is carried in the result itself,
 * where it bounds the next line. A fault in Parse empties the result, so a caller gets either a
 * checked recording or none.
 */
#include "tools/Replay.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <set>

#include "app/CommandLine.h"
#include "platform/app/AppSettings.h"
#include "platform/core/Quote.h"
#include "platform/core/RegularFile.h"
#include "platform/input/InputEventText.h"
#include "tools/SaveCommand.h"

namespace hideout {

namespace {

// A recorded run never leaves its videos to the player: the ad cards' taps bypass the input
// layer, so they could not be played back.
constexpr AdsChoice kAdsChoices[] = {AdsChoice::Grant, AdsChoice::Decline, AdsChoice::Unavailable,
                                     AdsChoice::Player};

// Takes digits and nothing else, so "-1", "+5", "0x10" and " 7" are refused before from_chars sees
// them. A number too large for T fails as well: 4294967296 does not fit a uint32_t. On failure
// `value` keeps what it held.
template <class T>
bool Whole(std::string_view word, T& value) {
    if (word.empty() || word.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    const auto [end, problem] = std::from_chars(word.data(), word.data() + word.size(), value);
    return problem == std::errc() && end == word.data() + word.size();
}

// Undoes EscapeKey: "a%20b" becomes "a b". Hex digits of either case are taken. An empty key is
// refused, and on false `key` may hold the part decoded so far.
bool UnescapeKey(std::string_view text, std::string& key) {
    key.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            key.push_back(text[i]);
            continue;
        }
        unsigned value = 0;
        // Two characters must follow the '%'. With "%4" i is 0 and the size 2, so it is refused;
        // with "%41" the size is 3 and both digits are there to read.
        if (i + 2 >= text.size()) return false;
        const auto [end, problem] =
            std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
        // from_chars stops quietly at the first character that is no hex digit: "%4G" reads as 4
        // with one digit used. Comparing the end pointer turns that into a refusal.
        if (problem != std::errc() || end != text.data() + i + 3) return false;
        key.push_back(static_cast<char>(value));
        // Skips the two digits; the loop's own step skips the '%'.
        i += 2;
    }
    return !key.empty();
}

// Splits "word rest" at the first space.
std::pair<std::string_view, std::string_view> Head(std::string_view line) {
    const size_t space = line.find(' ');
    // A line of one word has an empty rest. Further spaces stay in the rest, so "12 screen 540
    // 960" gives "12" and "screen 540 960", and callers apply Head again to go deeper. Both views
    // point into the caller's text.
    if (space == std::string_view::npos) return {line, {}};
    return {line.substr(0, space), line.substr(space + 1)};
}

}  // namespace

// The result never holds a space, which matters because Parse splits a saved line at its first
// space after the key.
std::string Replay::EscapeKey(const std::string& key) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : key) {
        // Where char is signed, a byte such as 0xC3 is negative, and shifting it would index
        // outside kHex. As unsigned it gives 12 and 3, written "%C3".
        const auto byte = static_cast<unsigned char>(c);
        if (byte > ' ' && byte < 0x7f && c != '%') {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 15]);
        }
    }
    return out;
}

// Parse finds a choice by comparing against these same words, so a word changed here changes for
// writing and reading together, and recordings that hold the old word are refused.
std::string Replay::WordForAds(AdsChoice ads) {
    switch (ads) {
        case AdsChoice::Grant:
            return "grant";
        case AdsChoice::Decline:
            return "decline";
        case AdsChoice::Unavailable:
            return "unavailable";
        case AdsChoice::Player:
            return "player";
    }
    // Reached only by a value that has no case above.
    return "grant";
}

bool Replay::Read(const std::filesystem::path& path, Replay& out, std::string& error) {
    // The zero device would feed the reader for ever, and a FIFO keep it waiting.
    std::string text;
    if (!ReadRegularFile(path.native(), kMaxBytes, text, error)) return false;
    // A file of exactly kMaxBytes still passes.
    if (text.size() > kMaxBytes) {
        error = path.native() + ": too large for a replay: more than " + std::to_string(kMaxBytes) +
                " bytes";
        return false;
    }
    return Parse(text, path.native(), out, error);
}

// Walks `text` once. Lines are views into it, and what is kept is copied into `out`, so the text
// need not outlive the call. True can also mean a recording without its end line; `ended` and
// `cutShort` tell those apart.
bool Replay::Parse(const std::string& text, const std::string& fileName, Replay& out,
                   std::string& error) {
    // Frames left from an earlier use of `out` would otherwise make the first entries seem to go
    // backwards.
    out = Replay{};
    int lineNumber = 0;
    // Captures lineNumber by reference, so the message names the line being read at the time of
    // the call. It returns false so that a check can end with `return fail(...)`.
    auto fail = [&](const std::string& what) {
        error = std::string(fileName)
                    .append(":")
                    .append(std::to_string(lineNumber))
                    .append(": ")
                    .append(what);
        out = Replay{};
        return false;
    };
    enum class Part { Magic, Header, Entries, Done } part = Part::Magic;
    // Header keys seen so far, to catch repeats and, at 'start', gaps. std::less<> lets it be
    // searched with a plain C string.
    std::set<std::string, std::less<>> given;
    // Built at the first saved line: it reads the shipped catalogue.
    std::optional<SaveSchema> schema;
    size_t at = 0;
    while (at < text.size()) {
        ++lineNumber;
        const size_t newline = text.find('\n', at);
        // For a last line without its newline, find gives npos and min falls back to the text's
        // end, so that line is measured too. Exactly kMaxLineBytes is allowed, the same limit the
        // recorder's Line applies.
        if (std::min(newline, text.size()) - at > kMaxLineBytes) {
            return fail(std::string("a line longer than ")
                            .append(std::to_string(kMaxLineBytes))
                            .append(" bytes: not a replay line"));
        }
        if (newline == std::string::npos) {
            // A write stopped half-way (a full disk): the recording is whole up to the line
            // before, and that much is played. Inside the header nothing is.
            if (part == Part::Done) return fail("nothing may follow the end line");
            if (part != Part::Entries) {
                return fail(
                    "the line is cut short (no end of line) inside the header: nothing to play");
            }
            // The cut piece is not parsed, since it can look whole: "end 12" may be the front of
            // "end 1200". `ended` stays false and `frames` stays at the last whole entry.
            out.cutShort = std::string(fileName)
                               .append(":")
                               .append(std::to_string(lineNumber))
                               .append(
                                   ": the last line is cut short (no end of line); playing "
                                   "the recording up to the line before, frame ")
                               .append(std::to_string(out.frames));
            return true;
        }
        const std::string_view line(text.data() + at, newline - at);
        // Moved on before the switch, because the cases go to the next line with `continue`.
        at = newline + 1;
        if (line.find_first_of("\r\t") != std::string_view::npos || line.empty())
            return fail("not a replay line (empty, or with a tab or carriage return)");
        switch (part) {
            case Part::Magic:
                // The whole line must match. When only its first word does, the message speaks of
                // another format instead of another kind of file.
                if (line != kMagic) {
                    return fail(Head(line).first == "hideout-replay"
                                    ? std::string("replay format ")
                                          .append(Head(line).second)
                                          .append(" is not this game's (")
                                          .append(kMagic)
                                          .append(")")
                                    : std::string("not a replay file (it must begin '")
                                          .append(kMagic)
                                          .append("')"));
                }
                part = Part::Header;
                continue;
            case Part::Header: {
                const auto [key, value] = Head(line);
                if (key == "start") {
                    if (!value.empty()) return fail("'start' takes nothing");
                    // 'shop' and 'saved' may be absent; these may not, so a default in ReplayStart
                    // never quietly stands in for a lost line. Checking at 'start' leaves the
                    // header lines free to come in any order.
                    for (const char* needed :
                         {"version", "seed", "level", "role", "player", "ads", "screen"}) {
                        if (!given.contains(needed))
                            return fail(std::string("the header lacks its '")
                                            .append(needed)
                                            .append("' line"));
                    }
                    part = Part::Entries;
                    continue;
                }
                // 'saved' is exempt because it comes once for each stored value.
                if (key != "saved" && !given.insert(std::string(key)).second)
                    return fail(std::string("'").append(key).append("' given twice"));
                ReplayStart& s = out.start;
                if (key == "version") {
                    s.version = value;
                    if (s.version != AppSettings::kVersion) {
                        return fail(std::string("recorded by version ")
                                        .append(Quote(value))
                                        .append(", this is ")
                                        .append(AppSettings::kVersion));
                    }
                } else if (key == "seed") {
                    if (!Whole(value, s.seed))
                        return fail("seed takes a whole number from 0 to 4294967295");
                } else if (key == "level") {
                    // Zero passes Whole and is stopped here. No upper limit is checked against the
                    // levels that exist.
                    if (!Whole(value, s.level) || s.level < 1)
                        return fail("level takes a whole number from 1");
                } else if (key == "role") {
                    if (value != "hide" && value != "seek" && value != "-")
                        return fail("role takes hide, seek or -");
                    // The recorder writes '-' for an empty role, so that the line still has a
                    // value.
                    s.role = value == "-" ? "" : std::string(value);
                } else if (key == "player") {
                    if (value != "bot" && value != "person")
                        return fail("player takes bot or person");
                    s.bot = value == "bot";
                } else if (key == "ads") {
                    bool known = false;
                    // A choice missing from kAdsChoices would be refused here even though
                    // WordForAds can write it.
                    for (const AdsChoice choice : kAdsChoices) {
                        if (value == WordForAds(choice)) {
                            s.ads = choice;
                            known = true;
                        }
                    }
                    if (!known) return fail("ads takes grant, decline, unavailable or player");
                } else if (key == "screen") {
                    // Anything after the height stays in `h`: "540 960 1" leaves "960 1", which
                    // Whole refuses for its space.
                    const auto [w, h] = Head(value);
                    if (!Whole(w, s.screenWidth) || !Whole(h, s.screenHeight) ||
                        s.screenWidth < 1 || s.screenHeight < 1)
                        return fail("screen takes a width and a height in pixels");
                } else if (key == "shop") {
                    if (!value.empty()) return fail("'shop' takes nothing");
                    s.shop = true;
                } else if (key == "saved") {
                    const auto [k, v] = Head(value);
                    std::string name;
                    int32_t number = 0;
                    if (!UnescapeKey(k, name) || !SaveSchema::ParseValue(v, number))
                        return fail("saved takes a key and a whole number of 32 bits");
                    // A count past what the game's own arithmetic stops at is no recording of
                    // ours; any other value the store can hold is played as recorded.
                    if (!schema) {
                        // The reason is dropped: with an unreadable catalogue the schema knows no
                        // item, and reading goes on.
                        std::string ignored;
                        schema.emplace(ShippedSaveSchema(ignored));
                    }
                    // Only a key the schema has a range for, marked as a count, is held to its
                    // maximum. A key without a range passes.
                    if (const auto range = schema->RangeOf(name);
                        range && range->count && number > range->max) {
                        return fail(std::string("saved ")
                                        .append(Quote(name))
                                        .append(" is ")
                                        .append(std::to_string(number))
                                        .append(", past the most the game keeps (")
                                        .append(std::to_string(range->max))
                                        .append(")"));
                    }
                    s.saved.emplace_back(name, number);
                } else {
                    return fail(std::string("unknown header line '").append(key).append("'"));
                }
                continue;
            }
            case Part::Entries: {
                const auto [first, rest] = Head(line);
                int64_t frame = 0;
                if (first == "end") {
                    // The end may lie past the last event: with the last at frame 90, "end 120"
                    // plays 30 more frames without input. A run with no events may end at 0.
                    if (!Whole(rest, frame) || frame < out.frames || frame > kMaxFrames)
                        return fail(std::string("end takes the run's frame count, at least the "
                                                "last event's frame and at most ")
                                        .append(std::to_string(kMaxFrames)));
                    out.frames = frame;
                    out.ended = true;
                    part = Part::Done;
                    continue;
                }
                if (!Whole(first, frame) || frame < 1 || frame > kMaxFrames)
                    return fail(std::string("a line begins with its frame, a whole number from 1 "
                                            "to ")
                                    .append(std::to_string(kMaxFrames))
                                    .append(", not ")
                                    .append(Quote(first)));
                // Equal frames are fine: several events of one frame keep their order in the file.
                if (frame < out.frames)
                    return fail("frames go forward: this one is before the line above");
                ReplayEntry entry;
                entry.frame = frame;
                // For "12 screen 800 600" `rest` is "screen 800 600", and the inner Head drops the
                // word before the sizes are split.
                if (Head(rest).first == "screen") {
                    entry.isInput = false;
                    const auto [w, h] = Head(Head(rest).second);
                    if (!Whole(w, entry.screenWidth) || !Whole(h, entry.screenHeight) ||
                        entry.screenWidth < 1 || entry.screenHeight < 1)
                        return fail("screen takes a width and a height in pixels");
                } else {
                    std::string why;
                    if (!detail::InputEventText::Read(rest, entry.input, why)) return fail(why);
                }
                out.entries.push_back(entry);
                // Serves as the lower bound for the next line and, if no end line comes, as the
                // length to play.
                out.frames = frame;
                continue;
            }
            case Part::Done:
                return fail("nothing may follow the end line");
        }
    }
    ++lineNumber;
    if (part == Part::Magic) return fail("empty file: not a replay");
    if (part == Part::Header) return fail("the recording stops inside its header, before 'start'");
    // Entries that stop after a whole line, with no end line, are accepted too; `ended` stays
    // false.
    return true;
}

}  // namespace hideout
