/*
 * Turns the text of a level file into a LevelData: the settings first, then the map grid, then the
 * checks on that grid, and last the world positions derived from it. ParseLevel hands the text to
 * a LevelParser, whose steps run in a fixed order because later ones index and assume what earlier
 * ones have established. The first fault ends the run with one message that gives file, line and
 * column. A failed parse resets the caller's LevelData, so it holds either a whole level or the
 * defaults.
 */
#include "scenes/LevelFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/core/DataPath.h"
#include "platform/core/JsonReader.h"
#include "scenes/DataFile.h"

namespace hideout {

namespace {

// The characters ReadGrid accepts. '0' is not among them: portal digits run from 1 to 9, and the
// arrays indexed by digit leave slot 0 unused.
constexpr std::string_view kLegend = "#.DPE123456789~cCSW ";

bool IsWall(char c) {
    return c == '#';
}

bool IsVoid(char c) {
    return c == ' ';
}

// Anything one can stand on: floor and every thing placed on it, doors included.
bool IsWalkable(char c) {
    return !IsWall(c) && !IsVoid(c);
}

bool IsPortal(char c) {
    return c >= '1' && c <= '9';
}

// The shortest text that reads back as `v`: rounded to fewer digits, 0.49999999999 would show
// as the 0.5 it was refused against.
std::string FormatNumber(double v) {
    char buffer[40];
    // Without a format argument to_chars picks the shorter of fixed and scientific notation, so
    // 100000 comes out as 1e+05.
    const auto [end, problem] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return problem == std::errc() ? std::string(buffer, end) : std::to_string(v);
}

// A float setting as written, not as the float rounding shows it (0.6, not 0.6000000238).
std::string FormatSetting(float v) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.6g", static_cast<double>(v));
    return buffer;
}

// How a map character shows in a message: itself when printable, else its code point.
std::string DescribeCell(std::string_view row, std::size_t i) {
    // Unsigned, so that bytes from 0x80 up compare as large values and not as negative ones.
    const auto b = static_cast<unsigned char>(row[i]);
    char buffer[32];
    if (b >= 0x20 && b < 0x7F) {
        std::snprintf(buffer, sizeof buffer, "'%c'", b);
        return buffer;
    }
    // Strings from the reader are valid UTF-8, so the lead byte tells the length.
    const std::size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    // Strips the length marker from the lead byte; the loop then appends six bits per following
    // byte. For C3 A9 the lead gives 3, and 3 << 6 | 0x29 is 0xE9, shown as U+00E9.
    unsigned code = length == 1   ? b
                    : length == 2 ? (b & 0x1F)
                    : length == 3 ? (b & 0x0F)
                                  : (b & 0x07);
    for (std::size_t k = 1; k < length && i + k < row.size(); ++k) {
        code = (code << 6) | (static_cast<unsigned char>(row[i + k]) & 0x3F);
    }
    std::snprintf(buffer, sizeof buffer, "U+%04X", code);
    return buffer;
}

// One optional whole-number setting: its key, the LevelData field it fills and its inclusive
// bounds. ReadSettings and IsKnownKey both walk the table, so a new row is enough to have a key
// accepted and read.
struct IntSetting {
    std::string_view key;
    int LevelData::*field;
    int min;
    int max;
};

// The bounds are doubles because they are compared with the parsed double before it is narrowed.
// As a float, 0.1 is slightly more than 0.1, and a file that says exactly 0.1 would be refused.
struct FloatSetting {
    std::string_view key;
    float LevelData::*field;
    double min;
    double max;
};

// The upper bound of targetCatchEnemy here is the most characters a map may have; the map's
// real count is checked once the map is read.
constexpr IntSetting kIntSettings[] = {
    {"targetCatchEnemy", &LevelData::targetCatchEnemy, 1, kMaxCharacters},
    {"timeToHide", &LevelData::timeToHide, 0, 60},
    {"endAfterSeconds", &LevelData::endAfterSeconds, 5, 600},
    {"colorScheme", &LevelData::colorScheme, 0, 7},
};

// Each range stands alone here; how agentRadius relates to cellSize and navCellSize is checked in
// ReadSettings once all of them are read.
constexpr FloatSetting kFloatSettings[] = {
    {"cellSize", &LevelData::cellSize, 0.5, 4.0},
    {"agentRadius", &LevelData::agentRadius, 0.1, 1.0},
    {"agentHeight", &LevelData::agentHeight, 0.5, 4.0},
    {"navCellSize", &LevelData::navCellSize, 0.02, 0.5},
};

// The three literal names are the required keys, which ReadSettings also looks for by name; those
// in the tables are optional.
bool IsKnownKey(std::string_view key) {
    if (key == "name" || key == "water" || key == "map") return true;
    for (const IntSetting& s : kIntSettings) {
        if (s.key == key) return true;
    }
    for (const FloatSetting& s : kFloatSettings) {
        if (s.key == key) return true;
    }
    return false;
}

// Turns one file's text into a LevelData, stopping at the first fault with its position.
class LevelParser {
public:
    // Keeps a view of the text and a reference to the file name, so both must outlive the parser.
    LevelParser(std::string_view text, const std::string& fileName)
        : _text(text), _fileName(fileName) {}

