/*
 * Reads and writes line-oriented text files over POSIX descriptors. The reader refills one buffer
 * in chunks through `fill`, and `readline` scans it for LF, dropping a CR before it. The
 * byte-order mark is checked after the first fill and skipped. The writer gathers lines ending in
 * CR LF and flushes them once a chunk has built up. A new file goes through `replacing_`, which
 * `close` commits, while append mode writes straight to `fd_`. The first failed write is kept in
 * `error_`, and each later write throws it again.
 */
#include "tables/textfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>

#include "foundation/fileprimitives.h"
#include "foundation/texts.h"

namespace kb {

namespace {
// 1,048,576 bytes: the size of each read and the writer's flush threshold.
constexpr std::size_t chunk = 1 << 20;

[[noreturn]] void fail(const std::string& filename, int error) {
  throw ETextFileError(filename + ": " + errortext(error));
}
}  // namespace

TTextFileReader::TTextFileReader(const std::string& filename) {
  fd_ = ::open(filename.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) fail(filename, errno);
  fill();
  // Only the first chunk is checked, so a file shorter than three bytes or starting with other
  // bytes is refused here.
  if (std::string_view(buffer_).substr(0, bom.size()) != bom) {
    close();
    throw ETextFileError(formattext(
        tr("Datei %s hat eine falsche Zeichenkodierung und kann daher nicht geladen werden!"),
        {filename}));
  }
  pos_ = bom.size();
}

TTextFileReader::~TTextFileReader() {
  close();
}

void TTextFileReader::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// Moves the unread rest to the front and appends the next chunk; false when nothing came.
bool TTextFileReader::fill() {
  if (eof_ || fd_ < 0) return false;
  // Dropping the consumed prefix keeps the buffer near one chunk plus one partial line, but it
  // moves the bytes, so any view from an earlier `readline` stops being valid.
  buffer_.erase(0, pos_);
  pos_ = 0;
  const std::size_t old = buffer_.size();
  // The buffer grows by a full chunk for `read`, then shrinks to the bytes actually read.
  buffer_.resize(old + chunk);
  ssize_t n;
  do {
    n = ::read(fd_, buffer_.data() + old, chunk);
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    const int saved = errno;
    buffer_.resize(old);
    throw ETextFileError(errortext(saved));
  }
  buffer_.resize(old + static_cast<std::size_t>(n));
  if (n == 0) eof_ = true;
  return n > 0;
}

bool TTextFileReader::readline(std::string_view& line) {
  for (;;) {
    const char* start = buffer_.data() + pos_;
    const std::size_t available = buffer_.size() - pos_;
    const void* lf = std::memchr(start, '\n', available);
    if (lf != nullptr) {
      std::size_t length = static_cast<std::size_t>(static_cast<const char*>(lf) - start);
      pos_ += length + 1;
      // "ab\r\n" gives a length of 3 and then 2, so both CR LF and plain LF endings yield "ab".
      if (length > 0 && start[length - 1] == '\r') --length;
      line = std::string_view(start, length);
      return true;
    }
    if (!fill()) {
      if (pos_ >= buffer_.size()) return false;
      // The last line has no terminator.
      carry_.assign(buffer_, pos_, std::string::npos);
      pos_ = buffer_.size();
      if (!carry_.empty() && carry_.back() == '\r') carry_.pop_back();
      line = carry_;
      return true;
    }
  }
}

std::string TTextFileReader::ReadLine() {
  std::string_view line;
  if (!readline(line)) return std::string();
  return std::string(line);
}

bool TTextFileReader::EndOfFile() {
  if (pos_ < buffer_.size()) return false;
  return !fill();
}

TTextFileWriter::TTextFileWriter(const std::string& filename, bool appendfile)
    : filename_(filename), exceptions_(std::uncaught_exceptions()) {
  if (appendfile) {
    fd_ = ::open(filename.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_APPEND, 0644);
    if (fd_ < 0) fail(filename, errno);
    return;
  }
  if (!replacing_.open(filename)) fail(filename, replacing_.error());
  // The mark goes through the normal write path, so a failure to write it throws from the
  // constructor.
  buffer_ = bom;
  flush();
}

TTextFileWriter::~TTextFileWriter() {
  if (error_ != 0 || std::uncaught_exceptions() > exceptions_) {
    replacing_.discard();
    if (fd_ >= 0) ::close(fd_);
    return;
  }
  try {
    close();
  } catch (const ETextFileError&) {
    // The owner closes explicitly when it cares about the result.
  }
}

void TTextFileWriter::WriteLine(std::string_view s) {
  buffer_ += s;
  buffer_ += "\r\n";
  if (buffer_.size() >= chunk) flush();
}

void TTextFileWriter::failed(int error) {
  error_ = error;
  replacing_.discard();
  fail(filename_, error);
}

void TTextFileWriter::write(std::string_view data) {
  if (error_ != 0) fail(filename_, error_);
  if (replacing_.isopen()) {
    if (!replacing_.write(data)) failed(replacing_.error());
    return;
  }
  while (!data.empty()) {
    const ssize_t n = ::write(fd_, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    // A write of zero bytes counts as ENOSPC, so the loop cannot spin forever.
    if (n <= 0) failed(n < 0 ? errno : ENOSPC);
    data.remove_prefix(static_cast<std::size_t>(n));
  }
}

void TTextFileWriter::flush() {
  // Moving the buffer out first leaves `buffer_` empty even when `write` throws, so nothing is
  // written twice.
  const std::string data = std::move(buffer_);
  buffer_.clear();
  write(data);
}

void TTextFileWriter::close() {
  if (replacing_.isopen()) {
    flush();
    if (!replacing_.commit()) failed(replacing_.error());
    return;
  }
  if (fd_ < 0) {
    // A write failed before: the file stays as it was, and closing says so again.
    if (error_ != 0) fail(filename_, error_);
    return;
  }
  try {
    // On a failed flush the descriptor is still closed and reset, so the destructor does not close
    // it a second time.
    flush();
  } catch (...) {
    ::close(fd_);
    fd_ = -1;
    throw;
  }
  const int rc = ::close(fd_);
  fd_ = -1;
  if (rc != 0) fail(filename_, errno);
}

}  // namespace kb
