#pragma once

#include <cstdio>
#include <span>

#include "commandtable.h"

// The headless front end: parses the command line and drives the engines of the core.
namespace kb::cli {

// Exit status: 0 success, 1 failure, 2 wrong usage.
int runcli(int argc, char** argv, std::FILE* out, std::FILE* err);

// The table the command line is read with: the commands in the order of the help, and the
// first words that choose among subcommands.
std::span<const RCommand* const> clicommands();
std::span<const RCommandGroup* const> clicommandgroups();

}  // namespace kb::cli
