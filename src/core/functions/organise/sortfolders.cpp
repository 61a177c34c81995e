#include "functions/organise/sortfolders.h"

#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "foundation/debuglog.h"
#include "foundation/fileprimitives.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"
#include "functions/organise/opsupport.h"
#include "functions/organise/ordnernamen.h"
#include "tables/workinglists.h"
#include "tags/filetags.h"

namespace kb {

namespace {

std::string grossgetrimmt(std::string_view text) {
  return trim(uppercasede(text));
}

// The name of a folder path's last folder, trimmed, and the path above it.
std::string letzterordner(const std::string& ordner) {
  const std::string o = excludetrailingdelim(ordner);
  const auto pos = o.rfind(pathdelim);
  return trim(pos == std::string::npos ? o : o.substr(pos + 1));
}
std::string darueber(const std::string& ordner) {
  const std::string o = excludetrailingdelim(ordner);
  const auto pos = o.rfind(pathdelim);
  return pos == std::string::npos || pos == 0 ? std::string() : o.substr(0, pos);
}

// A common base folder that exists (trimmed and given its trailing separator, as the page
// writes it back).
std::optional<RStartfehler> pruefebasis(std::string& basis) {
  if (basis.empty()) return std::nullopt;
  const std::string ordner = trim(basis);
  if (ordner.empty() || !directoryexists(ordner))
    return RStartfehler{tr("Das von Ihnen angegebene Zielverzeichnis existiert nicht!"), true};
  basis = includetrailingdelim(ordner);
  return std::nullopt;
}

// What both engines share: the progress of the run, the deferral through `ar_sortlist` and the
// spelling of the folders.
class TSortlauf {
 public:
  TSortlauf(iDateioperationen& ops, TStatusModel& status, bool einzeln)
      : ops_(ops), status_(status), einzeln_(einzeln), namen_(ops) {
    ar_sortlist_clear();
    aktionen_.ordnerexistiert = [this](const std::string& o) { return ops_.ordnerexistiert(o); };
    aktionen_.ordneranlegen = [this](const std::string& o, std::string& fehler) {
      return ops_.ordneranlegen(o, true, fehler);
    };
    aktionen_.verschieben = [this](const std::string& q, const std::string& z,
                                   std::string& fehler) { return ops_.verschieben(q, z, fehler); };
  }

  TOrdnernamen& namen() { return namen_; }

  // Progress for row `i`, then waits while paused; false when the user aborted.
  bool weiter(std::int32_t i, std::int32_t rows, const std::string& pfad) {
    return naechstedatei(status_, i, rows, pfad);
  }

  void ueberspringen(const std::string& pfad, const std::string& grund) {
    ops_.vermerken(ROpArt::skip, pfad, "", grund);
  }

  // Moves the file to `ziel` in `zielordner`, the folder `ordner` (the key of the deferral)
  // being the one named by the file: the first file of a folder that exists neither on disk
  // nor in the list waits for a second one, unless single files are moved at once.
  void einsortieren(const std::string& pfad, const std::string& ordner,
                    const std::string& zielordner, const std::string& ziel, bool alleebenen,
                    std::string_view aktion) {
    // Below a common base a file may already lie where it would go; moving it onto itself
    // could only fail.
    if (organise::elternordner(pfad) == zielordner) {
      ueberspringen(pfad, tr("Datei liegt bereits im passenden Verzeichnis"));
      return;
    }
    if (!ar_sortlist_contains(ordner) && !einzeln_ && !ops_.ordnerexistiert(ordner)) {
      ar_sortlist_add(ordner, pfad, ziel);
      wartend_.emplace(grossgetrimmt(ordner), wartende_.size());
      wartende_.push_back({pfad, ziel, true});
      ops_.vermerken(ROpArt::defer, pfad, ziel,
                     tr("erste Datei für dieses Verzeichnis, wartet auf eine zweite"));
      return;
    }
    // The waiting file has its partner now, also when its folder cannot be made.
    if (const auto it = wartend_.find(grossgetrimmt(ordner)); it != wartend_.end()) {
      wartende_[it->second].offen = false;
      wartend_.erase(it);
    }
    status_.setaktion(aktion);
    // The target folder is the folder or lies in it: when it exists, so does the folder.
    // A folder found or made once in this run is not looked at again for each further file;
    // should it vanish meanwhile, the move fails and says so.
    bool da = vorhanden_.contains(zielordner) || ops_.ordnerexistiert(zielordner);
    if (!da) {
      std::string fehler;
      da = ops_.ordneranlegen(zielordner, alleebenen, fehler);
      if (!da) status_.addlog(zielordner, tr("Fehler beim Anlegen des Verzeichnisses!"));
    }
    if (da) vorhanden_.insert(zielordner);
    if (!da && !ops_.ordnerexistiert(ordner)) return;

    status_.setaktion(tr("Datei verschieben"));
    std::string fehlertext;
    if (!ar_sortlist_execute(ordner, fehlertext, aktionen_)) status_.addlog(ordner, fehlertext);
    std::string fehler;
    if (!ops_.verschieben(pfad, ziel, fehler))
      status_.addlog(pfad,
                     formattext(tr("Fehler beim Verschieben der Datei %s nach %s"), {pfad, ziel}));
  }

