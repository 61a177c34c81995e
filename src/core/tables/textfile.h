#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "foundation/replacingfile.h"

// Line-oriented UTF-8 text files with byte-order mark and CR LF line ends: the layer under the
// table file format and the selection log. Failures are thrown as ETextFileError; the callers
// (the table's load and save) catch them and report.
namespace kb {

class ETextFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TTextFileBase {
 public:
  static constexpr std::string_view bom = "\xEF\xBB\xBF";  // U+FEFF in UTF-8
};

class TTextFileReader : public TTextFileBase {
 public:
  // Opens the file and checks its byte-order mark.
  explicit TTextFileReader(const std::string& filename);
  ~TTextFileReader();
  TTextFileReader(const TTextFileReader&) = delete;
  TTextFileReader& operator=(const TTextFileReader&) = delete;

  // The next line without its terminator (CR LF or LF).
  std::string ReadLine();
  // The same into a view that stays valid until the next call; false at the end of the file.
  bool readline(std::string_view& line);
  bool EndOfFile();
  void close();

 private:
  bool fill();

  int fd_ = -1;
  std::string buffer_;
  std::size_t pos_ = 0;
  bool eof_ = false;
  std::string carry_;
};

class TTextFileWriter : public TTextFileBase {
 public:
  // Starts a new file with the byte-order mark. It is written beside the file's name and takes
  // its place only when closed after a complete write, so a failure keeps the previous file.
  // With `appendfile` the existing file is opened for appending and nothing is written.
  TTextFileWriter(const std::string& filename, bool appendfile);
  // Closes as `close` does, unless a write failed or an exception is on its way: then a new
  // file is dropped and the previous one stays.
  ~TTextFileWriter();
  TTextFileWriter(const TTextFileWriter&) = delete;
  TTextFileWriter& operator=(const TTextFileWriter&) = delete;

  void WriteLine(std::string_view s);
  // Writes what is buffered and closes the file (a new file replaces the previous one now);
  // throws when that fails.
  void close();

 private:
  void flush();
  void write(std::string_view data);
  // Records the failure (the new file is dropped) and throws.
  [[noreturn]] void failed(int error);

  int fd_ = -1;  // append mode
  TReplacingFile replacing_;
  std::string filename_;
  std::string buffer_;
  int error_ = 0;  // of the first failed write; a new file is then never put in place
  int exceptions_ = 0;
};

}  // namespace kb
