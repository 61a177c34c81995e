#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// The in-memory table of text cells on which every working list is built, with its own file
// format (UTF-8 with byte-order mark, optional identifier line, U+00A1 after every cell, CR LF).
// Column-major; rows are allocated in large blocks so that appending row by row is cheap. A column
// whose cells are all empty holds no cells at all until one gets a text.
namespace kb {

// One cell in eight bytes: a text of up to seven bytes (sizes, group numbers, marks) is held in
// the cell itself, a longer one in a heap block the cell points to (a reference count and the
// length before the text), which cells of several tables may share; an empty cell holds nothing. A
// heap block is at least two-byte aligned, so the lowest bit of the first byte (little-endian)
// tells the two apart: set, it holds the inline length in its upper bits. A view of an inline cell
// points into the cell: it stays valid while the cell neither changes nor moves (a change of the
// table's shape may move it).
class TCell {
 public:
  static constexpr std::size_t inlinemax = 7;

  TCell() = default;
  explicit TCell(std::string_view text) { assign(text); }
  TCell(TCell&& other) noexcept : bytes_(other.bytes_) { other.bytes_ = 0; }
  TCell& operator=(TCell&& other) noexcept {
    if (this != &other) {
      release();
      bytes_ = other.bytes_;
      other.bytes_ = 0;
    }
    return *this;
  }
  TCell(const TCell&) = delete;
  TCell& operator=(const TCell&) = delete;
  ~TCell() { release(); }

  void assign(std::string_view text);
  // The same text as `other`, sharing its heap block rather than copying it.
  void share(const TCell& other);
  std::string_view view() const;
  bool empty() const { return bytes_ == 0; }

 private:
  bool isinline() const { return (bytes_ & 1u) != 0; }
  void release();
  std::uint64_t bytes_ = 0;
};
static_assert(sizeof(TCell) == 8);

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
  // The text of a cell of `source` (another table, or this one), sharing its memory: a list
  // built from another one holds each long text once.
  void setcellfrom(std::int32_t c, std::int32_t r, const TdynGrid& source, std::int32_t sc,
                   std::int32_t sr);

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
  std::string_view cellview(std::size_t c, std::size_t r) const;
  // Allocates the column on its first text.
  void assigncell(std::size_t c, std::size_t r, std::string_view text);
  void allocate(std::vector<TCell>& column) const;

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
