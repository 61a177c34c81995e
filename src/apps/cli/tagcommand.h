#pragma once

#include <cstdio>

#include "commandtable.h"

// `tag set FILE ...` and `tag kill FILE`: change or remove the advanced tag of one file.
namespace kb::cli {

extern const RCommandGroup taggroup;
extern const RCommand tagsetcommand;
extern const RCommand tagkillcommand;

}  // namespace kb::cli
