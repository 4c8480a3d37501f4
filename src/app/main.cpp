#include <iostream>

#include "app/CommandLine.h"
#include "app/Game.h"

int main(int argc, char** argv) {
    hideout::Options options;
    const int parsed = hideout::ParseCommandLine(argc, argv, options, std::cout, std::cerr);
    if (parsed >= 0) return parsed;
    return hideout::RunGame(options, std::cout, std::cerr);
}
