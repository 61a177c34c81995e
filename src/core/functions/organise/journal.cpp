/*
 * Keeps a journal of a run's file changes so the run can be shown and taken back later. The
 * journal is a text file with one record per line, each made of escaped, tab-separated fields.
 * TJournal creates the file with a header (the KBJ line, the function, the time, the settings) and
 * writes a P line before each change. It holds the D outcomes and V notes in memory until the next
 * P line or the closing X line, and on closing it syncs the file system, removes a journal without
 * any success and trims old journals. TJournalAnhang appends an undo's U and R lines to an
 * existing journal. journallesen rebuilds steps and ablauf from the whole file, while
 * journalueberblick reads only its head and its last line.
 */
#include "functions/organise/journal.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>

#include "foundation/constants.h"
#include "foundation/datafolder.h"
#include "foundation/fileprimitives.h"
#include "foundation/programvalues.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"

namespace kb::organise {

namespace {

// First field of the first line; a file whose first line starts with anything else is not read as
// a journal. The version field is written but never checked on reading.
constexpr std::string_view kennung = "KBJ";
constexpr std::string_view version = "1";

// Empty text for no state, else "dev:ino:size:mtime" in decimal, which standlesen reads back.
std::string standtext(const std::optional<RDateistand>& stand) {
  if (!stand) return std::string();
  return std::to_string(stand->dev) + ":" + std::to_string(stand->ino) + ":" +
         std::to_string(stand->groesse) + ":" + std::to_string(stand->mtime);
}

// Needs exactly four colon-separated numbers, the last one running to the end of the text. An
// empty text, a missing colon or a field that does not parse gives no state.
std::optional<RDateistand> standlesen(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::int64_t werte[4] = {};
  std::size_t pos = 0;
  for (int i = 0; i < 4; ++i) {
    const std::size_t ende = i < 3 ? text.find(':', pos) : text.size();
    if (ende == std::string_view::npos) return std::nullopt;
    const auto wert = parseint64(text.substr(pos, ende - pos));
    if (!wert) return std::nullopt;
    werte[i] = *wert;
    pos = ende + 1;
  }
  return RDateistand{static_cast<std::uint64_t>(werte[0]), static_cast<std::uint64_t>(werte[1]),
                     werte[2], werte[3]};
}

// Fields are escaped before they are joined, so no field can add a tab or line break of its own,
// and each line splits back into the same fields.
std::string zeilentext(const std::vector<std::string>& felder) {
  std::string text;
  for (std::size_t i = 0; i < felder.size(); ++i) {
    if (i > 0) text += '\t';
    text += escapefeld(felder[i]);
  }
  text += '\n';
  return text;
}

// Loops over partial writes and retries on EINTR. Any other error, or a write of zero bytes, stops
// with false and leaves what was already written.
bool allesschreiben(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Local time to the second plus the microseconds as six digits, "YYYYmmdd-HHMMSS-uuuuuu". All ids
// have the same width, which journalids relies on when it sorts them as text.
std::string neueid(std::int64_t mikro) {
  const std::time_t sekunden = static_cast<std::time_t>(mikro / 1000000);
  std::tm lokal{};
  localtime_r(&sekunden, &lokal);
  char buffer[40];
  std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &lokal);
  char rest[16];
  std::snprintf(rest, sizeof rest, "-%06lld", static_cast<long long>(mikro % 1000000));
  return std::string(buffer) + rest;
}

std::string journalfehler(int error) {
  return formattext(tr("Das Journal kann nicht geschrieben werden: %s"), {errortext(error)});
}

}  // namespace

// Uses the data folder from the program values, else one that is searched for (and, with anlegen,
// created). An empty result means there is no journal folder. Without anlegen, the path is
// returned whether or not it exists.
std::string journalordner(bool anlegen) {
  std::string daten = programvalues().datafolder;
  if (daten.empty()) daten = finddatafolder(std::string(konst::produktname), anlegen);
  if (daten.empty()) return std::string();
  const std::string ordner = pfadplus(daten, journalordnername);
  // The check is repeated rather than relying on mkdir's result, so a folder created by someone
  // else in between still counts as present.
  if (anlegen && !directoryexists(ordner)) ::mkdir(ordner.c_str(), 0777);
  if (anlegen && !directoryexists(ordner)) return std::string();
  return ordner;
}

std::string journaldatei(const std::string& id) {
  const std::string ordner = journalordner(false);
  if (ordner.empty()) return std::string();
  return pfadplus(ordner, id + std::string(journalendung));
}

// Every name that ends with the journal extension and has something before it, with the extension
// cut off. Sorted descending, so the newest id comes first.
std::vector<std::string> journalids() {
  std::vector<std::string> ids;
  const std::string ordner = journalordner(false);
  if (ordner.empty()) return ids;
  DIR* dir = ::opendir(ordner.c_str());
  if (dir == nullptr) return ids;
  while (const dirent* eintrag = ::readdir(dir)) {
    const std::string_view name = eintrag->d_name;
    if (name.size() > journalendung.size() && name.ends_with(journalendung))
      ids.emplace_back(name.substr(0, name.size() - journalendung.size()));
  }
  ::closedir(dir);
  std::sort(ids.begin(), ids.end(), std::greater<>());
  return ids;
}

// Keeps the first behalten ids of journalids (the newest) and removes the rest together with their
// side files; five journals with behalten 3 lose the two oldest.
void journalebeschneiden(std::size_t behalten) {
  const std::vector<std::string> ids = journalids();
  if (ids.size() <= behalten) return;
  journaleentfernen({ids.begin() + static_cast<std::ptrdiff_t>(behalten), ids.end()});
}

// A name belongs to an id when it starts with the id followed directly by "."; the dot stops an id
// from catching the files of a longer id that merely starts with it.
void journaleentfernen(const std::vector<std::string>& weg) {
  const std::string ordner = journalordner(false);
  if (ordner.empty()) return;
  DIR* dir = ::opendir(ordner.c_str());
  if (dir == nullptr) return;
  std::vector<std::string> seitendateien;
  while (const dirent* eintrag = ::readdir(dir)) {
    const std::string_view name = eintrag->d_name;
    for (const std::string& id : weg)
      if (name.size() > id.size() && name.starts_with(id) && name[id.size()] == '.')
        seitendateien.emplace_back(name);
  }
  ::closedir(dir);
  // The journal itself goes last, so a removal cut short never leaves side files without it.
  for (const std::string& name : seitendateien)
    if (!name.ends_with(journalendung)) ::unlink(pfadplus(ordner, name).c_str());
  for (const std::string& id : weg) ::unlink(journaldatei(id).c_str());
}

// Backslash, tab, line feed and carriage return become two-character escapes; every other
// character passes unchanged.
std::string escapefeld(std::string_view feld) {
  std::string text;
  text.reserve(feld.size());
  for (const char c : feld) {
    switch (c) {
      case '\\':
        text += "\\\\";
        break;
      case '\t':
        text += "\\t";
        break;
      case '\n':
        text += "\\n";
        break;
      case '\r':
        text += "\\r";
        break;
      default:
        text += c;
    }
  }
  return text;
}

// A backslash takes the next character: t, n and r give their control characters, and any other
// character stands for itself, so a doubled backslash gives one. A lone backslash at the end is
// kept.
std::string unescapefeld(std::string_view feld) {
  std::string text;
  text.reserve(feld.size());
  for (std::size_t i = 0; i < feld.size(); ++i) {
    if (feld[i] != '\\' || i + 1 == feld.size()) {
      text += feld[i];
      continue;
    }
    switch (feld[++i]) {
      case 't':
        text += '\t';
        break;
      case 'n':
        text += '\n';
        break;
      case 'r':
        text += '\r';
        break;
      default:
        text += feld[i];
    }
  }
  return text;
}

// Always gives at least one field (an empty line gives one empty field), so readers may use f[0]
// without checking the size.
std::vector<std::string> zeilenfelder(std::string_view zeile) {
  std::vector<std::string> felder;
  std::size_t pos = 0;
  for (;;) {
    const std::size_t ende = zeile.find('\t', pos);
    felder.push_back(unescapefeld(zeile.substr(pos, ende - pos)));
    if (ende == std::string_view::npos) break;
    pos = ende + 1;
  }
  return felder;
}

std::string ortszeit() {
  const std::time_t jetzt = std::time(nullptr);
  std::tm lokal{};
  localtime_r(&jetzt, &lokal);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &lokal);
  return buffer;
}

