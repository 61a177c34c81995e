/*
 * Runs a scheme of editing steps over each file in a list, either on the name part of the file
 * name or on one tag field. schemabearbeiten walks the list through jededatei and sends each path
 * to dateiname or tagfeld, depending on the target. An exception from one file is logged, and the
 * run goes on with the next file. Both paths record refusals through ops.vermerken and failures in
 * status. One TFileTags object serves the whole run and is loaded again for each file.
 */
#include "functions/organise/schemarun.h"

#include <exception>

#include "foundation/texts.h"
#include "foundation/toolbox.h"
#include "functions/organise/opsupport.h"
#include "tags/filetags.h"

namespace kb {

namespace {

// The chosen field in either tag's store (both name their fields alike).
template <typename Felder>
std::string* feldvon(Felder& t, RSchemaziel ziel) {
  // The file name has no field here and gives null; callers dereference the result, so only tag
  // targets may reach this, which the routing in schemabearbeiten ensures.
  switch (ziel) {
    case RSchemaziel::titel:
      return &t.Title;
    case RSchemaziel::artist:
      return &t.Artist;
    case RSchemaziel::album:
      return &t.Album;
    case RSchemaziel::kommentar:
      return &t.comment;
    case RSchemaziel::dateiname:
      break;
  }
  return nullptr;
}

std::string fehlertext() {
  return formattext(tr("Fehler beim Ändern des Dateinamens! (%s)"), {""});
}

// The file name: only its name part goes through the scheme; folder and extension stay.
void dateiname(const std::string& pfad, const RSchemaOptionen& o, iDateioperationen& ops,
               TStatusModel& status) {
  // A name that is empty after trimming leaves the file untouched, with no log or entry.
  const std::string name = trim(filenamenoext(pfad));
  if (name.empty()) return;
  const std::optional<std::string> ergebnis = schemaanwenden(name, o.schema);
  if (!ergebnis) {
    status.addlog(pfad, fehlertext());
    ops.vermerken(ROpArt::skip, pfad, "", fehlertext());
    return;
  }
  // When the converted result is empty, the file keeps its name and nothing is recorded.
  const std::string neu = dateinamenteil(*ergebnis, o.ersatz);
  if (neu.empty()) return;
  // The extension of the file name, never of a folder.
  const std::string eigen = organise::eintragname(pfad);
  // The extension starts at the last dot of the entry name, so "a.b.mp3" keeps ".mp3"; a name
  // without a dot gets no extension.
  const auto punkt = eigen.rfind('.');
  const std::string ext = punkt == std::string::npos ? std::string() : eigen.substr(punkt);
  const std::string ziel = pfadplus(organise::elternordner(pfad), neu + ext);
  // An unchanged path means no move and no record.
  if (ziel == pfad) return;
  status.setaktion(tr("Datei umbenennen"));
  std::string fehler;
  // The failure text from verschieben is not used; the log names the intended new name instead.
  if (!ops.verschieben(pfad, ziel, fehler))
    status.addlog(pfad, formattext(tr("Fehler beim Umbenennen zu %s"), {neu + ext}));
}

// The target as the list names it ("Titel").
std::string zielanzeige(RSchemaziel ziel) {
  switch (ziel) {
    case RSchemaziel::titel:
      return feldanzeige(RSortFeld::titel);
    case RSchemaziel::artist:
      return feldanzeige(RSortFeld::artist);
    case RSchemaziel::album:
      return feldanzeige(RSortFeld::album);
    case RSchemaziel::kommentar:
      return feldanzeige(RSortFeld::kommentar);
    case RSchemaziel::dateiname:
      break;
  }
  return std::string();
}

// One tag field in both tags; a tag is written only when its field had a value that the
// scheme changed (or always, when asked), and never when the scheme failed on it.
void tagfeld(const std::string& pfad, const RSchemaOptionen& o, TFileTags& tags,
             iDateioperationen& ops, TStatusModel& status) {
  // A failed load is logged once per error, but the fields are still tried afterwards.
  status.setaktion(tr("Lese Tag (V2/advanced)"));
  if (!tags.loadfromfile(pfad, true))
    for (const RTagFehler& f : tags.fehler())
      status.addlog(pfad, tr("Fehler beim Laden des Tag ") + f.text);
  std::string fehlschlag;
  std::string neuwert;
  const auto neuerwert = [&](std::string& feld, RTagArt art) {
    const std::string alt = trim(feld);
    // Empty fields and unreadable tags are left as they are; false means this tag is not written.
    if (alt.empty() || tags.stand(art) == RTagStand::unlesbar) return false;
    const std::optional<std::string> ergebnis = schemaanwenden(alt, o.schema);
    if (!ergebnis) {
      // The value stays as it is; the user learns which one the scheme could not work on.
      fehlschlag = formattext(tr("Fehler beim Ändern des Tags! (%s)"), {alt});
      status.addlog(pfad, fehlschlag);
      return false;
    }
    const std::string neu = trim(*ergebnis);
    // A result equal to the old value counts as a change only with immerschreiben.
    if (neu == alt && !o.immerschreiben) return false;
    feld = neu;
    // The simple tag is tried first, so when both tags change, neuwert ends up holding the
    // advanced value.
    neuwert = neu;
    return true;
  };
  // Because of short-circuit evaluation, neuerwert runs only for a writable tag, so the field of
  // an unwritable tag is neither changed nor reported.
  const bool einfach = tags.schreibbar(RTagArt::einfach) &&
                       neuerwert(*feldvon(tags.simple().supportedtags(), o.ziel), RTagArt::einfach);
  const bool erweitert =
      tags.schreibbar(RTagArt::erweitert) &&
      neuerwert(*feldvon(tags.advanced().supportedtags(), o.ziel), RTagArt::erweitert);
  // Nothing to write: a skip is recorded only when the scheme failed; unchanged fields leave no
  // entry.
  if (!einfach && !erweitert) {
    if (!fehlschlag.empty()) ops.vermerken(ROpArt::skip, pfad, "", fehlschlag);
    return;
  }
  status.setaktion(erweitert ? tr("Schreibe Tag (V2/advanced)") : tr("Schreibe Tag (V1/simple)"));
  // Only the tags whose field changed are written.
  const RTagRegel regel{
      .einfach = einfach, .erweitert = erweitert, .nurschreibbare = true, .abbruch = true};
  // The list says what the field becomes (the advanced tag's value, which holds it whole).
  const std::string inhalt = zielanzeige(o.ziel) + ": " + neuwert;
  std::string fehler;
  if (!ops.tagsschreiben(pfad, tags, regel, o.unicode, inhalt, fehler)) {
    // The label follows the kind of the first recorded error; with no errors, the V2 text is used.
    const bool v1 = !tags.fehler().empty() && tags.fehler().front().art == RTagArt::einfach;
    status.addlog(
        pfad, (v1 ? tr("Es ist ein Fehler beim Speichern des Tags (V1/simple) aufgetreten:")
                  : tr("Es ist ein Fehler beim Speichern des Tags (V2/advanced) aufgetreten:")) +
                  " (" + fehler + ")");
  }
}

const char* zielname(RSchemaziel ziel) {
  switch (ziel) {
    case RSchemaziel::titel:
      return "Titel";
    case RSchemaziel::artist:
      return "Artist";
    case RSchemaziel::album:
      return "Album";
    case RSchemaziel::kommentar:
      return "Kommentar";
    case RSchemaziel::dateiname:
      break;
  }
  return "Dateiname";
}

}  // namespace

std::optional<RStartfehler> pruefeschema(const TdynGrid& dateien) {
  return pruefedateiliste(dateien);
}

bool schemabearbeiten(const TdynGrid& dateien, const RSchemaOptionen& optionen,
                      iDateioperationen& ops, TStatusModel& status) {
  status.setcaption(tr("Lese Dateien - Bitte warten"));
  status.show();
  status.setaktion(tr("Verarbeitung"));
  TFileTags tags;
  // The result of jededatei is returned, so the caller sees false after an abort.
  return jededatei(dateien, status, "Dateinamen bearbeiten: ", [&](const std::string& pfad) {
    try {
      if (optionen.ziel == RSchemaziel::dateiname)
        dateiname(pfad, optionen, ops, status);
      else
        tagfeld(pfad, optionen, tags, ops, status);
    } catch (const std::exception& e) {
      // Catching here keeps one bad file from ending the run.
      status.addlog(pfad, "Exception: \"" + std::string(e.what()) + "\" ");
    }
  });
}

std::vector<RLaufeinstellung> einstellungen(const RSchemaOptionen& optionen) {
  // Flags are recorded as "1" or "0"; the scheme's steps follow in the order the scheme applies
  // them.
  std::vector<RLaufeinstellung> e = {{"ziel", zielname(optionen.ziel)},
                                     {"immerschreiben", optionen.immerschreiben ? "1" : "0"},
                                     {"ersatz", optionen.ersatz},
                                     {"unicode", optionen.unicode ? "1" : "0"}};
  // The active steps with their parameters, in the order they are applied.
  const RSchema& s = optionen.schema;
  const auto welche = [](RWelche w) {
    return std::string(w == RWelche::erste ? "erste" : w == RWelche::letzte ? "letzte" : "jede");
  };
  const auto ja = [](bool b) { return std::string(b ? "1" : "0"); };
  if (const auto& p = s.zeichenersetzen)
    e.emplace_back("zeichenersetzen",
                   welche(p->welche) + " " + p->was + " " + p->durch + " " + ja(p->grossklein));
  if (const auto& p = s.textersetzen)
    e.emplace_back("textersetzen", p->was + "\t" + p->durch + "\t" + ja(p->grossklein));
  if (s.trennerersetzen) e.emplace_back("trennerersetzen", *s.trennerersetzen);
  if (const auto& p = s.vonbis) e.emplace_back("vonbis", p->von + "\t" + p->bis);
  if (s.nummerteil)
    e.emplace_back("nummerteil", *s.nummerteil == RSchema::RNummerteil::bis ? "bis" : "ab");
  if (const auto& p = s.rechnen)
    e.emplace_back("rechnen",
                   welche(p->welche) + (p->abziehen ? " -" : " +") + std::to_string(p->wert));
  if (const auto& p = s.stellen)
    e.emplace_back("stellen", welche(p->welche) + " " + std::to_string(p->stellen));
  if (s.nummerweg) e.emplace_back("nummerweg", welche(*s.nummerweg));
  if (const auto& p = s.klammern)
    e.emplace_back("klammern", std::to_string(static_cast<int>(p->art)) + " " + ja(p->nurvorn));
  if (s.leerzeichen) e.emplace_back("leerzeichen", "1");
  if (s.vorgrossbuchstaben) e.emplace_back("vorgrossbuchstaben", *s.vorgrossbuchstaben);
  if (s.schreibung) e.emplace_back("schreibung", std::to_string(static_cast<int>(*s.schreibung)));
  // A text is recorded after "vorn " or "hinten ", depending on the side it is added to.
  if (const auto& p = s.hinzu) e.emplace_back("hinzu", (p->hinten ? "hinten " : "vorn ") + p->text);
  if (const auto& p = s.einfuegen)
    e.emplace_back("einfuegen", std::to_string(p->nach) + " " + p->text);
  if (const auto& p = s.loeschen)
    e.emplace_back("loeschen", std::to_string(p->nummer) + " " + p->wenn);
  if (s.tauschen) e.emplace_back("tauschen", "1");
  if (s.werbung) e.emplace_back("werbung", "1");
  return e;
}

}  // namespace kb
