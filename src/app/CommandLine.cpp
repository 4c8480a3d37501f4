/*
 * Turns the program's arguments into Options in three stages. CLI11 first splits the arguments,
 * writing flags straight into Options and option values as plain text into Given. The Read
 * functions then check that text against this program's own rules and convert it, and last a table
 * of pairing rules decides whether the options given fit together. Number ranges and pairing rules
 * are held as data that feeds the check, the refusal and the --help text, so these agree. The
 * first problem found ends the work with one line on the error stream.
 */
#include "app/CommandLine.h"

#include "app/Game.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>

#include "economy/Settings.h"
#include "economy/UserData.h"
#include "platform/app/AppSettings.h"
#include "platform/core/Quote.h"

namespace hideout {

namespace {

// CLI11 messages may span lines; the contract is one line.
std::string OneLine(std::string message) {
    // Swaps each newline for one space, so the length stays the same and "a\nb" becomes "a b".
    for (char& c : message) {
        if (c == '\n') c = ' ';
    }
    return message;
}

// Both bounds are inclusive. They are unsigned because a sign is refused in the text itself, so no
// option declared this way can take a negative number.
struct NumberOption {
    const char* name;
    uint64_t min;
    uint64_t max;
};

// Brace initialisation refuses a negative constant here, since it would narrow into uint64_t; a
// bad bound taken from another header therefore fails to compile rather than becoming a huge
// limit.
constexpr NumberOption kFrames{"--frames", 1, kMaxFrames};
constexpr NumberOption kSeed{"--seed", 0, UINT32_MAX};
constexpr NumberOption kLevel{"--level", UserData::kFirstLevel, UserData::kLastLevel};
constexpr NumberOption kRounds{"--rounds", 1, kMaxRounds};
constexpr NumberOption kRenderScale{"--render-scale", 25, 100};
constexpr NumberOption kSeeds{"--seeds", 1, kMaxSeeds};
constexpr NumberOption kJobs{"--jobs", 1, kMaxJobs};
constexpr NumberOption kHeatmap{"--heatmap", 1, 30};

// What an option's value must be, in the words of every message about it; empty for flags.
std::string WhatItTakes(std::string_view option) {
    // The sentence is built from the same bounds that ReadNumber tests: "--jobs" gives "a whole
    // number from 1 to 256".
    for (const NumberOption& number :
         {kFrames, kSeed, kLevel, kRounds, kRenderScale, kSeeds, kJobs, kHeatmap}) {
        if (option == number.name) {
            return "a whole number from " + std::to_string(number.min) + " to " +
                   std::to_string(number.max);
        }
    }
    // From here on the wording is written by hand. The accepted values are set separately in
    // ReadWords and ReadPairs, so a change there needs the matching change here.
    if (option == "--role") return "hide or seek";
    if (option == "--skill") return "novice or skilled";
    if (option == "--msaa") return "0, 2, 4 or 8";
    if (option == "--ads") return "grant, decline or unavailable";
    if (option == "--data-dir") return "a directory";
    if (option == "--screenshot" || option == "--record" || option == "--replay" ||
        option == "--out" || option == "--export" || option == "--import")
        return "a file name";
    if (option == "--size") return "WIDTHxHEIGHT, each from 200 to 16384";
    if (option == "--levels") return "a range of levels A-B within 1-30";
    // Split relies on this being empty for a name without an entry: it then falls back on CLI11's
    // own message. --validate-levels has no entry either, as its refusal is worded in
    // ReadLevelFiles.
    return {};
}

// One rule for every number on the command line: plain decimal digits (no sign, no spaces,
// no 0x), within the option's range. CLI11 reads the text only, so that its own checks, which
// differ by type and print ranges as doubles, never speak for us.
bool ReadNumber(const NumberOption& option, const std::string& text, uint64_t& value,
                std::ostream& err) {
    const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    // The error code has to be tested as well as the end pointer. For "99999999999999999999" every
    // character is a digit and the end pointer reaches the end of the text, yet the number does
    // not fit 64 bits; only the code tells, and value is left as it was.
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The range is compared last, once value is known to have been written. Leading zeros pass, so
    // "007" reads as 7. A number out of range is refused but already stands in value, so callers
    // must not use value after false.
    if (!digits || problem != std::errc() || end != text.data() + text.size() ||
        value < option.min || value > option.max) {
        err << "hideout: " << option.name << " takes " << WhatItTakes(option.name) << ", not "
            << Quote(text) << " (see --help)\n";
        return false;
    }
    return true;
}

// An option that takes one of a few words: the word's value, or the refusal naming them.
template <typename T>
bool ReadWord(const char* option, const std::string& text,
              std::initializer_list<std::pair<const char*, T>> words, T& value, std::ostream& err) {
    // The match is exact, capitals included, and value is left alone when no word fits.
    for (const auto& [word, meaning] : words) {
        if (text == word) {
            value = meaning;
            return true;
        }
    }
    // The words listed in the refusal come from WhatItTakes, not from the table passed in, so a
    // new word has to be added in both places.
    err << "hideout: " << option << " takes " << WhatItTakes(option) << ", not " << Quote(text)
        << " (see --help)\n";
    return false;
}

// CLI11 hands back the same single empty string for --validate-levels with no files and for
// an empty file name, so the arguments themselves are looked at.
bool EmptyLevelFileGiven(int argc, const char* const* argv) {
    // True while the arguments being walked are values of --validate-levels. The walk starts at 1
    // because argv[0] is the program's name.
    bool inList = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // The form with an equals sign carries its value in the same argument, so nothing after
        // the sign is already an empty file name.
        if (arg == "--validate-levels=") return true;
        if (arg == "--validate-levels") {
            inList = true;
        } else if (arg.rfind("-", 0) == 0) {
            // Another option ends the list. An empty argument does not begin with a dash, so it
            // gets past this test to the next one: in --validate-levels a.json "" the last
            // argument is found there.
            inList = false;
        } else if (inList && arg.empty()) {
            return true;
        }
    }
    return false;
}

// The text of every option that takes a value, as given: read by our own rules once CLI11
// has split the arguments.
struct Given {
    // CLI11 keeps references to these strings and fills them during parsing, so the object must
    // stay in place until Split has returned. A string left empty may mean an option not given or
    // one given an empty value; app.count tells the two apart.
    std::string frames, seed, dataDir, level, size, screenshot, role, ads, skill, rounds;
    std::string msaa, renderScale, record, replay, exportSave, importSave;
    std::string heatmap, seeds, levels, jobs, out;
    std::vector<std::string> levelFiles;
};

std::string Range(const NumberOption& option) {
    return std::to_string(option.min) + " to " + std::to_string(option.max);
}

// An option that takes one value, kept as text until our own rules read it.
void AddValue(CLI::App& app, const char* name, std::string& text, const std::string& help,
              const char* type) {
    // The type name is just the placeholder shown in --help. Because the target is a string, CLI11
    // does no number conversion of its own.
    app.add_option(name, text, help)->type_name(type);
}

// The order of declaration matters beyond --help: OptionsGoTogether walks the options in this
// order, so it also decides which of several clashing options is named.
void DeclarePlayOptions(CLI::App& app, Options& options, Given& given) {
    app.add_flag("--headless", options.headless, "Run without a window");
    AddValue(app, "--frames", given.frames,
             "Run N frames, then exit, " + Range(kFrames) + " (default: headless " +
                 std::to_string(kDefaultHeadlessFrames) + "; with --autoplay " +
                 std::to_string(kAutoplayFramesPerRound) +
                 " a round; in the window until it is closed)",
             "N");
    AddValue(app, "--seed", given.seed,
             "Seed the random generator, " + Range(kSeed) + " (same seed, same game)", "S");
    AddValue(app, "--data-dir", given.dataDir, "Keep saved progress in DIR", "DIR");
    AddValue(app, "--level", given.level,
             "Start at level N, " + Range(kLevel) +
                 " (stored as the current level; past 30 the scenes of levels 10 to 14 "
                 "are played)",
             "N");
    AddValue(app, "--size", given.size,
             "Open the window at WxH screen units, 200 to 16384 each (default: as the "
             "last run left it, else 540x960)",
             "WxH");
    AddValue(app, "--screenshot", given.screenshot,
             "Save the window's last frame as a PNG when the run ends (after --frames N "
             "or the bot's rounds; else when the window is closed)",
             "FILE");
    app.add_flag("--reset", options.reset, "Forget saved progress (says what it deletes)");
    app.add_flag("--json", options.json,
                 "Print a JSON object with the final state at exit, and one per round ended");
    AddValue(app, "--role", given.role, "Choose the role (hide or seek) as the level opens",
             "ROLE");
    AddValue(app, "--ads", given.ads,
             "How every rewarded video ends: grant (watched), decline (closed early) or "
             "unavailable (none ready); headless default: grant",
             "OUTCOME");
    app.add_flag("--autoplay", options.autoplay, "Let the built-in bot play");
    AddValue(app, "--skill", given.skill,
             "With --autoplay, --balance or --heatmap: how well the bot plays, novice "
             "(a first-time player) or skilled (default)",
             "SKILL");
    app.add_flag("--shop", options.shop, "Open the shop in the skins panel as each level opens");
    app.add_flag("--fixed-step", options.fixedStep,
                 "Advance game time 1/60 s per frame whatever the real clock (repeatable runs)");
    AddValue(app, "--rounds", given.rounds,
             "With --autoplay: play N rounds, " + Range(kRounds) + ", then exit (default 1)", "N");
    app.add_flag("--no-analytics", options.noAnalytics,
                 "Record no play statistics (the local analytics file), whatever the "
                 "settings' switch says");
    AddValue(app, "--msaa", given.msaa,
             "Multisample the window's 3D picture: 0, 2, 4 or 8 (kept for later runs; "
             "first default 4, or 0 on a software renderer)",
             "N");
    AddValue(app, "--render-scale", given.renderScale,
             "Draw the 3D picture at PERCENT of the window's size, " + Range(kRenderScale) +
                 " (kept for later runs; first default 100)",
             "PERCENT");
    AddValue(app, "--record", given.record, "Write the run down to FILE as it goes, for --replay",
             "FILE");
}

void DeclareToolOptions(CLI::App& app, Options& options, Given& given) {
    app.add_flag("--notifications", options.listNotifications,
                 "List the scheduled notifications (time, channel, title, body) and exit; with "
                 "--json one JSON object per line");
    // Zero or more values are accepted, with no upper limit. Zero must be allowed so that the
    // option on its own can ask for the check of everything.
    app.add_option("--validate-levels", given.levelFiles,
                   "Check every level and the item catalogue (or the FILEs given; one named "
                   "catalog.json is checked as a catalogue) and exit: 0 if all are good")
        ->expected(0, -1)
        ->type_name("[FILE...]");
    AddValue(app, "--export", given.exportSave,
             "Write every saved value (progress, coins, items, settings) to FILE and exit", "FILE");
    AddValue(app, "--import", given.importSave,
             "Check the save FILE, keep a copy of the current save in the data directory "
             "(prefs.sqlite3.before-import-<UTC time>), load FILE and exit",
             "FILE");
    AddValue(app, "--replay", given.replay,
             "Play a recording back: same game, same round lines (options from FILE)", "FILE");
    app.add_flag("--balance", options.balance,
                 "Play the bot on every level in both roles; print win rates, write a chart");
    AddValue(app, "--heatmap", given.heatmap,
             "Draw where the seekers looked on level N (a PNG); N from " + Range(kHeatmap), "N");
    AddValue(
        app, "--seeds", given.seeds,
        "With --balance (default 10) or --heatmap (default 5): rounds per role, " + Range(kSeeds),
        "N");
    AddValue(app, "--levels", given.levels,
             "With --balance: the levels A-B to play, within 1-30 (default 1-30)", "A-B");
    AddValue(app, "--jobs", given.jobs,
             "With --balance: processes at once, " + Range(kJobs) + " (default: the cores)", "J");
    AddValue(app, "--out", given.out,
             "With --balance or --heatmap: the file to write (default balance.svg, "
             "heatmap-N.png)",
             "FILE");
}

// Which options go together. A run of its own takes only the options listed with it; an
// option that only means something beside another needs one of those; a pair that cannot
// both be honoured excludes. Rules are checked in this order and the first one broken is the
// line said, so a tool's own options are placed before the runs that would refuse them.
enum class Pairing { TakesOnly, Needs, Excludes };

// The views do not own their text. They may point at string literals, as the table's do, but a
// temporary string would leave them dangling.
struct Together {
    std::string_view option;
    Pairing pairing;
    std::vector<std::string_view> others;
};

// The table is built on the first call and shared by the check and the help text. Its order shows
// in the result: --export FILE --jobs 4 breaks two rules, and since the one for --jobs stands
// earlier, the line said is "--jobs needs --balance".
const std::vector<Together>& TogetherRules() {
    using enum Pairing;
    static const std::vector<Together> rules = {
        {"--levels", Needs, {"--balance"}},
        {"--jobs", Needs, {"--balance"}},
        {"--seeds", Needs, {"--balance", "--heatmap"}},
        {"--out", Needs, {"--balance", "--heatmap"}},
        // The runs of their own, in the order the program picks them when several are given.
        {"--validate-levels", TakesOnly, {"--headless"}},
        {"--export", TakesOnly, {"--headless", "--data-dir"}},
        {"--import", TakesOnly, {"--headless", "--data-dir"}},
        {"--notifications", TakesOnly, {"--headless", "--data-dir", "--json"}},
        {"--balance",
         TakesOnly,
         {"--headless", "--skill", "--seeds", "--levels", "--jobs", "--out", "--json"}},
        {"--heatmap", TakesOnly, {"--headless", "--skill", "--seeds", "--out"}},
        // A recording says how the game started; only how to show it is the command line's.
        {"--replay", TakesOnly, {"--headless", "--json", "--screenshot"}},
        {"--rounds", Needs, {"--autoplay"}},
        {"--skill", Needs, {"--autoplay", "--balance", "--heatmap"}},
        {"--screenshot", Excludes, {"--headless"}},
    };
    return rules;
}

std::string JoinNames(const std::vector<std::string_view>& names, std::string_view last) {
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        // The closing word goes before the final name and commas between the others: three names
        // with " and " read "--headless, --data-dir and --json". A single name gets no separator.
        if (i > 0) text += i + 1 == names.size() ? last : std::string_view(", ");
        text += names[i];
    }
    return text;
}

