#pragma once

#include <functional>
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

// The language of the user's locale as the POSIX order gives it: LC_ALL, else LC_MESSAGES, else
// LANG (the first one set and not empty); "en_US.UTF-8" gives "EN". Empty for "C", "POSIX" and
// anything that names no language.
std::string localesprachcode();

// The language a program starts with: the code stored for its program file, else the locale's.
// German is the language of the texts themselves, so it needs no catalogue; any other code counts
// only when `installiert` finds its catalogue, else the program speaks German.
std::string startsprachcode(const std::string& programmdatei,
                            const std::function<bool(const std::string& code)>& installiert);

}  // namespace kb
