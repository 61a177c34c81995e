#pragma once

#include "commandtable.h"

// `undo`: the runs of the organising functions as their journals tell them, and taking one back.
namespace kb::cli {

extern const RCommand undocommand;

}  // namespace kb::cli