    // Meant for one call per parser, since _doorRuns only grows. On failure `out` may be partly
    // filled; ParseLevel resets it.
    bool Run(LevelData& out);
    std::string& error() { return _error; }

private:
    bool Fail(JsonPosition at, const std::string& message);
    // Usable only once ReadSettings has set _map and ReadGrid has accepted its rows. The column
    // doubles as a byte index into the row string because every legend character is a single byte.
    bool FailAtCell(int col, int row, const std::string& message) {
        return Fail(JsonReader::StringCharPosition(_text, _map->items[row], col), message);
    }
    bool ReadSettings(const JsonValue& root, LevelData& out);
    bool ReadGrid(LevelGrid& grid);
    bool CheckNavGrid(const JsonValue& root, const LevelData& out);
    bool CheckCounts(const LevelData& out, int& characters);
    bool CheckBorder(const LevelGrid& grid);
    bool CheckDoors(const LevelGrid& grid);
    bool CheckReachable(const LevelGrid& grid);
    void Place(LevelData& out) const;

    std::string_view _text;
    const std::string& _fileName;
    std::string _error;
    // Points into the JSON tree that is local to Run, so it is valid only until Run returns.
    const JsonValue* _map = nullptr;

    // A doorway found by CheckDoors: its first cell (smallest col and row) and its extent.
    struct DoorRun {
        int col;
        int row;
        bool alongX;
        int length;
    };
    std::vector<DoorRun> _doorRuns;
};

// The result is false in every case, which lets a check report its fault and leave in one return
// statement.
bool LevelParser::Fail(JsonPosition at, const std::string& message) {
    _error = _fileName + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) + ": " +
             message;
    return false;
}

bool LevelParser::Run(LevelData& out) {
    JsonValue root;
    JsonError jsonError;
    if (!JsonReader::Parse(_text, root, jsonError)) {
        return Fail(jsonError.position, jsonError.message);
    }
    if (root.type != JsonType::Object) {
        return Fail(root.position, "a level is a JSON object, got " + JsonTypeName(root));
    }
    // ReadSettings finds the map that ReadGrid reads, and CheckNavGrid needs both the grid's size
    // and the cell sizes.
    if (!ReadSettings(root, out) || !ReadGrid(out.grid) || !CheckNavGrid(root, out)) return false;
    int characters = 0;
    if (!CheckCounts(out, characters)) return false;
    // The settings table could only hold the target against kMaxCharacters; here it meets the
    // map's own count. A target equal to that count passes.
    if (const JsonValue* target = root.Find("targetCatchEnemy");
        target != nullptr && out.targetCatchEnemy > characters) {
        return Fail(target->position,
                    "\"targetCatchEnemy\" is " + std::to_string(out.targetCatchEnemy) +
                        " but the map has only " + std::to_string(characters) + " characters");
    }
    // The order matters. CheckBorder guarantees that a walkable cell has four neighbours inside
    // the map, which CheckDoors relies on when it looks around a door. CheckDoors also collects
    // the runs that Place turns into doorways, and CheckReachable starts from the 'P' that
    // CheckCounts has found.
    if (!CheckBorder(out.grid) || !CheckDoors(out.grid) || !CheckReachable(out.grid)) return false;
    Place(out);
    return true;
}

