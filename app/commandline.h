#pragma once

#include <optional>

// Answers --version and --help before any window (or display connection) is made.
// Returns the exit code when the arguments asked for one of them, nothing otherwise.
std::optional<int> AnswerCommandLine(int argc, char *argv[], const char *program, const char *usage);