// The rules in the words of --help.
std::string TogetherHelp() {
    std::string text =
        "Which options go together (the game's own options all do with one another; a "
        "pairing refused here exits with code 2):\n";
    for (const Together& rule : TogetherRules()) {
        text += "  " + std::string(rule.option);
        // There is no default case, so compilers that warn about unhandled enumerators will point
        // here when a kind of pairing is added.
        switch (rule.pairing) {
            case Pairing::TakesOnly:
                text += " is a run of its own; it takes only " + JoinNames(rule.others, " and ");
                break;
            case Pairing::Needs:
                text += " needs " + JoinNames(rule.others, " or ");
                break;
            case Pairing::Excludes:
                text += " cannot go with " + JoinNames(rule.others, " or ");
                break;
        }
        text += "\n";
    }
    return text;
}

bool Has(const std::vector<std::string_view>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The first rule the given options break, said as one line.
bool OptionsGoTogether(const CLI::App& app, std::ostream& err) {
    // Counting by name throws in CLI11 when no such option was declared, and nothing here catches
    // it, so a rule's own option must be spelt exactly as declared. A misspelt name in the list of
    // a TakesOnly or Excludes rule would not throw; it would just match nothing.
    auto given = [&app](std::string_view name) { return app.count(std::string(name)) > 0; };
    for (const Together& rule : TogetherRules()) {
        if (!given(rule.option)) continue;
        // One of the listed options is enough: --seeds is satisfied by --balance or by --heatmap.
        if (rule.pairing == Pairing::Needs) {
            if (std::none_of(rule.others.begin(), rule.others.end(), given)) {
                err << "hideout: " << rule.option << " needs " << JoinNames(rule.others, " or ")
                    << " (see --help)\n";
                return false;
            }
            continue;
        }
        // Named in the order --help lists them, whatever order they were typed in.
        for (const CLI::Option* other : app.get_options()) {
            // CLI11 returns the long name with its dashes, such as "--json", which is the form the
            // table uses.
            const std::string& name = other->get_name();
            // The rule's own option has to be skipped: it is not in its own list, so a TakesOnly
            // rule would otherwise refuse it for being there.
            if (name == rule.option || !other->count()) continue;
            // The list is read in opposite senses: TakesOnly refuses what is missing from it,
            // Excludes what is in it. So --replay FILE --json passes, while --replay FILE --seed 3
            // is told that --replay cannot go with --seed.
            if (rule.pairing == Pairing::TakesOnly ? !Has(rule.others, name)
                                                   : Has(rule.others, name)) {
                err << "hideout: " << rule.option << " cannot go with " << name
                    << " (see --help)\n";
                return false;
            }
        }
    }
    return true;
}

// CLI11's own exits: help, version and the arguments it cannot split. -1 to go on.
int Split(CLI::App& app, int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    // The order of the handlers matters. The help, version and mismatch exceptions all derive from
    // ParseError, so with that handler first, --help would be reported as bad usage.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return 0;
    } catch (const CLI::CallForVersion&) {
        out << app.version() << "\n";
        return 0;
    } catch (const CLI::ArgumentMismatch& e) {
        // "--frames: 1 required N missing" and the like: said in our own words.
        const std::string message = e.what();
        // CLI11 puts the option before the first colon. Without a colon the whole message is taken
        // as the name, WhatItTakes knows nothing of it, and the general line below is used.
        const std::string option = message.substr(0, message.find(':'));
        if (const std::string takes = WhatItTakes(option); !takes.empty()) {
            err << "hideout: " << option << " needs " << takes << " (see --help)\n";
            return 2;
        }
        err << "hideout: " << OneLine(message) << " (see --help)\n";
        return 2;
    } catch (const CLI::ParseError& e) {
        err << "hideout: " << OneLine(e.what()) << " (see --help)\n";
        return 2;
    }
    // Exit codes are zero or more, which leaves a negative number free to mean that parsing
    // succeeded.
    return -1;
}

