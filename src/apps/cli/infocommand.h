#pragma once

#include <string>

// `info --json`: one JSON object per file with its media information and its tags.
namespace kb::cli {

std::string infojson(const std::string& path);

}  // namespace kb::cli
