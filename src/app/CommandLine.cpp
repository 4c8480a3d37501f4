#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <initializer_list>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>

#include "economy/UserData.h"
#include "platform/app/AppSettings.h"
#include "platform/core/Quote.h"

namespace hideout {

namespace {

// CLI11 messages may span lines; the contract is one line.
std::string OneLine(std::string message) {
    for (char& c : message) {
        if (c == '\n') c = ' ';
    }
    return message;
}

struct NumberOption {
    const char* name;
    uint64_t min;
    uint64_t max;
};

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
    for (const NumberOption& number :
         {kFrames, kSeed, kLevel, kRounds, kRenderScale, kSeeds, kJobs, kHeatmap}) {
        if (option == number.name) {
            return "a whole number from " + std::to_string(number.min) + " to " +
                   std::to_string(number.max);
        }
    }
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
    return {};
}

// One rule for every number on the command line: plain decimal digits (no sign, no spaces,
// no 0x), within the option's range. CLI11 reads the text only, so that its own checks, which
// differ by type and print ranges as doubles, never speak for us.
bool ReadNumber(const NumberOption& option, const std::string& text, uint64_t& value,
                std::ostream& err) {
    const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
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
    for (const auto& [word, meaning] : words) {
        if (text == word) {
            value = meaning;
            return true;
        }
    }
    err << "hideout: " << option << " takes " << WhatItTakes(option) << ", not " << Quote(text)
        << " (see --help)\n";
    return false;
}

// CLI11 hands back the same single empty string for --validate-levels with no files and for
// an empty file name, so the arguments themselves are looked at.
bool EmptyLevelFileGiven(int argc, const char* const* argv) {
    bool inList = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--validate-levels=") return true;
        if (arg == "--validate-levels") {
            inList = true;
        } else if (arg.rfind("-", 0) == 0) {
            inList = false;
        } else if (inList && arg.empty()) {
            return true;
        }
    }
    return false;
}

}  // namespace

