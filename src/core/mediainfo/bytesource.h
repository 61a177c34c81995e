#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/uniquefd.h"

// Random-access reading of a file or of bytes in memory, for the media readers.
namespace kb {

class iByteSource {
 public:
  virtual ~iByteSource() = default;
  virtual std::int64_t size() const = 0;
  // Reads up to `count` bytes at `offset`; returns how many were read, -1 on a read error.
  virtual std::int64_t read(std::int64_t offset, void* buffer, std::int64_t count) const = 0;
};

class TFileSource : public iByteSource {
 public:
  explicit TFileSource(const std::string& filename);
  bool isopen() const { return fd_.valid(); }
  std::int64_t size() const override { return size_; }
  std::int64_t read(std::int64_t offset, void* buffer, std::int64_t count) const override;

 private:
  TUniqueFd fd_;
  std::int64_t size_ = 0;
};

// Bytes held by the caller (a file read into memory, a decoder's captured output).
class TMemorySource : public iByteSource {
 public:
  explicit TMemorySource(const std::vector<std::uint8_t>& bytes)
      : data_(bytes.data()), size_(bytes.size()) {}
  explicit TMemorySource(std::string_view bytes)
      : data_(reinterpret_cast<const std::uint8_t*>(bytes.data())), size_(bytes.size()) {}
  std::int64_t size() const override { return static_cast<std::int64_t>(size_); }
  std::int64_t read(std::int64_t offset, void* buffer, std::int64_t count) const override {
    if (offset < 0 || offset >= size() || count <= 0) return 0;
    const std::int64_t n = std::min(count, size() - offset);
    std::memcpy(buffer, data_ + offset, static_cast<std::size_t>(n));
    return n;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
};

}  // namespace kb
