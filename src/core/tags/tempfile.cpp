// The temporary file through which every tag writer rewrites a media file, and what keeps a
// rewrite from losing anything the original had: its links, owner, mode and extended
// attributes, and the user's disk space when the process is stopped halfway.
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "foundation/fileprimitives.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"
#include "platform/endingsignals.h"
#include "tags/datahandler.h"

namespace kb {

namespace {

std::string movefailure(const std::string& source, const std::string& destination) {
  return destination + " " +
         formattext(tr("Fehler beim entfernen/überschreiben der Datei %s !"), {source});
}

// The temporary files in the making, for the signal handler: fixed buffers it may read without
// allocating or locking. A slot is free (0), being filled (1) or holds a path (2).
struct RTempSlot {
  std::atomic<int> state{0};
  char path[PATH_MAX];
};
static_assert(std::atomic<int>::is_always_lock_free);
constexpr int slotcount = 64;
RTempSlot slots[slotcount];

// Runs in the signal handler: reads only the fixed slots and calls only unlink.
void removetempfiles() noexcept {
  for (auto& slot : slots)
    if (slot.state.load() == 2) ::unlink(slot.path);
}

int registertemp(const std::string& name) {
  cleanuponendingsignals(removetempfiles);
  if (name.size() >= PATH_MAX) return -1;
  for (int i = 0; i < slotcount; ++i) {
    int expected = 0;
    if (slots[i].state.compare_exchange_strong(expected, 1)) {
      std::memcpy(slots[i].path, name.c_str(), name.size() + 1);
      slots[i].state.store(2);
      return i;
    }
  }
  return -1;
}

void unregistertemp(int& slot) {
  if (slot >= 0) slots[slot].state.store(0);
  slot = -1;
}

// The extended attributes of `from` (ACLs among them) onto the open file `to`. User attributes
// and ACLs must come along, or the write fails; the other name spaces are the system's, set by
// it or reserved to the administrator.
void copyxattrs(const std::string& from, int to, const std::string& failure) {
  std::vector<char> names;
  for (;;) {
    const ssize_t size = ::listxattr(from.c_str(), nullptr, 0);
    if (size < 0 && (errno == ENOTSUP || errno == ENOSYS)) return;
    if (size < 0) throw std::runtime_error(failure + " " + errortext(errno));
    if (size == 0) return;
    names.resize(static_cast<std::size_t>(size));
    const ssize_t got = ::listxattr(from.c_str(), names.data(), names.size());
    if (got >= 0) {
      names.resize(static_cast<std::size_t>(got));
      break;
    }
    if (errno != ERANGE) throw std::runtime_error(failure + " " + errortext(errno));
  }
  std::vector<char> value;
  for (std::size_t at = 0; at < names.size(); at += std::strlen(names.data() + at) + 1) {
    const char* name = names.data() + at;
    const bool needed =
        std::strncmp(name, "user.", 5) == 0 || std::strncmp(name, "system.", 7) == 0;
    ssize_t size;
    for (;;) {
      size = ::getxattr(from.c_str(), name, nullptr, 0);
      if (size < 0) break;
      value.resize(static_cast<std::size_t>(size));
      size = ::getxattr(from.c_str(), name, value.data(), value.size());
      if (size >= 0 || errno != ERANGE) break;
    }
    if (size < 0 && errno == ENODATA) continue;  // removed meanwhile
    if (size < 0 || ::fsetxattr(to, name, value.data(), static_cast<std::size_t>(size), 0) != 0) {
      if (needed) throw std::runtime_error(failure + " " + name + ": " + errortext(errno));
    }
  }
}

}  // namespace

std::string schreibziel(const std::string& filename) {
  struct stat st {};
  if (::lstat(filename.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return filename;
  char* resolved = ::realpath(filename.c_str(), nullptr);
  if (resolved == nullptr) return filename;
  std::string target(resolved);
  ::free(resolved);
  return target;
}

std::string schreibverbot(const std::string& filename) {
  if (::faccessat(AT_FDCWD, filename.c_str(), W_OK, AT_EACCESS) == 0) return {};
  if (errno != EACCES && errno != EPERM && errno != EROFS) return {};  // for the writer to tell
  return filename + " " + tr("Keine Schreibberechtigung für diese Datei");
}

TTempFile::~TTempFile() {
  unregistertemp(slot_);
  if (!done_ && !keep_ && !name_.empty()) {
    fd_.reset();
    ::unlink(name_.c_str());
  }
}

void TTempFile::create(const std::string& name) {
  // Readable too: a file with several names gets the content copied back from here.
  fd_.reset(::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (!fd_.valid()) throw std::runtime_error(name + ": " + errortext(errno));
  name_ = name;
  slot_ = registertemp(name);
}

void TTempFile::write(const std::uint8_t* data, std::size_t count) {
  while (count > 0) {
    const ssize_t n = ::write(fd_.get(), data, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error(name_ + ": " + errortext(n < 0 ? errno : ENOSPC));
    data += n;
    count -= static_cast<std::size_t>(n);
  }
}

void TTempFile::replace(const std::string& original) {
  if (name_.empty() || original.empty()) throw std::runtime_error(tr("Fehler beim Copy/Move"));
  if (!fileexists(name_)) throw std::runtime_error(tr("Datei existiert nicht"));
  const std::string target = schreibziel(original);
  const std::string verbot = schreibverbot(target);
  if (!verbot.empty()) throw std::runtime_error(verbot);
  struct stat st {};
  const bool exists = ::stat(target.c_str(), &st) == 0;
  // A rename would split the other names from the new content, or hand another user's file
  // (writable to us through its group or an ACL) over to us.
  if (exists && (st.st_nlink > 1 || ::fchown(fd_.get(), st.st_uid, st.st_gid) != 0)) {
    copyback(target);
    return;
  }
  if (exists) {
    if (::fchmod(fd_.get(), st.st_mode & 07777) != 0)
      throw std::runtime_error(movefailure(name_, target) + " " + errortext(errno));
    copyxattrs(target, fd_.get(), movefailure(name_, target));
  }
  if (::fsync(fd_.get()) != 0) throw std::runtime_error(movefailure(name_, target));
  if (::close(fd_.release()) != 0) throw std::runtime_error(movefailure(name_, target));
  if (::rename(name_.c_str(), target.c_str()) != 0)
    throw std::runtime_error(movefailure(name_, target));
  done_ = true;
  unregistertemp(slot_);
  // The rename must survive a crash as well: flush the folder entry.
  TUniqueFd folder(::open(ordnervon(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.valid()) ::fsync(folder.get());
}

void TTempFile::copyback(const std::string& target) {
  const std::string failure = movefailure(name_, target);
  // The complete new version is on disk before the original is touched.
  if (::fsync(fd_.get()) != 0) throw std::runtime_error(failure + " " + errortext(errno));
  const off_t size = ::lseek(fd_.get(), 0, SEEK_END);
  if (size < 0) throw std::runtime_error(failure + " " + errortext(errno));
  TUniqueFd out(::open(target.c_str(), O_WRONLY | O_CLOEXEC));
  struct stat st {};
  if (!out.valid() || ::fstat(out.get(), &st) != 0)
    throw std::runtime_error(failure + " " + errortext(errno));
  // Room for all of it first: a full disk or a size limit fails here, the original unchanged.
  if (size > st.st_size) {
    const int error = ::posix_fallocate(out.get(), 0, size);
    if (error != 0) {
      [[maybe_unused]] const int ignored = ::ftruncate(out.get(), st.st_size);
      throw std::runtime_error(failure + " " + errortext(error));
    }
  }
  // From here on the temporary file may be the only complete version: it stays until the copy
  // is on disk, also when the process is stopped or the copy fails.
  keep_ = true;
  unregistertemp(slot_);
  off_t position = 0;
  bool inkernel = true;
  std::vector<std::uint8_t> buffer;
  while (position < size) {
    const auto left = static_cast<std::size_t>(size - position);
    ssize_t n = -1;
    if (inkernel) {
      loff_t in = position;
      loff_t to = position;
      n = ::copy_file_range(fd_.get(), &in, out.get(), &to, left, 0);
      if (n < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
        inkernel = false;
        continue;
      }
    } else {
      buffer.resize(std::min<std::size_t>(left, 1 << 20));
      n = ::pread(fd_.get(), buffer.data(), buffer.size(), position);
      for (ssize_t done = 0; n > 0 && done < n;) {
        const ssize_t w = ::pwrite(out.get(), buffer.data() + done,
                                   static_cast<std::size_t>(n - done), position + done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
          n = -1;
          break;
        }
        done += w;
      }
    }
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error(failure + " " + errortext(n < 0 ? errno : EIO));
    position += n;
  }
  if (::ftruncate(out.get(), size) != 0 || ::fsync(out.get()) != 0 || ::close(out.release()) != 0)
    throw std::runtime_error(failure + " " + errortext(errno));
  fd_.reset();
  ::unlink(name_.c_str());
  done_ = true;
}

}  // namespace kb
