#pragma once

#include "commandtable.h"

// `tag from-names`: tags written for the media files of folders from their file names, their
// folders and fixed values, as a dry run, a plan or a real run with a journal.
namespace kb::cli {

extern const RCommand tagfromnamescommand;

}  // namespace kb::cli
