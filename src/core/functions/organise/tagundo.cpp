#include "functions/organise/tagundo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
  // Not flushed here: a flush per file would cost more than the rewrite itself. The kept bytes
  // are in the page cache before the write starts, so a killed run loses nothing; the journal
  // flushes its folder (these files with it) when the run ends.
  const int error = errno;
  ok = ::close(nach.release()) == 0 && ok;
  if (!ok) {
    ::unlink(seitendatei.c_str());
    fehler = errortext(error != 0 ? error : EIO);
    seite_.clear();
  }
  return ok;
}

namespace {

constexpr std::int64_t kleinedatei = 1 << 16;  // below this the whole old file is kept
constexpr std::size_t probe = 4096;

// The first position in [0, n) where the blocks differ, or n.
std::size_t ersterunterschied(const char* a, const char* b, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return i;
  return n;
}

// Where the old file's middle (the audio) lies in the new one: the old bytes [a, e) are the new
// bytes [a + d, e + d). False when no common middle worth keeping apart was found.
bool ausrichten(int alt, std::int64_t basis, std::int64_t altgroesse, int neu,
                std::int64_t neugroesse, std::int64_t& a, std::int64_t& e, std::int64_t& d) {
  const std::int64_t x = altgroesse / 2;
  std::vector<char> muster(probe);
  if (!lesen(alt, muster.data(), probe, basis + x)) return false;
  std::vector<char> buffer(probe);
  auto passt = [&](std::int64_t versuch) {
    return x + versuch >= 0 && x + versuch + static_cast<std::int64_t>(probe) <= neugroesse &&
           lesen(neu, buffer.data(), probe, x + versuch) && buffer == muster;
  };
  // A tag write changes the size of the head tag, of the tail tag (the 128-byte block) or both.
  const std::int64_t diff = neugroesse - altgroesse;
  bool gefunden = false;
  for (const std::int64_t versuch : {diff, diff - 128, diff + 128, std::int64_t{0}}) {
    if (passt(versuch)) {
      d = versuch;
      gefunden = true;
      break;
    }
  }
  if (!gefunden) {
    // A head tag of another size than the change of the whole: looked for nearby.
    const std::int64_t weite = (1 << 20) + (diff < 0 ? -diff : diff);
    const std::int64_t von = std::max<std::int64_t>(0, x - weite);
    const std::int64_t bis = std::min(neugroesse, x + static_cast<std::int64_t>(probe) + weite);
    if (bis - von < static_cast<std::int64_t>(probe)) return false;
    std::vector<char> fenster(static_cast<std::size_t>(bis - von));
    if (!lesen(neu, fenster.data(), fenster.size(), von)) return false;
    const auto it = std::search(fenster.begin(), fenster.end(), muster.begin(), muster.end());
    if (it == fenster.end()) return false;
    d = von + (it - fenster.begin()) - x;
  }
  std::vector<char> ba(block);
  std::vector<char> bn(block);
  // Backwards from the probe to the first difference.
  a = x;
  while (a > 0 && a + d > 0) {
    const auto n = static_cast<std::size_t>(std::min<std::int64_t>({block, a, a + d}));
    if (!lesen(alt, ba.data(), n, basis + a - static_cast<std::int64_t>(n)) ||
        !lesen(neu, bn.data(), n, a + d - static_cast<std::int64_t>(n)))
      return false;
    std::size_t gleich = 0;
    while (gleich < n && ba[n - 1 - gleich] == bn[n - 1 - gleich]) ++gleich;
    a -= static_cast<std::int64_t>(gleich);
    if (gleich < n) break;
  }
  // Forwards from the probe to the first difference.
  e = x;
  while (e < altgroesse && e + d < neugroesse) {
    const auto n = static_cast<std::size_t>(
        std::min<std::int64_t>({block, altgroesse - e, neugroesse - e - d}));
    if (!lesen(alt, ba.data(), n, basis + e) || !lesen(neu, bn.data(), n, e + d)) return false;
    const std::size_t gleich = ersterunterschied(ba.data(), bn.data(), n);
    e += static_cast<std::int64_t>(gleich);
    if (gleich < n) break;
  }
  // Keeping apart pays only when the middle is most of the file.
  return e - a > altgroesse / 2;
}

}  // namespace

bool TTagSicherung::verdichten(const std::string& datei) {
  TUniqueFd alt(::open(seite_.c_str(), O_RDONLY | O_CLOEXEC));
  TUniqueFd neu(::open(datei.c_str(), O_RDONLY | O_CLOEXEC));
  if (!alt.valid() || !neu.valid()) return false;
  const auto k = kopflesen(alt.get());
  struct stat st {};
  if (!k || k->ende != 0 || k->kopf != k->altgroesse || k->altgroesse < kleinedatei ||
      ::fstat(neu.get(), &st) != 0)
    return false;
  const auto basis = static_cast<std::int64_t>(k->laenge);
  std::int64_t a = 0;
  std::int64_t e = 0;
  std::int64_t d = 0;
  if (!ausrichten(alt.get(), basis, k->altgroesse, neu.get(), st.st_size, a, e, d)) return false;

  // The kept head and tail with the middle of the new file must give the old file again.
  std::vector<char> buffer(block);
  std::uint32_t crc = 0xFFFFFFFFu;
  auto pruefe = [&](int fd, std::int64_t ab, std::int64_t anzahl) {
    while (anzahl > 0) {
      const auto n = static_cast<std::size_t>(std::min<std::int64_t>(anzahl, block));
      if (!lesen(fd, buffer.data(), n, ab)) return false;
      crc = crc32update(crc, buffer.data(), n);
      ab += static_cast<std::int64_t>(n);
      anzahl -= static_cast<std::int64_t>(n);
    }
    return true;
  };
  if (!pruefe(alt.get(), basis, a) || !pruefe(neu.get(), a + d, e - a) ||
      !pruefe(alt.get(), basis + e, k->altgroesse - e) || ~crc != k->altcrc)
    return false;

  RSicherungskopf knapp = *k;
  knapp.kopf = a;
  knapp.ende = k->altgroesse - e;
  knapp.verschiebung = d;
  const std::string temp = seite_ + ".neu";
  TUniqueFd aus(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (!aus.valid()) return false;
  const std::string kopf = kopftext(knapp);
  auto uebertrage = [&](std::int64_t ab, std::int64_t anzahl) {
    while (anzahl > 0) {
      const auto n = static_cast<std::size_t>(std::min<std::int64_t>(anzahl, block));
      if (!lesen(alt.get(), buffer.data(), n, ab) || !schreiben(aus.get(), buffer.data(), n))
        return false;
      ab += static_cast<std::int64_t>(n);
      anzahl -= static_cast<std::int64_t>(n);
    }
    return true;
  };
  bool ok = schreiben(aus.get(), kopf.data(), kopf.size()) && uebertrage(basis, a) &&
            uebertrage(basis + e, knapp.ende);
  ok = ::close(aus.release()) == 0 && ok;
  // The whole old file stays until its short form is complete.
  if (!ok || ::rename(temp.c_str(), seite_.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

std::string TTagSicherung::nachher(const std::string& datei) {
  const auto neu = groesseundcrc(datei);
  if (!neu) return std::string();
  verdichten(datei);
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

bool tagszurueck(const std::string& datei, const std::string& seitendatei, std::string& fehler) {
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
