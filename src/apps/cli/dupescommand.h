#pragma once

#include <cstdio>

#include "commandtable.h"

// `dupes exact ...`: the duplicate searches on the command line.
namespace kb::cli {

extern const RCommandGroup dupesgroup;
extern const RCommand dupesexactcommand;
extern const RCommand dupessimilarcommand;
extern const RCommand dupescontentcommand;

}  // namespace kb::cli
