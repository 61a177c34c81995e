#pragma once

#include "commandtable.h"

// `sort tags` and `sort names`: the files of folders sorted into folders by their tags or by the
// leading part of their names, as a dry run, a plan or a real run with a journal.
namespace kb::cli {

extern const RCommandGroup sortgroup;
extern const RCommand sorttagscommand;
extern const RCommand sortnamescommand;

}  // namespace kb::cli
