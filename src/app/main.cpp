/*
 * Parses the command line into one options object, then hands it to the first mode requested,
 * falling through to the game; that mode's result becomes the exit code.
 */
#include <unistd.h>

#include <iostream>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "tools/BalanceReport.h"
#include "tools/HeatmapReport.h"
#include "tools/LevelValidation.h"
#include "tools/NotificationList.h"
#include "tools/SaveCommand.h"

int main(int argc, char** argv) {
    hideout::Options options;
    const int parsed = hideout::ParseCommandLine(argc, argv, options, std::cout, std::cerr);
    // Zero or more is already the exit code; only a negative result lets the run go on.
    if (parsed >= 0) return parsed;
    if (options.validateLevels)
        return hideout::ValidateLevels(options.levelFiles, std::cout, std::cerr);
    if (options.exportSave || options.importSave)
        return hideout::RunSaveCommand(options, std::cout, std::cerr);
    if (options.listNotifications)
        return hideout::ListNotifications(options.dataDir, options.json, std::cout, std::cerr);
    // The last argument is false when stderr is redirected to a file or pipe.
    if (options.balance)
        return hideout::RunBalance(options, std::cout, std::cerr, ::isatty(STDERR_FILENO) != 0);
    if (options.heatmap) return hideout::RunHeatmap(options, std::cout, std::cerr);
    return hideout::RunGame(options, std::cout, std::cerr);
}
