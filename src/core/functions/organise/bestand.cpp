/*
 * Creates inventory files (a file list with a comparison text and a size per row) and shortfall
 * files (the rows of one inventory that the other lacks). Both runs go through `startmulticore`,
 * with the status frame showing progress, and end in `laufende`, which saves the result with
 * `tabellesichern`. That function writes to a temporary file, syncs it and renames it into place.
 * `TBestandVergleich` holds the prepared comparison, either exact text lookup or a similarity
 * index, and answers per source row from any thread. `running_` keeps two runs from overlapping.
 */
#include "functions/organise/bestand.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <exception>
#include <memory>
#include <string_view>
#include <thread>
#include <unordered_set>

#include "foundation/debuglog.h"
#include "foundation/fileprimitives.h"
#include "foundation/messages.h"
#include "foundation/programvalues.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"
#include "foundation/uniquefd.h"
#include "functions/duplicates/similarity.h"
#include "functions/duplicates/similarityindex.h"
#include "mediainfo/tagtoolbox.h"
#include "platform/fileops.h"
#include "processing/executer.h"
#include "processing/statusmodel.h"
#include "tables/workinglists.h"

namespace kb {

namespace {

constexpr std::int32_t unbounded = 2147483647;

std::int64_t groesse(const TdynGrid& tabelle, std::int32_t row) {
  // A missing or unparsable size counts as 0, so with a limit of 0 or more such rows never count
  // as missing.
  return parseint64(trim(tabelle.getcellRaw(bestand::groesse, row))).value_or(0);
}

bool vorhanden(const std::string& pfad) {
  struct stat st {};
  // Uses `lstat`, so a dangling symbolic link still counts as present.
  return ::lstat(pfad.c_str(), &st) == 0;
}

// What a source row is compared by: the prepared text of the inventory (with tags), else, and
// for an empty text, the file name upper-cased like the texts.
std::string schluessel(const TdynGrid& tabelle, std::int32_t row, bool tags) {
  std::string key = tags ? std::string(tabelle.getcellRaw(bestand::text, row)) : std::string();
  // The file name is upper-cased to match the texts upper-cased by `bestandvorbereiten`.
  if (trim(key).empty()) key = uppercasede(filenamenoext(tabelle.getcellRaw(bestand::pfad, row)));
  return key;
}

// The comparison of one source inventory against one target inventory, prepared once and then
// asked row by row from any number of workers.
class TBestandVergleich {
 public:
  TBestandVergleich(const TdynGrid& quelle, const TdynGrid& ziel, const RBestandOptionen& o)
      : quelle_(quelle), o_(o), quellen_(std::max(quelle.rowcount(), 0)) {
    const std::int32_t zielzeilen = std::max(ziel.rowcount(), 0);
    // In the simple mode a source row is present only when a target row holds exactly the same
    // text.
    if (!o.komplex) {
      texte_.reserve(static_cast<std::size_t>(zielzeilen));
      for (std::int32_t t = 0; t < zielzeilen; ++t)
        texte_.emplace(ziel.getcellRaw(bestand::text, t));
      return;
    }
    // One index over the source keys followed by the target keys: the partners of a source row
    // that lie beyond the sources are the targets alike enough.
    std::vector<TSimilarityIndex::RText> texte(static_cast<std::size_t>(quellen_ + zielzeilen));
    ansi_.resize(texte.size());
    for (std::int32_t r = 0; r < quellen_ + zielzeilen; ++r) {
      const bool istquelle = r < quellen_;
      const TdynGrid& tabelle = istquelle ? quelle : ziel;
      const std::int32_t row = istquelle ? r : r - quellen_;
      const std::string key = schluessel(tabelle, row, o.tags);
      // The index is built on the key, which can be the file name, while the pair and numbering
      // checks use the stored text.
      texte[static_cast<std::size_t>(r)].ansi = toansi255(key);
      ansi_[static_cast<std::size_t>(r)] = toansi255(tabelle.getcellRaw(bestand::text, row));
      if (istquelle)
        quellschluessel_.push_back(key);
      else if (!key.empty())
        schluessel_.insert(key);
    }
    index_.build(texte);
  }

