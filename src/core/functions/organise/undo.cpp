#include "functions/organise/undo.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "foundation/fileprimitives.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"
#include "foundation/uniquefd.h"
#include "functions/organise/journal.h"
#include "functions/organise/opsupport.h"
#include "functions/organise/tagundo.h"
#include "platform/fileops.h"
#include "platform/papierkorb.h"

namespace kb {

using organise::RDateistand;
using organise::RJournalInhalt;
using organise::RJournalSchritt;

namespace {

RJournalInfo info(const RJournalInhalt& inhalt) {
  return RJournalInfo{inhalt.id,           inhalt.funktion,
                      inhalt.zeit,         static_cast<std::int32_t>(inhalt.schritte.size()),
                      inhalt.rueckgaengig, !inhalt.beendet && !inhalt.rueckgaengig};
}

std::int64_t eintraege(const std::string& ordner) {
  DIR* dir = ::opendir(ordner.c_str());
  if (dir == nullptr) return -1;
  std::int64_t anzahl = 0;
  while (const dirent* e = ::readdir(dir))
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) ++anzahl;
  ::closedir(dir);
  return anzahl;
}

bool gleicherinhalt(const std::string& a, const std::string& b) {
  TUniqueFd fa(::open(a.c_str(), O_RDONLY | O_CLOEXEC));
  TUniqueFd fb(::open(b.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fa.valid() || !fb.valid()) return false;
  std::string pa(1 << 16, '\0');
  std::string pb(1 << 16, '\0');
  for (;;) {
    const ssize_t na = ::read(fa.get(), pa.data(), pa.size());
    if (na < 0) return false;
    std::size_t nb = 0;
    while (nb < static_cast<std::size_t>(na)) {
      const ssize_t n = ::read(fb.get(), pb.data() + nb, static_cast<std::size_t>(na) - nb);
      if (n <= 0) return false;
      nb += static_cast<std::size_t>(n);
    }
    if (std::memcmp(pa.data(), pb.data(), nb) != 0) return false;
    if (na == 0) {
      char rest;
      return ::read(fb.get(), &rest, 1) == 0;
    }
  }
}

// The same file as recorded: a copy across file systems keeps size and time but not the
// identity, so the identity counts only on the recorded device.
bool wiegehabt(const std::optional<RDateistand>& jetzt, const std::optional<RDateistand>& damals) {
  if (!jetzt || !damals) return false;
  if (jetzt->groesse != damals->groesse || jetzt->mtime != damals->mtime) return false;
  return jetzt->dev != damals->dev || jetzt->ino == damals->ino;
}

// How the disk stands, for the checks: the real disk while undoing, the real disk overlaid with
// the steps planned before while planning (so a folder emptied by an earlier step counts as
// empty).
class TSicht {
 public:
  virtual ~TSicht() = default;
  // The real path of what is at `pfad` (the plan moves files only in thought).
  virtual std::string echt(const std::string& pfad) { return pfad; }
  virtual bool da(const std::string& pfad) { return organise::eintragda(pfad); }
  virtual bool ordner(const std::string& pfad) { return directoryexists(pfad); }
  virtual bool leer(const std::string& ordner) { return eintraege(ordner) == 0; }
  // Whether a file's content is compared too, not only its state: just before a step, not for
  // the plan (which would read every file whose tags the run wrote).
  virtual bool inhalte() { return true; }
  std::optional<RDateistand> stand(const std::string& pfad) {
    return da(pfad) ? organise::dateistand(echt(pfad)) : std::nullopt;
  }
};

class TPlansicht final : public TSicht {
 public:
  std::string echt(const std::string& pfad) override {
    const auto it = dateien_.find(pfad);
    return it != dateien_.end() && it->second.da ? it->second.echt : pfad;
  }
  bool da(const std::string& pfad) override {
    if (const auto it = dateien_.find(pfad); it != dateien_.end()) return it->second.da;
    if (ordnerweg_.contains(pfad)) return false;
    return organise::eintragda(pfad);
  }
  bool ordner(const std::string& pfad) override {
    return !ordnerweg_.contains(pfad) && directoryexists(pfad);
  }
  bool inhalte() override { return false; }
  bool leer(const std::string& ordner) override {
    const std::int64_t anzahl = eintraege(ordner);
    const auto it = zuwachs_.find(ordner);
    return anzahl >= 0 && anzahl + (it == zuwachs_.end() ? 0 : it->second) == 0;
  }
  void ordnerentfernt(const std::string& ordner) {
    ordnerweg_.insert(ordner);
    --zuwachs_[organise::elternordner(ordner)];
  }
  void verschoben(const std::string& von, const std::string& nach) {
    dateien_[nach] = {true, echt(von)};
    dateien_[von] = {false, std::string()};
    --zuwachs_[organise::elternordner(von)];
    ++zuwachs_[organise::elternordner(nach)];
  }
  void entfernt(const std::string& pfad) {
    dateien_[pfad] = {false, std::string()};
    --zuwachs_[organise::elternordner(pfad)];
  }

 private:
  struct RDatei {
    bool da = false;
    std::string echt;
  };
  std::unordered_map<std::string, RDatei> dateien_;
  std::unordered_set<std::string> ordnerweg_;
  std::unordered_map<std::string, std::int64_t> zuwachs_;
};

// What undoing a step means.
enum class RAktion {
  nichts,        // the run did nothing here
  ordnerweg,     // remove the folder it created
  zurueck,       // move the file back from `nach` to `von`
  kopieweg,      // remove the copy at `nach`
  tagszurueck,   // rebuild the file from the kept bytes
  auspapierkorb  // move the file back out of the trash (`nach`) to `von`
};

struct RBefund {
  RAktion aktion = RAktion::nichts;
  RRueckStand stand = RRueckStand::offen;
  std::string grund;
};

RBefund tun(RAktion aktion) {
  return RBefund{aktion, RRueckStand::offen, std::string()};
}

RBefund uebersprungen(RAktion aktion, std::string grund) {
  return RBefund{aktion, RRueckStand::uebersprungen, std::move(grund)};
}

RBefund pruefeordner(const RJournalSchritt& s, TSicht& sicht) {
  if (!sicht.ordner(s.von))
    return uebersprungen(RAktion::ordnerweg, tr("Der Ordner existiert nicht mehr."));
  if (!sicht.leer(s.von))
    return uebersprungen(RAktion::ordnerweg, tr("Der Ordner ist nicht leer."));
  return tun(RAktion::ordnerweg);
}

RBefund pruefezurueck(const RJournalSchritt& s, const std::optional<RDateistand>& erwartet,
                      TSicht& sicht, RAktion aktion = RAktion::zurueck) {
  if (!sicht.da(s.nach))
    return uebersprungen(aktion, aktion == RAktion::auspapierkorb
                                     ? tr("Die Datei ist nicht mehr im Papierkorb.")
                                     : tr("Die Datei ist nicht mehr an ihrem neuen Ort."));
  if (sicht.stand(s.nach) != erwartet)
    return uebersprungen(aktion, tr("Die Datei wurde seither verändert."));
  if (sicht.da(s.von))
    return uebersprungen(aktion, tr("Am alten Ort liegt jetzt eine andere Datei."));
  if (!sicht.ordner(organise::elternordner(s.von)))
    return uebersprungen(aktion, tr("Der alte Ordner existiert nicht mehr."));
  return tun(aktion);
}

RBefund endgueltig() {
  return uebersprungen(
      RAktion::nichts,
      tr("Die Datei wurde endgültig gelöscht und kann nicht zurückgeholt werden."));
}

RBefund pruefekopie(const RJournalSchritt& s, TSicht& sicht, bool bestaetigt) {
  if (!sicht.da(s.nach))
    return uebersprungen(RAktion::kopieweg, tr("Die Kopie ist nicht mehr da."));
  const bool gleich =
      bestaetigt ? sicht.stand(s.nach) == s.nachher
                 : sicht.da(s.von) && gleicherinhalt(sicht.echt(s.von), sicht.echt(s.nach));
  if (!gleich) return uebersprungen(RAktion::kopieweg, tr("Die Kopie wurde seither verändert."));
  return tun(RAktion::kopieweg);
}

RBefund pruefetags(const RJournalSchritt& s, const std::string& seite, TSicht& sicht,
                   bool bestaetigt) {
  if (!sicht.da(s.von))
    return uebersprungen(RAktion::tagszurueck, tr("Die Datei ist nicht mehr da."));
  if (!fileexists(seite))
    return uebersprungen(RAktion::tagszurueck, tr("Die gesicherten Bytes der Datei fehlen."));
  // Unconfirmed, the write is known only by its effect: a file still as before needs nothing.
  if (!bestaetigt) return tun(RAktion::tagszurueck);
  // Not the inode: undoing a later run on the file puts its bytes back through a new file.
  // Size, time and, where contents are read, the checksum tell whether it is what this run left.
  const auto jetzt = sicht.stand(s.von);
  const bool wieverlassen = jetzt && s.nachher && jetzt->dev == s.nachher->dev &&
                            jetzt->groesse == s.nachher->groesse &&
                            jetzt->mtime == s.nachher->mtime;
  if (!wieverlassen || (sicht.inhalte() && !organise::tagsnochda(sicht.echt(s.von), s.extra)))
    return uebersprungen(RAktion::tagszurueck,
                         tr("Die Datei wurde seit dem Schreiben der Tags verändert."));
  return tun(RAktion::tagszurueck);
}

// What undoing step `s` takes on the disk as `sicht` shows it.
RBefund pruefe(const RJournalSchritt& s, const std::string& seite, TSicht& sicht) {
  if (s.zurueckgenommen) return uebersprungen(RAktion::nichts, tr("Bereits rückgängig gemacht."));
  if (s.beendet && !s.ok) return RBefund{};
  if (s.beendet) {
    switch (s.art) {
      case ROpArt::mkdir:
        return pruefeordner(s, sicht);
      case ROpArt::move:
      case ROpArt::rename:
        return pruefezurueck(s, s.nachher, sicht);
      case ROpArt::copy:
        return pruefekopie(s, sicht, true);
      case ROpArt::tags:
        return pruefetags(s, seite, sicht, true);
      case ROpArt::trash:
        return pruefezurueck(s, s.nachher, sicht, RAktion::auspapierkorb);
      case ROpArt::del:
        return endgueltig();
      default:
        return RBefund{};
    }
  }
  // The run ended between the line before a change and the line after it: whether the change
  // happened is read from the disk.
  switch (s.art) {
    case ROpArt::mkdir:
      return sicht.ordner(s.von) ? pruefeordner(s, sicht) : RBefund{};
    case ROpArt::move:
    case ROpArt::rename: {
      const auto neu = sicht.stand(s.nach);
      if (!wiegehabt(neu, s.vorher)) return RBefund{};
      // Across file systems the copy may be complete while the source is still there.
      if (sicht.da(s.von)) {
        if (gleicherinhalt(sicht.echt(s.von), sicht.echt(s.nach))) return tun(RAktion::kopieweg);
        return uebersprungen(RAktion::zurueck,
                             tr("Die Datei liegt am alten und am neuen Ort, mit verschiedenem "
                                "Inhalt."));
      }
      return pruefezurueck(s, neu, sicht);
    }
    case ROpArt::copy: {
      const auto neu = sicht.stand(s.nach);
      if (!neu || !s.vorher || neu->groesse != s.vorher->groesse || neu->mtime != s.vorher->mtime)
        return RBefund{};
      return pruefekopie(s, sicht, false);
    }
    case ROpArt::tags:
      if (sicht.stand(s.von) == s.vorher) return RBefund{};
      return pruefetags(s, seite, sicht, false);
    case ROpArt::trash: {
      // A rename: the file in the trash is the one that left, with its identity.
      const auto neu = sicht.stand(s.nach);
      if (!neu || neu != s.vorher) return RBefund{};
      return pruefezurueck(s, neu, sicht, RAktion::auspapierkorb);
    }
    case ROpArt::del:
      return sicht.da(s.von) ? RBefund{} : endgueltig();
    default:
      return RBefund{};
  }
}

bool ausfuehren(const RJournalSchritt& s, RAktion aktion, const std::string& seite,
                std::string& fehler) {
  bool ok = true;
  switch (aktion) {
    case RAktion::nichts:
      return true;
    case RAktion::ordnerweg:
      ok = ::rmdir(s.von.c_str()) == 0;
      break;
    case RAktion::zurueck:
      ok = dateiverschieben(s.nach, s.von, true);
      break;
    case RAktion::kopieweg:
      ok = ::unlink(s.nach.c_str()) == 0;
      break;
    case RAktion::tagszurueck:
      return organise::tagszurueck(s.von, seite, fehler);
    case RAktion::auspapierkorb:
      return auspapierkorb(papierkorbeintrag(s.nach, s.von), fehler);
  }
  if (!ok) fehler = errortext(errno);
  return ok;
}

ROperation alsoperation(const RJournalSchritt& s) {
  return ROperation{s.art, s.von, s.nach, s.grund, !s.beendet || s.ok};
}

std::string seitendatei(const RJournalInhalt& inhalt, const RJournalSchritt& s) {
  return pfadplus(organise::journalordner(false),
                  inhalt.id + "." + std::to_string(s.nummer) + ".alt");
}

}  // namespace

std::vector<RJournalInfo> laeufe() {
  std::vector<RJournalInfo> result;
  for (const std::string& id : organise::journalids()) {
    RJournalInhalt inhalt;
    std::string fehler;
    if (organise::journalueberblick(id, inhalt) || organise::journallesen(id, inhalt, fehler))
      result.push_back(info(inhalt));
  }
  return result;
}

std::optional<RJournalInfo> letzterlauf() {
  for (const RJournalInfo& lauf : laeufe())
    if (!lauf.rueckgaengig) return lauf;
  return std::nullopt;
}

bool rueckplan(const std::string& id, RRueckplan& plan, std::string& fehler) {
  plan = RRueckplan{};
  RJournalInhalt inhalt;
  if (!organise::journallesen(id, inhalt, fehler)) return false;
  plan.lauf = info(inhalt);
  TPlansicht sicht;
  for (auto it = inhalt.schritte.rbegin(); it != inhalt.schritte.rend(); ++it) {
    const RBefund befund = pruefe(*it, seitendatei(inhalt, *it), sicht);
    if (befund.aktion == RAktion::nichts && befund.stand == RRueckStand::offen) continue;
    plan.schritte.push_back(RRueckSchritt{alsoperation(*it), befund.stand, befund.grund});
    if (befund.stand != RRueckStand::offen) continue;
    switch (befund.aktion) {
      case RAktion::ordnerweg:
        sicht.ordnerentfernt(it->von);
        break;
      case RAktion::zurueck:
      case RAktion::auspapierkorb:
        sicht.verschoben(it->nach, it->von);
        break;
      case RAktion::kopieweg:
        sicht.entfernt(it->nach);
        break;
      default:
        break;
    }
  }
  return true;
}

bool rueckgaengig(const std::string& id, RRueckplan& ergebnis, std::string& fehler) {
  ergebnis = RRueckplan{};
  RJournalInhalt inhalt;
  if (!organise::journallesen(id, inhalt, fehler)) return false;
  organise::TJournalAnhang anhang;
  if (!anhang.oeffnen(id, fehler)) return false;
  ergebnis.lauf = info(inhalt);
  TSicht sicht;
  for (auto it = inhalt.schritte.rbegin(); it != inhalt.schritte.rend(); ++it) {
    const std::string seite = seitendatei(inhalt, *it);
    RBefund befund = pruefe(*it, seite, sicht);
    if (befund.aktion == RAktion::nichts && befund.stand == RRueckStand::offen) continue;
    if (befund.stand == RRueckStand::offen) {
      std::string grund;
      if (ausfuehren(*it, befund.aktion, seite, grund)) {
        anhang.zeile(organise::rueckzeile(it->nummer));
      } else {
        befund.stand = RRueckStand::fehlgeschlagen;
        befund.grund = grund;
      }
    }
    ergebnis.schritte.push_back(RRueckSchritt{alsoperation(*it), befund.stand, befund.grund});
  }
  anhang.zeile(organise::rueckgaengigzeile(static_cast<std::int64_t>(inhalt.schritte.size())));
  anhang.schliessen();
  ergebnis.lauf.rueckgaengig = true;
  return true;
}

}  // namespace kb