// Creates the journal folder if needed and a new file named after the current time. O_EXCL ensures
// no earlier journal is overwritten, and O_APPEND keeps every write at the end.
bool TJournal::oeffnen(std::string_view funktion,
                       const std::vector<RLaufeinstellung>& einstellungen, std::string& fehler) {
  const std::string ordner = journalordner(true);
  if (ordner.empty()) {
    fehler = journalfehler(ENOENT);
    return false;
  }
  timeval jetzt{};
  ::gettimeofday(&jetzt, nullptr);
  std::int64_t mikro = static_cast<std::int64_t>(jetzt.tv_sec) * 1000000 + jetzt.tv_usec;
  // Two runs within one microsecond (tests) take the next free name.
  for (int versuch = 0; versuch < 1000; ++versuch, ++mikro) {
    id_ = neueid(mikro);
    pfad_ = pfadplus(ordner, id_ + std::string(journalendung));
    fd_.reset(::open(pfad_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0666));
    // Only a name that is already taken moves on to the next microsecond; any other open error
    // ends the loop and is reported with its errno.
    if (fd_.valid() || errno != EEXIST) break;
  }
  if (!fd_.valid()) {
    fehler = journalfehler(errno);
    id_.clear();
    return false;
  }
  std::string kopf = zeilentext({std::string(kennung), std::string(version)}) +
                     zeilentext({"F", std::string(funktion)}) + zeilentext({"Z", ortszeit()});
  for (const auto& [name, wert] : einstellungen) kopf += zeilentext({"E", name, wert});
  // laenge_ counts the bytes known to be in the file. The file was just created empty, so after
  // the header it equals the header's size, and zeile can cut the file back to it.
  laenge_ = static_cast<std::int64_t>(kopf.size());
  // A journal whose header could not be written in full is closed and deleted and id_ is cleared,
  // so no half-written journal remains.
  if (!allesschreiben(fd_.get(), kopf)) {
    fehler = journalfehler(errno);
    fd_.reset();
    ::unlink(pfad_.c_str());
    id_.clear();
    return false;
  }
  return true;
}