// Gives the number type behind a field, so that ReadNumberInto serves plain and optional fields
// alike: int stays int, and the specialisation below turns std::optional<uint32_t> into uint32_t.
template <typename T>
struct ValueOf {
    using type = T;
};
template <typename T>
struct ValueOf<std::optional<T>> {
    using type = T;
};

// A number option's value into its field, when the option was given.
template <typename Field>
bool ReadNumberInto(const CLI::App& app, const NumberOption& option, const std::string& text,
                    Field& into, std::ostream& err) {
    // An option not given leaves the field at its default, so an optional stays unset and the
    // number of rounds stays 1.
    if (!app.count(option.name)) return true;
    // Read into a local first, because ReadNumber may write a number that it then refuses; the
    // field must not receive it.
    uint64_t number = 0;
    if (!ReadNumber(option, text, number, err)) return false;
    // The cast checks nothing. It relies on the option's range fitting the field, as UINT32_MAX
    // fits the seed's uint32_t; a range widened beyond the field's type would be cut down here
    // without a word.
    into = static_cast<typename ValueOf<Field>::type>(number);
    return true;
}

bool ReadNumbers(const CLI::App& app, const Given& given, Options& options, std::ostream& err) {
    // The chain stops at the first refusal, which keeps the error to one line. The order is this
    // one and not the typed one: --jobs 0 --frames x complains about --frames.
    return ReadNumberInto(app, kFrames, given.frames, options.frames, err) &&
           ReadNumberInto(app, kSeed, given.seed, options.seed, err) &&
           ReadNumberInto(app, kLevel, given.level, options.level, err) &&
           ReadNumberInto(app, kRounds, given.rounds, options.rounds, err) &&
           ReadNumberInto(app, kRenderScale, given.renderScale, options.renderScale, err) &&
           ReadNumberInto(app, kHeatmap, given.heatmap, options.heatmap, err) &&
           ReadNumberInto(app, kSeeds, given.seeds, options.seeds, err) &&
           ReadNumberInto(app, kJobs, given.jobs, options.jobs, err);
}

