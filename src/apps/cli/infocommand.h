#pragma once

#include <string>

#include "commandtable.h"

// `info --json FILE...`: one JSON object per file with its media information and its tags.
namespace kb::cli {

extern const RCommand infocommand;

std::string infojson(const std::string& path);

}  // namespace kb::cli
