#pragma once

#include <cstdio>

#include "commandtable.h"

// `fingerprint --json FILE...`: the content fingerprint of each file, one JSON object per line.
namespace kb::cli {

extern const RCommand fingerprintcommand;

int fingerprint(const RArgs& args, std::FILE* out, std::FILE* err);

}  // namespace kb::cli
