#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <ostream>
#include <string>

#include "platform/app/AppSettings.h"

namespace hideout {

int ParseCommandLine(int argc, const char* const* argv, Options& options, std::ostream& out,
                     std::ostream& err) {
    CLI::App app{std::string(AppSettings::kProductName) +
                     ": a hide-and-seek game. Hide from the seeker or hunt the hiders.",
                 "hideout"};
    app.set_version_flag("--version",
                         std::string(AppSettings::kProductName) + " " + AppSettings::kVersion);

    int64_t frames = 0;
    uint32_t seed = 0;
    std::string dataDir;
    app.add_flag("--headless", options.headless, "Run without a window");
    auto* framesOption = app.add_option("--frames", frames, "Run N frames, then exit")
                             ->check(CLI::PositiveNumber)
                             ->type_name("N");
    auto* seedOption =
        app.add_option("--seed", seed, "Seed the random generator (same seed, same game)")
            ->type_name("S");
    auto* dataOption =
        app.add_option("--data-dir", dataDir, "Keep saved progress in DIR")->type_name("DIR");
    int level = 1;
    auto* levelOption =
        app.add_option("--level", level, "Start at level N (stored as the current level)")
            ->check(CLI::PositiveNumber)
            ->type_name("N");
    std::string screenshot;
    auto* screenshotOption =
        app.add_option("--screenshot", screenshot, "Save the window's last frame as a PNG and exit")
            ->type_name("FILE");
    app.add_flag("--reset", options.reset, "Forget saved progress (says what it deletes)");
    app.add_flag("--json", options.json,
                 "Print a JSON object with the final state at exit, and one per round ended");
    app.add_option("--role", options.role, "Choose the role (hide or seek) as the level opens")
        ->check(CLI::IsMember({"hide", "seek"}))
        ->type_name("ROLE");
    app.add_flag("--autoplay", options.autoplay, "Let the built-in bot play");
    auto* roundsOption = app.add_option("--rounds", options.rounds,
                                        "With --autoplay: play N rounds, then exit (default 1)")
                             ->check(CLI::PositiveNumber)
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
    } catch (const CLI::ParseError& e) {
        std::string message = e.what();
        // CLI11 messages may span lines; the contract is one line.
        for (char& c : message) {
            if (c == '\n') c = ' ';
        }
        err << "hideout: " << message << " (see --help)\n";
        return 2;
    }
    if (*roundsOption && !options.autoplay) {
        err << "hideout: --rounds needs --autoplay (see --help)\n";
        return 2;
    }
    if (*framesOption) options.frames = frames;
    if (*seedOption) options.seed = seed;
    if (*levelOption) options.level = level;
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
