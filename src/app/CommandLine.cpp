#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <ostream>
#include <string>
#include <string_view>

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

// What an option's value must be, in the words of every message about it; empty for flags.
std::string WhatItTakes(std::string_view option) {
    for (const NumberOption& number : {kFrames, kSeed, kLevel, kRounds}) {
        if (option == number.name) {
            return "a whole number from " + std::to_string(number.min) + " to " +
                   std::to_string(number.max);
        }
    }
    if (option == "--role") return "hide or seek";
    if (option == "--ads") return "grant, decline or unavailable";
    if (option == "--data-dir") return "a directory";
    if (option == "--screenshot") return "a file name";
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
    app.add_flag("--fixed-step", options.fixedStep,
                 "Advance game time 1/60 s per frame whatever the real clock (repeatable runs)");
    std::string rounds;
    auto* roundsOption =
        app.add_option("--rounds", rounds,
                       "With --autoplay: play N rounds, 1 to 1000, then exit (default 1)")
            ->type_name("N");
    std::vector<std::string> levelFiles;
    auto* validateOption =
        app.add_option("--validate-levels", levelFiles,
                       "Check every level (or the FILEs given) and exit: 0 if all are good")
            ->expected(0, -1)
            ->type_name("[FILE...]");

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
    if (*roleOption && options.role != "hide" && options.role != "seek") {
        err << "hideout: --role takes " << WhatItTakes("--role") << ", not " << Quote(options.role)
            << " (see --help)\n";
        return 2;
    }
    if (*adsOption) {
        if (ads == "grant") {
            options.ads = AdsChoice::Grant;
        } else if (ads == "decline") {
            options.ads = AdsChoice::Decline;
        } else if (ads == "unavailable") {
            options.ads = AdsChoice::Unavailable;
        } else {
            err << "hideout: --ads takes " << WhatItTakes("--ads") << ", not " << Quote(ads)
                << " (see --help)\n";
            return 2;
        }
    }
    if (*roundsOption && !options.autoplay) {
        err << "hideout: --rounds needs --autoplay (see --help)\n";
        return 2;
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