bool LevelParser::ReadSettings(const JsonValue& root, LevelData& out) {
    // A misspelt optional key would silently fall back to its default; refusing it is kinder.
    for (const JsonMember& m : root.members) {
        if (!IsKnownKey(m.key)) {
            return Fail(m.keyPosition, "unknown key " + JsonReader::Quote(m.key));
        }
    }
    for (std::string_view key : {"name", "water", "map"}) {
        if (root.Find(key) == nullptr) {
            return Fail(root.position, "missing key \"" + std::string(key) + "\"");
        }
    }

    const JsonValue& name = *root.Find("name");
    if (name.type != JsonType::String) {
        return Fail(name.position, "\"name\" must be a string, got " + JsonTypeName(name));
    }
    if (name.string.empty()) return Fail(name.position, "\"name\" must not be empty");
    // Counts bytes, not letters: a character outside ASCII uses up two to four of them.
    if (name.string.size() > static_cast<std::size_t>(kMaxLevelNameBytes)) {
        return Fail(name.position,
                    "\"name\" is longer than " + std::to_string(kMaxLevelNameBytes) + " bytes");
    }
    for (std::size_t i = 0; i < name.string.size(); ++i) {
        const auto b = static_cast<unsigned char>(name.string[i]);
        // Bytes of multi-byte UTF-8 characters are 0x80 or more, so accented names pass this test.
        if (b < 0x20 || b == 0x7F) {
            return Fail(JsonReader::StringCharPosition(_text, name, i),
                        "\"name\" must not hold control characters");
        }
    }
    out.name = name.string;

    const JsonValue& water = *root.Find("water");
    if (water.type != JsonType::Bool) {
        return Fail(water.position, "\"water\" must be true or false, got " + JsonTypeName(water));
    }
    out.water = water.boolean;

    for (const IntSetting& s : kIntSettings) {
        const JsonValue* v = root.Find(s.key);
        // An absent key leaves the field at the default that LevelData gives it.
        if (v == nullptr) continue;
        const std::string range = std::to_string(s.min) + " to " + std::to_string(s.max);
        const std::string key = "\"" + std::string(s.key) + "\"";
        if (v->type != JsonType::Number) {
            return Fail(v->position, key + " must be a whole number from " + range + ", got " +
                                         JsonTypeName(*v));
        }
        // Refuses 3.5 as well as values out of range, while 3.0 passes as 3. It has to come before
        // the cast below, as converting a double that does not fit an int is undefined.
        if (v->number < s.min || v->number > s.max || std::floor(v->number) != v->number) {
            return Fail(v->position, key + " must be a whole number from " + range + ", got " +
                                         FormatNumber(v->number));
        }
        out.*s.field = static_cast<int>(v->number);
    }
    for (const FloatSetting& s : kFloatSettings) {
        const JsonValue* v = root.Find(s.key);
        if (v == nullptr) continue;
        const std::string range = FormatNumber(s.min) + " to " + FormatNumber(s.max);
        const std::string key = "\"" + std::string(s.key) + "\"";
        if (v->type != JsonType::Number) {
            return Fail(v->position,
                        key + " must be a number from " + range + ", got " + JsonTypeName(*v));
        }
        if (v->number < s.min || v->number > s.max) {
            return Fail(v->position, key + " must be a number from " + range + ", got " +
                                         FormatNumber(v->number));
        }
        out.*s.field = static_cast<float>(v->number);
    }
    // A character must fit through a one-cell corridor, and the mesh voxels must be fine
    // enough to carve its radius out of the walls.
    if (out.agentRadius * 2.0f >= out.cellSize) {
        // Points at the radius if the file sets it, else at the cell size. The defaults in
        // LevelData must keep this rule themselves, because with neither key written there is no
        // position to report. With a cell size of 1, a radius of 0.5 is refused and 0.45 passes.
        const JsonValue* at = root.Find("agentRadius");
        return Fail((at != nullptr ? at : root.Find("cellSize"))->position,
                    "\"agentRadius\" " + FormatSetting(out.agentRadius) +
                        " must be below half of \"cellSize\" " + FormatSetting(out.cellSize));
    }
    if (out.navCellSize > out.agentRadius) {
        // The same choice of position as above, and the same demand on the defaults. A voxel
        // exactly as large as the radius is accepted.
        const JsonValue* at = root.Find("navCellSize");
        return Fail((at != nullptr ? at : root.Find("agentRadius"))->position,
                    "\"navCellSize\" " + FormatSetting(out.navCellSize) +
                        " must not exceed \"agentRadius\" " + FormatSetting(out.agentRadius));
    }
    // Known to be present, but its type is still unchecked; ReadGrid does that first.
    _map = root.Find("map");
    return true;
}

