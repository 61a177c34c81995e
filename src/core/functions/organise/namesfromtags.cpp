#include "functions/organise/namesfromtags.h"

#include <unordered_map>

#include "foundation/debuglog.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"
#include "functions/organise/opsupport.h"

namespace kb {

namespace {

// A field's value as a name takes it: trimmed, a track number given at least two digits.
std::string namensteil(const TFileTags& tags, RSortFeld feld) {
  std::string wert = trim(feldwert(tags, feld));
  if (feld == RSortFeld::track && !wert.empty())
    while (zeichenzahl(wert) < 2) wert.insert(0, "0");
  return wert;
}

// The extension of a file: from the last full stop of its name (never of a folder) on.
std::string erweiterung(std::string_view dateiname) {
  const auto punkt = dateiname.rfind('.');
  return punkt == std::string_view::npos ? std::string() : std::string(dateiname.substr(punkt));
}

// A path as the comparisons of names see it: letter case and blanks at the ends do not count.
std::string vergleichsform(std::string_view pfad) {
  return uppercasede(trim(pfad));
}

// The counter k of a file name that reads name + "(k)" + extension (compared as
// `vergleichsform`); 0 when it does not.
std::int64_t zaehlervon(const std::string& eigenername, const std::string& name,
                        const std::string& ext) {
  const std::string eigen = vergleichsform(eigenername);
  const std::string kopf = uppercasede(name) + "(";
  const std::string fuss = ")" + uppercasede(ext);
  if (eigen.size() <= kopf.size() + fuss.size() || eigen.rfind(kopf, 0) != 0 ||
      eigen.compare(eigen.size() - fuss.size(), fuss.size(), fuss) != 0)
    return 0;
  const std::string zahl = eigen.substr(kopf.size(), eigen.size() - kopf.size() - fuss.size());
  // Only the form this function writes: digits without a leading zero.
  if (zahl.empty() || zahl.size() > 9 || zahl[0] == '0') return 0;
  for (const char c : zahl)
    if (c < '0' || c > '9') return 0;
  return std::stoll(zahl);
}

}  // namespace

std::optional<RStartfehler> pruefenamenaustags(const TdynGrid& dateien,
                                               const RNamenAusTagsOptionen& optionen,
                                               bool nurmitzeichenaktiv) {
  if (auto fehler = pruefedateiliste(dateien)) return fehler;
  for (std::size_t k = 1; k < optionen.felder.size(); ++k)
    if (optionen.felder[k] != RSortFeld::keins && optionen.trenner[k - 1].empty())
      return RStartfehler{tr("Einer der benötigten Separatoren wurde nicht angegeben !"), true};
  if (nurmitzeichenaktiv && zeichenzahl(optionen.nurmitzeichen) != 1)
    return RStartfehler{
        tr("Für die Option \"Nur Dateinamensreparatur\" müssen Sie genau ein Zeichen wählen!"),
        true};
  return std::nullopt;
}

std::string namenaustags(const TFileTags& tags, const RNamenAusTagsOptionen& optionen,
                         bool& vollstaendig) {
  vollstaendig = true;
  std::string text;
  for (std::size_t k = 0; k < optionen.felder.size(); ++k) {
    if (optionen.felder[k] == RSortFeld::keins) break;
    std::string trenner = k == 0 ? std::string() : optionen.trenner[k - 1];
    if (k > 0 && optionen.mitleerzeichen) trenner = " " + trenner + " ";
    const std::string wert = namensteil(tags, optionen.felder[k]);
    if (wert.empty())
      vollstaendig = false;
    else
      text += trenner + wert;
  }
  return dateinamenteil(trim(optionen.anfang + trim(text) + optionen.ende), optionen.ersatz);
}

bool dateinamenaustags(const TdynGrid& dateien, const RNamenAusTagsOptionen& optionen,
                       iDateioperationen& ops, TStatusModel& status) {
  status.setcaption(tr("Lese Dateien - Bitte warten"));
  status.show();
  status.setaktion(tr("Dateinamen nachtragen"));
  TFileTags tags;
  // Per target (folder, name and extension in `vergleichsform`) the first counter not known to
  // be taken: each further file with that target goes on from there instead of asking the disk
  // for every number again.
  std::unordered_map<std::string, std::int64_t> naechster;
  return jededatei(dateien, status, "ID3 automatisch eintragen: ", [&](const std::string& pfad) {
    // A name needs no covers: reading them would only cost time.
    if (!tags.loadfromfile(pfad, false) && !tags.fehler().empty())
      status.addlog(pfad, tr("Fehler beim Laden des Tag ") + tags.fehler().back().text);
    status.setaktion(tr("Daten verarbeiten"));
    bool vollstaendig = true;
    const std::string name = namenaustags(tags, optionen, vollstaendig);
    const std::string dateiname = organise::eintragname(pfad);
    if (!vollstaendig && !optionen.auchunvollstaendig) {
      ops.vermerken(ROpArt::skip, pfad, "", tr("Nicht alle gewählten Felder sind vorhanden"));
      return;
    }
    // The character marks names to be repaired: it is looked for in the name, as the option
    // says, not in the folders above.
    if (!optionen.nurmitzeichen.empty() &&
        dateiname.find(optionen.nurmitzeichen) == std::string::npos) {
      ops.vermerken(ROpArt::skip, pfad, "", tr("Das Zeichen kommt im Dateinamen nicht vor"));
      return;
    }
    if (name.empty()) {
      ops.vermerken(ROpArt::skip, pfad, "", tr("Die Tags ergeben keinen Namen"));
      return;
    }

    const std::string ordner = organise::elternordner(pfad);
    const std::string ext = erweiterung(dateiname);
    const std::string eigen = vergleichsform(pfad);
    const auto kandidat = [&](std::int64_t n) {
      return pfadplus(ordner, n == 0 ? name + ext : name + "(" + std::to_string(n) + ")" + ext);
    };
    const std::string schluessel = vergleichsform(kandidat(0));
    std::int64_t& n = naechster[schluessel];
    // Named so already, in whatever letter case: nothing to do. A counter from an earlier run
    // is right as well while every number below it is taken.
    if (vergleichsform(kandidat(0)) == eigen) {
      n = std::max<std::int64_t>(n, 1);
      return;
    }
    const std::int64_t eigenerzaehler = zaehlervon(dateiname, name, ext);
    if (eigenerzaehler > 0 && eigenerzaehler < n) return;
    std::string neu;
    for (;; ++n) {
      neu = kandidat(n);
      if (vergleichsform(neu) == eigen) break;
      if (!ops.dateiexistiert(neu) && !ops.ordnerexistiert(neu)) break;
    }
    const bool schonrichtig = vergleichsform(neu) == eigen;
    ++n;
    if (schonrichtig) return;
    if (!ops.dateiexistiert(pfad)) {
      ops.vermerken(ROpArt::skip, pfad, "", tr("Datei existiert nicht"));
      return;
    }

    status.setaktion(tr("Datei umbenennen"));
    debuglog(std::string("Dateinamenwiederherstellung: Umbenennen von ") + std::string(LFCR) +
             pfad + std::string(LFCR) + "nach" + std::string(LFCR) + neu);
    // Never cut: a name the file system refuses fails here and is listed with its full length.
    std::string fehler;
    if (!ops.verschieben(pfad, neu, fehler))
      status.addlog(pfad + " -> " + neu, tr("Fehler beim Umbenennen der Datei!"));
  });
}

std::vector<RLaufeinstellung> einstellungen(const RNamenAusTagsOptionen& optionen) {
  std::vector<RLaufeinstellung> result;
  result.emplace_back("anfang", optionen.anfang);
  for (std::size_t k = 0; k < optionen.felder.size(); ++k) {
    result.emplace_back("feld" + std::to_string(k + 1), feldname(optionen.felder[k]));
    if (k < optionen.trenner.size())
      result.emplace_back("trenner" + std::to_string(k + 1), optionen.trenner[k]);
  }
  result.emplace_back("ende", optionen.ende);
  result.emplace_back("mitleerzeichen", optionen.mitleerzeichen ? "1" : "0");
  result.emplace_back("auchunvollstaendig", optionen.auchunvollstaendig ? "1" : "0");
  result.emplace_back("nurmitzeichen", optionen.nurmitzeichen);
  result.emplace_back("ersatz", optionen.ersatz);
  return result;
}

}  // namespace kb
