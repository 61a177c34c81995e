#pragma once

#include <string_view>
#include <vector>

#include "commandtable.h"

// `tag batch`: whole tags copied into each other or removed, covers exported or removed, and one
// field deleted, copied, moved or swapped in both tags of the media files of folders, as a dry
// run, a plan or a real run with a journal.
namespace kb::cli {

extern const RCommand tagbatchcommand;

// The operations of --field SRC:OP[:DST], for the completion.
std::vector<std::string_view> fieldoperationnames();

}  // namespace kb::cli