// Returns false in every case, so that a reader can say the line and fail in a single return
// statement.
bool Refuse(std::string_view option, const std::string& text, std::ostream& err) {
    err << "hideout: " << option << " takes " << WhatItTakes(option) << ", not " << Quote(text)
        << " (see --help)\n";
    return false;
}

bool ReadWords(const CLI::App& app, const Given& given, Options& options, std::ostream& err) {
    if (app.count("--msaa")) {
        // The sample counts the game offers, written as whole numbers.
        const int* offered = std::ranges::find_if(settings::kMsaaSamples, [&](int samples) {
            return std::to_string(samples) == given.msaa;
        });
        // Must come before the dereference below, since the search returns the end of the array
        // when nothing matches.
        if (offered == std::end(settings::kMsaaSamples)) return Refuse("--msaa", given.msaa, err);
        options.msaa = *offered;
    }
    if (app.count("--role")) {
        if (given.role != "hide" && given.role != "seek") return Refuse("--role", given.role, err);
        options.role = given.role;
    }
    if (app.count("--ads")) {
        // A plain value for ReadWord to fill; the optional in options is set after the word was
        // accepted, and so stays unset on a refusal.
        AdsChoice choice{};
        if (!ReadWord(
                "--ads", given.ads,
                {std::pair{"grant", AdsChoice::Grant}, std::pair{"decline", AdsChoice::Decline},
                 std::pair{"unavailable", AdsChoice::Unavailable}},
                choice, err))
            return false;
        options.ads = choice;
    }
    // Without --skill this succeeds and the default skill stands. The words are taken from
    // SkillName, while the refusal's wording is the fixed text in WhatItTakes.
    return !app.count("--skill") ||
           ReadWord("--skill", given.skill,
                    {std::pair{SkillName(BotSkill::Novice), BotSkill::Novice},
                     std::pair{SkillName(BotSkill::Skilled), BotSkill::Skilled}},
                    options.skill, err);
}

