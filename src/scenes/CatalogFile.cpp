/*
 * Turns the JSON text of an item catalogue into CatalogData, or into a list of faults that each
 * name file, line and column. ParseCatalog has the text read into a tree, which CatalogParser
 * walks from the root through lists, items and looks down to single shapes, with every check
 * adding to one shared fault list. A single new fault empties the result; only a faultless
 * catalogue goes on to NameIcons for its sprites and materials. LoadCatalogFile puts reading from
 * disk in front of this, and ShippedCatalog keeps the outcome for the shipped path, with one
 * default item per list when loading fails.
 */
#include "scenes/CatalogFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "platform/core/DataPath.h"
#include "platform/core/JsonReader.h"
#include "scenes/DataFile.h"

namespace hideout {

namespace {

// The upper limits are inclusive: a price of 1000000 passes and 1000001 is a fault.
constexpr int kMaxPrice = 1000000;
constexpr int kMaxRequire = 9999;
constexpr int kMaxVideos = 100;
// Counted in bytes, not letters: in UTF-8 a letter outside ASCII takes two or more.
constexpr std::size_t kMaxDescriptionBytes = 200;
// A hat or pet part farther out (a distance from the item's origin), or bigger, than this
// would not sit on a figure.
constexpr double kMaxOffset = 3.0;
// Applies to each axis of a shape's scale; Shapes sets the lower end.
constexpr double kMaxScale = 3.0;
// How far from pure red a skin's body must be, in degrees of hue (see ReadsAsTheSeeker).
constexpr int kSeekerHueDegrees = 20;

// The seeker wears a red aura and red sparkles, so a hider in a red body reads as the seeker
// from across the arena. Red here is a hue within kSeekerHueDegrees of pure red in a colour
// neither pale (saturation under a half) nor dark (brightness under 35%). A distance from the
// aura's own red would not do: a deep red (#c00000) lies farther from it than the orange skin
// (#f59438). Worked in the file's 8-bit channels, so a colour on the edge falls one way.
bool ReadsAsTheSeeker(const Vector4& colour) {
    // Colour stored each channel as byte / 255, so scaling and rounding gives the file's byte back
    // exactly.
    const auto channel = [](float c) { return static_cast<int>(std::lround(c * 255.0f)); };
    const int r = channel(colour.r), g = channel(colour.g), b = channel(colour.b);
    const int high = std::max({r, g, b});
    // For #f59438 the channels are 245, 148, 56 and the spread is 189: 60 * 92 = 5520 is over 20 *
    // 189 = 3780, so it is not red. For #c00000 the spread is 192 and the hue term 0, 2 * 192 >=
    // 192 and 19200 >= 8925, so it is. A grey has spread 0 and passes the hue test, but fails on
    // saturation, or on brightness if it is black.
    const int spread = high - std::min({r, g, b});
    // With red the largest channel the hue is 60 degrees times (g - b) / spread.
    return high == r && 60 * std::abs(g - b) <= kSeekerHueDegrees * spread && 2 * spread >= high &&
           100 * high >= 35 * 255;
}

// Ties a list's key in the file to the category its items get and to the word each item must
// repeat under "category".
struct CatalogList {
    std::string_view key;
    E_ITEM_CATEGORY category;
    std::string_view categoryName;
};
// Run picks these rows by index, so their order must stay in step with its four List calls.
constexpr CatalogList kLists[] = {
    {"skins", E_ITEM_CATEGORY::SKIN, "SKIN"},
    {"hats", E_ITEM_CATEGORY::HAT, "HAT"},
    {"pets", E_ITEM_CATEGORY::PET, "PET"},
    {"emojis", E_ITEM_CATEGORY::EMOJI, "EMOJI"},
};

// Words the choices for a message: two names give "CURRENCY" or "VIDEO", and with three a comma
// parts the first two.
std::string Join(std::span<const std::string_view> names) {
    std::string out;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += i + 1 == names.size() ? " or " : ", ";
        out.append("\"").append(names[i]).append("\"");
    }
    return out;
}

// Collects every fault of one file rather than stopping at the first, so a broken copy is
// mended in one pass.
class CatalogParser {
public:
    // The fault list belongs to the caller and is held by reference, so it must outlive the
    // parser. New faults go after those already in it.
    CatalogParser(std::string fileName, std::vector<std::string>& faults)
        : _file(std::move(fileName)), _faults(faults) {}

