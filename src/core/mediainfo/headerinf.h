/*
 * Holds the result of reading one media file's header. Format says which of Mpeg, Flac or Wave is
 * filled, FormatReadOk says whether its values were decoded, and TimeSec is the play time. The
 * format box texts are built only from these fields.
 */
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

// The media information of one file as the readers fill it.
namespace kb {

enum class RHeaderInfFormat : std::uint8_t { HIF_UNKNOWN, HIF_MPEG, HIF_FLAC, HIF_WAV };

using RFrameHeaderBuf = std::array<std::uint8_t, 4>;

struct RHeaderInfMpeg {
  // -1 until the MPEG reader records a position.
  std::int64_t headerposfirst = -1;
  RFrameHeaderBuf headerbuffirst{};
  RFrameHeaderBuf headerbuflastread{};
  // Shown as the number of frames read when a scan or VBR file has no single frame size.
  std::int64_t headerreadcount = 0;
  // Shown as bytes per frame.
  std::int32_t framegr = 0;
  double framezeit = 0;
  std::string vers;
  std::int32_t layer = 0;
  bool prot = false;
  std::int32_t bitrate = 0;
  std::int32_t samplingrate = 0;
  bool padding = false;
  bool privatebit = false;
  std::int32_t channels = 0;
  std::string channelmode;
  std::string modeextension;
  bool copyright = false;
  bool original = false;
  std::string emphasis;
};

struct RHeaderInfFLAC {
  // For FLAC, the offset just after the last metadata block. For WAV, the first byte of the data
  // chunk's contents.
  std::int32_t datapos = 0;
  std::int32_t minBlockSize = 0;
  std::int32_t maxBlockSize = 0;
  std::int32_t minFrameSize = 0;
  std::int32_t maxFrameSize = 0;
  std::int32_t samlingRate = 0;
  std::int32_t channels = 0;
  std::int32_t bitsPerSample = 0;
  std::int64_t totalNumberOfSamples = 0;
  std::array<std::uint8_t, 16> md5AudioData{};
};

// The fields of the RIFF WAVE format chunk.
struct RWaveFormatEx {
  std::uint16_t wFormatTag = 0;
  std::uint16_t nChannels = 0;
  std::uint32_t nSamplesPerSec = 0;
  std::uint32_t nAvgBytesPerSec = 0;
  std::uint16_t nBlockAlign = 0;
  std::uint16_t wBitsPerSample = 0;
  std::uint16_t cbSize = 0;
};

struct RHeaderInfWav {
  std::int32_t datapos = 0;
  RWaveFormatEx WaveFormatEx;
};

struct RHeaderinf {
  RHeaderInfFormat Format = RHeaderInfFormat::HIF_UNKNOWN;
  bool FormatReadOk = false;
  double TimeSec = 0;
  bool isScan = false;
  bool isVBR = false;
  RHeaderInfMpeg Mpeg;
  RHeaderInfFLAC Flac;
  RHeaderInfWav Wave;
};

// Progress of a long scan ("Framescan: 25%").
using PcbStatus = std::function<void(const std::string& status)>;

}  // namespace kb