// Nothing can be written once the file is closed, or if it was never opened.
bool TJournal::zeile(std::string_view text) {
  if (!fd_.valid()) return false;
  // The outcomes and notes held back go out with this line, in their order.
  nachtrag_ += text;
  if (allesschreiben(fd_.get(), nachtrag_)) {
    laenge_ += static_cast<std::int64_t>(nachtrag_.size());
    nachtrag_.clear();
    return true;
  }
  // A failed write also drops the held-back outcomes; fehler_ keeps the errno for geplant's
  // message.
  fehler_ = errno;
  nachtrag_.clear();
  // Part of a line would join the next one: the journal is cut back to its last whole line.
  [[maybe_unused]] const int ignoriert = ::ftruncate(fd_.get(), laenge_);
  return false;
}

void TJournal::nachtragen(std::string_view text) {
  // An outcome or a note needs not be on disk before anything else happens: it waits for the
  // next line that must (the next change's line, the end line), which halves the writes of a
  // run. A run killed meanwhile loses only outcomes, and undo judges those steps by the disk.
  nachtrag_ += text;
  // Bounds the memory held: at 64 KiB the held text is written on its own (zeile with empty text).
  if (nachtrag_.size() >= 64 * 1024) zeile({});
}

// The P line is written before the change is made, never held back, and takes the held-back
// outcomes with it. The step number is nummer_ + 1 and becomes nummer_ only once the line is
// written, so after a failed write the same number is used again.
bool TJournal::geplant(ROpArt art, const std::string& von, const std::string& nach,
                       const std::optional<RDateistand>& vorher, std::int64_t& nummer,
                       std::string& fehler) {
  nummer = nummer_ + 1;
  if (!zeile(zeilentext(
          {"P", std::to_string(nummer), std::string(opname(art)), von, nach, standtext(vorher)}))) {
    // When zeile failed without recording an errno (no open file), the message uses EBADF.
    fehler = journalfehler(fehler_ != 0 ? fehler_ : EBADF);
    return false;
  }
  nummer_ = nummer;
  return true;
}