// "AxB" or "A-B": two numbers of `option`'s range around `separator`.
bool ReadPair(const std::string& text, char separator, const NumberOption& option, uint64_t& first,
              uint64_t& second) {
    // Splits at the first separator: "540x960" gives "540" and "960". In "1-5-9" the second part
    // is "5-9", which ReadNumber refuses for its dash.
    const size_t at = text.find(separator);
    // Takes the line ReadNumber writes about one half and drops it, as the caller refuses the
    // whole text in one line of its own.
    std::ostringstream quiet;
    // The separator test has to come first: with npos, at + 1 would wrap round to 0 and the whole
    // text would be read as the second number.
    return at != std::string::npos && ReadNumber(option, text.substr(0, at), first, quiet) &&
           ReadNumber(option, text.substr(at + 1), second, quiet);
}

bool ReadPairs(const CLI::App& app, const Given& given, Options& options, std::ostream& err) {
    uint64_t first = 0;
    uint64_t second = 0;
    if (app.count("--size")) {
        // These bounds are repeated in the wording of WhatItTakes and in the help text, so the
        // three have to change together.
        if (!ReadPair(given.size, 'x', {"--size", 200, 16384}, first, second))
            return Refuse("--size", given.size, err);
        options.windowSize = std::pair{static_cast<int>(first), static_cast<int>(second)};
    }
    if (app.count("--levels")) {
        // The ends are compared after both were read. "5-5" is a valid range of one level, while
        // "10-5" is refused rather than turned round.
        if (!ReadPair(given.levels, '-', {"--levels", 1, 30}, first, second) || first > second)
            return Refuse("--levels", given.levels, err);
        options.firstLevel = static_cast<int>(first);
        options.lastLevel = static_cast<int>(second);
    }
    return true;
}

