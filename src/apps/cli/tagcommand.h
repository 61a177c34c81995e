#pragma once

#include <cstdio>

#include "args.h"

// `tag set FILE ...` and `tag kill FILE`: change or remove the advanced tag of one file.
namespace kb::cli {

int tag(const RArgs& args, std::FILE* out, std::FILE* err);

}  // namespace kb::cli
