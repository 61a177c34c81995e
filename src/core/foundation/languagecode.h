#pragma once

#include <string>

// The language chosen per program file; read at the next start. Kept in a small INI file in
// $XDG_CONFIG_HOME/Kestrelbox/ (else ~/.config/Kestrelbox/), keyed by the program file's path.
namespace kb {

std::string sprachdatei();
std::string leseSprachcode(const std::string& programmdatei);
void setzeSprachcode(const std::string& programmdatei, const std::string& code);
void loescheSprachcode(const std::string& programmdatei);
// The menu's entry: trimmed, ASCII upper case; the length is not checked.
std::string normsprachcode(const std::string& eingabe);

}  // namespace kb