  bool fehlt(std::int32_t a) const {
    // Rows at or below the minimum size never count as missing.
    if (groesse(quelle_, a) <= o_.mingroesse) return false;
    if (!o_.komplex) return !texte_.contains(quelle_.getcellRaw(bestand::text, a));
    const std::string& key = quellschluessel_[static_cast<std::size_t>(a)];
    // Equal keys first: a text of fewer than two letters, or one the similarity cannot read
    // (outside Windows-1252), is still equal to itself.
    if (!key.empty() && schluessel_.contains(key)) return false;
    // One buffer per worker thread, reused across rows without locking.
    thread_local std::vector<std::int32_t> partner;
    partner.clear();
    index_.partners(a, o_.prozent, partner);
    const std::string& text = ansi_[static_cast<std::size_t>(a)];
    for (const std::int32_t j : partner) {
      // Partners that are other source rows say nothing about the target.
      if (j < quellen_) continue;
      const std::string& anderer = ansi_[static_cast<std::size_t>(j)];
      if (ansi::vglzeichenpaare(text, anderer) && ansi::vglnummerierung(text, anderer))
        return false;
    }
    return true;
  }

 private:
  const TdynGrid& quelle_;
  RBestandOptionen o_;
  std::int32_t quellen_;
  std::unordered_set<std::string_view> texte_;
  std::unordered_set<std::string> schluessel_;
  std::vector<std::string> quellschluessel_;
  std::vector<std::string> ansi_;
  TSimilarityIndex index_;
};

void meldefehler(const std::string& text) {
  messages().warning(text);
}

// The end of either run: when it finished, the table `tabelle` gives is saved as `datei` and the
// user told; after an abort nothing is saved. Then the release and the hooks.
void laufende(bool finished, std::string_view spur, const std::function<TdynGrid&()>& tabelle,
              const std::string& datei, std::string_view kennung, bool ersetzen,
              const std::string& name, const std::string& fehlertext, const RBestandHooks& hooks) {
  TStatusModel& frame = statusframe();
  std::string gespeichert;
  if (finished) {
    frame.closeframe();
    debuglog(spur);
    if (tabellesichern(tabelle(), datei, kennung, ersetzen)) {
      gespeichert = datei;
      messages().information(
          formattext(tr("Bestandsdatei erstellt und gespeichert als %s in %s"), {name, datei}));
    } else {
      meldefehler(fehlertext);
    }
  } else {
    frame.setaktion(tr("Abgebrochen"));
  }
  // The release comes first, then `functionended`, then `ende` with the saved path. That path is
  // empty after an abort or a failed save.
  speicherfreigabe(false, "Funktionsende");
  if (hooks.functionended) hooks.functionended();
  if (hooks.ende) hooks.ende(gespeichert);
}

}  // namespace

std::string bestandspfad(std::string_view name) {
  // For example, the name "Musik" gives "Musik.Bestand" in the data folder.
  return pfadplus(programvalues().datafolder, std::string(name) + ".Bestand");
}

std::string fehlbestandspfad(std::string_view name) {
  return pfadplus(programvalues().datafolder, std::string(name) + ".Fehlbestand");
}

std::string bestandsname(std::string_view eingabe, std::string_view ersatz) {
  return trim(dateinamenteil(eingabe, ersatz));
}

std::string fehlbestandsname(std::string_view bestand1, std::string_view bestand2, int richtung) {
  const std::string n1 = filenamenoext(bestand1);
  const std::string n2 = filenamenoext(bestand2);
  // For example, bestand1 "A.Bestand", bestand2 "B.Bestand" and richtung 2 give
  // "Fehlbestand_B_zu_A".
  return richtung == 1 ? formattext("Fehlbestand_%s_zu_%s", {n1, n2})
                       : formattext("Fehlbestand_%s_zu_%s", {n2, n1});
}

bool tabellesichern(TdynGrid& tabelle, const std::string& datei, std::string_view kennung,
                    bool ersetzen) {
  // Refuses an existing file when not replacing, and sets errno so the caller can tell why.
  if (!ersetzen && vorhanden(datei)) {
    errno = EEXIST;
    return false;
  }
  // The temporary file sits next to the target, with a unique suffix made by `mkstemp`.
  std::string temp = datei + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  // A list is handed to other computers and users: readable as any data file, not 0600.
  ::fchmod(fd, 0644);
  ::close(fd);
  bool ok = tabelle.savetofile(temp, kennung);
  if (ok) {
    // Reopened only to `fsync`, so the data is on disk before the rename makes it visible under
    // the final name.
    TUniqueFd f(::open(temp.c_str(), O_RDONLY | O_CLOEXEC));
    ok = f.get() >= 0 && ::fsync(f.get()) == 0;
  }
  // When not replacing, `renamenoreplace` also covers a file that appeared after the check above.
  if (ok) ok = ersetzen ? ::rename(temp.c_str(), datei.c_str()) == 0 : renamenoreplace(temp, datei);
  if (!ok) {
    // errno is saved around `unlink`, so the caller sees the error of the step that failed.
    const int fehler = errno;
    ::unlink(temp.c_str());
    errno = fehler;
  }
  return ok;
}

bool leerenbestandsichern(const std::string& datei, bool ersetzen) {
  TdynGrid leer("leerbestand");
  // An empty inventory still has one row and at least 5 columns.
  leer.setcolcount(std::max(ar_Dateien().colcount(), 5));
  leer.setrowcount(1);
  return tabellesichern(leer, datei, bestandkennung, ersetzen);
}

void bestandvorbereiten(TdynGrid& tabelle) {
  const std::int32_t rows = tabelle.rowcount();
  for (std::int32_t r = 0; r < rows; ++r)
    tabelle.setcell(bestand::text, r, uppercasede(trim(tabelle.getcellRaw(bestand::text, r))));
}

std::vector<std::int32_t> fehlendezeilen(const TdynGrid& quelle, const TdynGrid& ziel,
                                         const RBestandOptionen& o,
                                         const std::function<bool(std::int32_t)>& weiter) {
  // Built once and then only read, so the workers can share it.
  const TBestandVergleich vergleich(quelle, ziel, o);
  const std::int32_t rows = std::max(quelle.rowcount(), 0);
  std::vector<char> fehlt(static_cast<std::size_t>(rows), 0);
  std::atomic<std::int32_t> naechste{0};
  std::atomic<std::int32_t> fertig{0};
  std::atomic<bool> stopp{false};
  constexpr std::int32_t block = 256;
  const auto arbeiter = [&] {
    for (;;) {
      // Workers claim 256-row blocks. For example, 600 rows give blocks 0–255, 256–511 and
      // 512–599, and later claims return at once.
      const std::int32_t von = naechste.fetch_add(block);
      if (von >= rows || stopp.load()) return;
      const std::int32_t bis = std::min(rows, von + block);
      for (std::int32_t a = von; a < bis; ++a)
        fehlt[static_cast<std::size_t>(a)] = vergleich.fehlt(a);
      fertig += bis - von;
    }
  };
  // `hardware_concurrency` may report 0; the clamp then still gives one thread.
  int threads = o.threads > 0 ? o.threads : static_cast<int>(std::thread::hardware_concurrency());
  threads = std::clamp(threads, 1, maxthreads);
  std::vector<std::thread> pool;
  for (int k = 1; k < threads; ++k) pool.emplace_back(arbeiter);
  // `weiter` receives the number of finished rows about every 20 ms. Returning false sets `stopp`,
  // which stops workers at their next claim.
  if (weiter) {
    while (fertig.load() < rows && !stopp.load()) {
      if (!weiter(fertig.load())) stopp = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  // The calling thread also works through whatever blocks remain.
  arbeiter();
  for (auto& t : pool) t.join();
  std::vector<std::int32_t> ergebnis;
  // After a stop the partial marks are discarded and the result is empty.
  if (stopp.load()) return ergebnis;
  for (std::int32_t a = 0; a < rows; ++a)
    if (fehlt[static_cast<std::size_t>(a)]) ergebnis.push_back(a);
  return ergebnis;
}

bool TBestandLauf::bestanderstellen(const std::string& name, const RBestandOptionen& o,
                                    bool ersetzen, const RBestandHooks& hooks) {
  // Refused while this run or any other multicore run is active.
  if (running_.load() || multicoreactive()) return false;
  const std::string datei = bestandspfad(name);
  if (!ersetzen && vorhanden(datei)) {
    meldefehler(formattext(tr("Die Bestandsdatei %s gibt es schon."), {datei}));
    return false;
  }
  if (hooks.functionstarted) hooks.functionstarted();
  TStatusModel& frame = statusframe();
  frame.setcaption(tr("Lese Dateien - Bitte warten"));
  frame.show();
  frame.setaktion(tr("Daten einlesen"));
  debuglog("AutoSyn_Bestanderstellen()");
  frame.pos(0, unbounded, "-", false, false);
  // Set before the start, so a second call is refused from now on.
  running_ = true;
  const bool tags = o.tags;
  const bool started = startmulticore(
      o.threads, Rthreadinitdata{}, 1, ar_Dateien().rowcount(),
      [tags](std::int32_t i, std::mutex&, Rthreadrundata& data, bool& dosynexec) {
        if (abgebrochenoderwarten(statusframe())) return false;
        TdynGrid& files = ar_Dateien();
        const std::string pfad(files.getcellRaw(dateien::pfad, i - 1));
        try {
          if (trim(pfad).empty() || !fileexists(pfad)) return true;
          files.setcell(dateien::info, i - 1,
                        vergleichstext(pfad, tags, data.Objects.get<TFileTags>()));
          files.setcell(dateien::groesse, i - 1, std::to_string(dateigroesse(pfad)));
        } catch (const std::exception& e) {
          // A failure passes the path and message in `strpar[7]` and `strpar[8]` and sets
          // `dosynexec`.
          data.strpar[7] = pfad;
          data.strpar[8] = e.what();
          dosynexec = true;
        }
        return true;
      },
      laufmeldung,
      [this, name, datei, ersetzen, hooks](std::int32_t pos, std::int32_t max, const std::string&,
                                           bool finished, bool failed, const std::string&) {
        statusframe().fortschritt(pos, max, "-", false, false);
        // Progress calls only update the frame. The end work runs once, when the run has finished
        // or failed.
        if (!finished && !failed) return;
        running_ = false;
        laufende(
            finished, "Autosyn: Bestand speichern", []() -> TdynGrid& { return ar_Dateien(); },
            datei, bestandkennung, ersetzen, name, tr("Fehler beim Speichern der Bestandsdatei"),
            hooks);
      },
      name);
  if (started) return true;
  // Not started: the flag is cleared and `functionended` balances the `functionstarted` call
  // above.
  running_ = false;
  if (hooks.functionended) hooks.functionended();
  return false;
}

bool TBestandLauf::fehlbestanderstellen(const std::string& bestand1, const std::string& bestand2,
                                        int richtung, const std::string& name,
                                        const RBestandOptionen& o, bool ersetzen,
                                        const RBestandHooks& hooks) {
  // Only directions 1 and 2 exist.
  if (running_.load() || multicoreactive() || (richtung != 1 && richtung != 2)) return false;
  const std::string b1 = trim(bestand1);
  const std::string b2 = trim(bestand2);
  if (trim(name).empty()) {
    meldefehler(tr("Es muss ein Name angegeben werden"));
    return false;
  }
  if (b1.empty() || b2.empty()) {
    meldefehler(tr("Bestand1, Bestand2 oder Ziel Fehlbestand ist nicht definiert!"));
    return false;
  }
  if (b1 == b2 || gleichedatei(b1, b2)) {
    meldefehler(tr("Bitte wählen Sie zwei unterschiedliche Bestandsdateien aus!"));
    return false;
  }
  if (!fileexists(b1) || !fileexists(b2)) {
    meldefehler(tr("Beide Bestandsdateien müssen existieren!"));
    return false;
  }
  const std::string datei = fehlbestandspfad(name);
  if (!ersetzen && vorhanden(datei)) {
    meldefehler(formattext(tr("Die Fehlbestandsdatei %s gibt es schon."), {datei}));
    return false;
  }
  ar_Dateien2_init();
  ar_Dateien2_clear();
  debuglog("Autosyn: Bestände laden");
  // If either file fails to load, both work tables are cleared again.
  if (!ar_Dateien2_1().loadfromfile(b1, bestandkennung) ||
      !ar_Dateien2_2().loadfromfile(b2, bestandkennung)) {
    ar_Dateien2_clear();
    meldefehler(tr("Fehler beim Laden der Bestandsdatei"));
    return false;
  }
  debuglog("Autosyn: Fehlbestand ermitteln");
  bestandvorbereiten(ar_Dateien2_1());
  bestandvorbereiten(ar_Dateien2_2());
  // Direction 1 lists the rows of inventory 2 that inventory 1 lacks, and direction 2 the reverse.
  const TdynGrid& quelle = richtung == 1 ? ar_Dateien2_2() : ar_Dateien2_1();
  const TdynGrid& ziel = richtung == 1 ? ar_Dateien2_1() : ar_Dateien2_2();

  if (hooks.functionstarted) hooks.functionstarted();
  TStatusModel& frame = statusframe();
  frame.setcaption(tr("Vergleiche Dateien - Bitte warten"));
  frame.show();
  frame.setaktion(tr("Daten Vergleichen"));
  debuglog("AutoSyn_FehlBestanderstellen()");
  frame.pos(0, unbounded, "-", false, false);
  // Held by shared pointers so they stay alive in the callbacks after this function returns.
  auto vergleich = std::make_shared<const TBestandVergleich>(quelle, ziel, o);
  auto fehlt = std::make_shared<std::vector<std::atomic<char>>>(
      static_cast<std::size_t>(std::max(quelle.rowcount(), 0)));
  running_ = true;
  const bool started = startmulticore(
      o.threads, Rthreadinitdata{}, 1, quelle.rowcount(),
      [vergleich, fehlt](std::int32_t i, std::mutex&, Rthreadrundata&, bool&) {
        if (abgebrochenoderwarten(statusframe())) return false;
        (*fehlt)[static_cast<std::size_t>(i - 1)] = vergleich->fehlt(i - 1) ? 1 : 0;
        return true;
      },
      [](std::int32_t, Rthreadrundata&) { return true; },
      [this, name, datei, ersetzen, hooks, fehlt, quellen = &quelle](
          std::int32_t pos, std::int32_t max, const std::string&, bool finished, bool failed,
          const std::string&) {
        statusframe().fortschritt(pos, max, "-", false, false);
        if (!finished && !failed) return;
        running_ = false;
        laufende(
            finished, "Autosyn: Fehlbestand speichern",
            [&]() -> TdynGrid& {
              // Copies columns 0 up to `bestand::groesse` of every missing source row into the
              // copy list, in source order. A row is added only from the second hit on.
              TdynGrid& liste = ar_Dateien_copy();
              liste.clearlikestringgrid();
              std::int32_t n = 0;
              for (std::size_t a = 0; a < fehlt->size(); ++a) {
                if ((*fehlt)[a] == 0) continue;
                if (n > 0) liste.setrowcount(n + 1);
                for (std::int32_t c = 0; c <= bestand::groesse; ++c)
                  liste.setcellfrom(c, n, *quellen, c, static_cast<std::int32_t>(a));
                ++n;
              }
              // The number of missing rows, kept for later readers.
              fehlend_ = n;
              return liste;
            },
            datei, fehlbestandkennung, ersetzen, name,
            tr("Fehler beim Speichern der Fehlbestandsdatei"), hooks);
      },
      name);
  if (started) return true;
  running_ = false;
  // A run that did not start leaves no loaded inventories behind.
  ar_Dateien2_clear();
  if (hooks.functionended) hooks.functionended();
  return false;
}

TBestandLauf& bestandlauf() {
  static TBestandLauf instance;
  return instance;
}

}  // namespace kb