// Validates every row before it copies any cell, so the grid is filled only from a rectangular map
// made of legend characters.
bool LevelParser::ReadGrid(LevelGrid& grid) {
    const JsonValue& map = *_map;
    if (map.type != JsonType::Array) {
        return Fail(map.position, "\"map\" must be an array of strings, got " + JsonTypeName(map));
    }
    if (map.items.empty()) return Fail(map.position, "\"map\" has no rows");
    const std::string limit = std::to_string(kMaxMapCells);
    if (map.items.size() > static_cast<std::size_t>(kMaxMapCells)) {
        // Points at the first row too many, which exists because the array is longer than the
        // limit.
        return Fail(map.items[kMaxMapCells].position, "the map has more than " + limit + " rows");
    }
    for (std::size_t r = 0; r < map.items.size(); ++r) {
        const JsonValue& row = map.items[r];
        if (row.type != JsonType::String) {
            return Fail(row.position, "a map row must be a string, got " + JsonTypeName(row));
        }
        if (row.string.empty()) return Fail(row.position, "a map row must not be empty");
        for (std::size_t i = 0; i < row.string.size(); ++i) {
            if (i >= static_cast<std::size_t>(kMaxMapCells)) {
                return Fail(JsonReader::StringCharPosition(_text, row, i),
                            "a map row has more than " + limit + " cells");
            }
            if (row.string[i] == '\0' || kLegend.find(row.string[i]) == std::string_view::npos) {
                return Fail(JsonReader::StringCharPosition(_text, row, i),
                            "unknown map character " + DescribeCell(row.string, i));
            }
        }
    }
    // Safe to read only now: the loop above has made sure that the first row is a string and not
    // empty.
    const std::size_t width = map.items[0].string.size();
    for (const JsonValue& row : map.items) {
        if (row.string.size() != width) {
            return Fail(
                JsonReader::StringCharPosition(_text, row, std::min(width, row.string.size())),
                "this map row has " + std::to_string(row.string.size()) + " cells, the first has " +
                    std::to_string(width));
        }
    }
    grid.width = static_cast<int>(width);
    grid.height = static_cast<int>(map.items.size());
    grid.cells.reserve(width * map.items.size());
    // Appends the rows top to bottom, which gives the layout row * width + col that the checks
    // below index by.
    for (const JsonValue& row : map.items) {
        grid.cells.insert(grid.cells.end(), row.string.begin(), row.string.end());
    }
    return true;
}

// Refused here, where the file can be pointed at, rather than by the navmesh build after
// seconds of work and hundreds of megabytes.
bool LevelParser::CheckNavGrid(const JsonValue& root, const LevelData& out) {
    const Vector2 size = NavGridSize(out.grid, out.cellSize, out.navCellSize);
    // Multiplied as doubles, since a float product stops being exact above 16777216.
    const double cells = static_cast<double>(size.x) * size.y;
    if (cells <= static_cast<double>(kMaxNavGridCells)) return true;
    // Prefers the setting that is most likely to help, and ends at the map, which is present by
    // now, so there is a position to report in every case.
    const JsonValue* at = root.Find("navCellSize");
    if (at == nullptr) at = root.Find("cellSize");
    if (at == nullptr) at = _map;
    return Fail(at->position, "the navmesh grid would be " + FormatNumber(size.x) + " x " +
                                  FormatNumber(size.y) + " voxels, more than the " +
                                  std::to_string(kMaxNavGridCells) +
                                  " a phone can build: raise \"navCellSize\" (" +
                                  FormatSetting(out.navCellSize) + "), lower \"cellSize\" (" +
                                  FormatSetting(out.cellSize) + ") or make the map smaller");
}

