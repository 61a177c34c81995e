#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// The in-memory table of text cells on which every working list is built, with its own file
// format (UTF-8 with byte-order mark, optional identifier line, U+00A1 after every cell, CR LF).
// Column-major; rows are allocated in large blocks so that appending row by row is cheap.
namespace kb {

// One cell: a pointer to a length-prefixed UTF-8 block, nothing for an empty cell. Eight bytes
// per cell plus the text, so that a million paths cost little more than the paths themselves.
class TCell {
 public:
  TCell() = default;
  explicit TCell(std::string_view text) { assign(text); }
  TCell(TCell&& other) noexcept : data_(other.data_) { other.data_ = nullptr; }
  TCell& operator=(TCell&& other) noexcept {
    if (this != &other) {
      release();
      data_ = other.data_;
      other.data_ = nullptr;
    }
    return *this;
  }
  TCell(const TCell&) = delete;
  TCell& operator=(const TCell&) = delete;
  ~TCell() { release(); }

  void assign(std::string_view text);
  std::string_view view() const;
  bool empty() const { return data_ == nullptr; }

 private:
  void release();
  char* data_ = nullptr;
};

class TdynGrid {
 public:
  static constexpr std::string_view separator = "\xC2\xA1";  // U+00A1

  explicit TdynGrid(std::string debugname);
  TdynGrid(const TdynGrid&) = delete;
  TdynGrid& operator=(const TdynGrid&) = delete;

  std::int32_t colcount() const;
  void setcolcount(std::int32_t value);
  std::int32_t rowcount() const;
  void setrowcount(std::int32_t value);
  std::int32_t getmrc() const;

  // Cell as text; a cell outside the table gives a warning and an empty text.
  std::string getcell(std::int32_t c, std::int32_t r) const;
  // Cell as stored, without a copy; valid until the cell or the table's shape changes.
  std::string_view getcellRaw(std::int32_t c, std::int32_t r) const;
  void setcell(std::int32_t c, std::int32_t r, std::string_view strdaten);

  void clearall();
  void clearlikestringgrid();
  // First row whose cell in `col` equals the key, ASCII letters compared without case; -1 if none.
  std::int32_t indexofCIS(std::string_view ssearchkey, std::int32_t col) const;

  bool checkfileidentifier(const std::string& datei, std::string_view identifier) const;
  bool loadfromfile(const std::string& datei, std::string_view optionalidentifier);
  bool savetofile(const std::string& datei, std::string_view optionalidentifier);

  const std::string& debugname() const { return fdebugname; }
  // Counts every change of cells or shape; lets an index over the table notice outside changes.
  std::uint64_t changecount() const { return fchanges.load(std::memory_order_acquire); }

 private:
  bool inrange(const char* operation, std::int32_t c, std::int32_t r) const;
  void warnshape(const char* operation, std::string_view text) const;
  void setrowcountlocked(std::int32_t value);

  mutable std::mutex fcs_FileIO;
  mutable std::mutex fcs_Base;
  std::string fdebugname;
  std::vector<std::vector<TCell>> fdaten;
  std::int32_t fdatamemblockcurrent = 10000;
  std::int32_t fmrc = 0;
  std::int32_t ferc = 0;
  std::atomic<std::uint64_t> fchanges{0};
};

}  // namespace kb