void TJournal::erledigt(std::int64_t nummer, const std::optional<RDateistand>& nachher,
                        std::string_view extra) {
  // Only successes add to gelungen_, which schliessen uses to decide whether the journal is kept.
  ++gelungen_;
  nachtragen(
      zeilentext({"D", std::to_string(nummer), "ok", standtext(nachher), std::string(extra)}));
}

void TJournal::fehlgeschlagen(std::int64_t nummer, const std::string& grund) {
  // The state field stays empty and the reason goes in the fifth field, where journallesen reads
  // it as grund.
  nachtragen(zeilentext({"D", std::to_string(nummer), "fail", std::string(), grund}));
}

void TJournal::vermerk(ROpArt art, const std::string& von, const std::string& nach,
                       const std::string& grund) {
  nachtragen(zeilentext({"V", std::string(opname(art)), von, nach, grund}));
}

// Side files sit beside the journal as "<id>.<step>.<name>", the prefix journaleentfernen looks
// for.
std::string TJournal::seitendatei(std::int64_t nummer, std::string_view name) const {
  return pfadplus(elternordner(pfad_),
                  id_ + "." + std::to_string(nummer) + "." + std::string(name));
}

// The X line records whether the run was aborted, its error count, the time and the number of
// planned steps; journalueberblick reads that number as the step count.
bool TJournal::schliessen(bool abgebrochen, std::int32_t fehler) {
  if (!fd_.valid()) return false;
  bool ok = zeile(zeilentext(
      {"X", abgebrochen ? "1" : "0", std::to_string(fehler), ortszeit(), std::to_string(nummer_)}));
  // The whole file system of the journal: the kept old bytes of the tag writes beside it are
  // flushed here, once, and not after each file.
  ok = ::syncfs(fd_.get()) == 0 && ok;
  ok = ::close(fd_.release()) == 0 && ok;
  // Nothing done, nothing to take back: a run whose changes all failed leaves no journal either.
  if (gelungen_ == 0) {
    journaleentfernen({id_});
    id_.clear();
  }
  // Trimming runs even after a journal was dropped, so only the newest journals stay.
  journalebeschneiden();
  return ok;
}

