#pragma once

#include <string>

// The few file-system calls that the foundation itself needs. The complete file operations
// (copy, cross-file-system move) are in platform/fileops.h, built on these.
namespace kb {

// Renames without ever replacing an existing target (fails with EEXIST then). Sets errno.
bool renamenoreplace(const std::string& from, const std::string& to);
bool fileexists(const std::string& path);       // a regular file (or link to one)
bool directoryexists(const std::string& path);  // a folder (or link to one)
// The text of an errno value in the user's language.
std::string errortext(int error);

}  // namespace kb
