#include "platform/fileops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <functional>
#include <random>

#include "foundation/fileprimitives.h"
#include "foundation/toolbox.h"
#include "foundation/uniquefd.h"

namespace kb {

namespace {

bool copycontent(int from, int to, std::int64_t size) {
  std::int64_t left = size;
  while (left > 0) {
    const ssize_t n =
        ::copy_file_range(from, nullptr, to, nullptr, static_cast<std::size_t>(left), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    left -= n;
  }
  if (left == 0) {
    // The file may have grown meanwhile; the rest goes through the plain loop below.
  } else if (::lseek(from, size - left, SEEK_SET) < 0 || ::lseek(to, size - left, SEEK_SET) < 0) {
    return false;
  }
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(from, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::write(to, buffer + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) return false;
      done += w;
    }
  }
}

std::string temporaryname(const std::string& ziel) {
  static thread_local std::mt19937_64 generator(
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
      static_cast<std::uint64_t>(::getpid()));
  // The dots, the number and ".kbtmp" add up to 16 bytes: a long name is cut so that the
  // temporary one still fits the file system's limit.
  return pfadplus(ordnervon(ziel), "." + namekuerzen(dateinamevon(ziel), NAME_MAX - 16) + "." +
                                       std::to_string(generator() % 100000000) + ".kbtmp");
}

// Creates `ziel` (which must not exist yet) with `mode` and lets `fuellen` write it; removes it
// again on any failure.
bool fillnew(const std::string& ziel, mode_t mode, const std::function<bool(int)>& fuellen) {
  TUniqueFd to(::open(ziel.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
  if (to.get() < 0) return false;
  bool ok = fuellen(to.get()) && ::fsync(to.get()) == 0;
  const int saved = errno;
  ok = ::close(to.release()) == 0 && ok;
  if (!ok) {
    ::unlink(ziel.c_str());
    errno = saved;
  }
  return ok;
}

// Copies into a new file that must not exist yet, with the source's mode and times.
bool copytonew(const std::string& quelle, const std::string& ziel) {
  TUniqueFd from(::open(quelle.c_str(), O_RDONLY | O_CLOEXEC));
  if (from.get() < 0) return false;
  struct stat st {};
  if (::fstat(from.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const timespec times[2] = {st.st_atim, st.st_mtim};
  return fillnew(ziel, st.st_mode & 07777, [&](int to) {
    return copycontent(from.get(), to, st.st_size) && ::fchmod(to, st.st_mode & 07777) == 0 &&
           ::futimens(to, times) == 0;
  });
}

// Fills a new temporary file beside the target through `neu` (which creates the name it is
// given); its name in `temp`. A name already taken (left by a process that was killed while
// copying, or drawn alike by a forked one) is passed over.
bool filltemporary(const std::string& ziel, std::string& temp,
                   const std::function<bool(const std::string&)>& neu) {
  for (int versuch = 0; versuch < 100; ++versuch) {
    temp = temporaryname(ziel);
    if (neu(temp)) return true;
    if (errno != EEXIST) return false;
  }
  return false;
}

bool copytotemporary(const std::string& quelle, const std::string& ziel, std::string& temp) {
  return filltemporary(ziel, temp, [&](const std::string& t) { return copytonew(quelle, t); });
}

// Renames the complete temporary file into place without replacing; removes it on failure.
bool intoplace(const std::string& temp, const std::string& ziel) {
  if (renamenoreplace(temp, ziel)) return true;
  const int saved = errno;
  ::unlink(temp.c_str());
  errno = saved;
  return false;
}

// Copies through a temporary file beside the target, then renames it into place.
bool copyreplacing(const std::string& quelle, const std::string& ziel) {
  std::string temp;
  if (!copytotemporary(quelle, ziel, temp)) return false;
  if (::rename(temp.c_str(), ziel.c_str()) != 0) {
    const int saved = errno;
    ::unlink(temp.c_str());
    errno = saved;
    return false;
  }
  return true;
}

// Copies through a temporary file beside the target that is renamed into place without
// replacing: the target name only ever holds a complete copy, also when the copy is cut short.
bool copynoreplace(const std::string& quelle, const std::string& ziel) {
  struct stat st {};
  // The kernel reports a move across file systems before it looks at the target: an occupied
  // target is refused here, before a whole file is copied for nothing.
  if (::lstat(ziel.c_str(), &st) == 0) {
    errno = EEXIST;
    return false;
  }
  std::string temp;
  return copytotemporary(quelle, ziel, temp) && intoplace(temp, ziel);
}

}  // namespace

std::int64_t dateigroesse(const std::string& datei) {
  struct stat st {};
  if (::stat(datei.c_str(), &st) != 0) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

bool dateianlegen(const std::string& ziel, const std::uint8_t* daten, std::size_t laenge) {
  struct stat st {};
  if (::lstat(ziel.c_str(), &st) == 0) {
    errno = EEXIST;
    return false;
  }
  const auto schreiben = [&](int to) {
    for (std::size_t done = 0; done < laenge;) {
      const ssize_t w = ::write(to, daten + done, laenge - done);
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) return false;
      done += static_cast<std::size_t>(w);
    }
    return true;
  };
  // Mode 0666 less the umask, as any program's new file.
  std::string temp;
  return filltemporary(ziel, temp,
                       [&](const std::string& t) { return fillnew(t, 0666, schreiben); }) &&
         intoplace(temp, ziel);
}

bool dateiverschieben(const std::string& quelle, const std::string& ziel, bool failifexists) {
  if (failifexists) {
    if (renamenoreplace(quelle, ziel)) return true;
    if (errno != EXDEV) return false;
    if (!copynoreplace(quelle, ziel)) return false;
  } else {
    if (::rename(quelle.c_str(), ziel.c_str()) == 0) return true;
    if (errno != EXDEV) return false;
    if (!copyreplacing(quelle, ziel)) return false;
  }
  // Across file systems the source goes only when the copy is complete on disk.
  if (::unlink(quelle.c_str()) != 0) {
    const int saved = errno;
    ::unlink(ziel.c_str());
    errno = saved;
    return false;
  }
  return true;
}

bool dateikopieren(const std::string& quelle, const std::string& ziel, bool failifexists) {
  return failifexists ? copynoreplace(quelle, ziel) : copyreplacing(quelle, ziel);
}

void removereadonly(const std::string& datei) {
  struct stat st {};
  if (::stat(datei.c_str(), &st) != 0) return;
  if ((st.st_mode & S_IWUSR) == 0) ::chmod(datei.c_str(), (st.st_mode & 07777) | S_IWUSR);
}

std::optional<RDateiId> dateiid(const std::string& datei) {
  struct stat st {};
  if (::stat(datei.c_str(), &st) != 0) return std::nullopt;
  return RDateiId{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

bool gleichedatei(const std::string& a, const std::string& b) {
  const auto ida = dateiid(a);
  if (!ida) return false;
  const auto idb = dateiid(b);
  return idb && *ida == *idb;
}

}  // namespace kb