// Reads the whole file first, then parses it line by line. P lines build the steps and ablauf, D
// lines complete a step, V lines add notes to ablauf only, and X, U and R mark the run as ended, a
// step as undone and the undo as done.
bool journallesen(const std::string& id, RJournalInhalt& inhalt, std::string& fehler) {
  inhalt = RJournalInhalt{};
  inhalt.id = id;
  const std::string pfad = journaldatei(id);
  std::string text;
  {
    TUniqueFd fd(pfad.empty() ? -1 : ::open(pfad.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) {
      fehler = formattext(tr("Das Journal %s kann nicht gelesen werden: %s"),
                          {id, errortext(pfad.empty() ? ENOENT : errno)});
      return false;
    }
    char buffer[1 << 16];
    for (;;) {
      const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        fehler =
            formattext(tr("Das Journal %s kann nicht gelesen werden: %s"), {id, errortext(errno)});
        return false;
      }
      if (n == 0) break;
      text.append(buffer, static_cast<std::size_t>(n));
    }
  }
  std::size_t pos = 0;
  bool kopf = false;
  std::vector<std::size_t> index;  // step number - 1 -> position in ablauf
  // Looks up a step by its number given as text; a number outside 1 to the size of schritte gives
  // null, so D and U lines for unknown steps are ignored.
  auto schritt = [&](const std::string& nummer) -> RJournalSchritt* {
    const auto n = parseint64(nummer);
    if (!n || *n < 1 || static_cast<std::size_t>(*n) > inhalt.schritte.size()) return nullptr;
    return &inhalt.schritte[static_cast<std::size_t>(*n) - 1];
  };
  // A last line without its line end was cut off by the end of the process: it is left out.
  for (std::size_t ende; (ende = text.find('\n', pos)) != std::string::npos; pos = ende + 1) {
    const std::vector<std::string> f = zeilenfelder(std::string_view(text).substr(pos, ende - pos));
    const std::string& art = f[0];
    if (!kopf) {
      // The first line decides: anything other than "KBJ" ends the parse with kopf false, which is
      // reported below as not a journal. An empty file, or one without a single whole line, fails
      // the same way.
      if (art != kennung) break;
      kopf = true;
    } else if (art == "F" && f.size() >= 2) {
      inhalt.funktion = f[1];
    } else if (art == "Z" && f.size() >= 2) {
      inhalt.zeit = f[1];
    } else if (art == "E" && f.size() >= 3) {
      inhalt.einstellungen.emplace_back(f[1], f[2]);
    } else if (art == "P" && f.size() >= 6) {
      const auto n = parseint64(f[1]);
      const auto op = opart(f[2]);
      // Steps must arrive numbered 1, 2, 3 and so on without gaps; a P line out of sequence or
      // with an unknown operation is skipped, so index position k always belongs to step k + 1.
      if (!n || !op || static_cast<std::size_t>(*n) != index.size() + 1) continue;
      RJournalSchritt s;
      s.nummer = *n;
      s.art = *op;
      s.von = f[3];
      s.nach = f[4];
      s.vorher = standlesen(f[5]);
      // index records where the step's operation sits in ablauf, since V notes are mixed in there.
      index.push_back(inhalt.ablauf.size());
      inhalt.ablauf.push_back(operation(s.art, s.von, s.nach));
      inhalt.schritte.push_back(std::move(s));
    } else if (art == "D" && f.size() >= 5) {
      if (RJournalSchritt* s = schritt(f[1])) {
        s->beendet = true;
        s->ok = f[2] == "ok";
        s->nachher = standlesen(f[3]);
        (s->ok ? s->extra : s->grund) = f[4];
        ROperation& op = inhalt.ablauf[index[static_cast<std::size_t>(s->nummer) - 1]];
        op.ok = s->ok;
        op.grund = s->grund;
      }
    } else if (art == "V" && f.size() >= 5) {
      if (const auto op = opart(f[1])) inhalt.ablauf.push_back(operation(*op, f[2], f[3], f[4]));
    } else if (art == "X") {
      inhalt.beendet = true;
    } else if (art == "U" && f.size() >= 2) {
      if (RJournalSchritt* s = schritt(f[1])) s->zurueckgenommen = true;
    } else if (art == "R") {
      inhalt.rueckgaengig = true;
    }
  }
  if (!kopf) {
    fehler = formattext(tr("Das Journal %s kann nicht gelesen werden: %s"),
                        {id, tr("Die Datei ist kein Journal.")});
    return false;
  }
  return true;
}

