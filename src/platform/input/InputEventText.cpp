/*
 * Turns one queued input event into a line of words and back. Write picks the words by the event's
 * kind; Read splits the line, looks at the first word and checks the count and form of the rest
 * before it accepts them. Both directions share the key and source tables below, so a name changed
 * there changes what is written and what is understood together. Lines stored earlier with the old
 * name would then be refused.
 */
#include "platform/input/InputEventText.h"

#include <array>
#include <charconv>
#include <vector>

namespace hideout::detail {

namespace {

using Kind = InputSystem::Event::Kind;
using Source = InputSystem::Source;

// Indexed by the value of Key, in both directions, so the order must match the enum. A key added
// there without a name here would get an empty one, which Read can never match because Words
// yields no empty words.
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kKeyNames = {
    "left", "right", "up", "down", "w", "a", "s", "d", "escape", "space", "return"};

struct SourceName {
    Source source;
    std::string_view name;
};
// None and Virtual never sit in the queue: the virtual drag is made from keys at the stage.
constexpr std::array<SourceName, 3> kSources = {
    {{Source::Mouse, "mouse"}, {Source::Touch, "touch"}, {Source::Injected, "injected"}}};

// A source outside the table is written as injected and so reads back as Injected.
std::string_view SourceWord(Source source) {
    for (const SourceName& s : kSources) {
        if (s.source == source) return s.name;
    }
    return "injected";
}

// Given no format or precision, to_chars picks the shortest digits that restore the same float and
// ignores the locale: 0.1f becomes " 0.1" and 640 becomes " 640". The leading space separates it
// from the word before.
void AppendNumber(std::string& out, float value) {
    std::array<char, 32> buffer{};
    const auto [end, problem] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.push_back(' ');
    out.append(buffer.data(), problem == std::errc() ? end : buffer.data());
}

// Device and finger ids take this overload because a float would round large ones, and a finger's
// lift must carry the same pair as its press to be matched.
void AppendNumber(std::string& out, int64_t value) {
    out.push_back(' ');
    out.append(std::to_string(value));
}

// Splits at spaces only; a run of them, or some at either end, gives no empty words. The views
// point into `text`, so they must not outlive it.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        // For the last word find returns npos, which min brings back to the end of the text.
        const size_t end = std::min(text.find(' ', i), text.size());
        words.push_back(text.substr(i, end - i));
        i = end;
    }
    return words;
}

// True only if the whole word was used up, so "12x" fails, and so does "1.5" where an integer is
// wanted. A number out of range fails too. `value` may already be changed when this returns false.
template <class T>
bool Number(std::string_view word, T& value) {
    const auto [end, problem] = std::from_chars(word.data(), word.data() + word.size(), value);
    return problem == std::errc() && end == word.data() + word.size();
}

// Always false, so that a caller can set the message and leave in one statement.
bool Fail(std::string& error, std::string message) {
    error = std::move(message);
    return false;
}

// The words after a pointer event's kind: source, position and, for a touch, the finger.
bool ReadPointer(const std::vector<std::string_view>& w, bool positionMayLack,
                 InputSystem::Event& e, std::string& error) {
    // Guards the reads of w[1] and w[2] below; the shortest legal form is three words, as in "up
    // mouse -".
    if (w.size() < 3)
        return Fail(error, std::string(w[0]).append(" needs a source and a position"));
    bool known = false;
    for (const SourceName& s : kSources) {
        if (w[1] == s.name) {
            e.source = s.source;
            known = true;
        }
    }
    if (!known)
        return Fail(error, std::string("unknown pointer source '").append(w[1]).append("'"));
    size_t next = 2;
    // Only a lift may lack a position. For "down" or "move" a "-" falls through to the number
    // check and is refused.
    if (positionMayLack && w[2] == "-") {
        e.hasPosition = false;
        next = 3;
    } else {
        if (w.size() < 4 || !Number(w[2], e.value.x) || !Number(w[3], e.value.y))
            return Fail(error, std::string(w[0]).append(" needs a position: two numbers"));
        next = 4;
    }
    // `next` is the index just past the position, and a touch needs two more words. "down touch 10
    // 20 1 5" has next 4 and wants 6 words; "up touch - 1 5" has next 3 and wants 5. The exact
    // match also makes the two reads below stay in bounds.
    const size_t wanted = next + (e.source == Source::Touch ? 2 : 0);
    if (w.size() != wanted) {
        return Fail(error,
                    std::string(w[0]).append(e.source == Source::Touch
                                                 ? " by touch ends with its device and finger"
                                                 : " has words past its position"));
    }
    if (e.source == Source::Touch && (!Number(w[next], e.device) || !Number(w[next + 1], e.id)))
        return Fail(error, "a finger's device and id are whole numbers");
    return true;
}

}  // namespace

