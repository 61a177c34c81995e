/*
 * Finds the folder the program runs from and a data folder it can write to, then checks both at
 * start. initprogramfolders fills the shared program values, and startupfolderchecks reads them
 * afterwards and adds the Konfigs and Backup subfolders. The search prefers an existing writable
 * folder under the per-user base, then one under the all-users base, and only then creates one, in
 * the same order. Writability is proven by a real write.
 */
#include "foundation/datafolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "foundation/constants.h"
#include "foundation/fileprimitives.h"
#include "foundation/messages.h"
#include "foundation/programvalues.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"

namespace kb {

namespace {

// Empty for an unset or empty variable, so callers test one case. Otherwise it is the value
// without trailing separator, e.g. HOME=/home/u/ gives /home/u.
std::string envfolder(const char* variable) {
  const char* value = std::getenv(variable);
  if (value == nullptr || value[0] == '\0') return std::string();
  return excludetrailingdelim(value);
}

// Step 3/4 of the search: create the candidate below an existing, writable base.
std::string createcandidate(const std::string& base, const std::string& candidate) {
  // A candidate is only made below a base that exists and passes the write test; an empty base
  // (variable unset) yields no candidate.
  if (base.empty() || !directoryexists(base) || !iswritable(base)) return std::string();
  if (!directoryexists(candidate)) {
    std::error_code ec;
    std::filesystem::create_directories(candidate, ec);
    // A failed creation only warns; the empty result then lets finddatafolder try the next base.
    if (ec || !directoryexists(candidate)) {
      messages().warning(candidate + std::string(LF) + std::string(CR) +
                         tr("Fehler: Verzeichnisstuktur konnte nicht angelegt werden!"));
    }
  }
  if (directoryexists(candidate) && iswritable(candidate)) return candidate;
  return std::string();
}

}  // namespace

std::string getprogramfolder() {
  std::error_code ec;
  // The link names the running executable wherever it was started from. Any error gives an empty
  // folder, which startupfolderchecks treats as fatal.
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::string();
  return excludetrailingdelim(exe.parent_path().string());
}

bool isstorepackage(const std::string& programfolder) {
  return lowercaseascii(programfolder).find("windowsapps") != std::string::npos;
}

std::string appdatabase(bool anlegen) {
  std::string base = envfolder("APPDATA");
  if (base.empty()) {
    base = envfolder("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, e.g. XDG_DATA_HOME=data with HOME=/home/u gives
    // /home/u/.local/share.
    if (base.empty() || base.front() != pathdelim) {
      const std::string home = envfolder("HOME");
      if (home.empty()) return std::string();
      base = pfadplus(home, ".local/share");
    }
  }
  // A new account may not have its data folder yet, nor the folder a script names in APPDATA;
  // the program still has to start.
  if (anlegen && !directoryexists(base)) forcefolder(base);
  return directoryexists(base) ? base : std::string();
}

std::string allusersbase() {
  const std::string profile = envfolder("ALLUSERSPROFILE");
  if (profile.empty() || !directoryexists(profile)) return std::string();
  return pfadplus(profile, "Anwendungsdaten");
}

std::string finddatafolder(const std::string& name, bool anlegen) {
  const std::string a = appdatabase(anlegen);
  const std::string p = allusersbase();
  const std::string ca = a.empty() ? std::string() : pfadplus(a, name);
  const std::string cp = p.empty() ? std::string() : pfadplus(p, name);

  if (!ca.empty() && directoryexists(ca) && iswritable(ca)) return ca;
  if (!cp.empty() && directoryexists(cp) && iswritable(cp)) return cp;
  if (anlegen) {
    if (std::string found = createcandidate(a, ca); !found.empty()) return found;
    if (std::string found = createcandidate(p, cp); !found.empty()) return found;
  }
  return std::string();
}

bool iswritable(const std::string& ordner) {
  if (ordner.empty() || !directoryexists(ordner)) return false;
  const std::string probe = pfadplus(ordner, konst::schreibtestdatei);
  // O_TRUNC makes a probe file left over from an earlier run harmless; the probe is unlinked
  // whether or not the write worked.
  const int fd = ::open(probe.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const std::array<char, 16> zeros{};
  const bool written =
      ::write(fd, zeros.data(), zeros.size()) == static_cast<ssize_t>(zeros.size());
  const bool closed = ::close(fd) == 0;
  ::unlink(probe.c_str());
  // A failing close also counts as not writable, since a write error may first show up there.
  return written && closed;
}

std::string programfilesfolder() {
  std::string folder = "/usr/bin";
  // Later variables override earlier ones, so PROGRAMFILES(X86) wins when both name existing
  // folders. An unset one yields an empty string, which directoryexists rejects.
  for (const char* variable : {"PROGRAMFILES", "PROGRAMFILES(X86)"}) {
    const std::string candidate = envfolder(variable);
    if (directoryexists(candidate)) folder = candidate;
  }
  return folder;
}

std::string programfiles64folder() {
  const std::string candidate = envfolder("PROGRAMW6432");
  return directoryexists(candidate) ? candidate : std::string("/usr/bin");
}

std::string programbuilddate() {
  struct stat st {};
  if (::stat("/proc/self/exe", &st) != 0) return std::string();
  std::tm local{};
  if (localtime_r(&st.st_mtime, &local) == nullptr) return std::string();
  char buffer[16];
  std::strftime(buffer, sizeof buffer, "%d.%m.%Y", &local);
  return buffer;
}

void initprogramfolders() {
  RProgramValues& values = programvalues();
  values.programfolder = getprogramfolder();
  values.builddate = programbuilddate();
  values.storepackage = isstorepackage(values.programfolder);
  std::string name(konst::produktname);
  // The suffix gives a store package its own data folder name, so the two kinds of install use
  // different data folders.
  if (values.storepackage) name += "_UWP";
  values.datafolder = finddatafolder(name, true);
}

bool startupfolderchecks() {
  const RProgramValues& values = programvalues();
  const std::string lfcr(LFCR);
  if (values.programfolder.empty() || values.datafolder.empty()) {
    messages().error(
        tr("Interner Fehler: Es konnte kein Datenpfad gefunden/erzeugt werden!") + lfcr +
        tr("Sollte dieses Problem permanent auftreten, wenden Sie sich bitte an den technischen "
           "Support!") +
        lfcr + "startpfad_read:" + values.programfolder + lfcr +
        "startpfad_write:" + values.datafolder + lfcr);
    return false;
  }
  for (const std::string_view sub : {konst::konfigsordner, konst::backupordner}) {
    const std::string folder = pfadplus(values.datafolder, sub);
    if (directoryexists(folder)) continue;
    // A failed mkdir is tolerated when the folder exists afterwards, e.g. when another process
    // created it meanwhile.
    if (::mkdir(folder.c_str(), 0755) != 0 && !directoryexists(folder)) {
      messages().error(tr("Fehler: Verzeichnisstuktur konnte nicht angelegt werden!") + lfcr +
                       "startpfad_write: " + values.datafolder);
      return false;
    }
  }
  return true;
}

}  // namespace kb