// Counts the player start, the characters and the portal cells in one pass. A lone portal needs a
// second pass, because whether a digit has a partner is known only after the whole map is counted.
bool LevelParser::CheckCounts(const LevelData& out, int& characters) {
    const LevelGrid& grid = out.grid;
    bool player = false;
    std::array<int, 10> portals{};
    characters = 0;
    for (int row = 0; row < grid.height; ++row) {
        for (int col = 0; col < grid.width; ++col) {
            const char c = grid.At(col, row);
            if (c == 'P') {
                if (player) {
                    return FailAtCell(col, row, "a second player start 'P'; a level has one");
                }
                player = true;
            } else if (c == 'E') {
                // Stops at the first character over the limit, so the message points at that very
                // cell.
                if (++characters > kMaxCharacters) {
                    return FailAtCell(
                        col, row,
                        "more than " + std::to_string(kMaxCharacters) + " characters 'E'");
                }
            } else if (IsPortal(c) && ++portals[c - '0'] > 2) {
                return FailAtCell(col, row,
                                  std::string("portal '") + c +
                                      "' appears a third time; each portal digit marks two cells");
            }
        }
    }
    if (!player) return Fail(_map->position, "the map has no player start 'P'");
    // Each digit now has a count of 0, 1 or 2, and only 1 is a fault.
    for (int row = 0; row < grid.height; ++row) {
        for (int col = 0; col < grid.width; ++col) {
            const char c = grid.At(col, row);
            if (IsPortal(c) && portals[c - '0'] == 1) {
                return FailAtCell(col, row,
                                  std::string("portal '") + c +
                                      "' has no partner; each portal digit marks two cells");
            }
        }
    }
    if (characters < kMinCharacters) {
        return Fail(_map->position, "the map has " + std::to_string(characters) +
                                        " characters 'E', a level needs at least " +
                                        std::to_string(kMinCharacters));
    }
    return true;
}

bool LevelParser::CheckBorder(const LevelGrid& grid) {
    for (int row = 0; row < grid.height; ++row) {
        for (int col = 0; col < grid.width; ++col) {
            const char c = grid.At(col, row);
            if (!IsWalkable(c)) continue;
            // Tested before the neighbours are read, so the four lookups below stay inside the
            // map.
            if (col == 0 || row == 0 || col == grid.width - 1 || row == grid.height - 1) {
                return FailAtCell(col, row,
                                  std::string("the arena is open: '") + c +
                                      "' on the edge of the map, where a wall belongs");
            }
            // Only the four sides are tested. Where void touches a walkable cell at a corner, the
            // two cells between them must both be walls: void would fail beside this cell, and
            // floor would fail beside the void.
            if (IsVoid(grid.At(col - 1, row)) || IsVoid(grid.At(col + 1, row)) ||
                IsVoid(grid.At(col, row - 1)) || IsVoid(grid.At(col, row + 1))) {
                return FailAtCell(col, row,
                                  std::string("the arena is open: '") + c +
                                      "' next to the void, where a wall belongs");
            }
        }
    }
    return true;
}

