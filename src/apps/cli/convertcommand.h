#pragma once

#include "commandtable.h"

// `convert`: the media files of folders (and files named) converted into another format by the
// external encoder of the settings (or FFmpeg from PATH for one run), as a dry run that lists the
// planned outputs with the encoder's arguments, or a real run that creates the outputs.
namespace kb::cli {

extern const RCommand convertcommand;

}  // namespace kb::cli