  // The end of a run that was not aborted: the files that found no partner stay.
  void abschliessen() {
    for (const auto& w : wartende_)
      if (w.offen)
        ops_.vermerken(ROpArt::skip, w.quelle, "",
                       tr("keine zweite Datei für dieses Verzeichnis, bleibt liegen"));
    status_.closeframe();
  }

 private:
  struct RWartend {
    std::string quelle;
    std::string ziel;
    bool offen;
  };

  iDateioperationen& ops_;
  TStatusModel& status_;
  bool einzeln_;
  TOrdnernamen namen_;
  RSortlistAktionen aktionen_;
  // The deferred files in their order, and the entry of each folder key still waiting.
  std::vector<RWartend> wartende_;
  std::unordered_map<std::string, std::size_t> wartend_;
  // Target folders known to exist.
  std::unordered_set<std::string> vorhanden_;
};

}  // namespace

std::optional<RStartfehler> pruefesorttags(const TdynGrid& dateien, RSortTagsOptionen& optionen) {
  if (auto fehler = pruefedateiliste(dateien)) return fehler;
  if (optionen.feld1 == RSortFeld::keins)
    return RStartfehler{tr("Es muss mindestens ein Sortierfeld angegeben werden!"), false};
  return pruefebasis(optionen.basis);
}

std::optional<RStartfehler> pruefesortnamen(const TdynGrid& dateien, RSortNamenOptionen& optionen) {
  if (auto fehler = pruefedateiliste(dateien)) return fehler;
  bool trenner = false;
  for (const auto& t : optionen.trenner) trenner = trenner || !t.empty();
  if (!trenner)
    return RStartfehler{tr("Es muss mindestens ein Trennzeichen eingegeben werden!"), true};
  if (trim(optionen.mindestzeichen).empty())
    return RStartfehler{
        tr("Es muss die Mindestanzahl der Zeichen vor dem Trennzeichen angegeben werden !"), true};
  return pruefebasis(optionen.basis);
}

std::string gruppenname(std::string_view dateiname, const RSortNamenOptionen& optionen) {
  const std::string name = trim(dateiname);
  const std::int64_t m = parseint64(trim(optionen.mindestzeichen)).value_or(0);
  const std::vector<std::string_view> z = zeichenliste(name);
  std::string prefix;
  for (std::size_t i = 0; i < z.size(); ++i) {
    bool trenner = false;
    for (const auto& t : optionen.trenner) trenner = trenner || (!t.empty() && z[i] == t);
    const auto p = static_cast<std::int64_t>(i) + 1;
    const bool mitleerzeichen = i > 0 && i + 1 < z.size() && z[i - 1] == " " && z[i + 1] == " ";
    if (trenner && p > m && (!optionen.nurmitleerzeichen || mitleerzeichen))
      return dateinamenteil(prefix, optionen.ersatz);
    prefix += z[i];
  }
  return std::string();
}

bool sortierenachtags(const TdynGrid& dateien, const RSortTagsOptionen& optionen,
                      iDateioperationen& ops, TStatusModel& status) {
  status.setcaption(tr("Lese Dateien - Bitte warten"));
  status.show();
  status.setaktion(tr("Dateien sortieren"));
  TSortlauf lauf(ops, status, optionen.einzeln);
  TFileTags tags;
  const std::int32_t rows = dateien.rowcount();
  for (std::int32_t i = 0; i < rows; ++i) {
    const std::string pfad = dateien.getcell(0, i);
    if (!lauf.weiter(i, rows, pfad)) return false;
    debuglog("MP3s automatisch sortieren (Alben): " + pfad);
    if (trim(pfad).empty()) continue;

    status.setaktion(tr("Tag lesen"));
    // Covers are never needed here: reading them would only cost time.
    if (!tags.loadfromfile(pfad, false) && !tags.fehler().empty())
      status.addlog(pfad, tr("Fehler beim Laden des Tag ") + tags.fehler().back().text);
    std::string name = feldwert(tags, optionen.feld1);
    if (optionen.feld2 != RSortFeld::keins) {
      if (!name.empty()) name += " - ";
      name += feldwert(tags, optionen.feld2);
    }
    std::string subname = dateinamenteil(feldwert(tags, optionen.unterfeld), optionen.ersatz);
    name = dateinamenteil(name, optionen.ersatz);
    if (zeichenzahl(name) < 2) {
      lauf.ueberspringen(
          pfad, name.empty() ? tr("Das Feld ist leer") : tr("Ordnername kürzer als 2 Zeichen"));
      continue;
    }

    // The folder as it is named: a blank at the end of a folder name is part of it on Linux.
    const std::string eigener = organise::elternordner(pfad);
    // Run twice, the sort would put ABBA/x.mp3 into ABBA/ABBA: a file already in the folder of
    // its name stays. Only when the folders go into the files' own folders: below a common
    // base the same name is the folder the file is to go to.
    if (optionen.basis.empty()) {
      const bool da =
          subname.empty()
              ? grossgetrimmt(letzterordner(eigener)) == grossgetrimmt(name)
              : grossgetrimmt(letzterordner(eigener)) == grossgetrimmt(subname) &&
                    grossgetrimmt(letzterordner(darueber(eigener))) == grossgetrimmt(name);
      if (da) {
        lauf.ueberspringen(pfad, tr("Datei liegt bereits im passenden Verzeichnis"));
        continue;
      }
    }

    const std::string basis =
        includetrailingdelim(optionen.basis.empty() ? eigener : optionen.basis);
    name = lauf.namen().schreibung(basis, name);
    const std::string ordner = basis + name + pathdelim;
    std::string zielordner = ordner;
    if (!subname.empty()) {
      subname = lauf.namen().schreibung(ordner, subname);
      zielordner += subname + pathdelim;
    }
    const std::string ziel = zielordner + dateinamevon(pfad);
    lauf.einsortieren(pfad, excludetrailingdelim(ordner), excludetrailingdelim(zielordner), ziel,
                      true, tr("Verzeichnis anlegen"));
  }
  lauf.abschliessen();
  return true;
}

bool sortierenachnamen(const TdynGrid& dateien, const RSortNamenOptionen& optionen,
                       iDateioperationen& ops, TStatusModel& status) {
  status.setcaption(tr("Lese Dateien - Bitte warten"));
  status.show();
  status.setaktion(tr("Dateien sortieren"));
  TSortlauf lauf(ops, status, optionen.einzeln);
  const std::int32_t rows = dateien.rowcount();
  for (std::int32_t i = 0; i < rows; ++i) {
    const std::string pfad = dateien.getcell(0, i);
    if (!lauf.weiter(i, rows, pfad)) return false;
    debuglog("MP3s automatisch sortieren (Dateinamen): " + pfad);
    if (trim(pfad).empty()) continue;
    if (!ops.dateiexistiert(pfad)) {
      lauf.ueberspringen(pfad, tr("Datei existiert nicht"));
      continue;
    }

    std::string gruppe = gruppenname(dateinamevon(pfad), optionen);
    if (zeichenzahl(pfad) < 2 || zeichenzahl(gruppe) < 2) {
      lauf.ueberspringen(pfad, gruppe.empty() ? tr("Kein Name vor einem Trennzeichen")
                                              : tr("Ordnername kürzer als 2 Zeichen"));
      continue;
    }
    const std::string eigener = organise::elternordner(pfad);
    if (optionen.basis.empty() && grossgetrimmt(gruppe) == grossgetrimmt(letzterordner(eigener))) {
      lauf.ueberspringen(pfad, tr("Datei liegt bereits im passenden Verzeichnis"));
      continue;
    }

    const std::string basis =
        includetrailingdelim(optionen.basis.empty() ? eigener : optionen.basis);
    gruppe = lauf.namen().schreibung(basis, gruppe);
    const std::string ordner = basis + gruppe;
    // The file keeps its name exactly, blanks at its ends included.
    lauf.einsortieren(pfad, ordner, ordner, ordner + pathdelim + organise::eintragname(pfad), false,
                      tr("Verzeichnis erstellen"));
  }
  lauf.abschliessen();
  return true;
}

std::vector<RLaufeinstellung> einstellungen(const RSortTagsOptionen& optionen) {
  return {{"feld1", feldname(optionen.feld1)},
          {"feld2", feldname(optionen.feld2)},
          {"unterfeld", feldname(optionen.unterfeld)},
          {"einzeln", optionen.einzeln ? "1" : "0"},
          {"basis", optionen.basis},
          {"ersatz", optionen.ersatz}};
}

std::vector<RLaufeinstellung> einstellungen(const RSortNamenOptionen& optionen) {
  std::vector<RLaufeinstellung> result;
  for (std::size_t k = 0; k < optionen.trenner.size(); ++k)
    result.emplace_back("trenner" + std::to_string(k + 1), optionen.trenner[k]);
  result.emplace_back("mindestzeichen", optionen.mindestzeichen);
  result.emplace_back("nurmitleerzeichen", optionen.nurmitleerzeichen ? "1" : "0");
  result.emplace_back("einzeln", optionen.einzeln ? "1" : "0");
  result.emplace_back("basis", optionen.basis);
  result.emplace_back("ersatz", optionen.ersatz);
  return result;
}

}  // namespace kb
