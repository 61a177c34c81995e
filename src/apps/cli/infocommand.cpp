#include "infocommand.h"

#include "foundation/fileprimitives.h"
#include "json.h"
#include "mediainfo/mediainfo.h"
#include "platform/fileops.h"
#include "tags/simpletag.h"

namespace kb::cli {

namespace {

void media(TJson& json, const std::string& path) {
  RHeaderinf h;
  const bool result = TMediaInfo::ReadFrameHeader(path, false, false, nullptr, h);
  const bool ok = result && h.FormatReadOk;
  std::string format = "unknown";
  std::int64_t bitrate = 0;
  std::int64_t samplerate = 0;
  std::int64_t channels = 0;
  if (ok) {
    switch (h.Format) {
      case RHeaderInfFormat::HIF_MPEG:
        format = "mpeg";
        bitrate = h.Mpeg.bitrate;
        samplerate = h.Mpeg.samplingrate;
        channels = h.Mpeg.channels;
        break;
      case RHeaderInfFormat::HIF_FLAC:
        format = "flac";
        samplerate = h.Flac.samlingRate;
        channels = h.Flac.channels;
        if (h.TimeSec > 0)
          bitrate = static_cast<std::int64_t>(
              static_cast<double>(dateigroesse(path) - h.Flac.datapos) * 8 / h.TimeSec / 1000 +
              0.5);
        break;
      case RHeaderInfFormat::HIF_WAV:
        format = "wav";
        samplerate = h.Wave.WaveFormatEx.nSamplesPerSec;
        channels = h.Wave.WaveFormatEx.nChannels;
        bitrate = (h.Wave.WaveFormatEx.nAvgBytesPerSec * 8 + 500) / 1000;
        break;
      default:
        break;
    }
  }
  json.beginobject("media")
      .member("format", format)
      .member("ok", ok)
      .member("duration", h.TimeSec)
      .member("vbr", h.isVBR)
      .member("bitrate", bitrate)
      .member("samplerate", samplerate)
      .member("channels", channels)
      .end();
}

std::string v1(TJson& json, const std::string& path) {
  TSimpleTag tag;
  const bool read = tag.loadfromfile(path);
  const RSimpleTags& t = tag.supportedtags();
  json.beginobject("v1")
      .member("present", read && tag.tagPresent())
      .member("title", t.Title)
      .member("artist", t.Artist)
      .member("album", t.Album)
      .member("year", t.Year)
      .member("comment", t.comment)
      .member("track", t.Track)
      .member("genre", t.genre)
      .end();
  return tag.error();
}

void advanced(TJson& json) {
  json.beginobject("tag").member("type", "-").member("present", false);
  for (const char* field : {"version"}) json.member(field, 0);
  json.member("size", 0);
  for (const char* field :
       {"title", "artist", "album", "year", "genre", "comment", "track", "orgartist", "composer",
        "url", "copyright", "encoder", "bpm", "groups"})
    json.member(field, "");
  json.member("rating", 0).member("synchpos", 0);
  json.beginarray("covers").endarray().beginarray("extra").endarray().end();
}

}  // namespace

std::string infojson(const std::string& path) {
  TJson json;
  json.begin().member("path", path);
  const bool exists = fileexists(path);
  json.member("exists", exists).member("size", exists ? dateigroesse(path) : std::int64_t{0});
  std::string error;
  if (exists) {
    media(json, path);
    error = v1(json, path);
    advanced(json);
  } else {
    error = path + " Datei nicht gefunden";
  }
  json.member("error", error).end();
  return json.text();
}

}  // namespace kb::cli
