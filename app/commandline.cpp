/*
 * Scans the arguments for the version and help flags and answers the first one found.
 */
#include "commandline.h"

#include <cstdio>
#include <cstring>

std::optional<int> AnswerCommandLine(int argc, char *argv[], const char *program, const char *usage)
{
    // The first match wins: "-v --help" prints only the version and returns 0.
    for (int i = 1; i < argc; ++i) {
        const char *argument = argv[i];
        if (std::strcmp(argument, "--version") == 0 || std::strcmp(argument, "-v") == 0) {
            std::printf("%s %s\n", program, RUVELO_VERSION);
            return 0;
        }
        if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
            std::printf("%s", usage);
            return 0;
        }
    }
    return std::nullopt;
}