// Groups door cells into straight runs of one to three, each with a wall at both ends and floor on
// both sides. The scan meets a run at its smallest column and row, and `seen` keeps its other
// cells from starting a run again.
bool LevelParser::CheckDoors(const LevelGrid& grid) {
    std::vector<char> seen(grid.cells.size(), 0);
    const auto isDoor = [&](int col, int row) { return grid.At(col, row) == 'D'; };
    for (int row = 0; row < grid.height; ++row) {
        for (int col = 0; col < grid.width; ++col) {
            if (!isDoor(col, row) || seen[row * grid.width + col]) continue;
            bool alongX = isDoor(col + 1, row);  // row-major: a neighbour at -x was seen first
            if (!alongX && !isDoor(col, row + 1)) {
                // A single door cell has no neighbour to show its direction, so the walls decide:
                // in "#D#" it runs along x, with walls above and below it runs along z. Walls on
                // all four sides choose x and then fail the floor test below.
                if (IsWall(grid.At(col - 1, row)) && IsWall(grid.At(col + 1, row))) {
                    alongX = true;
                } else if (!IsWall(grid.At(col, row - 1)) || !IsWall(grid.At(col, row + 1))) {
                    return FailAtCell(col, row, "a door must sit between two walls");
                }
            }
            // (dc, dr) steps along the run, and the swapped pair (dr, dc) steps across it. Along x
            // these are (1, 0) and (0, 1), so front and back are the cells above and below.
            const int dc = alongX ? 1 : 0, dr = alongX ? 0 : 1;
            int length = 0;
            while (isDoor(col + dc * length, row + dr * length)) {
                const int c = col + dc * length, r = row + dr * length;
                // Reached on the fourth door cell in a line, before it is counted.
                if (length == 3) return FailAtCell(c, r, "a doorway is at most 3 cells wide");
                // A door cell beside the run means an L, a T or a block, which has no single axis
                // to place a doorway on.
                if (isDoor(c - dr, r - dc) || isDoor(c + dr, r + dc)) {
                    return FailAtCell(c, r, "door cells must form a straight line");
                }
                const char front = grid.At(c - dr, r - dc), back = grid.At(c + dr, r + dc);
                if (!IsWalkable(front) || !IsWalkable(back)) {
                    return FailAtCell(c, r, "a door must open onto floor on both sides");
                }
                seen[r * grid.width + c] = 1;
                ++length;
            }
            // Looks one cell before the first and one past the last. For "#DD#" the run starts at
            // column 1 with length 2, so columns 0 and 3 must be walls.
            if (!IsWall(grid.At(col - dc, row - dr)) ||
                !IsWall(grid.At(col + dc * length, row + dr * length))) {
                return FailAtCell(col, row, "a door must sit between two walls");
            }
            _doorRuns.push_back({col, row, alongX, length});
        }
    }
    return true;
}

// Floods the map from the player start through the four sides of each cell and through portals.
// Doors count as walkable, so a room behind a door is reachable, whereas floor that touches only
// at a corner is not.
bool LevelParser::CheckReachable(const LevelGrid& grid) {
    const int cellCount = grid.width * grid.height;
    std::array<int, 10> firstPortal;
    firstPortal.fill(-1);
    std::vector<int> partner(cellCount, -1);
    int start = -1;
    for (int i = 0; i < cellCount; ++i) {
        const char c = grid.cells[i];
        if (c == 'P') start = i;
        if (!IsPortal(c)) continue;
        int& first = firstPortal[c - '0'];
        if (first < 0) {
            first = i;
        } else {
            // CheckCounts has left each digit used with exactly two cells, so the second one found
            // links both directions.
            partner[i] = first;
            partner[first] = i;
        }
    }
    std::vector<char> reached(cellCount, 0);
    // A queue that is never popped: `next` walks along it while visit appends. Each cell enters at
    // most once, so the reserved size is enough.
    std::vector<int> queue;
    queue.reserve(cellCount);
    queue.push_back(start);
    reached[start] = 1;
    const auto visit = [&](int i) {
        if (i >= 0 && !reached[i] && IsWalkable(grid.cells[i])) {
            // Marked on entering the queue, not on leaving it; otherwise a cell with several
            // reached neighbours would be queued more than once.
            reached[i] = 1;
            queue.push_back(i);
        }
    };
    for (std::size_t next = 0; next < queue.size(); ++next) {
        const int i = queue[next];
        // Undoes row * width + col: index 23 in a map 10 wide is column 3 of row 2.
        const int col = i % grid.width, row = i / grid.width;
        // The border check has made sure no walkable cell lies on the edge.
        visit(col > 0 ? i - 1 : -1);
        // The column test keeps the last cell of a row from stepping onto the first cell of the
        // next; -1 stands for no neighbour, and visit ignores it.
        visit(col + 1 < grid.width ? i + 1 : -1);
        visit(row > 0 ? i - grid.width : -1);
        visit(row + 1 < grid.height ? i + grid.width : -1);
        // Is -1 for a cell that is not a portal.
        visit(partner[i]);
    }
    for (int i = 0; i < cellCount; ++i) {
        if (IsWalkable(grid.cells[i]) && !reached[i]) {
            return FailAtCell(
                i % grid.width, i / grid.width,
                std::string("'") + grid.cells[i] + "' cannot be reached from the player start");
        }
    }
    return true;
}

