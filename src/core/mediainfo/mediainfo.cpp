/*
 * Reads play time and format details from WAV and FLAC headers. It also dispatches MPEG-family
 * names to the MPEG reader. ReadFrameHeader chooses the reader by extension list. Each reader
 * returns false only when the file cannot be opened or read, or is under 100 bytes. A file whose
 * magic bytes do not match returns true with FormatReadOk false.
 */
#include "mediainfo/mediainfo.h"

#include <cstring>
#include <stdexcept>

#include "mediainfo/filetypes.h"
#include "mediainfo/mpegscanner.h"

namespace kb {

namespace {

// This is both the smallest file accepted and the size of every header buffer read.
constexpr std::int64_t minimumsize = 100;

std::uint32_t le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t le16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Resets only the common flags. The per-format structs keep whatever they held.
void clearflags(RHeaderinf& h, RHeaderInfFormat format) {
  h.Format = format;
  h.FormatReadOk = false;
  h.TimeSec = 0;
  h.isScan = false;
  h.isVBR = false;
}

}  // namespace

void TMediaInfo::reset(RHeaderinf& Headerinf) {
  Headerinf = RHeaderinf{};
}

bool TMediaInfo::ReadFrameHeader(const std::string& Filename, bool doalwaysframescan,
                                 bool donotframescan, const PcbStatus& cb_status,
                                 RHeaderinf& Headerinf) {
  reset(Headerinf);
  const RFileTypes& t = filetypes();
  // MP2 and AAC names also go to the MPEG reader. Any other extension returns false.
  if (extinlist(Filename, t.ftmp3) || extinlist(Filename, t.ftmp2) || extinlist(Filename, t.ftaac))
    return TMediaInfoMP3::ReadFrameHeaderMP3(Filename, doalwaysframescan, donotframescan, cb_status,
                                             Headerinf);
  if (extinlist(Filename, t.ftwav)) return TMediaInfoWAV::ReadFrameHeaderWAV(Filename, Headerinf);
  if (extinlist(Filename, t.ftflac))
    return TMediaInfoFLAC::ReadFrameHeaderFLAC(Filename, Headerinf);
  return false;
}

bool TMediaInfoFLAC::ReadFrameHeaderFLAC(const std::string& Filename, RHeaderinf& Headerinf) {
  clearflags(Headerinf, RHeaderInfFormat::HIF_FLAC);
  // A name that is not on the FLAC list returns true with nothing read.
  if (!extinlist(Filename, filetypes().ftflac)) return true;
  if (Filename.empty()) return false;
  try {
    TFileSource file(Filename);
    if (!file.isopen()) throw std::runtime_error("open");
    const std::int64_t size = file.size();
    if (size < minimumsize) throw std::runtime_error("filesizeerror");
    std::uint8_t head[minimumsize];
    if (file.read(0, head, minimumsize) != minimumsize) throw std::runtime_error("read");
    if (std::memcmp(head, "fLaC", 4) != 0) return true;

    RHeaderInfFLAC& f = Headerinf.Flac;
    const std::uint32_t firstlength = (head[5] << 16) | (head[6] << 8) | head[7];
    // This decodes the first block only when it is STREAMINFO (type 0, 34 bytes long).
    if ((head[4] & 0x7F) == 0 && firstlength == 34) {
      const std::uint8_t* s = head + 8;
      f.minBlockSize = (s[0] << 8) | s[1];
      f.maxBlockSize = (s[2] << 8) | s[3];
      f.minFrameSize = (s[4] << 16) | (s[5] << 8) | s[6];
      f.maxFrameSize = (s[7] << 16) | (s[8] << 8) | s[9];
      // The sample rate takes 20 bits, the channel count 3 bits plus one, and the bits per sample
      // 5 bits plus one. For example, s[10..12] = 0A C4 42 gives 44100 Hz and 2 channels. 441000
      // samples at 44100 Hz then give TimeSec 10.
      f.samlingRate = (s[10] << 12) | (s[11] << 4) | (s[12] >> 4);
      f.channels = ((s[12] >> 1) & 7) + 1;
      f.bitsPerSample = (((s[12] & 1) << 4) | (s[13] >> 4)) + 1;
      f.totalNumberOfSamples = (static_cast<std::int64_t>(s[13] & 0x0F) << 32) |
                               (static_cast<std::int64_t>(s[14]) << 24) | (s[15] << 16) |
                               (s[16] << 8) | s[17];
      std::memcpy(f.md5AudioData.data(), s + 18, 16);
      if (f.totalNumberOfSamples > 0 && f.samlingRate > 0)
        Headerinf.TimeSec =
            static_cast<double>(f.totalNumberOfSamples) / static_cast<double>(f.samlingRate);
      Headerinf.FormatReadOk = true;
    }

    // Walks the metadata block headers, each one type byte with a last-block flag and a 24-bit
    // length. The walk stops at an audio frame sync, the invalid type 127, the last-block flag or
    // a short read. datapos is capped at the file size.
    std::int64_t position = 4;
    while (position + 4 <= size) {
      std::uint8_t block[4];
      if (file.read(position, block, 4) != 4) break;
      if (block[0] == 0xFF && block[1] >= 0xF8 && block[1] <= 0xFB) break;  // an audio frame
      if ((block[0] & 0x7F) == 127) break;
      const std::int64_t length = (block[1] << 16) | (block[2] << 8) | block[3];
      position += 4 + length;
      if (block[0] & 0x80) break;  // the last metadata block
    }
    f.datapos = static_cast<std::int32_t>(std::min<std::int64_t>(position, size));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TMediaInfoWAV::ReadFrameHeaderWAV(const std::string& Filename, RHeaderinf& Headerinf) {
  // The order of checks: an empty name fails first, then a non-WAV name returns true with
  // Headerinf left as it is.
  if (Filename.empty()) return false;
  if (!extinlist(Filename, filetypes().ftwav)) return true;
  TFileSource file(Filename);
  if (!file.isopen()) {
    clearflags(Headerinf, RHeaderInfFormat::HIF_WAV);
    return false;
  }
  return ReadFrameHeaderWAV(file, Headerinf);
}

// Works on any byte source, so a file held in memory (TMemorySource) can be read the same way.
bool TMediaInfoWAV::ReadFrameHeaderWAV(const iByteSource& stream, RHeaderinf& Headerinf) {
  clearflags(Headerinf, RHeaderInfFormat::HIF_WAV);
  try {
    const std::int64_t size = stream.size();
    if (size < minimumsize) throw std::runtime_error("filesizeerror");
    std::uint8_t head[minimumsize];
    if (stream.read(0, head, minimumsize) != minimumsize) throw std::runtime_error("read");
    if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) return true;

    bool format = false;
    bool data = false;
    std::int64_t chunkstart = 12;
    // The walk stops once both the format and data chunks are found, or at the end of the file. Up
    // to 100 bytes of each chunk are read.
    while (chunkstart < size - 8 && !(format && data)) {
      std::uint8_t chunk[minimumsize] = {};
      const std::int64_t got = stream.read(chunkstart, chunk, minimumsize);
      if (got < 8) break;
      const std::uint32_t length = le32(chunk + 4);
      std::string id(reinterpret_cast<const char*>(chunk), 4);
      while (!id.empty() && id.back() == ' ') id.pop_back();
      for (char& c : id)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      // Needs the 8-byte chunk header plus the 16 bytes of fields.
      if (id == "fmt" && got >= 24) {
        RWaveFormatEx& w = Headerinf.Wave.WaveFormatEx;
        w.wFormatTag = le16(chunk + 8);
        w.nChannels = le16(chunk + 10);
        w.nSamplesPerSec = le32(chunk + 12);
        w.nAvgBytesPerSec = le32(chunk + 16);
        w.nBlockAlign = le16(chunk + 20);
        w.wBitsPerSample = le16(chunk + 22);
        w.cbSize = 0;
        Headerinf.FormatReadOk = true;
        format = true;
      } else if (id == "data") {
        Headerinf.Wave.datapos = static_cast<std::int32_t>(chunkstart + 8);
        data = true;
      }
      // Chunks are word aligned: an odd length is followed by one pad byte.
      chunkstart += static_cast<std::int64_t>(length) + 8 + (length & 1);
    }
    // For example, a 1764044-byte file with datapos 44 at 176400 bytes per second gives 10
    // seconds. A zero byte rate leaves TimeSec at 0.
    if (format && Headerinf.Wave.WaveFormatEx.nAvgBytesPerSec != 0)
      Headerinf.TimeSec = static_cast<double>(size - Headerinf.Wave.datapos) /
                          Headerinf.Wave.WaveFormatEx.nAvgBytesPerSec;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace kb
