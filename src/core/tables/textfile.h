#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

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
  // Creates (or truncates) the file and writes the byte-order mark; with `appendfile` the file is
  // opened for appending and nothing is written.
  TTextFileWriter(const std::string& filename, bool appendfile);
  ~TTextFileWriter();
  TTextFileWriter(const TTextFileWriter&) = delete;
  TTextFileWriter& operator=(const TTextFileWriter&) = delete;

  void WriteLine(std::string_view s);
  // Writes what is buffered and closes the file; throws when that fails.
  void close();

 private:
  void flush();

  int fd_ = -1;
  std::string filename_;
  std::string buffer_;
};

}  // namespace kb
