#pragma once

#include <cstdio>

#include "args.h"

// `autoselect` and `apply-log`: the automatic evaluation of a saved duplicate search.
namespace kb::cli {

int autoselect(const RArgs& args, std::FILE* out, std::FILE* err);
int applylog(const RArgs& args, std::FILE* out, std::FILE* err);

}  // namespace kb::cli