    // Builds "file:line:column: message". KeepOnOneLine runs on the finished line, so it covers
    // the file name as well as text quoted from the file.
    void Fault(const JsonPosition& at, const std::string& message) {
        std::string line = _file;
        line.append(":")
            .append(std::to_string(at.line))
            .append(":")
            .append(std::to_string(at.column))
            .append(": ")
            .append(message);
        KeepOnOneLine(line);
        _faults.push_back(std::move(line));
    }

    // Only a root that is not an object ends the walk at once. An unknown key is a fault, but the
    // lists are still read, so their faults show up in the same run.
    void Run(const JsonValue& root, CatalogData& out) {
        if (root.type != JsonType::Object) {
            Fault(root.position, "a catalogue is a JSON object, got " + JsonTypeName(root));
            return;
        }
        for (const JsonMember& m : root.members) {
            bool known = m.key == "percentBonusRewardPerGame";
            for (const CatalogList& list : kLists) known = known || m.key == list.key;
            if (!known) {
                Fault(m.keyPosition, std::string("unknown key ").append(JsonReader::Quote(m.key)) +
                                         "; a catalogue has \"skins\", \"hats\", \"pets\", "
                                         "\"emojis\" and \"percentBonusRewardPerGame\"");
            }
        }
        // Optional: without the key, the value CatalogData starts with stays.
        if (const JsonValue* bonus = root.Find("percentBonusRewardPerGame")) {
            Int(*bonus, "\"percentBonusRewardPerGame\"", 1, 100, out.percentBonusRewardPerGame);
        }
        List(root, kLists[0], out.skins);
        List(root, kLists[1], out.hats);
        List(root, kLists[2], out.pets);
        List(root, kLists[3], out.emojis);
    }

private:
    // On a fault, out keeps its former value. Both ends of the range are allowed.
    bool Int(const JsonValue& v, const std::string& what, int min, int max, int& out) {
        const std::string range = std::to_string(min) + " to " + std::to_string(max);
        // A number equal to its floor counts as whole, so 3.0 is taken as 3 and 3.5 is refused.
        if (v.type != JsonType::Number || v.number != std::floor(v.number)) {
            Fault(v.position, what + " must be a whole number from " + range + ", got " +
                                  (v.type == JsonType::Number ? "a fraction" : JsonTypeName(v)));
            return false;
        }
        // Tested on the double, before the cast: converting a double beyond the range of int is
        // undefined.
        if (v.number < min || v.number > max) {
            char shown[40];
            // Ten digits let 1000001 appear in full; plain %g would print it as 1e+06, which looks
            // like the allowed maximum.
            std::snprintf(shown, sizeof shown, "%.10g", v.number);
            Fault(v.position, what + " must be from " + range + ", got " + shown);
            return false;
        }
        out = static_cast<int>(v.number);
        return true;
    }

    // The limits are inclusive and tested on the double, before it narrows to float. On a fault,
    // out is not touched.
    bool Real(const JsonValue& v, const std::string& what, double min, double max, float& out) {
        if (v.type != JsonType::Number || v.number < min || v.number > max) {
            char range[64];
            std::snprintf(range, sizeof range, "%g to %g", min, max);
            Fault(v.position, what + " must be a number from " + range + ", got " +
                                  (v.type == JsonType::Number ? "one outside" : JsonTypeName(v)));
            return false;
        }
        out = static_cast<float>(v.number);
        return true;
    }

