#pragma once

#include <cstdio>

// The headless front end: parses the command line and drives the engines of the core.
namespace kb::cli {

// Exit status: 0 success, 1 failure, 2 wrong usage.
int runcli(int argc, char** argv, std::FILE* out, std::FILE* err);

}  // namespace kb::cli
