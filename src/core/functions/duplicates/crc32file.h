#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The CRC-32 of a whole file or of a byte range of it, read in blocks of 1,048,577 bytes into a
// buffer of its own (one instance per thread).
namespace kb {

class TCRC32 {
 public:
  static constexpr std::size_t blocksize = 0x100001;

  TCRC32();
  ~TCRC32();
  TCRC32(const TCRC32&) = delete;
  TCRC32& operator=(const TCRC32&) = delete;

  // False (filecrc 0) when the file cannot be opened or read or is empty.
  bool GetCRC32(const std::string& FileName, std::uint32_t& filecrc);
  // The bytes from `startoffset` up to, not including, the last `endoffset` bytes.
  bool GetCRC32_pos2pos(const std::string& FileName, std::int64_t startoffset,
                        std::int64_t endoffset, std::uint32_t& filecrc);
  // Asks a running computation to stop after the current block.
  void stopchecksumgenerierung() { fstopgenerierung.store(true); }
  // Also asked between blocks (the abort of the status frame).
  void setstopcheck(std::function<bool()> check) { stopcheck_ = std::move(check); }

 private:
  std::vector<std::uint8_t> filebuffer;
  std::atomic<bool> fstopgenerierung{false};
  std::function<bool()> stopcheck_;
};

}  // namespace kb
