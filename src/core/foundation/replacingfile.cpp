/*
 * Writes a file into a uniquely named hidden temporary file in the target's folder, syncs it and
 * renames it over the target. open resolves a linked target and creates the temporary with O_EXCL,
 * write appends, commit copies the old mode, syncs and renames; fail and discard remove the
 * temporary on any error, and the destructor discards whatever commit did not take over.
 */
#include "foundation/replacingfile.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>

namespace kb {

namespace {

// "a/b.txt" gives "a", "/b.txt" gives "/", "b.txt" gives ".".
std::string folderof(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A link to the program's file is followed: the file is replaced, the link stays.
std::string resolvedtarget(const std::string& target) {
  struct stat st {};
  // Only a link is resolved; a missing target or a link realpath cannot resolve keeps the given
  // path.
  if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return target;
  char resolved[PATH_MAX];
  if (::realpath(target.c_str(), resolved) == nullptr) return target;
  return resolved;
}

std::string randomsuffix() {
  std::uint64_t bits = 0;
  if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits)) {
    // Without the kernel's random source the clock and a counter still give a fresh name;
    // O_EXCL decides in the end.
    static std::atomic<std::uint64_t> counter{0};
    bits = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) *
               31 +
           counter.fetch_add(1);
  }
  static constexpr std::string_view alphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string text;
  // Eight base-36 digits of the value, lowest digit first.
  for (int k = 0; k < 8; ++k, bits /= alphabet.size()) text += alphabet[bits % alphabet.size()];
  return text;
}

}  // namespace

TReplacingFile::~TReplacingFile() {
  discard();
}

bool TReplacingFile::fail(int error) {
  error_ = error;
  discard();
  return false;
}

bool TReplacingFile::open(const std::string& target) {
  discard();
  error_ = 0;
  target_ = resolvedtarget(target);
  const std::string folder = folderof(target_);
  const auto slash = target_.rfind('/');
  const std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    // For example target "/d/x.ini" tries "/d/.x.ini.k3f9a0bq.tmp"; only EEXIST leads to another
    // name, at most 100 times.
    const std::string name = folder + "/." + base + "." + randomsuffix() + ".tmp";
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      fd_.reset(fd);
      temp_ = name;
      return true;
    }
    if (errno != EEXIST) return fail(errno);
  }
  return fail(EEXIST);
}

bool TReplacingFile::write(std::string_view data) {
  if (!fd_.valid()) return fail(error_ != 0 ? error_ : EBADF);
  while (!data.empty()) {
    const ssize_t n = ::write(fd_.get(), data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    // A write of zero bytes would loop for ever, so it is taken as a full disk.
    if (n <= 0) return fail(n < 0 ? errno : ENOSPC);
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool TReplacingFile::commit() {
  if (!fd_.valid()) return fail(error_ != 0 ? error_ : EBADF);
  struct stat st {};
  // A missing or non-regular target leaves the mode from open, 0644 less the umask.
  if (::stat(target_.c_str(), &st) == 0 && S_ISREG(st.st_mode))
    ::fchmod(fd_.get(), st.st_mode & 07777);
  if (::fsync(fd_.get()) != 0) return fail(errno);
  // release hands the descriptor to close, so a failing close is not followed by a second close in
  // discard.
  if (::close(fd_.release()) != 0) return fail(errno);
  if (::rename(temp_.c_str(), target_.c_str()) != 0) return fail(errno);
  // The temporary name no longer exists after rename; clearing it leaves discard and the
  // destructor nothing to unlink.
  temp_.clear();
  // The new name must survive a crash as well.
  TUniqueFd folder(::open(folderof(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.valid()) ::fsync(folder.get());
  return true;
}

void TReplacingFile::discard() {
  fd_.reset();
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

bool replacefile(const std::string& target, std::string_view content) {
  TReplacingFile file;
  if (!file.open(target) || !file.write(content) || !file.commit()) {
    // The error recorded by open, write or commit is passed on as errno.
    errno = file.error();
    return false;
  }
  return true;
}

}  // namespace kb
