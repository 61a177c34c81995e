#pragma once

#include <string>
#include <string_view>

// The extension lists that decide what kind of file a name denotes. A list is a run of entries
// "." + upper-case extension + "," (".MP3,.MP3(D),"); an empty list admits every file.
namespace kb {

struct RFileTypes {
  std::string ftwav = ".WAV,";
  std::string ftmp2 = ".MP2,";
  std::string ftmp3 = ".MP3,.MP3(D),";
  std::string ftogg = ".OGG,";
  std::string ftaac = ".AAC,.M4A,";
  std::string ftaiff = ".AIFF,";
  std::string ftflac = ".FLAC,";
  std::string ftmid = ".MID,";
  std::string ftwma = ".WMA,";
  std::string ftwmv = ".WMV,";
  std::string ftmidi = ".MID,.MIDI,.RMI,.KAR,.MIZ,";
  std::string ftaudio;
  std::string ftvideo;
  std::string ftimage;
};

// The lists; filled at start and only read afterwards, so workers read them without a lock.
const RFileTypes& filetypes();
// Fills the lists with the defaults and appends the extra entries (upper-cased, "," added).
void initfiletypes(std::string_view extraaudio, std::string_view extravideo,
                   std::string_view extraimage);

bool extinlist(std::string_view filename, std::string_view list);
bool isimagefile(std::string_view filename);

}  // namespace kb