// File and directory names: any text but the empty one.
bool ReadNames(const CLI::App& app, const Given& given, Options& options, std::ostream& err) {
    // Ties each option to its text and its destination, so a new file option needs one row here
    // besides its declaration and its entry in WhatItTakes. The pointers refer to the caller's
    // objects and are used within this call.
    const std::tuple<const char*, const std::string*, std::optional<std::filesystem::path>*>
        names[] = {{"--screenshot", &given.screenshot, &options.screenshot},
                   {"--export", &given.exportSave, &options.exportSave},
                   {"--import", &given.importSave, &options.importSave},
                   {"--record", &given.record, &options.record},
                   {"--replay", &given.replay, &options.replay},
                   {"--out", &given.out, &options.out},
                   {"--data-dir", &given.dataDir, &options.dataDir}};
    for (const auto& [option, text, into] : names) {
        // The count, not the text, tells whether the option was given: --out "" is refused below,
        // while leaving --out away is fine.
        if (!app.count(option)) continue;
        if (text->empty()) {
            // Whether the name exists or can be written is not looked at here; only the empty name
            // is refused.
            err << "hideout: " << option << " needs " << WhatItTakes(option) << " (see --help)\n";
            return false;
        }
        *into = *text;
    }
    return true;
}

bool ReadLevelFiles(const CLI::App& app, const Given& given, int argc, const char* const* argv,
                    Options& options, std::ostream& err) {
    if (!app.count("--validate-levels")) return true;
    if (EmptyLevelFileGiven(argc, argv)) {
        err << "hideout: --validate-levels takes level files, not '' (see --help)\n";
        return false;
    }
    // Needs a flag of its own, because an empty list of files is a valid request that means all
    // levels.
    options.validateLevels = true;
    // Given with no files, CLI11 hands back one empty string.
    for (const std::string& file : given.levelFiles) {
        if (!file.empty()) options.levelFiles.emplace_back(file);
    }
    return true;
}

}  // namespace