int ParseCommandLine(int argc, const char* const* argv, Options& options, std::ostream& out,
                     std::ostream& err) {
    CLI::App app{std::string(AppSettings::kProductName) +
                     ": a hide-and-seek game. Hide from the seeker or hunt the hiders.",
                 "hideout"};
    app.set_version_flag("--version",
                         std::string(AppSettings::kProductName) + " " + AppSettings::kVersion);

    std::string frames;
    std::string seed;
    std::string dataDir;
    app.add_flag("--headless", options.headless, "Run without a window");
    auto* framesOption =
        app.add_option("--frames", frames, "Run N frames, then exit (1 to 1000000000)")
            ->type_name("N");
    auto* seedOption =
        app.add_option("--seed", seed,
                       "Seed the random generator, 0 to 4294967295 (same seed, same game)")
            ->type_name("S");
    auto* dataOption =
        app.add_option("--data-dir", dataDir, "Keep saved progress in DIR")->type_name("DIR");
    std::string level;
    auto* levelOption =
        app.add_option("--level", level,
                       "Start at level N, 1 to " + std::to_string(UserData::kLastLevel) +
                           " (stored as the current level)")
            ->type_name("N");
    std::string size;
    auto* sizeOption =
        app.add_option("--size", size,
                       "Open the window at WxH screen units, 200 to 16384 each (default: as the "
                       "last run left it, else 540x960)")
            ->type_name("WxH");
    std::string screenshot;
    auto* screenshotOption =
        app.add_option("--screenshot", screenshot, "Save the window's last frame as a PNG and exit")
            ->type_name("FILE");
    app.add_flag("--reset", options.reset, "Forget saved progress (says what it deletes)");
    app.add_flag("--json", options.json,
                 "Print a JSON object with the final state at exit, and one per round ended");
    auto* roleOption =
        app.add_option("--role", options.role, "Choose the role (hide or seek) as the level opens")
            ->type_name("ROLE");
    std::string ads;
    auto* adsOption =
        app.add_option("--ads", ads,
                       "How every rewarded video ends: grant (watched), decline (closed early) "
                       "or unavailable (none ready); headless default: grant")
            ->type_name("OUTCOME");
    app.add_flag("--autoplay", options.autoplay, "Let the built-in bot play");
    std::string skill;
    auto* skillOption =
        app.add_option("--skill", skill,
                       "With --autoplay, --balance or --heatmap: how well the bot plays, novice "
                       "(a first-time player) or skilled (default)")
            ->type_name("SKILL");
    app.add_flag("--shop", options.shop, "Open the shop in the skins panel as each level opens");
    app.add_flag("--fixed-step", options.fixedStep,
                 "Advance game time 1/60 s per frame whatever the real clock (repeatable runs)");
    std::string rounds;
    auto* roundsOption =
        app.add_option("--rounds", rounds,
                       "With --autoplay: play N rounds, 1 to 1000, then exit (default 1)")
            ->type_name("N");
    app.add_flag("--no-analytics", options.noAnalytics,
                 "Record no play statistics (the local analytics file), whatever the "
                 "settings' switch says");
    app.add_flag("--notifications", options.listNotifications,
                 "List the scheduled notifications (time, channel, title, body) and exit; with "
                 "--json one JSON object per line");
    std::vector<std::string> levelFiles;
    auto* validateOption =
        app.add_option("--validate-levels", levelFiles,
                       "Check every level and the item catalogue (or the FILEs given; one named "
                       "catalog.json is checked as a catalogue) and exit: 0 if all are good")
            ->expected(0, -1)
            ->type_name("[FILE...]");

    std::string exportSave;
    auto* exportOption =
        app.add_option(
               "--export", exportSave,
               "Write every saved value (progress, coins, items, settings) to FILE and exit")
            ->type_name("FILE");
    std::string importSave;
    auto* importOption =
        app.add_option("--import", importSave,
                       "Check the save FILE, keep a copy of the current save, load FILE and exit")
            ->type_name("FILE");
    exportOption->excludes(importOption);
    std::string msaa;
    auto* msaaOption =
        app.add_option("--msaa", msaa,
                       "Multisample the window's 3D picture: 0, 2, 4 or 8 (kept for later runs; "
                       "first default 4, or 0 on a software renderer)")
            ->type_name("N");
    std::string renderScale;
    auto* renderScaleOption =
        app.add_option("--render-scale", renderScale,
                       "Draw the 3D picture at PERCENT of the window's size, 25 to 100 (kept "
                       "for later runs; first default 100)")
            ->type_name("PERCENT");
    std::string record;
    auto* recordOption =
        app.add_option("--record", record, "Write the run down to FILE as it goes, for --replay")
            ->type_name("FILE");
    std::string replay;
    auto* replayOption =
        app.add_option("--replay", replay,
                       "Play a recording back: same game, same round lines (options from FILE)")
            ->type_name("FILE");
    app.add_flag("--balance", options.balance,
                 "Play the bot on every level in both roles; print win rates, write a chart");
    std::string heatmap;
    auto* heatmapOption =
        app.add_option("--heatmap", heatmap,
                       "Draw where the seekers looked on level N (a PNG); N from 1 to 30")
            ->type_name("N");
    std::string seeds;
    auto* seedsOption =
        app.add_option("--seeds", seeds,
                       "With --balance (default 10) or --heatmap (default 5): rounds per role")
            ->type_name("N");
    std::string levels;
    auto* levelsOption =
        app.add_option("--levels", levels, "With --balance: the levels A-B to play (default 1-30)")
            ->type_name("A-B");
    std::string jobs;
    auto* jobsOption =
        app.add_option("--jobs", jobs, "With --balance: processes at once (default: the cores)")
            ->type_name("J");
    std::string outFile;
    auto* outOption = app.add_option("--out", outFile,
                                     "With --balance or --heatmap: the file to write (default "
                                     "balance.svg, heatmap-N.png)")
                          ->type_name("FILE");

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
    uint64_t number = 0;
    if (*framesOption) {
        if (!ReadNumber(kFrames, frames, number, err)) return 2;
        options.frames = static_cast<int64_t>(number);
    }
    if (*seedOption) {
        if (!ReadNumber(kSeed, seed, number, err)) return 2;
        options.seed = static_cast<uint32_t>(number);
    }
    if (*levelOption) {
        if (!ReadNumber(kLevel, level, number, err)) return 2;
        options.level = static_cast<int>(number);
    }
    if (*roundsOption) {
        if (!ReadNumber(kRounds, rounds, number, err)) return 2;
        options.rounds = static_cast<int>(number);
    }
    if (*msaaOption) {
        if (msaa != "0" && msaa != "2" && msaa != "4" && msaa != "8") {
            err << "hideout: --msaa takes " << WhatItTakes("--msaa") << ", not " << Quote(msaa)
                << " (see --help)\n";
            return 2;
        }
        options.msaa = msaa[0] - '0';
    }
    if (*renderScaleOption) {
        if (!ReadNumber(kRenderScale, renderScale, number, err)) return 2;
        options.renderScale = static_cast<int>(number);
    }
    if (*roleOption && options.role != "hide" && options.role != "seek") {
        err << "hideout: --role takes " << WhatItTakes("--role") << ", not " << Quote(options.role)
            << " (see --help)\n";
        return 2;
    }
    if (*adsOption) {
        AdsChoice choice{};
        if (!ReadWord(
                "--ads", ads,
                {std::pair{"grant", AdsChoice::Grant}, std::pair{"decline", AdsChoice::Decline},
                 std::pair{"unavailable", AdsChoice::Unavailable}},
                choice, err))
            return 2;
        options.ads = choice;
    }
    if (*skillOption && !ReadWord("--skill", skill,
                                  {std::pair{SkillName(BotSkill::Novice), BotSkill::Novice},
                                   std::pair{SkillName(BotSkill::Skilled), BotSkill::Skilled}},
                                  options.skill, err))
        return 2;
    if (*roundsOption && !options.autoplay) {
        err << "hideout: --rounds needs --autoplay (see --help)\n";
        return 2;
    }
    if (*sizeOption) {
        const auto cross = size.find('x');
        uint64_t width = 0;
        uint64_t height = 0;
        constexpr NumberOption kSide{"--size", 200, 16384};
        std::ostringstream ignored;
        if (cross == std::string::npos ||
            !ReadNumber(kSide, size.substr(0, cross), width, ignored) ||
            !ReadNumber(kSide, size.substr(cross + 1), height, ignored)) {
            err << "hideout: --size takes " << WhatItTakes("--size") << ", not " << Quote(size)
                << " (see --help)\n";
            return 2;
        }
        options.windowSize = std::pair{static_cast<int>(width), static_cast<int>(height)};
    }
    if (*screenshotOption) {
        if (screenshot.empty()) {
            err << "hideout: --screenshot needs a file name (see --help)\n";
            return 2;
        }
        if (options.headless) {
            err << "hideout: --screenshot needs a window; it cannot go with --headless (see "
                   "--help)\n";
            return 2;
        }
        options.screenshot = screenshot;
    }
    if (*validateOption) {
        if (EmptyLevelFileGiven(argc, argv)) {
            err << "hideout: --validate-levels takes level files, not '' (see --help)\n";
            return 2;
        }
        options.validateLevels = true;
        // Given with no files, CLI11 hands back one empty string.
        for (const std::string& file : levelFiles) {
            if (!file.empty()) options.levelFiles.emplace_back(file);
        }
    }
    for (const auto& [option, text, target] :
         {std::tuple{exportOption, &exportSave, &options.exportSave},
          std::tuple{importOption, &importSave, &options.importSave}}) {
        if (!*option) continue;
        if (text->empty()) {
            err << "hideout: " << option->get_name() << " needs a file name (see --help)\n";
            return 2;
        }
        *target = *text;
    }
    auto fileName = [&err](const CLI::Option* option, const std::string& value,
                           std::optional<std::filesystem::path>& into) {
        if (!*option) return true;
        if (value.empty()) {
            err << "hideout: " << option->get_name() << " needs a file name (see --help)\n";
            return false;
        }
        into = value;
        return true;
    };
    if (!fileName(recordOption, record, options.record) ||
        !fileName(replayOption, replay, options.replay) ||
        !fileName(outOption, outFile, options.out))
        return 2;
    if (*heatmapOption) {
        if (!ReadNumber(kHeatmap, heatmap, number, err)) return 2;
        options.heatmap = static_cast<int>(number);
    }
    if (*seedsOption) {
        if (!ReadNumber(kSeeds, seeds, number, err)) return 2;
        options.seeds = static_cast<int>(number);
    }
    if (*jobsOption) {
        if (!ReadNumber(kJobs, jobs, number, err)) return 2;
        options.jobs = static_cast<int>(number);
    }
    if (*levelsOption) {
        const size_t dash = levels.find('-');
        uint64_t first = 0;
        uint64_t last = 0;
        const NumberOption range{"--levels", 1, 30};
        std::ostringstream quiet;
        if (dash == std::string::npos || !ReadNumber(range, levels.substr(0, dash), first, quiet) ||
            !ReadNumber(range, levels.substr(dash + 1), last, quiet) || first > last) {
            err << "hideout: --levels takes " << WhatItTakes("--levels") << ", not "
                << Quote(levels) << " (see --help)\n";
            return 2;
        }
        options.firstLevel = static_cast<int>(first);
        options.lastLevel = static_cast<int>(last);
    }
    // Each tool is a run of its own; the first option that cannot go with it is named.
    auto alone = [&](const char* tool, std::initializer_list<const CLI::Option*> others) {
        for (const CLI::Option* other : others) {
            if (*other) {
                err << "hideout: " << tool << " cannot go with " << other->get_name()
                    << " (see --help)\n";
                return false;
            }
        }
        return true;
    };
    const CLI::Option* balanceOption = app.get_option("--balance");
    const CLI::Option* autoplayOption = app.get_option("--autoplay");
    const CLI::Option* resetOption = app.get_option("--reset");
    if (options.replay &&
        !alone("--replay", {recordOption, autoplayOption, levelOption, seedOption, roleOption,
                            skillOption, adsOption, resetOption, framesOption, dataOption,
                            balanceOption, heatmapOption, validateOption}))
        return 2;
    if ((options.balance || options.heatmap) &&
        !alone(options.balance ? "--balance" : "--heatmap",
               {options.balance ? heatmapOption : balanceOption, recordOption, autoplayOption,
                levelOption, seedOption, roleOption, adsOption, resetOption, framesOption,
                screenshotOption, validateOption}))
        return 2;
    for (const CLI::Option* option : {levelsOption, jobsOption}) {
        if (*option && !options.balance) {
            err << "hideout: " << option->get_name() << " needs --balance (see --help)\n";
            return 2;
        }
    }
    if (*skillOption && !options.autoplay && !options.balance && !options.heatmap) {
        err << "hideout: --skill needs --autoplay, --balance or --heatmap (see --help)\n";
        return 2;
    }
    for (const CLI::Option* option : {seedsOption, outOption}) {
        if (*option && !options.balance && !options.heatmap) {
            err << "hideout: " << option->get_name()
                << " needs --balance or --heatmap (see --help)\n";
            return 2;
        }
    }
    if (*dataOption) {
        if (dataDir.empty()) {
            err << "hideout: --data-dir needs a directory (see --help)\n";
            return 2;
        }
        options.dataDir = dataDir;
    }
    return -1;
}

}  // namespace hideout
