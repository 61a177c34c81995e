#pragma once

#include "commandtable.h"

// `rename from-tags`: the media files of folders renamed after their tag fields, as a dry run,
// a plan or a real run with a journal.
namespace kb::cli {

extern const RCommandGroup renamegroup;
extern const RCommand renamefromtagscommand;

}  // namespace kb::cli