// When 2 is returned, options may be partly filled: flags are set during the split, and values are
// stored one by one until one is refused. A caller should use options only after -1.
int ParseCommandLine(int argc, const char* const* argv, Options& options, std::ostream& out,
                     std::ostream& err) {
    CLI::App app{std::string(AppSettings::kProductName) +
                     ": a hide-and-seek game. Hide from the seeker or hunt the hiders.",
                 "hideout"};
    app.set_version_flag("--version",
                         std::string(AppSettings::kProductName) + " " + AppSettings::kVersion);
    // Must outlive both the split, which writes into it, and the readers below, which take their
    // text from it.
    Given given;
    DeclarePlayOptions(app, options, given);
    DeclareToolOptions(app, options, given);
    app.footer(TogetherHelp());
    if (const int code = Split(app, argc, argv, out, err); code >= 0) return code;
    // Every value is read before any pairing is judged, so a bad value is named as such.
    const bool read = ReadNumbers(app, given, options, err) &&
                      ReadWords(app, given, options, err) && ReadPairs(app, given, options, err) &&
                      ReadNames(app, given, options, err) &&
                      ReadLevelFiles(app, given, argc, argv, options, err);
    // Pairings are judged only if every value was good. So --jobs 0 without --balance is told
    // which numbers --jobs takes, not that it needs --balance.
    return read && OptionsGoTogether(app, err) ? -1 : 2;
}

}  // namespace hideout
