#pragma once

#include <cstdio>
#include <string>

#include "processing/operations.h"

// How the organising commands show an operation: one line of text, or one JSON object per line
// {"op","from","to","reason"} (with "ok" for a change that was carried out or tried).
namespace kb::cli {

// "move FROM -> TO", "defer FROM -> TO (reason)", "skip FROM (reason)", "tags FILE (what goes
// in)", "copy FROM -> TO (what it is)" (also a cover saved out of FROM's tag); a failed change
// starts with "FAILED " and gives the failure as its reason. A new folder (mkdir) stands in
// "from" as the one thing the change is about, with "to" empty.
std::string operationtext(const ROperation& op);
// `withstate`: the line tells whether the change worked ("ok"); a plan has no such member.
std::string operationjson(const ROperation& op, bool withstate);

void printoperation(const ROperation& op, bool json, bool withstate, std::FILE* out);

}  // namespace kb::cli
