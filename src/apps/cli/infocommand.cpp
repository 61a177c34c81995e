/*
 * Builds the `info` command's output. infojson writes one JSON object for a path with its
 * existence and size. For an existing file it then adds a "media" object from the frame-header
 * reader, a "v1" object from the simple tag and a "tag" object from the advanced tag, and finally
 * an "error" member. Of the two tag errors, the simple tag's wins. info checks usage, starts the
 * program and prints one line per operand. It exits with failure if any operand is missing, but
 * still prints a line for that operand.
 */
#include "infocommand.h"

#include "clicommon.h"
#include "foundation/fileprimitives.h"
#include "foundation/texts.h"
#include "json.h"
#include "mediainfo/mediainfo.h"
#include "platform/fileops.h"
#include "processing/programstart.h"
#include "tags/advancedtag.h"
#include "tags/simpletag.h"

namespace kb::cli {

namespace {

// Gives the name for the JSON "format" member; any format not listed gives "unknown".
const char* formatname(RHeaderInfFormat format) {
  switch (format) {
    case RHeaderInfFormat::HIF_MPEG:
      return "mpeg";
    case RHeaderInfFormat::HIF_FLAC:
      return "flac";
    case RHeaderInfFormat::HIF_WAV:
      return "wav";
    default:
      return "unknown";
  }
}

void media(TJson& json, const std::string& path) {
  RHeaderinf h;
  const bool result = TMediaInfo::ReadFrameHeader(path, false, false, nullptr, h);
  // The MPEG scanner ends "read" also when it found no frame at all (a file of zeros named
  // ".mp3"); that is no information about the file.
  const bool ok = result && h.FormatReadOk &&
                  (h.Format != RHeaderInfFormat::HIF_MPEG || h.Mpeg.headerreadcount > 0);
  // The reader the extension chose, also when the file turned out not to be of its format.
  const std::string format = formatname(h.Format);
  // All three stay 0 unless the header read counts as ok, so a failed read gives zeros instead of
  // partial values.
  std::int64_t bitrate = 0;
  std::int64_t samplerate = 0;
  std::int64_t channels = 0;
  if (ok) {
    switch (h.Format) {
      case RHeaderInfFormat::HIF_MPEG:
        bitrate = h.Mpeg.bitrate;
        samplerate = h.Mpeg.samplingrate;
        channels = h.Mpeg.channels;
        break;
      case RHeaderInfFormat::HIF_FLAC:
        samplerate = h.Flac.samlingRate;
        channels = h.Flac.channels;
        // FLAC gives no bitrate, so it is computed as the bytes after datapos over the duration,
        // in kbit/s rounded. Example: a 30,000,000-byte file with data from 8,192, playing 180 s,
        // gives 29,991,808·8/180/1000 = 1332.97, plus 0.5, which is 1333. A zero duration leaves
        // the bitrate at 0 and avoids dividing by zero.
        if (h.TimeSec > 0)
          bitrate = static_cast<std::int64_t>(
              static_cast<double>(dateigroesse(path) - h.Flac.datapos) * 8 / h.TimeSec / 1000 +
              0.5);
        break;
      case RHeaderInfFormat::HIF_WAV:
        samplerate = h.Wave.WaveFormatEx.nSamplesPerSec;
        channels = h.Wave.WaveFormatEx.nChannels;
        // Turns average bytes per second into kbit/s, rounded half up: 176,400 B/s gives
        // (1,411,200+500)/1000 = 1411.
        bitrate = (h.Wave.WaveFormatEx.nAvgBytesPerSec * 8 + 500) / 1000;
        break;
      default:
        break;
    }
  }
  // Duration and vbr are written straight from the header, even when ok is false.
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

// Writes the simple tag's fields whether or not the load worked; present is false when it failed.
// Unlike advanced, it returns tag.error() whatever the load did.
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

// Any tag type not listed shows as "-".
std::string tagtypename(RTagtyp typ) {
  switch (typ) {
    case RTagtyp::tt_id3v2:
      return "id3v2";
    case RTagtyp::tt_vorbis:
      return "vorbis";
    case RTagtyp::tt_flac:
      return "flac";
    case RTagtyp::tt_wma:
      return "wma";
    case RTagtyp::tt_midi:
      return "midi";
    case RTagtyp::tt_wav:
      return "wav";
    default:
      return "-";
  }
}

std::string advanced(TJson& json, const std::string& path) {
  TAdvancedTag tag;
  const bool read = tag.loadfromfile(path, true);
  const RAdvancedTags& t = tag.supportedtags();
  // This object is left open after synchpos so that the covers and extra arrays land inside it;
  // the final end() closes it.
  json.beginobject("tag")
      .member("type", tagtypename(tag.tagTyp()))
      .member("version", static_cast<int>(tag.tagVers()))
      .member("size", tag.tagSize())
      .member("present", read && tag.tagPresent())
      .member("title", t.Title)
      .member("artist", t.Artist)
      .member("album", t.Album)
      .member("year", t.Year)
      .member("genre", t.genre)
      .member("comment", t.comment)
      .member("track", t.Track)
      .member("orgartist", t.orgartist)
      .member("composer", t.composer)
      .member("url", t.url)
      .member("copyright", t.copyright)
      .member("encoder", t.encoder)
      .member("bpm", t.bpm)
      .member("groups", t.v_groups)
      .member("rating", t.v_rating)
      .member("synchpos", t.v_synchpos);
  json.beginarray("covers");
  // Each cover gives its type number, its MIME type and its size; a cover without a stream counts
  // as 0 bytes.
  for (const auto& cover : tag.Covers())
    json.begin()
        .member("type", static_cast<int>(cover.CoverType))
        .member("mime", cover.CoverMime)
        .member("bytes",
                static_cast<std::int64_t>(cover.CoverStream ? cover.CoverStream->size() : 0))
        .end();
  json.endarray().beginarray("extra");
  // Lists the frames the tag holds beyond the named fields, as name and text pairs.
  for (const auto& raw : tag.moretags())
    json.begin().member("name", raw.framename).member("text", raw.framewertString).end();
  json.endarray().end();
  // The advanced tag's error counts only when its load failed.
  return read ? std::string() : tag.error();
}

}  // namespace

// The object always has path, exists, size and error. A missing file skips the three readers and
// gets a translated "not found" text after its path.
std::string infojson(const std::string& path) {
  TJson json;
  json.begin().pathmember("path", path);
  const bool exists = fileexists(path);
  json.member("exists", exists).member("size", exists ? dateigroesse(path) : std::int64_t{0});
  std::string error;
  if (exists) {
    media(json, path);
    error = v1(json, path);
    const std::string tagerror = advanced(json, path);
    // The simple tag's error comes first; the advanced tag's error is shown only when the simple
    // tag reported none.
    if (error.empty()) error = tagerror;
  } else {
    error = path + " " + tr("Datei nicht gefunden");
  }
  json.member("error", error).end();
  return json.text();
}

namespace {

// Declared ahead so that infocommand can name it as .run, while info itself needs infocommand for
// its usage line.
int info(const RArgs& args, std::FILE* out, std::FILE* err);

constexpr ROption infooptions[] = {
    {"--json", "", "one JSON object per file and line (needed)", RShown::required},
};

}  // namespace

constinit const RCommand infocommand{
    .name = "info",
    .options = infooptions,
    .operands = "FILE...",
    .description = "media information and tags of each file, one JSON object per line",
    .run = info,
};

namespace {

int info(const RArgs& args, std::FILE* out, std::FILE* err) {
  // --json is required because this is the only output form. A call without files is also refused.
  if (!args.has("--json") || args.positional.empty()) {
    std::fprintf(err, "kestrelbox-cli info: usage: %s\n", synopsis(infocommand).c_str());
    return exitusage;
  }
  if (!programstart()) return exitfailure;
  int status = exitok;
  for (const auto& file : args.positional) {
    // A missing file still gets its line (with exists false), but it turns the exit status into a
    // failure.
    if (!fileexists(file)) status = exitfailure;
    std::fprintf(out, "%s\n", infojson(file).c_str());
  }
  return status;
}

}  // namespace

}  // namespace kb::cli