// Greedy rectangles: widen each run of matching cells to the right, then grow it down while
// the whole run continues. A bordered room takes four boxes instead of one per cell.
std::vector<LevelBox> MergeCells(const LevelGrid& grid, float cs, bool (*match)(char)) {
    // In a 5 x 5 room the top row becomes the first box, the left and right columns follow from
    // row 1 down to the bottom, and the three cells left in the bottom row make the fourth.
    std::vector<LevelBox> boxes;
    std::vector<char> used(grid.cells.size(), 0);
    const auto free = [&](int col, int row) {
        // The bounds come first, as `used` may be indexed only inside the map. They also end both
        // growing loops at the map's edge.
        return col < grid.width && row < grid.height && match(grid.At(col, row)) &&
               !used[row * grid.width + col];
    };
    for (int row = 0; row < grid.height; ++row) {
        for (int col = 0; col < grid.width; ++col) {
            if (!free(col, row)) continue;
            int right = col;
            while (free(right + 1, row)) ++right;
            int bottom = row;
            const auto runContinues = [&](int r) {
                for (int c = col; c <= right; ++c) {
                    if (!free(c, r)) return false;
                }
                return true;
            };
            while (runContinues(bottom + 1)) ++bottom;
            // Claims the whole rectangle, so that no cell ends up in two boxes.
            for (int r = row; r <= bottom; ++r) {
                for (int c = col; c <= right; ++c) used[r * grid.width + c] = 1;
            }
            // The middle of the rectangle in cells, measured from the map's top left corner. The
            // top row of a 5 x 5 map gives 2.5 and 0.5; with cells of size 1 that puts the box at
            // x 0 and z 2, five wide and one deep, in line with CellCenter.
            const float cx = (col + right + 1) * 0.5f, cz = (row + bottom + 1) * 0.5f;
            boxes.push_back(
                {Vector3((cx - grid.width * 0.5f) * cs, kWallHeight * 0.5f,
                         (grid.height * 0.5f - cz) * cs),
                 Vector3((right - col + 1) * cs, kWallHeight, (bottom - row + 1) * cs)});
        }
    }
    return boxes;
}

// The walls of the arena's rim: those beside void or the map's edge, diagonals included, so
// no walkable cell or other wall touches the outside past them, not even at a corner.
LevelGrid RimWalls(const LevelGrid& grid) {
    // Works on a copy and reads only the original, so a cell already rewritten cannot change the
    // answer for its neighbours.
    LevelGrid rim = grid;
    for (int row = 0; row < grid.height; ++row) {
        for (int col = 0; col < grid.width; ++col) {
            bool outside = false;
            for (int dr = -1; dr <= 1; ++dr) {
                for (int dc = -1; dc <= 1; ++dc) outside |= IsVoid(grid.At(col + dc, row + dr));
            }
            char& cell = rim.cells[row * grid.width + col];
            // Everything that is not a rim wall becomes floor, void included, so MergeCells with
            // IsWall picks up the rim alone.
            if (!IsWall(cell) || !outside) cell = '.';
        }
    }
    return rim;
}

