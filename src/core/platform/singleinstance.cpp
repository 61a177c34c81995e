/*
 * Keeps a second start of the same program file from running: acquire opens the file that
 * lockfilename names and takes an exclusive flock on it, keeping the descriptor in fd_ so that the
 * lock lasts until release.
 */
#include "platform/singleinstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>

#include "foundation/fileprimitives.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"

namespace kb {

std::string TSingleInstance::lockfilename(const std::string& programfile) {
  const std::string name = trim(dateinamevon(programfile));
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] != '\0' && directoryexists(runtime))
    return pfadplus(runtime, name + ".lock");
  return pfadplus(temppfad(), name + "-" + std::to_string(::getuid()) + ".lock");
}

bool TSingleInstance::acquire(const std::string& programfile) {
  const std::string path = lockfilename(programfile);
  TUniqueFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  // Without a lock file the program still runs; the guard only prevents a second start.
  if (!fd.valid()) return true;
  // LOCK_NB makes this fail at once, instead of waiting, while another instance holds the lock.
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return false;
  fd_ = std::move(fd);
  return true;
}

}  // namespace kb
