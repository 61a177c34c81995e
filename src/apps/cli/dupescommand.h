#pragma once

#include <cstdio>

#include "args.h"

// `dupes exact ...`: the duplicate searches on the command line.
namespace kb::cli {

int dupes(const RArgs& args, std::FILE* out, std::FILE* err);

}  // namespace kb::cli