    bool Colour(const JsonValue& v, const std::string& what, Vector4& out) {
        const std::string& s = v.string;
        // The type is tested first and the length next, so s[0] is read only from a string of
        // seven characters. Hex digits may be in either case.
        bool ok = v.type == JsonType::String && s.size() == 7 && s[0] == '#';
        for (size_t i = 1; ok && i < s.size(); ++i)
            ok = std::isxdigit(static_cast<unsigned char>(s[i]));
        if (!ok) {
            Fault(v.position,
                  what + " must be a colour written \"#rrggbb\", got " +
                      (v.type == JsonType::String ? JsonReader::Quote(s) : JsonTypeName(v)));
            return false;
        }
        // Six hex digits are certain here, so the conversion cannot stop early or overflow. For
        // #f59438 the shifts give 245, 148 and 56, each divided by 255; alpha is always 1.
        const unsigned long rgb = std::strtoul(s.c_str() + 1, nullptr, 16);
        out = Vector4(((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f,
                      (rgb & 0xFF) / 255.0f, 1.0f);
        return true;
    }

    // Holds each component to the range on its own; Position adds a limit on the distance. All
    // three are checked before out is written, so a fault never leaves half a vector.
    bool Vector(const JsonValue& v, const std::string& what, double min, double max, Vector3& out) {
        bool ok = v.type == JsonType::Array && v.items.size() == 3;
        for (size_t i = 0; ok && i < 3; ++i) {
            ok = v.items[i].type == JsonType::Number && v.items[i].number >= min &&
                 v.items[i].number <= max;
        }
        if (!ok) {
            char range[64];
            std::snprintf(range, sizeof range, "%g to %g", min, max);
            Fault(v.position, what + " must be three numbers [x, y, z] from " + range);
            return false;
        }
        for (int i = 0; i < 3; ++i) out[i] = static_cast<float>(v.items[i].number);
        return true;
    }

    // Within kMaxOffset of the item's origin as a distance, not axis by axis: a part at
    // [2.5, 2.5, 0] is 3.5 units out.
    void Position(const JsonValue& v, const std::string& part, Vector3& out) {
        const std::string what = part + " \"position\"";
        if (!Vector(v, what, -kMaxOffset, kMaxOffset, out)) return;
        // Taken from the file's doubles and not from the floats in out. [1, 2, 2] lies exactly 3
        // units out and passes. When the distance is too great, out is already filled, but the
        // fault discards the whole catalogue anyway.
        const double distance = std::sqrt(v.items[0].number * v.items[0].number +
                                          v.items[1].number * v.items[1].number +
                                          v.items[2].number * v.items[2].number);
        if (distance <= kMaxOffset) return;
        char shown[64];
        std::snprintf(shown, sizeof shown,
                      " lies %.6g units from the item's origin, the most is %g", distance,
                      kMaxOffset);
        Fault(v.position, what + shown);
    }

    // The lookup alone decides what is accepted; names only words the message, so the two must
    // list the same words. E cannot be deduced from a lambda or function pointer passed as a
    // std::function, which is why callers spell it out.
    template <class E>
    bool Name(const JsonValue& v, const std::string& what, std::span<const std::string_view> names,
              const std::function<std::optional<E>(std::string_view)>& lookup, E& out) {
        std::optional<E> found;
        if (v.type == JsonType::String) found = lookup(v.string);
        if (!found) {
            Fault(v.position,
                  what + " must be " + Join(names) + ", got " +
                      (v.type == JsonType::String ? JsonReader::Quote(v.string) : JsonTypeName(v)));
            return false;
        }
        out = *found;
        return true;
    }

    // Refuses keys outside `known`, and says which of `required` are missing.
    bool Keys(const JsonValue& object, const std::string& what,
              std::initializer_list<std::string_view> known,
              std::initializer_list<std::string_view> required) {
        // Both passes run to the end and give one fault for each stray or missing key. The callers
        // ignore the result and go on with the keys that are there, each behind its own Find, so a
        // missing key does not hide a bad value beside it.
        bool ok = true;
        for (const JsonMember& m : object.members) {
            bool listed = false;
            for (std::string_view k : known) listed = listed || m.key == k;
            if (!listed) {
                std::string keys;
                for (std::string_view k : known) {
                    keys.append(keys.empty() ? "" : ", ").append("\"").append(k).append("\"");
                }
                Fault(m.keyPosition, std::string("unknown key ").append(JsonReader::Quote(m.key)) +
                                         " in " + what + "; it has " + keys);
                ok = false;
            }
        }
        for (std::string_view k : required) {
            if (!object.Find(k)) {
                // A missing key has no place of its own, so the fault points at the object that
                // lacks it.
                Fault(object.position, what + " has no \"" + std::string(k) + "\"");
                ok = false;
            }
        }
        return ok;
    }

    // A fault in the list itself, such as a wrong type or size, ends this list only; Run still
    // goes on to the next one.
    template <class T>
    void List(const JsonValue& root, const CatalogList& kind, std::vector<T>& out) {
        const std::string key = std::string("\"").append(kind.key).append("\"");
        const JsonValue* list = root.Find(kind.key);
        if (!list) {
            Fault(root.position, std::string("the catalogue has no ").append(key).append(" list"));
            return;
        }
        if (list->type != JsonType::Array) {
            Fault(list->position, key + " must be an array of items, got " + JsonTypeName(*list));
            return;
        }
        // The game's default items are the first of each list, so none may be empty.
        if (list->items.empty()) {
            Fault(list->position, key + " must hold at least one item");
            return;
        }
        // Checked before any item is read, so an overlong list gives one fault and not one for
        // each item.
        if (list->items.size() > static_cast<size_t>(kMaxCatalogItems)) {
            Fault(list->position, key + " holds " + std::to_string(list->items.size()) +
                                      " items, the most is " + std::to_string(kMaxCatalogItems));
            return;
        }
        for (size_t i = 0; i < list->items.size(); ++i) {
            // Each item starts from its defaults and is kept only if it brought no fault. The
            // index comes from the file and not from out.size(), so after a bad item 0 the next
            // one is still expected to have id 1.
            T item;
            if (Item(list->items[i], kind, static_cast<int>(i), item))
                out.push_back(std::move(item));
        }
    }

    bool Item(const JsonValue& v, const CatalogList& kind, int position, IItem& item) {
        // The item's name in messages, such as skins[3].
        const std::string what =
            std::string(kind.key).append("[").append(std::to_string(position)).append("]");
        if (v.type != JsonType::Object) {
            Fault(v.position, what + " must be an object, got " + JsonTypeName(v));
            return false;
        }
        // Success is judged by whether the fault list has grown. The checks below can then all
        // run, Look included, without passing a result back.
        const size_t before = _faults.size();
        Keys(v, what,
             {"id", "price", "require", "type", "category", "numberAds", "description", "look"},
             {"id", "price", "type", "category", "look"});
        // The position is compared only once the id has passed as a whole number in range, so a
        // malformed id gives one fault and not two. Int also lets kMaxCatalogItems itself through,
        // one past the last possible index; the comparison refuses it.
        if (const JsonValue* id = v.Find("id");
            id && Int(*id, what + " \"id\"", 0, kMaxCatalogItems, item.id)) {
            // The shop addresses its cells, the models their parts and the store its marks by
            // id, and they all take it for the position.
            if (item.id != position) {
                Fault(id->position, what + " has id " + std::to_string(item.id) +
                                        ": an item's id must be its position in the list, " +
                                        std::to_string(position));
            }
        }
        if (const JsonValue* price = v.Find("price")) {
            Int(*price, what + " \"price\"", 0, kMaxPrice, item.price);
        }
        // Optional, like "numberAds" and "description" below: without the key the item keeps its
        // default.
        if (const JsonValue* require = v.Find("require")) {
            Int(*require, what + " \"require\"", 0, kMaxRequire, item.require);
        }
        if (const JsonValue* type = v.Find("type")) {
            // These words are for the message and the lambda below does the matching, so a new way
            // to buy must be added to both.
            static constexpr std::string_view kTypes[] = {"CURRENCY", "VIDEO"};
            Name<E_ITEM_BUY>(
                *type, what + " \"type\"", kTypes,
                [](std::string_view n) -> std::optional<E_ITEM_BUY> {
                    if (n == "CURRENCY") return E_ITEM_BUY::CURRENCY;
                    if (n == "VIDEO") return E_ITEM_BUY::VIDEO;
                    return std::nullopt;
                },
                item.type);
        }
        if (const JsonValue* category = v.Find("category")) {
            // The list already settles the category, so the file's word is only checked against
            // it: a hat pasted among the pets is reported here.
            if (category->type != JsonType::String || category->string != kind.categoryName) {
                Fault(category->position,
                      what + " \"category\" must be \"" + std::string(kind.categoryName) +
                          "\", the category of the " + std::string(kind.key) + " list, got " +
                          (category->type == JsonType::String ? JsonReader::Quote(category->string)
                                                              : JsonTypeName(*category)));
            }
            // Taken from the list even when the file's word was wrong, so the item agrees with the
            // way its look is read below.
            item.category = kind.category;
        }
        if (const JsonValue* ads = v.Find("numberAds")) {
            Int(*ads, what + " \"numberAds\"", 1, kMaxVideos, item.numberAds);
        }
        if (const JsonValue* des = v.Find("description")) {
            // The type is tested before the length, so the size is only taken from a string. An
            // empty description passes.
            if (des->type != JsonType::String || des->string.size() > kMaxDescriptionBytes) {
                Fault(des->position, what + " \"description\" must be a string of at most " +
                                         std::to_string(kMaxDescriptionBytes) + " bytes");
            } else {
                item.des = des->string;
            }
        }
        if (const JsonValue* look = v.Find("look"))
            Look(*look, what + " \"look\"", kind.category, item.look);
        return _faults.size() == before;
    }

    // Reads only the fields that belong to the category and leaves the others at their defaults. A
    // key of another category is a fault: "face" on a skin is an unknown key.
    void Look(const JsonValue& v, const std::string& what, E_ITEM_CATEGORY category,
              ItemLook& look) {
        if (v.type != JsonType::Object) {
            Fault(v.position, what + " must be an object, got " + JsonTypeName(v));
            return;
        }
        switch (category) {
            case E_ITEM_CATEGORY::SKIN:
                Keys(v, what, {"body", "limbs", "pattern"}, {"body", "limbs"});
                // The red test runs only after Colour has succeeded, so a malformed colour is
                // never judged by the default body colour.
                if (const JsonValue* c = v.Find("body");
                    c && Colour(*c, what + " \"body\"", look.body) && ReadsAsTheSeeker(look.body)) {
                    Fault(c->position,
                          what + " \"body\" " + JsonReader::Quote(c->string) +
                              " is red, which reads as the seeker: a body must be more than " +
                              std::to_string(kSeekerHueDegrees) +
                              " degrees of hue from red, or pale, or dark");
                }
                // Only the body is tested for red; limbs may have any colour.
                if (const JsonValue* c = v.Find("limbs"))
                    Colour(*c, what + " \"limbs\"", look.limbs);
                if (const JsonValue* p = v.Find("pattern")) {
                    Name<TextureKind>(*p, what + " \"pattern\"", LookNames::Patterns(),
                                      &LookNames::Pattern, look.pattern);
                }
                break;
            // Hats and pets are both built from shapes and share one set of rules.
            case E_ITEM_CATEGORY::HAT:
            case E_ITEM_CATEGORY::PET:
                Keys(v, what, {"shapes"}, {"shapes"});
                if (const JsonValue* shapes = v.Find("shapes")) Shapes(*shapes, what, look.shapes);
                break;
            case E_ITEM_CATEGORY::EMOJI:
                Keys(v, what, {"face", "eyes", "mouth", "accent"}, {"face", "eyes", "mouth"});
                if (const JsonValue* c = v.Find("face")) Colour(*c, what + " \"face\"", look.face);
                // The one optional field of an emoji; the face, eyes and mouth must be given.
                if (const JsonValue* c = v.Find("accent"))
                    Colour(*c, what + " \"accent\"", look.accent);
                if (const JsonValue* e = v.Find("eyes")) {
                    Name<EmojiEyes>(*e, what + " \"eyes\"", LookNames::Eyes(), &LookNames::Eye,
                                    look.eyes);
                }
                if (const JsonValue* m = v.Find("mouth")) {
                    Name<EmojiMouth>(*m, what + " \"mouth\"", LookNames::Mouths(),
                                     &LookNames::Mouth, look.mouth);
                }
                break;
        }
    }

    // Reads the parts of a hat or pet. An empty list is refused, so each has at least one part to
    // show.
    void Shapes(const JsonValue& v, const std::string& owner, std::vector<LookShape>& out) {
        const std::string what = owner + " \"shapes\"";
        if (v.type != JsonType::Array || v.items.empty() ||
            v.items.size() > static_cast<size_t>(kMaxLookShapes)) {
            Fault(v.position,
                  what + " must be an array of 1 to " + std::to_string(kMaxLookShapes) + " shapes");
            return;
        }
        for (size_t i = 0; i < v.items.size(); ++i) {
            const JsonValue& s = v.items[i];
            // With the owner's name in front, a message reads like hats[0] "look" "shapes"[1].
            const std::string part = what + "[" + std::to_string(i) + "]";
            if (s.type != JsonType::Object) {
                Fault(s.position, part + " must be an object, got " + JsonTypeName(s));
                // Only this shape is passed over; the ones after it are still checked.
                continue;
            }
            LookShape shape;
            // Rotation and emission may be left out and then keep the defaults of LookShape.
            Keys(s, part, {"shape", "position", "scale", "rotation", "color", "emission"},
                 {"shape", "position", "scale", "color"});
            if (const JsonValue* n = s.Find("shape")) {
                Name<PrimitiveType>(*n, part + " \"shape\"", LookNames::Shapes(), &LookNames::Shape,
                                    shape.shape);
            }
            if (const JsonValue* p = s.Find("position")) Position(*p, part, shape.position);
            if (const JsonValue* p = s.Find("scale")) {
                // The lower end of 0.01 rules out zero and negative scales, so no part is
                // flattened to nothing or mirrored.
                Vector(*p, part + " \"scale\"", 0.01, kMaxScale, shape.scale);
            }
            if (const JsonValue* p = s.Find("rotation")) {
                Vector(*p, part + " \"rotation\"", -360.0, 360.0, shape.rotation);
            }
            if (const JsonValue* c = s.Find("color")) Colour(*c, part + " \"color\"", shape.color);
            if (const JsonValue* e = s.Find("emission")) {
                Real(*e, part + " \"emission\"", 0.0, 1.0, shape.emission);
            }
            // Added even when one of its fields was faulty, because Item sees the longer fault
            // list and drops the whole item.
            out.push_back(shape);
        }
    }

    std::string _file;
    std::vector<std::string>& _faults;
};

// Icons are painted from the look under these names (see ItemIcons).
template <class T>
void NameIcons(std::vector<T>& items) {
    for (T& item : items) {
        // The kind's name and the id make the key. It differs from item to item within a list
        // because Item has made each id equal its position.
        const std::string key = std::string(item.kindName()).append(std::to_string(item.id));
        item.preview = Sprite::MakeIcon(std::string("Item/").append(key));
        // The shop preview and the win preview share one sprite; only the grey one gets its own
        // name, with /Grey at the end.
        item.previewWin = item.preview;
        item.previewNoColor = Sprite::MakeIcon(std::string("Item/").append(key).append("/Grey"));
        // Only skins get a material, made from the body colour and the pattern; the limb colour is
        // not part of it.
        if (item.category == E_ITEM_CATEGORY::SKIN) {
            item.material = Material::Create(item.look.body, item.look.pattern, key);
        }
    }
}

}  // namespace

bool ParseCatalog(std::string_view text, const std::string& fileName, CatalogData& out,
                  std::vector<std::string>& faults) {
    out = CatalogData{};
    // The caller's list may already hold faults, so success means that none were added, not that
    // the list is empty.
    const size_t before = faults.size();
    JsonValue root;
    JsonError error;
    // An oversized text is refused before the parser sees it. The fault is given at 1:1 because it
    // concerns the whole file.
    if (text.size() > kMaxCatalogFileBytes) {
        std::string line = fileName;
        line.append(":1:1: too large: ").append(std::to_string(text.size())).append(" bytes");
        KeepOnOneLine(line);
        faults.push_back(std::move(line));
    } else if (!JsonReader::Parse(text, root, error)) {
        // A syntax error gives this one fault, as there is no tree to search for more.
        CatalogParser(fileName, faults).Fault(error.position, error.message);
    } else {
        CatalogParser(fileName, faults).Run(root, out);
    }
    if (faults.size() != before) {
        // Drops the items that did pass, so a caller gets the whole catalogue or an empty one,
        // never a part.
        out = CatalogData{};
        return false;
    }
    // Done last, because the names and materials are made from ids, categories and looks that have
    // now all been checked.
    NameIcons(out.skins);
    NameIcons(out.hats);
    NameIcons(out.pets);
    NameIcons(out.emojis);
    return true;
}

// Clears out before reading, so a file that cannot be read also leaves an empty catalogue. The
// path then serves as the file name in every fault.
bool LoadCatalogFile(const std::string& path, CatalogData& out, std::vector<std::string>& faults) {
    out = CatalogData{};
    std::string text;
    std::string error;
    if (!ReadDataFile(path, kMaxCatalogFileBytes, text, error)) {
        KeepOnOneLine(error);
        faults.push_back(std::move(error));
        return false;
    }
    return ParseCatalog(text, path, out, faults);
}

std::string CatalogFilePath() {
    return (ShippedDataPath() / "catalog.json").string();
}

// The reference returned is to one static object. A call after the data path has changed refills
// it, so data reached through an earlier reference changes or goes away.
const CatalogData& ShippedCatalog(std::string* error) {
    struct Loaded {
        std::string path;
        CatalogData data;
        std::string error;
    };
    // Read again only when the data dir has changed (a test pointing at a copy).
    static Loaded loaded;
    static bool read = false;
    const std::string path = CatalogFilePath();
    if (!read || loaded.path != path) {
        // Marked before loading, so a failed load is kept as well: the file is not tried again
        // until the path changes.
        read = true;
        // Replaces path, data and error together, so nothing from the former path is left behind.
        loaded = Loaded{path, {}, {}};
        std::vector<std::string> faults;
        if (!LoadCatalogFile(path, loaded.data, faults)) {
            // A false result always comes with at least one fault, so front() is valid. Three
            // faults read as the first one followed by "(and 2 more)".
            loaded.error = faults.front();
            if (faults.size() > 1) {
                loaded.error.append(" (and ")
                    .append(std::to_string(faults.size() - 1))
                    .append(" more)");
            }
            // Enough for a scene to stand on; the game itself refuses to start on the error.
            CatalogData& d = loaded.data;
            // The failed load left all four lists empty, so the item added to each is its first,
            // the place where default items are looked for.
            d.skins.emplace_back();
            d.hats.emplace_back();
            d.pets.emplace_back();
            d.emojis.emplace_back();
            // Set before NameIcons runs, since it decides by category which items get a material.
            d.hats[0].category = E_ITEM_CATEGORY::HAT;
            d.pets[0].category = E_ITEM_CATEGORY::PET;
            d.emojis[0].category = E_ITEM_CATEGORY::EMOJI;
            NameIcons(d.skins);
            NameIcons(d.hats);
            NameIcons(d.pets);
            NameIcons(d.emojis);
        }
    }
    // Written on every call, also when the catalogue comes from the kept copy, so each caller
    // learns of a failed load and not just the first.
    if (error) *error = loaded.error;
    return loaded.data;
}

}  // namespace hideout
