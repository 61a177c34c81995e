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
#include "foundation/texts.h"
#include "foundation/uniquefd.h"
#include "functions/duplicates/crc32.h"
#include "tags/datahandler.h"

namespace kb::organise {

namespace {

constexpr std::string_view sicherungskennung = "KBTAGS1";
// Written before the write: the old head and tail, the offset of the middle still to be found.
constexpr std::string_view vorlaeufigkennung = "KBTAGSV";
static_assert(sicherungskennung.size() == vorlaeufigkennung.size());
constexpr std::size_t block = 1 << 16;
constexpr std::int64_t kleinedatei = 1 << 16;  // below this the whole old file is kept
constexpr std::size_t probe = 4096;

// The head of a side file: how the old file is rebuilt from its kept head and tail and the
// middle of the file as the run left it (found there `verschiebung` bytes further on).
struct RSicherungskopf {
  std::int64_t altgroesse = 0;
  std::uint32_t altcrc = 0;
  std::int64_t altmtime = 0;
  std::int64_t kopf = 0;  // old bytes from the start
  std::int64_t ende = 0;  // old bytes at the end
  std::int64_t verschiebung = 0;
  bool vorlaeufig = false;  // `verschiebung` not yet known
  std::size_t laenge = 0;   // length of this head in the side file
};

// Every number has a fixed width, so the head written before the copy (with the CRC still
// unknown) and the provisional one have the length of the final one.
std::string kopftext(const RSicherungskopf& k) {
  std::string text(k.vorlaeufig ? vorlaeufigkennung : sicherungskennung);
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
  const bool vorlaeufig = text.starts_with(vorlaeufigkennung);
  if (!vorlaeufig && !text.starts_with(sicherungskennung)) return std::nullopt;
  while (pos < zeilenende) {
    if (text[pos] != ' ') return std::nullopt;
    const std::size_t ende = std::min(text.find(' ', pos + 1), zeilenende);
    const auto wert = parseint64(text.substr(pos + 1, ende - pos - 1));
    if (!wert) return std::nullopt;
    werte.push_back(*wert);
    pos = ende;
  }
  if (werte.size() != 6) return std::nullopt;
  RSicherungskopf k{werte[0],   static_cast<std::uint32_t>(werte[1]),
                    werte[2],   werte[3],
                    werte[4],   werte[5],
                    vorlaeufig, zeilenende + 1};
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

// Writes at `position`, or at the file's offset when it is negative.
bool schreibenbei(int fd, const void* daten, std::size_t anzahl, std::int64_t position) {
  const auto* p = static_cast<const char*>(daten);
  while (anzahl > 0) {
    const ssize_t n = position < 0 ? ::write(fd, p, anzahl) : ::pwrite(fd, p, anzahl, position);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    anzahl -= static_cast<std::size_t>(n);
    if (position >= 0) position += n;
  }
  return true;
}

bool schreiben(int fd, const void* daten, std::size_t anzahl) {
  return schreibenbei(fd, daten, anzahl, -1);
}

// Feeds `anzahl` bytes of `fd` from `ab` into the running CRC.
// Reads `anzahl` bytes of `fd` from `ab` block by block into `buffer` and hands each block to
// `je`; false when a read or `je` failed.
template <typename F>
bool blockweise(int fd, std::int64_t ab, std::int64_t anzahl, std::vector<char>& buffer, F je) {
  while (anzahl > 0) {
    const auto n = static_cast<std::size_t>(std::min<std::int64_t>(anzahl, block));
    if (!lesen(fd, buffer.data(), n, ab) || !je(buffer.data(), n)) return false;
    ab += static_cast<std::int64_t>(n);
    anzahl -= static_cast<std::int64_t>(n);
  }
  return true;
}

bool crcdazu(int fd, std::int64_t ab, std::int64_t anzahl, std::uint32_t& crc,
             std::vector<char>& buffer) {
  return blockweise(fd, ab, anzahl, buffer, [&](const char* daten, std::size_t n) {
    crc = crc32update(crc, daten, n);
    return true;
  });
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

// The first position in [0, n) where the blocks differ, or n.
std::size_t ersterunterschied(const char* a, const char* b, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return i;
  return n;
}

// Whether the writer can give its new file the place of the old one by a rename, leaving the
// old file untouched: not when other names share it, nor when the new file cannot be given
// its owner and group (the writer copies the new content into the old file then).
bool wirdersetzt(const struct stat& st) {
  if (st.st_nlink != 1) return false;
  const uid_t ich = ::geteuid();
  if (ich == 0) return true;
  if (st.st_uid != ich) return false;
  if (st.st_gid == ::getegid()) return true;
  const int anzahl = ::getgroups(0, nullptr);
  if (anzahl <= 0) return false;
  std::vector<gid_t> gruppen(static_cast<std::size_t>(anzahl));
  const int n = ::getgroups(anzahl, gruppen.data());
  return n > 0 && std::find(gruppen.begin(), gruppen.begin() + n, st.st_gid) != gruppen.begin() + n;
}

// CRC-32 arithmetic modulo the (reflected) polynomial: the CRC of two pieces joined follows
// from theirs, so the bytes a check shares with another are read and summed once.
std::uint32_t malmodp(std::uint32_t a, std::uint32_t b) {
  std::uint32_t produkt = 0;
  // Bit 31 stands for x^0; b runs through b * x^i as a is walked term by term.
  for (std::uint32_t m = 1u << 31; m != 0; m >>= 1) {
    if ((a & m) != 0) produkt ^= b;
    b = (b & 1) != 0 ? (b >> 1) ^ 0xEDB88320u : b >> 1;
  }
  return produkt;
}

// x^(8n) modulo the polynomial: n zero bytes appended.
std::uint32_t xhoch8n(std::int64_t n) {
  std::uint32_t ergebnis = 1u << 31;
  std::uint32_t quadrat = 1u << 23;  // x^8
  for (; n > 0; n >>= 1) {
    if ((n & 1) != 0) ergebnis = malmodp(quadrat, ergebnis);
    quadrat = malmodp(quadrat, quadrat);
  }
  return ergebnis;
}

// The CRC-32 of piece a followed by piece b of `laengeb` bytes.
std::uint32_t crcverbunden(std::uint32_t crca, std::uint32_t crcb, std::int64_t laengeb) {
  return malmodp(xhoch8n(laengeb), crca) ^ crcb;
}

// The CRC-32 of `anzahl` bytes of `fd` from `ab`; nullopt when they cannot be read.
std::optional<std::uint32_t> crcvon(int fd, std::int64_t ab, std::int64_t anzahl,
                                    std::vector<char>& buffer) {
  std::uint32_t crc = 0xFFFFFFFFu;
  if (!crcdazu(fd, ab, anzahl, crc, buffer)) return std::nullopt;
  return ~crc;
}

// Whether the kept head and tail in `seite` with the new file's bytes from `kopf + d` give the
// old file again (by its CRC). With `ganz` the rest of the new file is read too and its size
// and CRC are left there.
bool ergibtalt(int seite, const RSicherungskopf& k, int neu, std::int64_t neugroesse,
               std::int64_t d, std::optional<std::pair<std::int64_t, std::uint32_t>>* ganz) {
  const std::int64_t von = k.kopf + d;
  const std::int64_t bis = k.altgroesse - k.ende + d;
  if (von < 0 || bis > neugroesse) return false;
  const auto basis = static_cast<std::int64_t>(k.laenge);
  std::vector<char> buffer(block);
  const auto kopf = crcvon(seite, basis, k.kopf, buffer);
  const auto ende = crcvon(seite, basis + k.kopf, k.ende, buffer);
  const auto mitte = crcvon(neu, von, bis - von, buffer);
  if (!kopf || !ende || !mitte) return false;
  if (ganz != nullptr && !ganz->has_value()) {
    const auto vorn = crcvon(neu, 0, von, buffer);
    const auto hinten = crcvon(neu, bis, neugroesse - bis, buffer);
    if (vorn && hinten)
      *ganz = std::make_pair(neugroesse, crcverbunden(crcverbunden(*vorn, *mitte, bis - von),
                                                      *hinten, neugroesse - bis));
  }
  return crcverbunden(crcverbunden(*kopf, *mitte, bis - von), *ende, k.ende) == k.altcrc;
}

// Where the old middle lies in the new file when only the old head and tail are kept: at the
// offsets a tag write gives (the change of the size, with or without the 128-byte block at the
// end changed alongside), else where the end of the kept head turns up nearby. Each candidate
// must show the ends of the kept head and of the middle in their places and give the old file
// again by its CRC.
std::optional<std::int64_t> mittesuchen(
    int seite, const RSicherungskopf& k, int neu, std::int64_t neugroesse,
    std::optional<std::pair<std::int64_t, std::uint32_t>>* ganz) {
  const auto basis = static_cast<std::int64_t>(k.laenge);
  const auto p = static_cast<std::size_t>(
      std::min<std::int64_t>({static_cast<std::int64_t>(probe), k.kopf, k.ende}));
  if (p == 0 || k.kopf + k.ende >= k.altgroesse) return std::nullopt;
  std::vector<char> kopfende(p);
  std::vector<char> endeanfang(p);
  if (!lesen(seite, kopfende.data(), p, basis + k.kopf - static_cast<std::int64_t>(p)) ||
      !lesen(seite, endeanfang.data(), p, basis + k.kopf))
    return std::nullopt;
  const std::int64_t mitteende = k.altgroesse - k.ende;
  std::vector<char> buffer(p);
  auto zeigt = [&](const std::vector<char>& muster, std::int64_t position) {
    return position >= 0 && position + static_cast<std::int64_t>(p) <= neugroesse &&
           lesen(neu, buffer.data(), p, position) && buffer == muster;
  };
  std::vector<std::int64_t> versucht;
  int pruefungen = 0;
  auto versuche = [&](std::int64_t d) {
    if (std::find(versucht.begin(), versucht.end(), d) != versucht.end()) return false;
    versucht.push_back(d);
    // Each full check reads the file; a few are enough for any offset a write gives.
    if (pruefungen >= 4 || !zeigt(kopfende, k.kopf - static_cast<std::int64_t>(p) + d) ||
        !zeigt(endeanfang, mitteende + d))
      return false;
    ++pruefungen;
    return ergibtalt(seite, k, neu, neugroesse, d, ganz);
  };
  const std::int64_t diff = neugroesse - k.altgroesse;
  for (const std::int64_t d : {diff, diff - 128, diff + 128, std::int64_t{0}})
    if (versuche(d)) return d;
  // A head tag of another size than the change of the whole: looked for nearby.
  const std::int64_t weite = (1 << 20) + (diff < 0 ? -diff : diff);
  const std::int64_t von = std::max<std::int64_t>(0, k.kopf - weite);
  const std::int64_t bis = std::min(neugroesse, k.kopf + weite);
  if (bis - von < static_cast<std::int64_t>(p)) return std::nullopt;
  std::vector<char> fenster(static_cast<std::size_t>(bis - von));
  if (!lesen(neu, fenster.data(), fenster.size(), von)) return std::nullopt;
  // Audio that repeats itself matches in many places: only the first few are tried.
  int fundstellen = 0;
  for (auto it = fenster.begin();; ++it) {
    it = std::search(it, fenster.end(), kopfende.begin(), kopfende.end());
    if (it == fenster.end() || pruefungen >= 4 || ++fundstellen > 1024) return std::nullopt;
    const std::int64_t d = von + (it - fenster.begin()) + static_cast<std::int64_t>(p) - k.kopf;
    if (versuche(d)) return d;
  }
}

// The old bytes before old position `a` against the new bytes before `a + d`: `a` moves back
// while they agree. The old byte at position p lies at `versatz + p` in `alt`.
bool rueckwaerts(int alt, std::int64_t versatz, int neu, std::int64_t d, std::int64_t& a) {
  std::vector<char> ba(block);
  std::vector<char> bn(block);
  while (a > 0 && a + d > 0) {
    const auto n = static_cast<std::size_t>(std::min<std::int64_t>({block, a, a + d}));
    if (!lesen(alt, ba.data(), n, versatz + a - static_cast<std::int64_t>(n)) ||
        !lesen(neu, bn.data(), n, a + d - static_cast<std::int64_t>(n)))
      return false;
    std::size_t gleich = 0;
    while (gleich < n && ba[n - 1 - gleich] == bn[n - 1 - gleich]) ++gleich;
    a -= static_cast<std::int64_t>(gleich);
    if (gleich < n) break;
  }
  return true;
}

// The same forwards from old position `e` against new position `e + d`.
bool vorwaerts(int alt, std::int64_t versatz, std::int64_t altgroesse, int neu,
               std::int64_t neugroesse, std::int64_t d, std::int64_t& e) {
  std::vector<char> ba(block);
  std::vector<char> bn(block);
  while (e < altgroesse && e + d < neugroesse) {
    const auto n = static_cast<std::size_t>(
        std::min<std::int64_t>({block, altgroesse - e, neugroesse - e - d}));
    if (!lesen(alt, ba.data(), n, versatz + e) || !lesen(neu, bn.data(), n, e + d)) return false;
    const std::size_t gleich = ersterunterschied(ba.data(), bn.data(), n);
    e += static_cast<std::int64_t>(gleich);
    if (gleich < n) break;
  }
  return true;
}

// The kept head and tail of a verified side file narrowed to what differs from the new file
// (the old bytes up to where the shared middle begins and from where it ends), written beside
// it and put in its place. False leaves the side file as it was (also when little would be
// saved).
bool eingrenzen(const std::string& seitendatei, int seite, const RSicherungskopf& k, int neu,
                std::int64_t neugroesse) {
  const auto basis = static_cast<std::int64_t>(k.laenge);
  const std::int64_t d = k.verschiebung;
  const std::int64_t mitteende = k.altgroesse - k.ende;
  // Backwards from the end of the kept head and forwards from the start of the kept tail to
  // the first difference.
  std::int64_t a = k.kopf;
  std::int64_t e = mitteende;
  if (!rueckwaerts(seite, basis, neu, d, a) ||
      !vorwaerts(seite, basis + k.kopf - mitteende, k.altgroesse, neu, neugroesse, d, e))
    return false;
  // A side file written anew costs more than a few kept bytes too many.
  if ((k.kopf - a) + (e - mitteende) < static_cast<std::int64_t>(block)) return false;
  RSicherungskopf knapp = k;
  knapp.kopf = a;
  knapp.ende = k.altgroesse - e;
  const std::string temp = seitendatei + ".neu";
  TUniqueFd aus(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (!aus.valid()) return false;
  std::vector<char> buffer(block);
  auto uebertrage = [&](std::int64_t ab, std::int64_t anzahl) {
    return blockweise(seite, ab, anzahl, buffer, [&](const char* daten, std::size_t n) {
      return schreiben(aus.get(), daten, n);
    });
  };
  const std::string kopf = kopftext(knapp);
  bool ok = schreiben(aus.get(), kopf.data(), kopf.size()) && uebertrage(basis, a) &&
            uebertrage(basis + k.kopf + e - mitteende, knapp.ende);
  ok = ::close(aus.release()) == 0 && ok;
  if (!ok || ::rename(temp.c_str(), seitendatei.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace

bool TTagSicherung::vorher(const std::string& datei, const std::string& seitendatei,
                           RTagRahmen rahmen, std::string& fehler) {
  seite_ = seitendatei;
  alt_.reset();
  vorlaeufig_ = false;
  ganz_ = false;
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
  RSicherungskopf k;
  k.altgroesse = st.st_size;
  k.altmtime = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  k.kopf = st.st_size;
  // Head and tail only where the rest stays readable in the old file until the write is
  // settled; the whole file otherwise (the CRC of the old file is known at the end).
  if (rahmen.kopf > 0 && rahmen.ende > 0 && st.st_size >= kleinedatei &&
      rahmen.kopf + rahmen.ende < st.st_size && wirdersetzt(st)) {
    k.kopf = rahmen.kopf;
    k.ende = rahmen.ende;
    k.vorlaeufig = true;
  }
  const auto basis = static_cast<std::int64_t>(kopftext(k).size());
  const std::int64_t endeab = k.altgroesse - k.ende;
  std::vector<char> buffer(block);
  std::uint32_t crc = 0xFFFFFFFFu;
  std::int64_t gelesen = 0;
  bool ok = true;
  while (ok) {
    const ssize_t n = ::read(von.get(), buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    crc = crc32update(crc, buffer.data(), static_cast<std::size_t>(n));
    // The parts of this block that belong to the kept head or tail.
    const std::int64_t bis = gelesen + n;
    if (gelesen < k.kopf)
      ok = schreibenbei(nach.get(), buffer.data(),
                        static_cast<std::size_t>(std::min(bis, k.kopf) - gelesen), basis + gelesen);
    if (ok && bis > endeab && k.ende > 0) {
      const std::int64_t ab = std::max(gelesen, endeab);
      ok = ab + (bis - ab) <= k.altgroesse &&
           schreibenbei(nach.get(), buffer.data() + (ab - gelesen),
                        static_cast<std::size_t>(bis - ab), basis + k.kopf + (ab - endeab));
    }
    gelesen = bis;
  }
  k.altcrc = ~crc;
  // The file changed size while it was read: what was kept is not the file.
  ok = ok && gelesen == k.altgroesse;
  const std::string kopf = kopftext(k);
  ok = ok && schreibenbei(nach.get(), kopf.data(), kopf.size(), 0);
  // Not flushed here: a flush per file would cost more than the rewrite itself. The kept bytes
  // are in the page cache before the write starts, so a killed run loses nothing; the journal
  // flushes its folder (these files with it) when the run ends.
  const int error = errno;
  ok = ::close(nach.release()) == 0 && ok;
  if (!ok) {
    ::unlink(seitendatei.c_str());
    fehler = errortext(error != 0 ? error : EIO);
    seite_.clear();
    return false;
  }
  if (k.vorlaeufig) {
    alt_ = std::move(von);
    vorlaeufig_ = true;
  }
  ganz_ = !k.vorlaeufig;
  return true;
}

bool TTagSicherung::abschliessen(const std::string& datei, std::optional<RGroesseCrc>* neu) {
  if (!vorlaeufig_) return true;
  TUniqueFd seite(::open(seite_.c_str(), O_RDWR | O_CLOEXEC));
  TUniqueFd jetzt(::open(datei.c_str(), O_RDONLY | O_CLOEXEC));
  std::optional<RSicherungskopf> k;
  struct stat st {};
  if (seite.valid()) k = kopflesen(seite.get());
  if (!k || !k->vorlaeufig) return false;
  std::optional<std::int64_t> d;
  if (jetzt.valid() && ::fstat(jetzt.get(), &st) == 0)
    d = mittesuchen(seite.get(), *k, jetzt.get(), st.st_size, neu);
  if (d) {
    // Verified: the offset makes the kept head and tail final, narrowed to what differs.
    k->vorlaeufig = false;
    k->verschiebung = *d;
    const std::string kopf = kopftext(*k);
    if (!eingrenzen(seite_, seite.get(), *k, jetzt.get(), st.st_size) &&
        !schreibenbei(seite.get(), kopf.data(), kopf.size(), 0))
      return false;
    vorlaeufig_ = false;
    alt_.reset();
    return true;
  }
  return ganzbehalten();
}

bool TTagSicherung::ganzbehalten() {
  TUniqueFd seite(::open(seite_.c_str(), O_RDONLY | O_CLOEXEC));
  std::optional<RSicherungskopf> k;
  if (seite.valid()) k = kopflesen(seite.get());
  if (!k || !alt_.valid()) return false;
  // The old file is whole but for its end, which the write may have changed in place; that
  // end is in the kept tail.
  RSicherungskopf ganz = *k;
  ganz.vorlaeufig = false;
  ganz.kopf = k->altgroesse;
  ganz.ende = 0;
  ganz.verschiebung = 0;
  const std::string temp = seite_ + ".neu";
  TUniqueFd aus(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (!aus.valid()) return false;
  std::vector<char> buffer(block);
  std::uint32_t crc = 0xFFFFFFFFu;
  auto uebertrage = [&](int fd, std::int64_t ab, std::int64_t anzahl) {
    return blockweise(fd, ab, anzahl, buffer, [&](const char* daten, std::size_t n) {
      crc = crc32update(crc, daten, n);
      return schreiben(aus.get(), daten, n);
    });
  };
  const std::string kopf = kopftext(ganz);
  bool ok = schreiben(aus.get(), kopf.data(), kopf.size()) &&
            uebertrage(alt_.get(), 0, k->altgroesse - k->ende) &&
            uebertrage(seite.get(), static_cast<std::int64_t>(k->laenge) + k->kopf, k->ende) &&
            ~crc == k->altcrc;
  ok = ::close(aus.release()) == 0 && ok;
  // Only the old file itself replaces the provisional head and tail.
  if (!ok || ::rename(temp.c_str(), seite_.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  vorlaeufig_ = false;
  ganz_ = true;
  alt_.reset();
  return true;
}

namespace {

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
  // Backwards and forwards from the probe to the first difference.
  a = x;
  e = x;
  if (!rueckwaerts(alt, basis, neu, d, a) ||
      !vorwaerts(alt, basis, altgroesse, neu, neugroesse, d, e))
    return false;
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
    return crcdazu(fd, ab, anzahl, crc, buffer);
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
    return blockweise(alt.get(), ab, anzahl, buffer, [&](const char* daten, std::size_t n) {
      return schreiben(aus.get(), daten, n);
    });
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
  std::optional<RGroesseCrc> neu;
  abschliessen(datei, &neu);
  if (!neu) neu = groesseundcrc(datei);
  if (!neu) return std::string();
  // A whole copy (kept before the write, or from the old file after it) is narrowed now.
  if (ganz_) verdichten(datei);
  return std::to_string(neu->first) + ":" + std::to_string(neu->second);
}

bool TTagSicherung::festmachen(const std::string& datei) {
  return abschliessen(datei, nullptr);
}

void TTagSicherung::verwerfen() {
  alt_.reset();
  vorlaeufig_ = false;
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
  auto k = kopflesen(seite.get());
  TUniqueFd jetzt(::open(datei.c_str(), O_RDONLY | O_CLOEXEC));
  if (!k || !jetzt.valid()) {
    fehler = errortext(k ? errno : EINVAL);
    return false;
  }
  // Kept before a write whose outcome was not settled: the middle is looked for.
  if (k->vorlaeufig) {
    struct stat st {};
    std::optional<std::int64_t> d;
    if (::fstat(jetzt.get(), &st) == 0)
      d = mittesuchen(seite.get(), *k, jetzt.get(), st.st_size, nullptr);
    if (!d) {
      fehler = tr("Die gesicherten Bytes ergeben nicht mehr die alte Datei.");
      return false;
    }
    k->verschiebung = *d;
  }
  // Through the temporary file of the tag writers: a file with several names gets the old bytes
  // back into its own inode (every name sees them again), owner, mode and extended attributes
  // stay, and a link is followed to its target.
  try {
    TTempFile ziel;
    ziel.create(TAdvancedDatahandler::FIO_createtmpfilename(datei));
    std::vector<char> buffer(block);
    std::uint32_t crc = 0xFFFFFFFFu;
    auto kopiere = [&](int fd, std::int64_t ab, std::int64_t anzahl) {
      return blockweise(fd, ab, anzahl, buffer, [&](const char* daten, std::size_t n) {
        crc = crc32update(crc, daten, n);
        ziel.write(reinterpret_cast<const std::uint8_t*>(daten), n);
        return true;
      });
    };
    const std::int64_t mitte = k->altgroesse - k->kopf - k->ende;
    const auto basis = static_cast<std::int64_t>(k->laenge);
    if (!kopiere(seite.get(), basis, k->kopf) ||
        !kopiere(jetzt.get(), k->kopf + k->verschiebung, mitte) ||
        !kopiere(seite.get(), basis + k->kopf, k->ende)) {
      fehler = errortext(EIO);
      return false;
    }
    // Only the file as it was goes back; anything else stays as the run left it.
    if (~crc != k->altcrc) {
      fehler = tr("Die gesicherten Bytes ergeben nicht mehr die alte Datei.");
      return false;
    }
    ziel.replace(datei);
  } catch (const std::exception& e) {
    fehler = e.what();
    return false;
  }
  const timespec zeiten[2] = {
      {0, UTIME_OMIT},
      {static_cast<time_t>(k->altmtime / 1000000000), static_cast<long>(k->altmtime % 1000000000)}};
  ::utimensat(AT_FDCWD, datei.c_str(), zeiten, 0);
  return true;
}

}  // namespace kb::organise
