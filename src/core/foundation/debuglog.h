#pragma once

#include <string>
#include <string_view>

// The crash trail "debug.tmp": every message rewrites one small file in place so that it always
// holds the start text, the latest action and the five latest messages.
namespace kb {

bool debugstart(std::string_view starttext, std::string_view ordner);
bool debugstop(bool loeschen);
void debuglog(std::string_view text);
std::string debugdump();
bool debugactive();

}  // namespace kb