// Opens an existing journal for appending only, without O_CREAT, so a missing journal fails with
// its errno (ENOENT when there is no journal folder).
bool TJournalAnhang::oeffnen(const std::string& id, std::string& fehler) {
  const std::string pfad = journaldatei(id);
  fd_.reset(pfad.empty() ? -1 : ::open(pfad.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
  if (!fd_.valid()) fehler = journalfehler(pfad.empty() ? ENOENT : errno);
  return fd_.valid();
}

bool TJournalAnhang::zeile(const std::vector<std::string>& felder) {
  return fd_.valid() && allesschreiben(fd_.get(), zeilentext(felder));
}

// fsync before close puts the undo's lines on disk; close runs even when fsync failed, and either
// failure gives false.
bool TJournalAnhang::schliessen() {
  if (!fd_.valid()) return false;
  const bool ok = ::fsync(fd_.get()) == 0;
  return ::close(fd_.release()) == 0 && ok;
}

// The U line marks step nummer as taken back; the R line closes an undo with its time and number
// of changes.
std::vector<std::string> rueckzeile(std::int64_t nummer) {
  return {"U", std::to_string(nummer)};
}

std::vector<std::string> rueckgaengigzeile(std::int64_t aenderungen) {
  return {"R", ortszeit(), std::to_string(aenderungen)};
}

// Builds a summary without reading the whole file: the head comes from the first 64 KiB, the step
// count from the last line. Returns false whenever this quick way gives no sure count.
bool journalueberblick(const std::string& id, RJournalInhalt& inhalt) {
  inhalt = RJournalInhalt{};
  inhalt.id = id;
  const std::string pfad = journaldatei(id);
  TUniqueFd fd(pfad.empty() ? -1 : ::open(pfad.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat st {};
  if (!fd.valid() || ::fstat(fd.get(), &st) != 0) return false;
  constexpr std::int64_t stueck = 1 << 16;
  auto lies = [&](std::int64_t ab, std::int64_t anzahl) {
    std::string text(static_cast<std::size_t>(anzahl), '\0');
    const ssize_t n = ::pread(fd.get(), text.data(), text.size(), ab);
    text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return text;
  };
  const std::string anfang = lies(0, std::min<std::int64_t>(st.st_size, stueck));
  std::size_t pos = 0;
  // Header lines are read up to the first line that is not KBJ, F, Z or E; a first line other than
  // KBJ fails at once.
  for (std::size_t ende; (ende = anfang.find('\n', pos)) != std::string::npos; pos = ende + 1) {
    const auto f = zeilenfelder(std::string_view(anfang).substr(pos, ende - pos));
    if (pos == 0 && f[0] != kennung) return false;
    if (f[0] == "F" && f.size() >= 2)
      inhalt.funktion = f[1];
    else if (f[0] == "Z" && f.size() >= 2)
      inhalt.zeit = f[1];
    else if (f[0] != kennung && f[0] != "E")
      break;
  }
  // No line end in the first 64 KiB means not even the first line is complete.
  if (pos == 0) return false;
  // The last line tells how the run ended and whether it was taken back, with the number of
  // its changes; a run cut short has neither and is counted line by line.
  const std::int64_t ab = std::max<std::int64_t>(0, st.st_size - 4096);
  const std::string schluss = lies(ab, st.st_size - ab);
  // The tail must end with a line end; a run cut off in the middle of a line fails here.
  if (schluss.empty() || schluss.back() != '\n') return false;
  // The line end before the last one marks where the last line begins. If the 4 KiB tail holds
  // none and does not start at the file's start, the last line is longer than the tail and cannot
  // be read.
  const std::size_t start = schluss.rfind('\n', schluss.size() - 2);
  if (start == std::string::npos && ab > 0) return false;
  const auto f = zeilenfelder(std::string_view(schluss).substr(
      start == std::string::npos ? 0 : start + 1,
      schluss.size() - 1 - (start == std::string::npos ? 0 : start + 1)));
  std::optional<std::int64_t> anzahl;
  // X gives the planned step count in its fifth field and R the number of changes in its third;
  // any other last line, as from a run cut short, leaves no count.
  if (f[0] == "X" && f.size() >= 5) {
    anzahl = parseint64(f[4]);
    inhalt.beendet = true;
  } else if (f[0] == "R" && f.size() >= 3) {
    anzahl = parseint64(f[2]);
    inhalt.rueckgaengig = true;
  }
  // A count the file cannot hold (a damaged or edited journal: every change takes a line of
  // more than eight bytes) is not believed; the whole journal is read instead.
  if (!anzahl || *anzahl < 0 || *anzahl > st.st_size / 8) return false;
  // Example: a 400-byte journal allows at most 50 steps. Once the check passes, schritte gets that
  // many default entries, of which only the count means anything.
  inhalt.schritte.resize(static_cast<std::size_t>(*anzahl));
  return true;
}

}  // namespace kb::organise