// A finger's press at (10, 20) with device 1 and id 5 gives "down touch 10 20 1 5"; an injected
// lift gives "up injected -".
std::string InputEventText::Write(const InputSystem::Event& e) {
    std::string out;
    auto pointer = [&](std::string_view kind) {
        out.append(kind).append(" ").append(SourceWord(e.source));
        // A press or move gets its numbers whatever `hasPosition` says, since Read takes "-" for a
        // lift alone.
        if (e.hasPosition || e.kind != Kind::PointerUp) {
            AppendNumber(out, e.value.x);
            AppendNumber(out, e.value.y);
        } else {
            out.append(" -");
        }
        if (e.source == Source::Touch) {
            AppendNumber(out, e.device);
            AppendNumber(out, e.id);
        }
    };
    switch (e.kind) {
        case Kind::PointerDown:
            pointer("down");
            break;
        case Kind::PointerMove:
            pointer("move");
            break;
        case Kind::PointerUp:
            pointer("up");
            break;
        case Kind::Scroll:
            out = "scroll";
            AppendNumber(out, e.value.x);
            AppendNumber(out, e.value.y);
            break;
        case Kind::Key: {
            const size_t k = static_cast<size_t>(e.key);
            // A value outside the table, such as Key::Count, is written as "none", which Read
            // rejects as an unknown key.
            out.append("key ").append(k < kKeyNames.size() ? kKeyNames[k] : "none");
            out.append(e.keyHolder == InputSystem::kPad ? " pad" : " keyboard");
            out.append(e.down ? " down" : " up");
            break;
        }
        case Kind::StickAxis:
            // The lean sits in value.x for both axes; `id` alone tells them apart, 0 for x and
            // anything else for y.
            out.append(e.id == 0 ? "stick x" : "stick y");
            AppendNumber(out, e.value.x);
            break;
        case Kind::PadAdded:
            out = "pad-added";
            AppendNumber(out, e.id);
            break;
        case Kind::PadRemoved:
            out = "pad-removed";
            AppendNumber(out, e.id);
            break;
        case Kind::FocusLost:
            out = "focus-lost";
            break;
    }
    return out;
}

// Use `e` only when this returns true: a line refused partway leaves it partly filled. A line with
// no words leaves it untouched, and `error` is not cleared on success.
bool InputEventText::Read(std::string_view text, InputSystem::Event& e, std::string& error) {
    const std::vector<std::string_view> w = Words(text);
    if (w.empty()) return Fail(error, "no event");
    // Starts from defaults so that nothing from an event read earlier into the same object
    // survives in fields this kind does not set.
    e = InputSystem::Event{};
    const std::string_view kind = w[0];
    if (kind == "down" || kind == "move" || kind == "up") {
        e.kind = kind == "down"   ? Kind::PointerDown
                 : kind == "move" ? Kind::PointerMove
                                  : Kind::PointerUp;
        return ReadPointer(w, e.kind == Kind::PointerUp, e, error);
    }
    if (kind == "scroll") {
        e.kind = Kind::Scroll;
        e.hasPosition = false;
        if (w.size() != 3 || !Number(w[1], e.value.x) || !Number(w[2], e.value.y))
            return Fail(error, "scroll takes two numbers");
        return true;
    }
    if (kind == "key") {
        e.kind = Kind::Key;
        e.hasPosition = false;
        if (w.size() != 4) return Fail(error, "key takes a key, keyboard or pad, and down or up");
        bool known = false;
        // The position of the matching name is the key's enum value: "w" is found at index 4,
        // which is Key::W.
        for (size_t i = 0; i < kKeyNames.size(); ++i) {
            if (w[1] == kKeyNames[i]) {
                e.key = static_cast<Key>(i);
                known = true;
            }
        }
        if (!known) return Fail(error, std::string("unknown key '").append(w[1]).append("'"));
        if (w[2] != "keyboard" && w[2] != "pad")
            return Fail(error, "a key is held by keyboard or pad");
        e.keyHolder = w[2] == "pad" ? InputSystem::kPad : InputSystem::kKeyboard;
        if (w[3] != "down" && w[3] != "up") return Fail(error, "a key goes down or up");
        e.down = w[3] == "down";
        return true;
    }
    if (kind == "stick") {
        e.kind = Kind::StickAxis;
        e.hasPosition = false;
        // The count is tested first because the later tests index w[1] and w[2]. The bounds are
        // those InputSystem::Process clamps a real stick to, so a lean of 1.5 is refused rather
        // than cut down to 1.
        if (w.size() != 3 || (w[1] != "x" && w[1] != "y") || !Number(w[2], e.value.x) ||
            e.value.x < -1.0f || e.value.x > 1.0f)
            return Fail(error, "stick takes x or y and a lean from -1 to 1");
        e.id = w[1] == "x" ? 0 : 1;
        return true;
    }
    if (kind == "pad-added" || kind == "pad-removed") {
        e.kind = kind == "pad-added" ? Kind::PadAdded : Kind::PadRemoved;
        e.hasPosition = false;
        // Negative numbers pass, as only the form of the number is checked here.
        if (w.size() != 2 || !Number(w[1], e.id))
            return Fail(error, std::string(kind).append(" takes a whole number"));
        return true;
    }
    if (kind == "focus-lost") {
        e.kind = Kind::FocusLost;
        e.hasPosition = false;
        if (w.size() != 1) return Fail(error, "focus-lost takes nothing");
        return true;
    }
    return Fail(error, std::string("unknown event '").append(kind).append("'"));
}

}  // namespace hideout::detail
