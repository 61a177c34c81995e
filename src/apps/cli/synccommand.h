#pragma once

#include "commandtable.h"

// `sync`: two collections brought into line. `inventory` writes the inventory of a collection
// into the data folder, `missing` compares two inventories into a missing list there, `levels`
// browses a missing list folder level by folder level, and `copy` copies the missing files of
// the chosen entries of a level into a target folder, never replacing a file.
namespace kb::cli {

extern const RCommandGroup syncgroup;
extern const RCommand syncinventorycommand;
extern const RCommand syncmissingcommand;
extern const RCommand synclevelscommand;
extern const RCommand synccopycommand;

}  // namespace kb::cli
