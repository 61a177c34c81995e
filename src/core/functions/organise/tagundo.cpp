#include "functions/organise/tagundo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <vector>

#include "foundation/fileprimitives.h"
#include "foundation/replacingfile.h"
#include "foundation/texts.h"
#include "foundation/uniquefd.h"
#include "functions/duplicates/crc32.h"

namespace kb::organise {

namespace {

constexpr std::string_view sicherungskennung = "KBTAGS1";
constexpr std::size_t block = 1 << 16;

// The head of a side file: how the old file is rebuilt from its kept head and tail and the
// middle of the file as the run left it (found there `verschiebung` bytes further on).
struct RSicherungskopf {
  std::int64_t altgroesse = 0;
  std::uint32_t altcrc = 0;
  std::int64_t altmtime = 0;
  std::int64_t kopf = 0;  // old bytes from the start
  std::int64_t ende = 0;  // old bytes at the end
  std::int64_t verschiebung = 0;
  std::size_t laenge = 0;  // length of this head in the side file
};

// Every number has a fixed width, so the head written before the copy (with the CRC still
// unknown) has the length of the final one.
std::string kopftext(const RSicherungskopf& k) {
  std::string text(sicherungskennung);
  char feld[32];
  for (const std::int64_t wert : {k.altgroesse, static_cast<std::int64_t>(k.altcrc), k.altmtime,
                                  k.kopf, k.ende, k.verschiebung}) {
    std::snprintf(feld, sizeof feld, " %+021lld", static_cast<long long>(wert));
    text += feld;
  }
  return text + "\n";
}

std::optional<RSicherungskopf> kopflesen(int fd) {
  char buffer[256];
  const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
  if (n <= 0) return std::nullopt;
  const std::string_view text(buffer, static_cast<std::size_t>(n));
  const std::size_t zeilenende = text.find('\n');
  if (zeilenende == std::string_view::npos) return std::nullopt;
  std::vector<std::int64_t> werte;
  std::size_t pos = sicherungskennung.size();
  if (!text.starts_with(sicherungskennung)) return std::nullopt;
  while (pos < zeilenende) {
    if (text[pos] != ' ') return std::nullopt;
    const std::size_t ende = std::min(text.find(' ', pos + 1), zeilenende);
    const auto wert = parseint64(text.substr(pos + 1, ende - pos - 1));
    if (!wert) return std::nullopt;
    werte.push_back(*wert);
    pos = ende;
  }
  if (werte.size() != 6) return std::nullopt;
  RSicherungskopf k{
      werte[0],      static_cast<std::uint32_t>(werte[1]), werte[2], werte[3], werte[4], werte[5],
      zeilenende + 1};
  if (k.altgroesse < 0 || k.kopf < 0 || k.ende < 0 || k.kopf + k.ende > k.altgroesse)
    return std::nullopt;
  return k;
}

bool lesen(int fd, void* ziel, std::size_t anzahl, std::int64_t position) {
  auto* p = static_cast<char*>(ziel);
  while (anzahl > 0) {
    const ssize_t n = ::pread(fd, p, anzahl, position);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    anzahl -= static_cast<std::size_t>(n);
    position += n;
  }
  return true;
}

bool schreiben(int fd, const void* daten, std::size_t anzahl) {
  const auto* p = static_cast<const char*>(daten);
  while (anzahl > 0) {
    const ssize_t n = ::write(fd, p, anzahl);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    anzahl -= static_cast<std::size_t>(n);
  }
  return true;
}

// Size and CRC-32 of a whole file.
std::optional<std::pair<std::int64_t, std::uint32_t>> groesseundcrc(const std::string& datei) {
  TUniqueFd fd(::open(datei.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) return std::nullopt;
  std::vector<char> buffer(block);
  std::uint32_t crc = 0xFFFFFFFFu;
  std::int64_t groesse = 0;
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    crc = crc32update(crc, buffer.data(), static_cast<std::size_t>(n));
    groesse += n;
  }
  return std::make_pair(groesse, ~crc);
}

}  // namespace

bool TTagSicherung::vorher(const std::string& datei, const std::string& seitendatei,
                           std::string& fehler) {
  datei_ = datei;
  seite_ = seitendatei;
  TUniqueFd von(::open(datei.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat st {};
  if (!von.valid() || ::fstat(von.get(), &st) != 0) {
    fehler = errortext(errno);
    return false;
  }
  TUniqueFd nach(::open(seitendatei.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (!nach.valid()) {
    fehler = errortext(errno);
    return false;
  }
  // The whole file first (head = everything); the CRC of the old file is known at the end.
  RSicherungskopf k;
  k.altgroesse = st.st_size;
  k.altmtime = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  k.kopf = st.st_size;
  const std::string platzhalter = kopftext(k);
  std::vector<char> buffer(block);
  std::uint32_t crc = 0xFFFFFFFFu;
  std::int64_t gelesen = 0;
  bool ok = ::pwrite(nach.get(), platzhalter.data(), platzhalter.size(), 0) ==
                static_cast<ssize_t>(platzhalter.size()) &&
            ::lseek(nach.get(), static_cast<off_t>(platzhalter.size()), SEEK_SET) >= 0;
  while (ok) {
    const ssize_t n = ::read(von.get(), buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    crc = crc32update(crc, buffer.data(), static_cast<std::size_t>(n));
    gelesen += n;
    ok = schreiben(nach.get(), buffer.data(), static_cast<std::size_t>(n));
  }
  k.altcrc = ~crc;
  // The file changed size while it was read: what was kept is not the file.
  ok = ok && gelesen == k.altgroesse;
  const std::string kopf = kopftext(k);
  ok = ok && ::pwrite(nach.get(), kopf.data(), kopf.size(), 0) == static_cast<ssize_t>(kopf.size());
  ok = ok && ::fsync(nach.get()) == 0;
  const int error = errno;
  ok = ::close(nach.release()) == 0 && ok;
  if (!ok) {
    ::unlink(seitendatei.c_str());
    fehler = errortext(error != 0 ? error : EIO);
    seite_.clear();
  }
  return ok;
}

std::string TTagSicherung::nachher(const std::string& datei) {
  const auto neu = groesseundcrc(datei);
  if (!neu) return std::string();
  return std::to_string(neu->first) + ":" + std::to_string(neu->second);
}

void TTagSicherung::verwerfen() {
  if (!seite_.empty()) ::unlink(seite_.c_str());
  seite_.clear();
}

bool tagsnochda(const std::string& datei, std::string_view extra) {
  const auto neu = groesseundcrc(datei);
  return neu && !extra.empty() &&
         extra == std::to_string(neu->first) + ":" + std::to_string(neu->second);
}

bool tagszurueck(const std::string& datei, const std::string& seitendatei, std::string_view extra,
                 std::string& fehler) {
  (void)extra;
  TUniqueFd seite(::open(seitendatei.c_str(), O_RDONLY | O_CLOEXEC));
  if (!seite.valid()) {
    fehler = errortext(errno);
    return false;
  }
  const auto k = kopflesen(seite.get());
  TUniqueFd jetzt(::open(datei.c_str(), O_RDONLY | O_CLOEXEC));
  if (!k || !jetzt.valid()) {
    fehler = errortext(k ? errno : EINVAL);
    return false;
  }
  TReplacingFile ziel;
  if (!ziel.open(datei)) {
    fehler = errortext(ziel.error());
    return false;
  }
  std::vector<char> buffer(block);
  std::uint32_t crc = 0xFFFFFFFFu;
  auto kopiere = [&](int fd, std::int64_t ab, std::int64_t anzahl) {
    while (anzahl > 0) {
      const auto stueck = static_cast<std::size_t>(std::min<std::int64_t>(anzahl, block));
      if (!lesen(fd, buffer.data(), stueck, ab)) return false;
      crc = crc32update(crc, buffer.data(), stueck);
      if (!ziel.write(std::string_view(buffer.data(), stueck))) return false;
      ab += static_cast<std::int64_t>(stueck);
      anzahl -= static_cast<std::int64_t>(stueck);
    }
    return true;
  };
  const std::int64_t mitte = k->altgroesse - k->kopf - k->ende;
  const auto basis = static_cast<std::int64_t>(k->laenge);
  bool ok = kopiere(seite.get(), basis, k->kopf) &&
            kopiere(jetzt.get(), k->kopf + k->verschiebung, mitte) &&
            kopiere(seite.get(), basis + k->kopf, k->ende);
  if (!ok) {
    fehler = errortext(ziel.error() != 0 ? ziel.error() : EIO);
    return false;
  }
  // Only the file as it was goes back; anything else stays as the run left it.
  if (~crc != k->altcrc) {
    ziel.discard();
    fehler = tr("Die gesicherten Bytes ergeben nicht mehr die alte Datei.");
    return false;
  }
  if (!ziel.commit()) {
    fehler = errortext(ziel.error());
    return false;
  }
  const timespec zeiten[2] = {
      {0, UTIME_OMIT},
      {static_cast<time_t>(k->altmtime / 1000000000), static_cast<long>(k->altmtime % 1000000000)}};
  ::utimensat(AT_FDCWD, datei.c_str(), zeiten, 0);
  return true;
}

}  // namespace kb::organise
