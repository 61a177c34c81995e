/*
 * Helpers shared by the tests. TTempDir makes a temporary folder and deletes it with its contents.
 * TEnvVar changes an environment variable and restores it when destroyed. readfile and writefile
 * move whole files as raw bytes. The byte builders stack on each other: le32 and pcmwav are built
 * from le16, and be32 is written out by hand. runtool and havetool call the platform's process
 * functions.
 */
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include "platform/process.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "foundation/toolbox.h"

namespace kb::test {

TTempDir::TTempDir() {
  // mkdtemp replaces the trailing XXXXXX in place, so the string's own writable buffer ends up
  // holding the created folder's name.
  std::string pattern = temppfad() + "/kbtest.XXXXXX";
  // Throwing here means no TTempDir ever exists without a created folder.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TTempDir::~TTempDir() {
  // Every call takes ec, so the destructor never throws. If the walk fails, it stops early, but
  // removal is still tried.
  std::error_code ec;
  // Tests take write permission away from folders; give it back so everything can go.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  // The recursive iterator does not visit the root, so the root's permission is restored
  // separately.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  // This runs last, once every folder grants the owner the write permission it needs to delete its
  // entries.
  std::filesystem::remove_all(path_, ec);
}

std::string TTempDir::file(std::string_view name) const {
  return pfadplus(path_, name);
}

TEnvVar::TEnvVar(std::string name, const char* value) : name_(std::move(name)) {
  // had_ keeps "was unset" apart from "was set to an empty text", so the destructor can restore
  // either state.
  if (const char* old = std::getenv(name_.c_str())) {
    had_ = true;
    old_ = old;
  }
  // A nullptr value removes the variable instead of setting it to an empty text.
  if (value != nullptr)
    ::setenv(name_.c_str(), value, 1);
  else
    ::unsetenv(name_.c_str());
}

TEnvVar::~TEnvVar() {
  if (had_)
    ::setenv(name_.c_str(), old_.c_str(), 1);
  else
    ::unsetenv(name_.c_str());
}

std::string readfile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration. If the file
  // cannot be opened, the stream fails and the result is an empty string.
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writefile(const std::string& path, std::string_view content) {
  // trunc replaces any earlier content. Write errors are not reported to the caller.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

std::string le16(int value) {
  // The low byte comes first, e.g. 0x1234 gives 0x34, 0x12. Only the low 16 bits count, so the
  // signed samples of swellingnoise come out as two's-complement bytes.
  return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

std::string le32(std::uint32_t value) {
  // The low half comes first, e.g. 0x01020304 gives 04 03 02 01.
  return le16(static_cast<int>(value & 0xFFFF)) + le16(static_cast<int>(value >> 16));
}

std::string be32(std::uint32_t value) {
  // The most significant byte comes first, e.g. 0x01020304 gives 01 02 03 04.
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
          static_cast<char>(value >> 8), static_cast<char>(value)};
}

std::string pcmwav(int channels, int bits, int rate, std::string_view data) {
  const auto size = static_cast<std::uint32_t>(data.size());
  // 36 is the WAVE tag (4 bytes) plus the fmt chunk (8 + 16) plus the data chunk header (8). Mono
  // 16-bit at 8000 Hz gives a byte rate of 16000 and a block align of 2.
  return "RIFF" + le32(36 + size) + "WAVEfmt " + le32(16) + le16(1) + le16(channels) +
         le32(static_cast<std::uint32_t>(rate)) +
         le32(static_cast<std::uint32_t>(rate * channels * bits / 8)) + le16(channels * bits / 8) +
         le16(bits) + "data" + le32(size) + std::string(data);
}

std::string mpegframes(int count, char fill) {
  std::string frames;
  for (int i = 0; i < count; ++i) {
    std::string frame(417, fill != 0 ? fill : static_cast<char>(i + 1));
    // The header overwrites the first 4 bytes, leaving 413 bytes of fill per frame.
    frame.replace(0, 4, "\xFF\xFB\x90\x00", 4);
    frames += frame;
  }
  return frames;
}

std::string swellingnoise(int seconds) {
  std::string samples;
  // The fixed seed makes every call produce the same samples.
  std::uint32_t noise = 1;
  for (int i = 0; i < seconds * 8000; ++i) {
    noise = noise * 1103515245u + 12345u;
    // The level changes every 4000 samples, which is half a second at 8000 per second. It steps
    // through 2000, 3500, and so on up to 11000, then starts over.
    const int level = 2000 + (i / 4000 % 7) * 1500;
    // The high 16 bits of the state, taken modulo 2*level and shifted down by level, give a sample
    // from -level to level-1. For level 2000 that is -2000 to 1999.
    samples += le16(static_cast<int>((noise >> 16) % (2 * level)) - level);
  }
  return samples;
}

std::string runtool(const std::vector<std::string>& args) {
  std::string out;
  std::string err;
  if (!runprocesscaptured(args, out, err, 120000, 1 << 24)) {
    // ADD_FAILURE is not fatal, so the calling test carries on with the empty result.
    ADD_FAILURE() << args[0] << " failed: " << err;
    return std::string();
  }
  return out;
}

bool havetool(const char* tool) {
  std::string text;
  // The shell's command -v looks the tool up, and the result is whether runprocess reports
  // success.
  return runprocess(std::vector<std::string>{"sh", "-c", std::string("command -v ") + tool}, text,
                    5000);
}

}  // namespace kb::test
