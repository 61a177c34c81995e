/*
 * Implements the desktop trash layout. It picks a trash folder for a file by comparing the file's
 * device with that of the home trash, creates the trash and its "files" and "info" folders with
 * owner-only rights, and moves files in and out by renaming without replacing.
 * papierkorbreservieren claims a free entry name by creating the info file exclusively and writing
 * it before papierkorbeinlegen renames the file beside it. auspapierkorb reverses this, and
 * trashinfolesen reads an info file back.
 */
#include "platform/papierkorb.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

#include "foundation/fileprimitives.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"
#include "foundation/uniquefd.h"

namespace kb {

namespace {

// Must be the first non-empty line of every info file; trashinfolesen rejects a file whose first
// such line differs.
constexpr std::string_view kopfzeile = "[Trash Info]";

// Everything before the last slash: "." for a bare name and "/" for a name directly under the
// root; e.g. "/a" gives "/" and "a/b/c" gives "a/b".
std::string elternordner(const std::string& pfad) {
  const auto slash = pfad.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : pfad.substr(0, slash);
}

// Everything after the last slash; a path ending in "/" gives an empty name, which absoluterpfad
// refuses.
std::string letztername(const std::string& pfad) {
  const auto slash = pfad.find_last_of('/');
  return slash == std::string::npos ? pfad : pfad.substr(slash + 1);
}

// The folder of the home trash: $XDG_DATA_HOME/Trash, or ~/.local/share/Trash.
std::string heimpapierkorb() {
  // XDG_DATA_HOME counts only when it is absolute; otherwise HOME is used, and with no absolute
  // HOME the result is empty, which papierkorbwahl treats as no home trash.
  const char* daten = std::getenv("XDG_DATA_HOME");
  if (daten != nullptr && daten[0] == '/') return pfadplus(daten, "Trash");
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') return std::string();
  return pfadplus(pfadplus(home, ".local/share"), "Trash");
}

// The device of the folder, or of its nearest existing parent when it is not there yet.
bool geraetvon(std::string pfad, dev_t& geraet) {
  struct stat st {};
  // Walks up while components are missing, e.g. a Trash folder not made yet is judged by
  // ".local/share" or whatever above it exists; any error other than ENOENT fails.
  while (::stat(pfad.c_str(), &st) != 0) {
    if (errno != ENOENT || pfad == "/" || pfad.empty()) return false;
    pfad = elternordner(pfad);
  }
  geraet = st.st_dev;
  return true;
}

// A folder of the trash that only its user may enter: made when missing, refused when something
// else (a link, another user's folder, a file) is in its place.
bool eigenerordner(const std::string& pfad, std::string& fehler) {
  // EEXIST is accepted here because the lstat below checks what actually stands there.
  if (::mkdir(pfad.c_str(), 0700) != 0 && errno != EEXIST) {
    fehler = formattext(tr("Der Papierkorb %s kann nicht angelegt werden: %s"),
                        {pfad, errortext(errno)});
    return false;
  }
  struct stat st {};
  // lstat and not stat, so a symbolic link to a folder is refused instead of followed.
  if (::lstat(pfad.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    fehler = formattext(tr("Der Papierkorb %s ist kein Verzeichnis."), {pfad});
    return false;
  }
  if (st.st_uid != ::getuid()) {
    fehler =
        formattext(tr("Der Papierkorb %s ist kein eigenes Verzeichnis des Benutzers."), {pfad});
    return false;
  }
  return true;
}

bool papierkorbanlegen(const std::string& papierkorb, std::string& fehler) {
  if (!eigenerordner(papierkorb, fehler)) return false;
  return eigenerordner(pfadplus(papierkorb, "files"), fehler) &&
         eigenerordner(pfadplus(papierkorb, "info"), fehler);
}

// The top folder of the file system `ordner` lies on: the last folder upwards on the same device.
std::string obersterordner(std::string ordner, dev_t geraet) {
  // Stops at the last ancestor still on `geraet`; e.g. for "/media/u/stick/a" with the stick
  // mounted at "/media/u/stick", "/media/u" shows another device and "/media/u/stick" is returned.
  while (ordner != "/") {
    const std::string oben = elternordner(ordner);
    struct stat st {};
    if (::stat(oben.c_str(), &st) != 0 || st.st_dev != geraet) break;
    ordner = oben;
  }
  return ordner;
}

// The trash at the top of a file system: the administrator's $topdir/.Trash (a real folder with
// the sticky bit) with a folder per user, else the user's own $topdir/.Trash-$uid.
std::string obererpapierkorb(const std::string& topdir, std::string& fehler) {
  const std::string uid = std::to_string(::getuid());
  const std::string gemeinsam = pfadplus(topdir, ".Trash");
  struct stat st {};
  // The shared .Trash counts only as a real folder (lstat, so not a link) with the sticky bit; a
  // failure inside it is ignored and the user's own .Trash-$uid is tried instead.
  if (::lstat(gemeinsam.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX) != 0) {
    const std::string eigener = pfadplus(gemeinsam, uid);
    std::string ignoriert;
    if (papierkorbanlegen(eigener, ignoriert)) return eigener;
  }
  const std::string eigener = pfadplus(topdir, ".Trash-" + uid);
  if (!papierkorbanlegen(eigener, fehler)) return std::string();
  return eigener;
}

// The original path made absolute: the real path of its folder and its own name, so a link is
// trashed itself and not what it points to.
bool absoluterpfad(const std::string& datei, std::string& pfad, std::string& fehler) {
  // "." and ".." are refused because they name no entry of their own to move.
  const std::string name = letztername(datei);
  if (name.empty() || name == "." || name == "..") {
    fehler = formattext(tr("Ungültiger Dateiname: %s"), {datei});
    return false;
  }
  char echt[PATH_MAX];
  if (::realpath(elternordner(datei).c_str(), echt) == nullptr) {
    fehler = formattext(tr("Datei %s kann nicht untersucht werden: %s"), {datei, errortext(errno)});
    return false;
  }
  pfad = pfadplus(echt, name);
  return true;
}

std::string jetzt() {
  const std::time_t t = std::time(nullptr);
  std::tm ortszeit{};
  ::localtime_r(&t, &ortszeit);
  char text[32];
  // Local time without a zone offset, as YYYY-MM-DDThh:mm:ss: 19 characters within the 32-byte
  // buffer.
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &ortszeit);
  return text;
}

// The n-th name tried for `name` in a trash: "Lied.mp3", "Lied.2.mp3", "Lied.3.mp3" ...
std::string kandidat(const std::string& name, int n) {
  if (n == 1) return name;
  const auto punkt = name.find_last_of('.');
  // A name without a dot, or whose last dot is its first character, gets the number at the end:
  // ".bashrc" with n 3 gives ".bashrc.3".
  if (punkt == std::string::npos || punkt == 0) return name + "." + std::to_string(n);
  return name.substr(0, punkt) + "." + std::to_string(n) + name.substr(punkt);
}

bool allesschreiben(int fd, const std::string& text) {
  std::size_t geschrieben = 0;
  while (geschrieben < text.size()) {
    const ssize_t n = ::write(fd, text.data() + geschrieben, text.size() - geschrieben);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    geschrieben += static_cast<std::size_t>(n);
  }
  return true;
}

// The trash for a file on device `geraet`; `topdir` is set for a trash at the top of a file system
// (the folder its paths are relative to), left empty for the home trash.
std::string papierkorbwahl(const std::string& datei, dev_t geraet, std::string& topdir,
                           std::string& fehler) {
  const std::string heim = heimpapierkorb();
  dev_t heimgeraet = 0;
  // The home trash takes only files on its own device (or that of its nearest existing parent);
  // forcefolder makes its missing parent folders first.
  if (!heim.empty() && geraetvon(heim, heimgeraet) && heimgeraet == geraet) {
    if (!forcefolder(elternordner(heim))) {
      fehler = formattext(tr("Der Papierkorb %s kann nicht angelegt werden: %s"),
                          {heim, errortext(errno)});
      return std::string();
    }
    return papierkorbanlegen(heim, fehler) ? heim : std::string();
  }
  std::string pfad;
  if (!absoluterpfad(datei, pfad, fehler)) return std::string();
  // Otherwise the trash sits at the top of the file's own file system, found from the resolved
  // folder.
  topdir = obersterordner(elternordner(pfad), geraet);
  return obererpapierkorb(topdir, fehler);
}

}  // namespace

std::string RPapierkorbEintrag::dateipfad() const {
  return pfadplus(pfadplus(papierkorb, "files"), name);
}

std::string RPapierkorbEintrag::infopfad() const {
  return pfadplus(pfadplus(papierkorb, "info"), name + ".trashinfo");
}

std::string trashpfadkodieren(const std::string& pfad) {
  static constexpr char ziffern[] = "0123456789ABCDEF";
  std::string text;
  for (const char zeichen : pfad) {
    const auto byte = static_cast<unsigned char>(zeichen);
    // Only unreserved URI characters and "/" stay literal; e.g. "/a b" becomes "/a%20b".
    const bool frei = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                      (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' || byte == '.' ||
                      byte == '~' || byte == '/';
    if (frei) {
      text += zeichen;
    } else {
      text += '%';
      text += ziffern[byte >> 4];
      text += ziffern[byte & 15];
    }
  }
  return text;
}

bool trashpfaddekodieren(const std::string& text, std::string& pfad) {
  auto wert = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  pfad.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\0') return false;  // no path holds a NUL, coded or not
    if (text[i] != '%') {
      pfad += text[i];
      continue;
    }
    // An escape needs two hex digits after "%": "%2" at the end or "%G1" fails. Either case is
    // accepted, while the coding writes upper case.
    if (i + 2 >= text.size() || wert(text[i + 1]) < 0 || wert(text[i + 2]) < 0) return false;
    const int byte = wert(text[i + 1]) * 16 + wert(text[i + 2]);
    if (byte == 0) return false;
    pfad += static_cast<char>(byte);
    i += 2;
  }
  return true;
}

std::string papierkorbfuer(const std::string& datei, std::string& fehler) {
  struct stat st {};
  if (::lstat(datei.c_str(), &st) != 0) {
    fehler = formattext(tr("Datei %s kann nicht untersucht werden: %s"), {datei, errortext(errno)});
    return std::string();
  }
  std::string topdir;
  return papierkorbwahl(datei, st.st_dev, topdir, fehler);
}

bool papierkorbreservieren(const std::string& datei, RPapierkorbEintrag& eintrag,
                           std::string& fehler) {
  struct stat st {};
  if (::lstat(datei.c_str(), &st) != 0) {
    fehler = formattext(tr("Datei %s kann nicht untersucht werden: %s"), {datei, errortext(errno)});
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    fehler = formattext(tr("%s ist ein Verzeichnis und wird nicht in den Papierkorb verschoben."),
                        {datei});
    return false;
  }
  RPapierkorbEintrag neu;
  if (!absoluterpfad(datei, neu.original, fehler)) return false;
  std::string topdir;
  neu.papierkorb = papierkorbwahl(datei, st.st_dev, topdir, fehler);
  if (neu.papierkorb.empty()) return false;

  // The home trash records absolute paths; a trash at the top of a file system records them
  // relative to that top, so the disk keeps its trash when it is mounted elsewhere.
  std::string gespeichert = neu.original;
  if (!topdir.empty()) {
    // E.g. topdir "/media/u/stick" and original "/media/u/stick/a/b" store "a/b"; with topdir "/"
    // only the leading slash is cut.
    const std::string praefix = topdir == "/" ? "/" : topdir + "/";
    if (gespeichert.starts_with(praefix)) gespeichert = gespeichert.substr(praefix.size());
  }
  neu.loeschzeit = jetzt();
  const std::string inhalt = std::string(kopfzeile) + "\nPath=" + trashpfadkodieren(gespeichert) +
                             "\nDeletionDate=" + neu.loeschzeit + "\n";

  const std::string name = letztername(neu.original);
  // Tries "name", "name.2", "name.3" and so on up to 100000; creating the info file with O_EXCL is
  // what claims a name, so two processes cannot both take the same one.
  for (int n = 1; n <= 100000; ++n) {
    neu.name = kandidat(name, n);
    const std::string info = neu.infopfad();
    TUniqueFd fd(::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!fd.valid()) {
      if (errno == EEXIST) continue;
      fehler = formattext(tr("Die Papierkorb-Information %s kann nicht geschrieben werden: %s"),
                          {info, errortext(errno)});
      return false;
    }
    struct stat belegt {};
    if (::lstat(neu.dateipfad().c_str(), &belegt) == 0) {
      // An entry without its info file (another program's half-done work): leave both alone.
      fd.reset();
      ::unlink(info.c_str());
      continue;
    }
    // The info file is flushed before success is reported, so it is on disk before the file is
    // renamed beside it; a failed write or fsync removes it again and reports the errno saved
    // before that removal.
    if (!allesschreiben(fd.get(), inhalt) || ::fsync(fd.get()) != 0) {
      const int fehlernummer = errno;
      fd.reset();
      ::unlink(info.c_str());
      fehler = formattext(tr("Die Papierkorb-Information %s kann nicht geschrieben werden: %s"),
                          {info, errortext(fehlernummer)});
      return false;
    }
    fd.reset();
    eintrag = std::move(neu);
    return true;
  }
  fehler = formattext(tr("Datei %s kann nicht in den Papierkorb %s verschoben werden: %s"),
                      {datei, neu.papierkorb, errortext(EEXIST)});
  return false;
}

bool papierkorbeinlegen(const std::string& datei, const RPapierkorbEintrag& eintrag,
                        std::string& fehler) {
  // On failure the reserved info file goes again, so no info file is left for a file that never
  // arrived; errno is saved first because that removal may change it.
  if (renamenoreplace(datei, eintrag.dateipfad())) return true;
  const int fehlernummer = errno;
  papierkorbfreigeben(eintrag);
  fehler = formattext(tr("Datei %s kann nicht in den Papierkorb %s verschoben werden: %s"),
                      {datei, eintrag.papierkorb, errortext(fehlernummer)});
  return false;
}

void papierkorbfreigeben(const RPapierkorbEintrag& eintrag) {
  ::unlink(eintrag.infopfad().c_str());
}

bool inpapierkorb(const std::string& datei, RPapierkorbEintrag& eintrag, std::string& fehler) {
  RPapierkorbEintrag neu;
  if (!papierkorbreservieren(datei, neu, fehler) || !papierkorbeinlegen(datei, neu, fehler))
    return false;
  eintrag = std::move(neu);
  return true;
}

// The trash folder is two levels above the entry, e.g. ".../Trash/files/a.mp3" gives ".../Trash"
// and name "a.mp3"; loeschzeit stays empty.
RPapierkorbEintrag papierkorbeintrag(const std::string& dateipfad, const std::string& original) {
  RPapierkorbEintrag eintrag;
  eintrag.name = letztername(dateipfad);
  eintrag.papierkorb = elternordner(elternordner(dateipfad));
  eintrag.original = original;
  return eintrag;
}

bool auspapierkorb(const RPapierkorbEintrag& eintrag, std::string& fehler) {
  struct stat st {};
  // lstat, so even a dangling link at the original path counts as occupied.
  if (::lstat(eintrag.original.c_str(), &st) == 0) {
    fehler = formattext(tr("Am Ursprungsort %s liegt schon eine Datei, nichts wird ersetzt."),
                        {eintrag.original});
    return false;
  }
  if (!forcefolder(elternordner(eintrag.original))) {
    fehler = formattext(tr("Verzeichnis %s kann nicht angelegt werden: %s"),
                        {elternordner(eintrag.original), errortext(errno)});
    return false;
  }
  if (!renamenoreplace(eintrag.dateipfad(), eintrag.original)) {
    fehler = formattext(tr("Datei %s kann nicht aus dem Papierkorb zurückgeholt werden: %s"),
                        {eintrag.original, errortext(errno)});
    return false;
  }
  ::unlink(eintrag.infopfad().c_str());
  return true;
}

bool trashinfolesen(const std::string& infodatei, const std::string& topdir, std::string& original,
                    std::string& loeschzeit) {
  std::ifstream datei(infodatei, std::ios::binary);
  if (!datei) return false;
  std::string zeile;
  bool kopf = false;
  bool pfad = false;
  while (std::getline(datei, zeile)) {
    // A trailing CR is dropped so that files with CRLF line ends still match the header.
    if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
    if (zeile.empty()) continue;
    // The header must be the first non-empty line; no key is accepted before it.
    if (!kopf) {
      if (zeile != kopfzeile) return false;
      kopf = true;
      continue;
    }
    // Only keys of the first group are read; the next group header ends the scan.
    if (zeile.front() == '[') break;  // the next group
    if (zeile.starts_with("Path=")) {
      if (!trashpfaddekodieren(zeile.substr(5), original)) return false;
      if (original.empty()) return false;
      // A relative path is joined to `topdir`; an absolute one is taken as it stands.
      if (original.front() != '/') original = pfadplus(topdir, original);
      pfad = true;
    } else if (zeile.starts_with("DeletionDate=")) {
      // DeletionDate is kept as unchecked text, and a missing one leaves `loeschzeit` as it was;
      // only Path is required.
      loeschzeit = zeile.substr(13);
    }
  }
  return kopf && pfad;
}

}  // namespace kb
