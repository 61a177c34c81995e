#pragma once

#include "commandtable.h"

// `scan DIR...`: the files a selection of the folders takes in, one per line.
namespace kb::cli {

extern const RCommand scancommand;

}  // namespace kb::cli
