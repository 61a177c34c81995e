/*
 * Holds the process-wide extension lists behind one static RFileTypes. Callers read them through
 * filetypes(), and initfiletypes refills them from the built-in defaults plus user extras.
 * extinlist is the single matching test that every list query goes through.
 */
#include "mediainfo/filetypes.h"

#include "foundation/texts.h"

namespace kb {

namespace {

constexpr std::string_view defaultaudio =
    ".MP3,.MP3(D),.MP2,.MP1,.AAC,.APL,.WMA,.MID,.MIDI,.RMI,.KAR,.MIZ,.MOD,.MDZ,.NST,.STM,.STZ,"
    ".S3M,.S3Z,.IT,.ITZ,.XM,.XMZ,.MTM,.ULT,.669,.FAR,.AMF,.OKT,.PTM,.OGG,.MP4,.M4A,.M4B,.M4P,"
    ".CDA,.WAV,.VOC,.AU,.SND,.AIF,.AIFF,.NSA,.AVR,.CAF,.HTK,.IFF,.MAT,.PAF,.PVF,.RAW,.SD2,.SDS,"
    ".SF,.W64,.FLAC,.OPOS,";
constexpr std::string_view defaultvideo =
    ".NSV,.MPG,.MPEG,.M2V,.AVI,.ASF,.WMV,.DIVX,.VIDX,.MKV,.MP4,.M4V,.MOV,.FLV,.WEBM,";
constexpr std::string_view defaultimage = ".GIF,.PNG,.JPG,.JPEG,.BMP,.ICO,.EMF,.WMF,.TIF,.TIFF,";

RFileTypes& mutabletypes() {
  static RFileTypes types = [] {
    RFileTypes t;
    t.ftaudio = defaultaudio;
    t.ftvideo = defaultvideo;
    t.ftimage = defaultimage;
    return t;
  }();
  return types;
}

std::string withextra(std::string_view list, std::string_view extra) {
  std::string result(list);
  // " .opus " becomes ".OPUS,". A trailing comma that is already there is not doubled. A blank
  // extra leaves the list unchanged.
  std::string entry = uppercaseascii(trim(extra));
  if (entry.empty()) return result;
  if (entry.back() != ',') entry += ',';
  return result + entry;
}

}  // namespace

const RFileTypes& filetypes() {
  return mutabletypes();
}

void initfiletypes(std::string_view extraaudio, std::string_view extravideo,
                   std::string_view extraimage) {
  RFileTypes& t = mutabletypes();
  // Resetting the whole struct also restores the per-format lists such as ftmp3 to their defaults.
  t = RFileTypes{};
  t.ftaudio = withextra(defaultaudio, extraaudio);
  t.ftvideo = withextra(defaultvideo, extravideo);
  t.ftimage = withextra(defaultimage, extraimage);
}

bool extinlist(std::string_view filename, std::string_view list) {
  if (list.empty()) return true;
  const auto dot = filename.rfind('.');
  if (dot == std::string_view::npos) return false;
  // The file's extension is wrapped as "." + upper-case + ",". The comma stops prefixes from
  // matching: "a.mp" looks for ".MP,", which ".MP3," does not contain.
  const std::string entry = "." + uppercaseascii(trim(filename.substr(dot + 1))) + ",";
  return list.find(entry) != std::string_view::npos;
}

bool isimagefile(std::string_view filename) {
  return extinlist(filename, filetypes().ftimage);
}

}  // namespace kb
