/*
 * Holds the static tables behind the function selection: five main menus, the functions under
 * them, and lookups from a page class or a journal run name to a caption. Both tables are
 * function-local statics built on their first call. Their texts are translated with the
 * "Funktionen" context at that moment, so a translator takes effect only if it is installed before
 * the first call. The position of each main menu in hauptmenues() is the number each RFunktion
 * carries in its first field, so the two lists must be changed together when entries are added or
 * moved.
 */
#include "pages/functiontable.h"

#include <QCoreApplication>
#include <cstring>
#include <utility>

#include "functions/duplicates/autoselect.h"
#include "functions/duplicates/resultbrowser.h"

namespace kb::gui {

const std::vector<RHauptmenue>& hauptmenues() {
  // Index order matters: 0 finds duplicates, 1 sorts into folders, 2 edits names and tags, 3
  // converts and 4 synchronises. Only the last two are marked direct, and each of them has exactly
  // one entry in funktionen().
  static const std::vector<RHauptmenue> list = {
      {QCoreApplication::translate("Funktionen", "Doppelte Dateien finden"),
       QCoreApplication::translate(
           "Funktionen",
           "Wenn Sie viele Dateiduplikate in Ihrem Archiv besitzen, können die mit diesen "
           "Funktionen im handumdrehen los werden."),
       false},
      {QCoreApplication::translate("Funktionen", "Dateien in Verzeichnisse sortieren"),
       QCoreApplication::translate(
           "Funktionen",
           "Wenn Sie viele unsortierte Dateien in einem Verzeichnis  haben, können Sie mit diesen "
           "Funktionen automatisch Struktur in Ihr Archiv bringen."),
       false},
      {QCoreApplication::translate("Funktionen", "Dateinamen und Tags bearbeiten"),
       QCoreApplication::translate(
           "Funktionen",
           "Wenn Ihre Dateien keine einheitlichen Dateiennamen besitzen oder Dateinamen und Tags "
           "zu bearbeitet werden müssen, kann diese Funktion dies für Sie erledigen."),
       false},
      {QCoreApplication::translate("Funktionen", "Dateien konvertieren"),
       QCoreApplication::translate(
           "Funktionen",
           "Wenn Ihre Dateien in unterschiedlichen Dateiformaten vorliegen, kann diese Funktion "
           "sie im handumdrehen in das gewünschte Format umwandeln."),
       true},
      {QCoreApplication::translate("Funktionen", "Medienbestände synchronisieren"),
       QCoreApplication::translate(
           "Funktionen",
           "Wenn Sie mehrere Bestände miteinander vergleichen und nur fehlende Musikdateien "
           "kopieren möchten, kann diese Funktion die Bestände für Sie abgeleichen."),
       true},
  };
  return list;
}

const std::vector<RFunktion>& funktionen() {
  // Entries are grouped by main menu index in ascending order. The two direct functions carry an
  // empty description. Only the synchronising entry sets naechsteseiteselbst, so its function page
  // follows without a file selection.
  static const std::vector<RFunktion> list = {
      {0,
       QCoreApplication::translate("Funktionen", "Doppelte Dateien (ähnlich Dateiinformationen) "),
       "TDI_funktion_dpdateiinformationen",
       QCoreApplication::translate(
           "Funktionen",
           "Suche nach doppelten (auch ähnlichen) Mediendateien über Dateiinformationen"),
       QCoreApplication::translate(
           "Funktionen",
           "Diese Funktion vergleicht die Dateiinformationen und ermittelt Dateiduplikate über "
           "Ähnlichkeiten.  Dieses Verfahren arbeitet sehr effizient.")},
      {0, QCoreApplication::translate("Funktionen", "Doppelte Dateien (Inhaltsanalyse)"),
       "TDI_funktion_dpinhaltsvergleich",
       QCoreApplication::translate("Funktionen",
                                   "Suche nach doppelten Mediendateien über Inhaltsanalyse"),
       QCoreApplication::translate(
           "Funktionen",
           "Diese Funktion \"hört\"/\"sieht\" sich die Mediendateien an und vergleicht diese "
           "anhand von erstellten Fingerabdrucks miteinander.  Diese Verfahren ist sehr genau, "
           "aber auch zeitintensiv.")},
      {0, QCoreApplication::translate("Funktionen", "Doppelte Dateien (Kopien gleicher Dateien)"),
       "TDI_funktion_dpkopien",
       QCoreApplication::translate("Funktionen",
                                   "Suche Kopien gleicher Dateien über Inhaltsvergleich"),
       QCoreApplication::translate(
           "Funktionen",
           "Diese Funktion sucht nach Dateikopien.  Es werden Dateigrößen und Inhalte verglichen. "
           "Die Tags sind auf Wunsch ausschließbar.")},
      {1, QCoreApplication::translate("Funktionen", "Verzeichnisstruktur aus Tags aufbauen"),
       "TDI_funktion_sortierennachtags",
       QCoreApplication::translate(
           "Funktionen", "Mediendateien nach den Tags sortieren (Verzeichnisse erzeugen)"),
       QCoreApplication::translate(
           "Funktionen",
           "Diese Funktion ließt das gewählte Tag aus den Dateien. Werden mehrere Dateien mit "
           "gleichem Inhalt gefunden,  wird ein Verzeichnis erstellt und die Datei verschoben.")},
      {1, QCoreApplication::translate("Funktionen", "Verzeichnisstruktur aus Dateinamen aufbauen"),
       "TDI_funktion_sortierennachdateinamen",
       QCoreApplication::translate(
           "Funktionen",
           "Mediendateien nach Teilen der Dateinamen sortieren (Verzeichnisse erzeugen)"),
       QCoreApplication::translate(
           "Funktionen",
           "Diese Funktion wertet Teile des Dateinamens aus. Werden Übereinstimmungen mehrerer "
           "Dateien gefunden wird ein Verzeichnis erstellt und die Datei verschoben.")},
      {2, QCoreApplication::translate("Funktionen", "Dateinamen aus Tags  aufbauen"),
       "TDI_funktion_dateinamenaustags",
       QCoreApplication::translate("Funktionen", "Ändern von Dateinamen aus den Tags"),
       QCoreApplication::translate(
           "Funktionen",
           "Diese Funktion vereinheitlicht die Benennung der  Mediendateien auf Ihrer Festplatte. "
           "Das Format kann frei eingestellt werden.")},
      {2, QCoreApplication::translate("Funktionen", "Tags eintragen / aus Dateinamen eintragen"),
       "TDI_funktion_tagsausdateinamen",
       QCoreApplication::translate("Funktionen", "Eintragen von ID3-Tags / aus Dateinamen"),
       QCoreApplication::translate(
           "Funktionen",
           "Diese Funktion ermöglicht das Eintragen von Tags. Der Tag kann optional aus den "
           "Dateinamen aufbauen sofern sie ein einheitliches Format besitzen.")},
      {2, QCoreApplication::translate("Funktionen", "Dateinamen und Tags bearbeiten"),
       "TDI_funktion_dateinamentagsbearbeiten",
       QCoreApplication::translate("Funktionen",
                                   "Ändern von Dateinamen / Tags nach definiertem Schema"),
       QCoreApplication::translate(
           "Funktionen",
           "Diese Funktion ermöglicht das Bearbeiten von Tags und Dateinamen in verschiedensten "
           "Möglichkeiten. Das Bearbeitungsschema kann frei gewählt werden.")},
      {2, QCoreApplication::translate("Funktionen", "Tags kopieren oder entfernen"),
       "TDI_funktion_tagskopierenentfernen",
       QCoreApplication::translate("Funktionen", "ID3-Tags kopieren oder entfernen"),
       QCoreApplication::translate(
           "Funktionen",
           "Diese Funktion ermöglicht es einzelne Tags zu kopieren,  zu verschieben, zu tauschen "
           "und zu löschen. Es kann auch der ganze Tag entfernt oder kopiert werden.")},
      {3, QCoreApplication::translate("Funktionen", "Dateien konvertieren"),
       "TDI_funktion_crosscoding",
       QCoreApplication::translate("Funktionen", "Dateien umwandeln / Formatkonvertierung"),
       QString()},
      {4, QCoreApplication::translate("Funktionen", "Medienbestände synchronisieren"),
       "TDI_funktion_autosyn",
       QCoreApplication::translate(
           "Funktionen",
           "automatisches Synchronisieren zweier Bestände ohne doppelte Dateien zu kopieren"),
       QString(), true},
  };
  return list;
}

QString funktionstitel(const char* seite) {
  // A linear strcmp search over the page class names; the first match wins, and an unknown class
  // gives an empty QString. For example, "TDI_funktion_dpkopien" yields "Suche Kopien gleicher
  // Dateien über Inhaltsvergleich".
  for (const auto& f : funktionen())
    if (std::strcmp(f.seite, seite) == 0) return f.titel;
  return QString();
}

QString lauftitel(const std::string& funktion) {
  // Maps the six journal run names of the organising pages to their page classes, so a recorded
  // run is captioned exactly like its page.
  static const std::pair<const char*, const char*> seiten[] = {
      {lauf_sorttags, "TDI_funktion_sortierennachtags"},
      {lauf_sortnamen, "TDI_funktion_sortierennachdateinamen"},
      {lauf_namenaustags, "TDI_funktion_dateinamenaustags"},
      {lauf_tagsausnamen, "TDI_funktion_tagsausdateinamen"},
      {lauf_schema, "TDI_funktion_dateinamentagsbearbeiten"},
      {lauf_tagsbatch, "TDI_funktion_tagskopierenentfernen"}};
  // Comparing a std::string with a const char* compares the text. For example, "sort tags" matches
  // the first pair and gives the caption of TDI_funktion_sortierennachtags, "Mediendateien nach
  // den Tags sortieren (Verzeichnisse erzeugen)".
  for (const auto& [lauf, seite] : seiten)
    if (funktion == lauf) return funktionstitel(seite);
  // The evaluation's runs have no function page of their own.
  if (funktion == auswahllogfunktion)
    return QCoreApplication::translate(
        "Funktionen", "Duplikate der automatischen Auswahl löschen bzw. verschieben");
  if (funktion == browserfunktion)
    return QCoreApplication::translate("Funktionen", "Ergebnis einer Aufräumfunktion abarbeiten");
  // A name that matches neither the six pairs nor the two evaluation runs is shown exactly as the
  // journal recorded it.
  return QString::fromStdString(funktion);
}

}  // namespace kb::gui
