#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/messages.h"
#include "foundation/recordingmessages.h"

namespace kb::test {

// A fresh folder below the system's temporary folder, removed with everything in it at the end.
class TTempDir {
 public:
  TTempDir();
  ~TTempDir();
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string file(std::string_view name) const;

 private:
  std::string path_;
};

// Installs a recorder for the messages seam for the lifetime of the object.
class TRecorder {
 public:
  TRecorder() : recorder_(std::make_shared<TRecordingMessages>()), scope_(recorder_) {}
  TRecordingMessages& operator*() { return *recorder_; }
  TRecordingMessages* operator->() { return recorder_.get(); }

 private:
  std::shared_ptr<TRecordingMessages> recorder_;
  TMessagesScope scope_;
};

// Sets (or, with nullptr, unsets) an environment variable and restores it at the end.
class TEnvVar {
 public:
  TEnvVar(std::string name, const char* value);
  ~TEnvVar();
  TEnvVar(const TEnvVar&) = delete;
  TEnvVar& operator=(const TEnvVar&) = delete;

 private:
  std::string name_;
  bool had_ = false;
  std::string old_;
};

std::string readfile(const std::string& path);
// Runs a tool of the test machine (ffmpeg, lame, sox ...) and returns its standard output; a
// failure is a test failure with the tool's error text.
std::string runtool(const std::vector<std::string>& args);
bool havetool(const char* tool);
// A canonical 44-byte-header PCM WAV around `data`.
std::string pcmwav(int channels, int bits, int rate, std::string_view data);
// `count` MPEG-1 layer III frames of 417 bytes (128 kbit/s, 44.1 kHz) that the readers
// recognise: after each header the frame holds `fill`, or its number + 1 when fill is 0.
std::string mpegframes(int count, char fill = 0);
// Mono 16-bit samples of 8 kHz noise whose loudness steps every half second, `seconds` long: a
// recording with a fingerprint, made without tools.
std::string swellingnoise(int seconds);
// Little-endian bytes of a value.
std::string le16(int value);
std::string le32(std::uint32_t value);
// Big-endian bytes of a value.
std::string be32(std::uint32_t value);
void writefile(const std::string& path, std::string_view content);

}  // namespace kb::test
