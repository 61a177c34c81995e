#include "foundation/fileprimitives.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "foundation/texts.h"

namespace kb {

bool renamenoreplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
#endif
  // File systems without RENAME_NOREPLACE: a hard link fails on an existing target, like the
  // flag; the source name is removed once the link stands.
  if (link(from.c_str(), to.c_str()) != 0) return false;
  if (unlink(from.c_str()) != 0) {
    const int saved = errno;
    unlink(to.c_str());
    errno = saved;
    return false;
  }
  return true;
}

bool fileexists(const std::string& path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool directoryexists(const std::string& path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string errortext(int error) {
  // The failures a user meets with files, in the program's language; the system's own texts
  // come only in English here.
  switch (error) {
    case ENOENT:
      return tr("Datei oder Ordner nicht gefunden");
    case EEXIST:
      return tr("Eine Datei oder ein Ordner dieses Namens existiert bereits");
    case EACCES:
      return tr("Keine Berechtigung");
    case EPERM:
      return tr("Vorgang nicht erlaubt");
    case ENAMETOOLONG:
      return tr("Dateiname zu lang");
    case ENOSPC:
      return tr("Kein Speicherplatz mehr auf dem Datenträger");
    case EDQUOT:
      return tr("Speicherkontingent überschritten");
    case EROFS:
      return tr("Das Dateisystem ist schreibgeschützt");
    case ENOTDIR:
      return tr("Kein Ordner");
    case EISDIR:
      return tr("Ist ein Ordner");
    case ENOTEMPTY:
      return tr("Der Ordner ist nicht leer");
    case EIO:
      return tr("Ein-/Ausgabefehler");
    default:
      break;
  }
  char buffer[256];
  // GNU strerror_r returns the text, which may or may not be the buffer.
  return std::string(strerror_r(error, buffer, sizeof buffer));
}

}  // namespace kb
