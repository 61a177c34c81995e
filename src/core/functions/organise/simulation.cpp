#include "functions/organise/simulation.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "foundation/fileprimitives.h"
#include "foundation/toolbox.h"
#include "functions/organise/opsupport.h"
#include "functions/organise/realops.h"

namespace kb {

// The failure texts are the system's texts of the errors the real calls give in the same case
// (ENOENT for a missing source or target folder, EEXIST for an occupied target), so a refused
// change reads the same in both lists.

bool TSimulation::dateiexistiert(const std::string& pfad) {
  if (neuedateien_.contains(pfad)) return true;
  if (weg_.contains(pfad)) return false;
  return fileexists(pfad);
}

bool TSimulation::ordnerexistiert(const std::string& pfad) {
  const std::string ordner = organise::ohnetrenner(pfad);
  return neueordner_.contains(ordner) || directoryexists(ordner);
}

bool TSimulation::eintragda(const std::string& pfad) {
  if (neuedateien_.contains(pfad) || neueordner_.contains(organise::ohnetrenner(pfad))) return true;
  if (weg_.contains(pfad)) return false;
  return organise::eintragda(pfad);
}

std::vector<std::string> TSimulation::unterordner(const std::string& ordner) {
  std::vector<std::string> namen = echteunterordner(ordner);
  if (const auto it = kinder_.find(organise::ohnetrenner(ordner)); it != kinder_.end())
    namen.insert(namen.end(), it->second.begin(), it->second.end());
  return namen;
}

bool TSimulation::scheitern(ROperation op, int error, std::string& fehler) {
  fehler = errortext(error);
  op.ok = false;
  op.grund = fehler;
  aufnehmen(std::move(op));
  return false;
}

int TSimulation::eintragbar(const std::string& ordner, const std::string& name) {
  if (name.size() > NAME_MAX || ordner.size() + 1 + name.size() >= PATH_MAX) return ENAMETOOLONG;
  // A folder of the plan is the run's own; a real one must let the user write into it (a
  // read-only file system answers EROFS here, as it would to the change).
  if (neueordner_.contains(organise::ohnetrenner(ordner))) return 0;
  return ::access(ordner.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

bool TSimulation::ordneranlegen(const std::string& ordner, bool alleebenen, std::string& fehler) {
  fehler.clear();
  std::vector<std::string> ebenen =
      organise::fehlendeebenen(ordner, [this](const std::string& p) { return ordnerexistiert(p); });
  if (!alleebenen && ebenen.size() > 1) {
    // The real mkdir of one level fails on a missing parent.
    return scheitern(organise::operation(ROpArt::mkdir, ebenen.back()), ENOENT, fehler);
  }
  for (const std::string& ebene : ebenen) {
    if (eintragda(ebene))
      return scheitern(organise::operation(ROpArt::mkdir, ebene), EEXIST, fehler);
    if (const int error = eintragbar(organise::elternordner(ebene), organise::eintragname(ebene));
        error != 0)
      return scheitern(organise::operation(ROpArt::mkdir, ebene), error, fehler);
    neueordner_.insert(ebene);
    kinder_[organise::elternordner(ebene)].push_back(
        ebene.substr(ebene.rfind('/') == std::string::npos ? 0 : ebene.rfind('/') + 1));
    aufnehmen(organise::operation(ROpArt::mkdir, ebene));
  }
  return true;
}

int TSimulation::pruefe(const std::string& von, const std::string& nach, bool wegnehmen) {
  if (!dateiexistiert(von)) return ENOENT;
  if (!ordnerexistiert(organise::elternordner(nach))) return ENOENT;
  if (eintragda(nach)) return EEXIST;
  if (const int error = eintragbar(organise::elternordner(nach), organise::eintragname(nach));
      error != 0)
    return error;
  // A move also takes the entry out of the source's folder.
  if (wegnehmen) return eintragbar(organise::elternordner(von), std::string());
  return 0;
}

bool TSimulation::verschieben(const std::string& von, const std::string& nach,
                              std::string& fehler) {
  fehler.clear();
  ROperation op = organise::operation(organise::verschiebeart(von, nach), von, nach);
  if (const int error = pruefe(von, nach, true); error != 0)
    return scheitern(std::move(op), error, fehler);
  neuedateien_.erase(von);
  weg_.insert(von);
  weg_.erase(nach);
  neuedateien_.insert(nach);
  aufnehmen(std::move(op));
  return true;
}

bool TSimulation::loeschen(const std::string& datei, bool papierkorb, std::string& fehler) {
  fehler.clear();
  // Where in the trash the file would go is decided only when it goes.
  ROperation op = organise::operation(papierkorb ? ROpArt::trash : ROpArt::del, datei);
  int error = dateiexistiert(datei) ? 0 : ENOENT;
  if (error == 0) error = eintragbar(organise::elternordner(datei), std::string());
  if (error != 0) return scheitern(std::move(op), error, fehler);
  neuedateien_.erase(datei);
  weg_.insert(datei);
  aufnehmen(std::move(op));
  return true;
}

bool TSimulation::kopieren(const std::string& von, const std::string& nach, std::string& fehler) {
  fehler.clear();
  ROperation op = organise::operation(ROpArt::copy, von, nach);
  if (const int error = pruefe(von, nach, false); error != 0)
    return scheitern(std::move(op), error, fehler);
  weg_.erase(nach);
  neuedateien_.insert(nach);
  aufnehmen(std::move(op));
  return true;
}

bool TSimulation::dateianlegen(const std::string& quelle, const std::string& datei, const Tbytes&,
                               const std::string& grund, std::string& fehler) {
  fehler.clear();
  ROperation op = organise::operation(ROpArt::copy, quelle, datei, grund);
  int error = eintragda(datei) ? EEXIST : 0;
  if (error == 0) error = eintragbar(organise::elternordner(datei), organise::eintragname(datei));
  if (error != 0) return scheitern(std::move(op), error, fehler);
  weg_.erase(datei);
  neuedateien_.insert(datei);
  aufnehmen(std::move(op));
  return true;
}

bool TSimulation::tagsschreiben(const std::string& datei, TFileTags& tags, const RTagRegel& regel,
                                bool, const std::string& inhalt, std::string& fehler) {
  fehler.clear();
  if (!dateiexistiert(datei))
    return scheitern(organise::operation(ROpArt::tags, datei), ENOENT, fehler);
  // The advanced tag is rewritten through a new file beside the old one, and only into a file
  // the user may write: what its writer refuses is refused here.
  if (regel.erweitert && tags.schreibbar(RTagArt::erweitert) && !neuedateien_.contains(datei)) {
    const std::string ordner = organise::elternordner(datei);
    // The writers clear the read-only state of the user's own file first.
    struct stat st {};
    const bool eigene = ::stat(datei.c_str(), &st) == 0 && st.st_uid == ::geteuid();
    if (::access(datei.c_str(), W_OK) != 0 && !(eigene && errno == EACCES))
      return scheitern(organise::operation(ROpArt::tags, datei), errno, fehler);
    if (::access(ordner.c_str(), W_OK | X_OK) != 0)
      return scheitern(organise::operation(ROpArt::tags, datei), errno, fehler);
  }
  aufnehmen(organise::operation(ROpArt::tags, datei, "", inhalt));
  return true;
}

void TSimulation::vermerken(ROpArt art, const std::string& von, const std::string& nach,
                            const std::string& grund) {
  aufnehmen(organise::operation(art, von, nach, grund));
}

}  // namespace kb
