/*
 * Walks an MP3 file frame by frame to derive playing time, average bit rate and whether the rate
 * varies. ReadFrameHeaderMP3 skips a leading ID3v2 tag or RIFF header and reads the file in
 * chunks. At each position it asks parsempegheader to decode four bytes into Headerinf.Mpeg. An
 * accepted header moves the position on by its frame size, and a rejected one by a single byte.
 * The counts gathered then decide between a summed VBR result and a CBR estimate from the file
 * size.
 */
#include "mediainfo/mpegscanner.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "mediainfo/bytesource.h"
#include "mediainfo/filetypes.h"
#include "mediainfo/tagtoolbox.h"

namespace kb {

namespace {

// Byte sizes: the first read takes firstchunk and later reads take buffersize. Files under
// minimumsize are rejected, and riffstart skips a 44-byte RIFF header. Ten steady frames
// (framesforstop) can end the scan, and one rate change (vbrchanges) marks VBR.
constexpr std::int64_t buffersize = 102400;
constexpr std::int64_t firstchunk = 10240;
constexpr std::int64_t minimumsize = 100;
constexpr std::int64_t riffstart = 44;
constexpr std::int64_t framesforstop = 10;
constexpr std::int32_t vbrchanges = 1;
constexpr std::int32_t lowrate = 64;
constexpr std::int32_t changecap = 9999;
constexpr std::int64_t errorlimitbytes = 512000;
constexpr std::int64_t errorsperframe = 300;
constexpr int lookback = 5;
constexpr int progressstep = 5;

// kbit/s by index 1-14. ISO/IEC 11172-3 for version 1, ISO/IEC 13818-3 for versions 2 and 2.5.
constexpr std::int32_t v1rates[3][14] = {
    {32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // layer 1
    {32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // layer 2
    {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // layer 3
};
constexpr std::int32_t v2rates[2][14] = {
    {32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},  // layer 1
    {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},       // layers 2 and 3
};
constexpr std::int32_t samplingrates[3][3] = {
    {44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};

// std::nearbyint rounds in the current floating-point mode; in the default to-nearest mode halves
// go to even, so 2.5 gives 2 and 3.5 gives 4.
long long roundeven(double value) {
  return static_cast<long long>(std::nearbyint(value));
}

}  // namespace

// Fields are written as they are decoded, so a false return can leave some of them changed; the
// scanner re-parses the last good header at the end for that reason.
bool TMediaInfoMP3::parsempegheader(const RFrameHeaderBuf& b, RHeaderinf& Headerinf) {
  RHeaderInfMpeg& m = Headerinf.Mpeg;
  const std::uint32_t h = (static_cast<std::uint32_t>(b[0]) << 24) |
                          (static_cast<std::uint32_t>(b[1]) << 16) |
                          (static_cast<std::uint32_t>(b[2]) << 8) | b[3];
  if (h == 0) return false;
  if ((h >> 21) != 0x7FF) return false;
  int version;  // 0: 1, 1: 2, 2: 2.5
  // Version bits 00, 10 and 11 mean 2.5, 2 and 1, and 01 is reserved; `version` is the row index
  // into the rate and sampling tables.
  switch ((h >> 19) & 3) {
    case 0:
      m.vers = "2.5";
      version = 2;
      break;
    case 2:
      m.vers = "2";
      version = 1;
      break;
    case 3:
      m.vers = "1";
      version = 0;
      break;
    default:
      return false;
  }
  switch ((h >> 17) & 3) {
    case 1:
      m.layer = 3;
      break;
    case 2:
      m.layer = 2;
      break;
    case 3:
      m.layer = 1;
      break;
    default:
      return false;
  }
  m.prot = ((h >> 16) & 1) == 0;
  const std::uint32_t rateindex = (h >> 12) & 15;
  if (rateindex == 15) return false;
  // Index 0 is free format: bitrate stays 0, so no frame size or duration is computed below.
  if (rateindex == 0)
    m.bitrate = 0;
  else if (version == 0)
    m.bitrate = v1rates[m.layer - 1][rateindex - 1];
  else
    m.bitrate = v2rates[m.layer == 1 ? 0 : 1][rateindex - 1];
  const std::uint32_t samplingindex = (h >> 10) & 3;
  if (samplingindex == 3) return false;
  m.samplingrate = samplingrates[version][samplingindex];
  m.padding = ((h >> 9) & 1) != 0;
  m.privatebit = ((h >> 8) & 1) != 0;
  static const char* const modes[4] = {"Stereo", "Joint stereo", "Dual channel", "Single channel"};
  const std::uint32_t mode = (h >> 6) & 3;
  m.channelmode = modes[mode];
  m.channels = mode == 3 ? 1 : 2;
  static const char* const bands[4] = {"bands 4 - 31", "bands 8 - 31", "bands 12 - 31",
                                       "bands 16 - 31"};
  static const char* const stereo[4] = {"-", "Intensity stereo", "MS stereo",
                                        "MS+Intensity stereo"};
  const std::uint32_t extension = (h >> 4) & 3;
  m.modeextension = m.layer == 3 ? stereo[extension] : bands[extension];
  m.copyright = ((h >> 3) & 1) != 0;
  m.original = ((h >> 2) & 1) != 0;
  static const char* const emphases[4] = {"-", "50/12 ms", "reversed", "CCIT J.17"};
  m.emphasis = emphases[h & 3];
  if (m.bitrate > 0 && m.samplingrate > 0) {
    const double kbps = m.bitrate;
    const double hz = m.samplingrate;
    const int pad = m.padding ? 1 : 0;
    // Frame bytes, truncated, with layer 1 counted in four-byte slots. For example, MPEG 1 layer 3
    // at 128 kbit/s and 44100 Hz gives 144000 × 128 / 44100 = 417.96, so 417 bytes, or 418 with
    // padding. The duration is then 417 × 8 / 128000 = 0.0260625 s.
    if (m.layer == 1)
      m.framegr = static_cast<std::int32_t>(12000.0 * kbps / hz + pad) * 4;
    else if (m.layer == 2 || version == 0)
      m.framegr = static_cast<std::int32_t>(144000.0 * kbps / hz + pad);
    else
      m.framegr = static_cast<std::int32_t>(72000.0 * kbps / hz + pad);
    m.framezeit = m.framegr * 8.0 / (kbps * 1000.0);
  }
  return true;
}

bool TMediaInfoMP3::ReadFrameHeaderMP3(const std::string& Filename, bool doalwaysframescan,
                                       bool donotframescan, const PcbStatus& cb_status,
                                       RHeaderinf& Headerinf) {
  Headerinf.Format = RHeaderInfFormat::HIF_MPEG;
  Headerinf.FormatReadOk = false;
  Headerinf.TimeSec = 0;
  Headerinf.isScan = false;
  Headerinf.isVBR = false;
  if (!extinlist(Filename, filetypes().ftmp3)) return true;
  if (Filename.empty()) return false;

  RHeaderInfMpeg& m = Headerinf.Mpeg;
  std::int64_t filesize = 0;
  std::int32_t changes = 0;
  std::int32_t previousrate = 0;
  double timesum = 0;
  std::int64_t ratesum = 0;
  std::int64_t accepted = 0;
  std::int64_t errors = 0;

  try {
    TFileSource file(Filename);
    if (!file.isopen()) throw std::runtime_error("open");
    filesize = file.size();
    if (filesize < minimumsize) throw std::runtime_error("filesizeerror");

    std::uint8_t probe[minimumsize];
    if (file.read(0, probe, minimumsize) != minimumsize) throw std::runtime_error("read");
    std::int64_t start = 0;
    // An ID3v2 size (bytes 6-9, synchsafe) excludes the 10-byte tag header; bytes 00 00 02 01 give
    // 257, so the scan starts at 267.
    if (probe[0] == 'I' && probe[1] == 'D' && probe[2] == '3')
      start = synchsafetoint(probe[6], probe[7], probe[8], probe[9]) + 10;
    if (probe[0] == 'R' && probe[1] == 'I' && probe[2] == 'F' && probe[3] == 'F') start = riffstart;

    std::vector<std::uint8_t> chunk;
    std::int64_t chunkoffset = start;
    auto load = [&](std::int64_t offset, std::int64_t wanted) {
      const std::int64_t count = std::max<std::int64_t>(0, std::min(wanted, filesize - offset));
      chunk.resize(static_cast<std::size_t>(count));
      if (count > 0 && file.read(offset, chunk.data(), count) != count)
        throw std::runtime_error("read");
    };
    load(chunkoffset, firstchunk);
    std::int64_t pos = 0;
    int recorded = 0;

    // Moves the window past the whole chunk and shifts `pos` by the same amount, so `pos` stays
    // relative to the chunk in memory and may turn negative; an empty reload sets pos -1.
    auto refill = [&] {
      const auto used = static_cast<std::int64_t>(chunk.size());
      chunkoffset += used;
      pos -= used;
      load(chunkoffset, buffersize);
      if (chunk.empty()) pos = -1;
    };
    auto byteat = [&](std::int64_t p) -> std::uint8_t {
      return (p >= 0 && p < static_cast<std::int64_t>(chunk.size()))
                 ? chunk[static_cast<std::size_t>(p)]
                 : 0;
    };

    int window = 0;
    for (;;) {
      RFrameHeaderBuf header{};
      const auto length = static_cast<std::int64_t>(chunk.size());
      if (pos > length - 1) {
        refill();
        const int progress = static_cast<int>(
            roundeven(static_cast<double>(chunkoffset) / static_cast<double>(filesize) * 100.0));
        if (progress >= recorded + progressstep) {
          if (cb_status) cb_status("Framescan: " + std::to_string(recorded) + "%");
          recorded = progress;
        }
        for (int k = 0; k < 4; ++k) header[static_cast<std::size_t>(k)] = byteat(pos + k);
      } else if (pos + 4 > length) {
        const auto present = static_cast<int>(length - pos);
        for (int k = 0; k < present; ++k) header[static_cast<std::size_t>(k)] = byteat(pos + k);
        refill();
        for (int k = present; k < 4; ++k) header[static_cast<std::size_t>(k)] = byteat(pos + k);
      } else {
        for (int k = 0; k < 4; ++k) header[static_cast<std::size_t>(k)] = byteat(pos + k);
      }

      bool ok = false;
      if (!chunk.empty()) {
        ok = parsempegheader(header, Headerinf);
        // Only right after an accepted frame does a failed position get a retry. The retry tries
        // spots three to eight bytes earlier and takes the first one holding 0xFF and a byte with
        // its top three bits set that parses. pos itself is not moved back.
        if (!ok && window == lookback) {
          for (std::int64_t k = 0; pos - k >= 3 && k <= lookback; ++k) {
            const std::int64_t at = pos - k - 3;
            if (byteat(at) == 0xFF && (byteat(at + 1) & 0xE0) == 0xE0) {
              RFrameHeaderBuf candidate{byteat(at), byteat(at + 1), byteat(at + 2), byteat(at + 3)};
              if (parsempegheader(candidate, Headerinf)) {
                header = candidate;
                ok = true;
                break;
              }
            }
          }
        }
      }

      if (ok) {
        // Free format or a rate of 64 kbit/s or less pins changes at changecap, which means VBR
        // and no early stop; otherwise each rate differing from the previous accepted frame counts
        // once.
        if (m.bitrate < 1) changes = changecap;
        if (previousrate > 0 && m.bitrate != previousrate && changes < changecap) ++changes;
        if (m.bitrate <= lowrate) changes = changecap;
        previousrate = m.bitrate;
        timesum += m.framezeit;
        ratesum += m.bitrate;
        m.headerbuflastread = header;
        // headerposfirst is absolute (chunk offset plus position) and is read as "none yet" while
        // negative.
        if (m.headerposfirst < 0) {
          m.headerposfirst = chunkoffset + pos;
          m.headerbuffirst = header;
        }
        ++accepted;
        window = lookback;
        pos += m.framegr < 1 ? 1 : m.framegr;
      } else {
        ++errors;
        window = 0;
        pos += 1;
      }

      // Without a full scan, ten frames at one rate end the loop, and donotframescan ends it after
      // ten frames whatever the rate did. Past errorlimitbytes, more than errorsperframe
      // rejections per accepted frame also ends it.
      if (!doalwaysframescan) {
        if (accepted >= framesforstop && changes < vbrchanges) break;
        if (donotframescan && accepted >= framesforstop) break;
      }
      if (chunkoffset + m.headerposfirst > errorlimitbytes && errors > errorsperframe * accepted)
        break;
      if (chunkoffset + pos >= filesize || chunk.empty()) break;
    }
  } catch (const std::exception&) {
    // A file that cannot be read ends the scan; what was gathered is evaluated.
  }

  try {
    // Re-decoding the last accepted header restores the fields that failed parses and look-back
    // probes overwrote.
    parsempegheader(m.headerbuflastread, Headerinf);
    m.headerreadcount = accepted;
    Headerinf.isVBR = changes >= vbrchanges;
    Headerinf.isScan = doalwaysframescan;
    if (Headerinf.isVBR || Headerinf.isScan) {
      Headerinf.TimeSec = timesum;
      m.bitrate = static_cast<std::int32_t>(roundeven(
          static_cast<double>(ratesum) / static_cast<double>(std::max<std::int64_t>(1, accepted))));
      m.framegr = -1;
      m.framezeit = -1.0;
    } else if (filesize < 1 || m.headerposfirst < 0 || m.bitrate < 1) {
      Headerinf.TimeSec = 0;
    } else {
      // 64-bit sizes: files beyond 2 GiB keep a correct playing time.
      Headerinf.TimeSec = static_cast<double>(
          roundeven(static_cast<double>(filesize - m.headerposfirst) / m.bitrate * 8.0 / 1000.0));
    }
    Headerinf.FormatReadOk = true;
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace kb
