#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Small text and path routines shared by the functions. Texts are UTF-8; "backslash" of the
// original design is the native separator '/'.
namespace kb {

inline constexpr char pathdelim = '/';

// Case conversion of the ASCII letters and the umlauts Ä Ö Ü; every other character is kept.
std::string uppercasede(std::string_view text);
std::string lowercasede(std::string_view text);

// The name after the last separator, without its extension (from the last "." on).
std::string filenamenoext(std::string_view path);
// The folder part without trailing separator ("/" for a file in the root), trimmed.
std::string ordnervon(std::string_view path);
// The file name part, trimmed.
std::string dateinamevon(std::string_view path);
// Joins a folder and a name with one separator.
// `name` cut to at most `bytes` bytes, at the start of a UTF-8 character.
std::string namekuerzen(std::string_view name, std::size_t bytes);
std::string pfadplus(std::string_view folder, std::string_view name);
std::string includetrailingdelim(std::string_view folder);
std::string excludetrailingdelim(std::string_view folder);

// Makes a text usable as one file or folder name; `ersatz` replaces the forbidden characters.
std::string dateinamenteil(std::string_view text, std::string_view ersatz);

// True for a folder name that marks a disc subfolder of an album ("CD2", "Disc 1", "Disk3").
bool isdiscfolder(std::string_view foldername);
// The album folder name of a file: its folder's name, or the folder above a disc subfolder.
std::string albumordner(std::string_view datei);

// A picture file in a folder: the first entry matching `muster`, else the first of "*.png",
// "*.jpg", "*.bmp" (case-insensitive), which must be a non-empty file. Empty when none.
std::string findecover(std::string_view ordner, std::string_view muster);
// `findecover` in the file's folder, then in the folder above a disc subfolder.
std::string findecoverzudatei(std::string_view datei, std::string_view muster);

// Creates the folder with all missing parents; true when it exists afterwards.
bool forcefolder(std::string_view path);
// The temporary folder ($TMPDIR, else /tmp) without trailing separator.
std::string temppfad();

}  // namespace kb
