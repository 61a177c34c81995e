#pragma once

#include "commandtable.h"

// `rename scheme`: the file names, or one tag field, of the media files of folders edited by a
// scheme of steps, as a dry run, a plan or a real run with a journal; `--test` shows the
// scheme's result on one text.
namespace kb::cli {

extern const RCommand renameschemecommand;

}  // namespace kb::cli