// Runs after every check has passed and has no way to fail, so a new rule about the map belongs in
// one of the checks before it.
void LevelParser::Place(LevelData& out) const {
    const LevelGrid& grid = out.grid;
    const float cs = out.cellSize;
    // Covers the whole map, void cells included.
    out.groundSize = Vector2(grid.width * cs, grid.height * cs);

    out.walls = MergeCells(grid, cs, IsWall);
    // Void cells have no ground: they block walking like walls, without being walls.
    out.voids = MergeCells(grid, cs, IsVoid);
    out.rim = MergeCells(RimWalls(grid), cs, IsWall);

    for (const DoorRun& run : _doorRuns) {
        const Vector3 first = out.CellCenter(run.col, run.row);
        const Vector3 last = out.CellCenter(run.col + (run.alongX ? run.length - 1 : 0),
                                            run.row + (run.alongX ? 0 : run.length - 1));
        // The midpoint of the first and last cell centres is the middle of the doorway: the centre
        // of the cell for a run of one, the shared edge for a run of two. Two cells of size 1.5
        // make it 3 wide.
        out.doors.push_back({(first + last) * 0.5f, run.alongX ? DoorAxis::X : DoorAxis::Z,
                             run.length * cs, run.length});
    }
    // Goes row by row from the top, which fixes the order of every list filled here; the
    // characters, for instance, are numbered by it.
    for (int row = 0; row < grid.height; ++row) {
        for (int col = 0; col < grid.width; ++col) {
            const char c = grid.At(col, row);
            const Vector3 at = out.CellCenter(col, row);
            switch (c) {
                case 'P':
                    out.playerStart = at;
                    break;
                case 'E':
                    out.characterSpawns.push_back(at);
                    break;
                case '~':
                    out.paints.push_back(at);
                    break;
                case 'c':
                    out.coins.push_back(at);
                    break;
                case 'C':
                    out.chests.push_back(at);
                    break;
                case 'S':
                    out.pickUps.push_back({at, PickUpKind::Speed});
                    break;
                case 'W':
                    out.pickUps.push_back({at, PickUpKind::IgnoredWall});
                    break;
                default:
                    // Both cells of a pair are added as entries of their own. They share the digit
                    // as their number and need not be next to each other in the list.
                    if (IsPortal(c)) out.portals.push_back({at, c - '0'});
                    break;
            }
        }
    }
}

}  // namespace

// The middle of the map is the origin, and rows run down the map towards smaller z. In a 10 x 8
// map with cells of size 1, cell (0, 0) lies at x -4.5 and z 3.5. MergeCells uses the same
// mapping, so a change to one must be made in the other.
Vector3 LevelData::CellCenter(int col, int row) const {
    return Vector3((col + 0.5f - grid.width * 0.5f) * cellSize, 0.0f,
                   (grid.height * 0.5f - row - 0.5f) * cellSize);
}

bool ParseLevel(std::string_view text, const std::string& fileName, LevelData& out,
                std::string& error) {
    // Clears what an earlier parse left, since the parser appends to the lists and leaves absent
    // settings untouched.
    out = LevelData{};
    bool ok = false;
    // LoadLevelFile has its text limited while reading; this covers text handed in directly.
    if (text.size() > kMaxLevelFileBytes) {
        error = fileName + ":1:1: too large: " + std::to_string(text.size()) +
                " bytes, the limit is " + std::to_string(kMaxLevelFileBytes);
    } else {
        LevelParser parser(text, fileName);
        ok = parser.Run(out);
        if (!ok) error = std::move(parser.error());
    }
    if (!ok) {
        // The parser may have filled settings and grid before it met the fault.
        out = LevelData{};
        // One line, whatever a file name or a quoted value smuggled in.
        KeepOnOneLine(error);
    }
    return ok;
}

bool LoadLevelFile(const std::string& path, LevelData& out, std::string& error) {
    // Needed here too, because a file that cannot be read returns before ParseLevel does its own
    // reset.
    out = LevelData{};
    std::string text;
    if (!ReadDataFile(path, kMaxLevelFileBytes, text, error)) return false;
    return ParseLevel(text, path, out, error);
}

// Gives the voxels along x and z. A map of 30 x 20 cells of size 1 with voxels of 0.05 makes 600 x
// 400, or 240000 in all, the number CheckNavGrid holds against its limit.
Vector2 NavGridSize(const LevelGrid& grid, float cellSize, float navCellSize) {
    // Rounded as the navmesh build rounds its grid.
    return Vector2(std::round(grid.width * cellSize / navCellSize),
                   std::round(grid.height * cellSize / navCellSize));
}

std::string LevelFilePath(int level) {
    char name[32];
    // Pads to at least two digits: 7 gives level_07.json, 12 gives level_12.json and 123 gives
    // level_123.json. The buffer has room for any int.
    std::snprintf(name, sizeof name, "level_%02d.json", level);
    return (ShippedDataPath() / "levels" / name).string();
}

}  // namespace hideout
