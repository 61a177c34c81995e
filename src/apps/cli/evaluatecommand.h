#pragma once

#include <cstdio>

#include "commandtable.h"

// `autoselect` and `apply-log`: the automatic evaluation of a saved duplicate search.
namespace kb::cli {

extern const RCommand autoselectcommand;
extern const RCommand applylogcommand;

int autoselect(const RArgs& args, std::FILE* out, std::FILE* err);
int applylog(const RArgs& args, std::FILE* out, std::FILE* err);

}  // namespace kb::cli
