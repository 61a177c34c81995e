<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
  <context>
    <name>Funktionen</name>
    <message>
      <source>Doppelte Dateien finden</source>
      <translation>Find duplicate files</translation>
    </message>
    <message>
      <source>Wenn Sie viele Dateiduplikate in Ihrem Archiv besitzen, können die mit diesen Funktionen im handumdrehen los werden.</source>
      <translation>If your archive holds many duplicate files, these functions get rid of them in no time.</translation>
    </message>
    <message>
      <source>Dateien in Verzeichnisse sortieren</source>
      <translation>Sort files into folders</translation>
    </message>
    <message>
      <source>Wenn Sie viele unsortierte Dateien in einem Verzeichnis  haben, können Sie mit diesen Funktionen automatisch Struktur in Ihr Archiv bringen.</source>
      <translation>If you have many unsorted files in one folder, these functions bring structure into your archive automatically.</translation>
    </message>
    <message>
      <source>Dateinamen und Tags bearbeiten</source>
      <translation>Edit file names and tags</translation>
    </message>
    <message>
      <source>Wenn Ihre Dateien keine einheitlichen Dateiennamen besitzen oder Dateinamen und Tags zu bearbeitet werden müssen, kann diese Funktion dies für Sie erledigen.</source>
      <translation>If your files have no uniform names, or file names and tags need editing, this function does it for you.</translation>
    </message>
    <message>
      <source>Dateien konvertieren</source>
      <translation>Convert files</translation>
    </message>
    <message>
      <source>Wenn Ihre Dateien in unterschiedlichen Dateiformaten vorliegen, kann diese Funktion sie im handumdrehen in das gewünschte Format umwandeln.</source>
      <translation>If your files come in different formats, this function converts them into the format you want in no time.</translation>
    </message>
    <message>
      <source>Medienbestände synchronisieren</source>
      <translation>Synchronise media collections</translation>
    </message>
    <message>
      <source>Wenn Sie mehrere Bestände miteinander vergleichen und nur fehlende Musikdateien kopieren möchten, kann diese Funktion die Bestände für Sie abgeleichen.</source>
      <translation>If you want to compare several collections and copy only the missing music files, this function reconciles the collections for you.</translation>
    </message>
    <message>
      <source>Doppelte Dateien (ähnlich Dateiinformationen) </source>
      <translation>Duplicate files (similar file information) </translation>
    </message>
    <message>
      <source>Suche nach doppelten (auch ähnlichen) Mediendateien über Dateiinformationen</source>
      <translation>Search for duplicate (also similar) media files by file information</translation>
    </message>
    <message>
      <source>Diese Funktion vergleicht die Dateiinformationen und ermittelt Dateiduplikate über Ähnlichkeiten.  Dieses Verfahren arbeitet sehr effizient.</source>
      <translation>This function compares the file information and finds duplicates by similarity.  This method is very efficient.</translation>
    </message>
    <message>
      <source>Doppelte Dateien (Inhaltsanalyse)</source>
      <translation>Duplicate files (content analysis)</translation>
    </message>
    <message>
      <source>Suche nach doppelten Mediendateien über Inhaltsanalyse</source>
      <translation>Search for duplicate media files by content analysis</translation>
    </message>
    <message>
      <source>Diese Funktion "hört"/"sieht" sich die Mediendateien an und vergleicht diese anhand von erstellten Fingerabdrucks miteinander.  Diese Verfahren ist sehr genau, aber auch zeitintensiv.</source>
      <translation>This function "listens to"/"looks at" the media files and compares them by the fingerprints it creates.  This method is very accurate, but also takes time.</translation>
    </message>
    <message>
      <source>Doppelte Dateien (Kopien gleicher Dateien)</source>
      <translation>Duplicate files (copies of the same file)</translation>
    </message>
    <message>
      <source>Suche Kopien gleicher Dateien über Inhaltsvergleich</source>
      <translation>Search for copies of the same files by comparing their content</translation>
    </message>
    <message>
      <source>Diese Funktion sucht nach Dateikopien.  Es werden Dateigrößen und Inhalte verglichen. Die Tags sind auf Wunsch ausschließbar.</source>
      <translation>This function searches for file copies.  File sizes and contents are compared. The tags can be left out on request.</translation>
    </message>
    <message>
      <source>Verzeichnisstruktur aus Tags aufbauen</source>
      <translation>Build a folder structure from tags</translation>
    </message>
    <message>
      <source>Mediendateien nach den Tags sortieren (Verzeichnisse erzeugen)</source>
      <translation>Sort media files by their tags (create folders)</translation>
    </message>
    <message>
      <source>Diese Funktion ließt das gewählte Tag aus den Dateien. Werden mehrere Dateien mit gleichem Inhalt gefunden,  wird ein Verzeichnis erstellt und die Datei verschoben.</source>
      <translation>This function reads the chosen tag from the files. When several files with the same content are found,  a folder is created and the file is moved.</translation>
    </message>
    <message>
      <source>Verzeichnisstruktur aus Dateinamen aufbauen</source>
      <translation>Build a folder structure from file names</translation>
    </message>
    <message>
      <source>Mediendateien nach Teilen der Dateinamen sortieren (Verzeichnisse erzeugen)</source>
      <translation>Sort media files by parts of their file names (create folders)</translation>
    </message>
    <message>
      <source>Diese Funktion wertet Teile des Dateinamens aus. Werden Übereinstimmungen mehrerer Dateien gefunden wird ein Verzeichnis erstellt und die Datei verschoben.</source>
      <translation>This function evaluates parts of the file name. When several files match, a folder is created and the file is moved.</translation>
    </message>
    <message>
      <source>Dateinamen aus Tags  aufbauen</source>
      <translation>Build file names from tags</translation>
    </message>
    <message>
      <source>Ändern von Dateinamen aus den Tags</source>
      <translation>Change file names from the tags</translation>
    </message>
    <message>
      <source>Diese Funktion vereinheitlicht die Benennung der  Mediendateien auf Ihrer Festplatte. Das Format kann frei eingestellt werden.</source>
      <translation>This function unifies the names of the  media files on your disk. The format can be set freely.</translation>
    </message>
    <message>
      <source>Tags eintragen / aus Dateinamen eintragen</source>
      <translation>Enter tags / fill tags from file names</translation>
    </message>
    <message>
      <source>Eintragen von ID3-Tags / aus Dateinamen</source>
      <translation>Enter ID3 tags / from file names</translation>
    </message>
    <message>
      <source>Diese Funktion ermöglicht das Eintragen von Tags. Der Tag kann optional aus den Dateinamen aufbauen sofern sie ein einheitliches Format besitzen.</source>
      <translation>This function enters tags. The tag can optionally be built from the file names when they share a uniform format.</translation>
    </message>
    <message>
      <source>Ändern von Dateinamen / Tags nach definiertem Schema</source>
      <translation>Change file names / tags by a defined scheme</translation>
    </message>
    <message>
      <source>Diese Funktion ermöglicht das Bearbeiten von Tags und Dateinamen in verschiedensten Möglichkeiten. Das Bearbeitungsschema kann frei gewählt werden.</source>
      <translation>This function edits tags and file names in many ways. The editing scheme can be chosen freely.</translation>
    </message>
    <message>
      <source>Tags kopieren oder entfernen</source>
      <translation>Copy or remove tags</translation>
    </message>
    <message>
      <source>ID3-Tags kopieren oder entfernen</source>
      <translation>Copy or remove ID3 tags</translation>
    </message>
    <message>
      <source>Diese Funktion ermöglicht es einzelne Tags zu kopieren,  zu verschieben, zu tauschen und zu löschen. Es kann auch der ganze Tag entfernt oder kopiert werden.</source>
      <translation>This function copies,  moves, swaps and deletes single tag fields. The whole tag can also be removed or copied.</translation>
    </message>
    <message>
      <source>Dateien umwandeln / Formatkonvertierung</source>
      <translation>Convert files / format conversion</translation>
    </message>
    <message>
      <source>automatisches Synchronisieren zweier Bestände ohne doppelte Dateien zu kopieren</source>
      <translation>automatic synchronisation of two collections without copying duplicate files</translation>
    </message>
    <message>
      <source>Duplikate der automatischen Auswahl löschen bzw. verschieben</source>
      <translation>Delete or move the duplicates of the automatic selection</translation>
    </message>
    <message>
      <source>Ergebnis einer Aufräumfunktion abarbeiten</source>
      <translation>Work through the result of a clean-up function</translation>
    </message>
  </context>
  <context>
    <name>QObject</name>
    <message>
      <source>Ja</source>
      <translation>Yes</translation>
    </message>
    <message>
      <source>Nein</source>
      <translation>No</translation>
    </message>
    <message>
      <source>OK</source>
      <translation>OK</translation>
    </message>
    <message>
      <source>Abbrechen</source>
      <translation>Cancel</translation>
    </message>
    <message>
      <source>Abbruch</source>
      <translation>Abort</translation>
    </message>
    <message>
      <source>Wiederholen</source>
      <translation>Retry</translation>
    </message>
    <message>
      <source>Ignorieren</source>
      <translation>Ignore</translation>
    </message>
    <message>
      <source>Bitte warten</source>
      <translation>Please wait</translation>
    </message>
    <message>
      <source>Bitte Verzeichnis wählen</source>
      <translation>Please choose a folder</translation>
    </message>
  </context>
  <context>
    <name>kb</name>
    <message>
      <source>Der Deocoder wurde erfolgreich getestet. (Ausgabedaten sind PCM)</source>
      <translation>The decoder was tested successfully. (Output data is PCM)</translation>
    </message>
    <message>
      <source>Der Deocoder erzeugt kein PCM, Formattag ist kein WAVE_FORMAT_PCM(0x0001)</source>
      <translation>The decoder does not produce PCM, the format tag is not WAVE_FORMAT_PCM(0x0001)</translation>
    </message>
    <message>
      <source>Das Angegebene Verzeichnis %s existiert nicht!</source>
      <translation>The folder %s does not exist!</translation>
    </message>
    <message>
      <source>Decode Fehler</source>
      <translation>Decoding error</translation>
    </message>
    <message>
      <source>Die Deocoder Ausgabedatei konnte nicht gelesen werden</source>
      <translation>The decoder's output file could not be read</translation>
    </message>
    <message>
      <source>Fehler beim Löschen der temporären Datei</source>
      <translation>Error deleting the temporary file</translation>
    </message>
    <message>
      <source>Interner Fehler: Es konnte kein Datenpfad gefunden/erzeugt werden!</source>
      <translation>Internal error: no data folder could be found or created!</translation>
    </message>
    <message>
      <source>Sollte dieses Problem permanent auftreten, wenden Sie sich bitte an den technischen Support!</source>
      <translation>If this problem persists, please contact technical support!</translation>
    </message>
    <message>
      <source>Fehler: Verzeichnisstuktur konnte nicht angelegt werden!</source>
      <translation>Error: the folder structure could not be created!</translation>
    </message>
    <message>
      <source>Debug_Done Fehler!</source>
      <translation>Debug_Done error!</translation>
    </message>
    <message>
      <source>Debug_Done Fehler beim Löschen der Debugdatei!</source>
      <translation>Debug_Done error while deleting the debug file!</translation>
    </message>
    <message>
      <source>Debug_Init Fehler!</source>
      <translation>Debug_Init error!</translation>
    </message>
    <message>
      <source>Warnung</source>
      <translation>Warning</translation>
    </message>
    <message>
      <source>Fehler</source>
      <translation>Error</translation>
    </message>
    <message>
      <source>Information</source>
      <translation>Information</translation>
    </message>
    <message>
      <source>Bestätigung</source>
      <translation>Confirmation</translation>
    </message>
    <message>
      <source>Meldung</source>
      <translation>Message</translation>
    </message>
    <message>
      <source>zukünftig nicht mehr anzeigen (Ja)</source>
      <translation>– don't ask again, answer Yes</translation>
    </message>
    <message>
      <source>zukünftig nicht mehr anzeigen</source>
      <translation>– don't show again</translation>
    </message>
    <message>
      <source>Achtung: Ihre aktuelle Konfiguration sowie gespeicherte Zustände werden gelöscht!</source>
      <translation>Attention: your current configuration and saved states will be deleted!</translation>
    </message>
    <message>
      <source>Das Programm hat beim nächstn Start wieder seine urprüngliche Programmkonfiguration.</source>
      <translation>At its next start the program has its original configuration again.</translation>
    </message>
    <message>
      <source>Fehler beim Löschen der Konfigurationsdatei. Bitte Anwendung schließen und Datei manuell löschen</source>
      <translation>Error while deleting the configuration file. Please close the application and delete the file by hand</translation>
    </message>
    <message>
      <source>Fehler beim Löschen von %s</source>
      <translation>Error while deleting %s</translation>
    </message>
    <message>
      <source>Konfiguration wurde entfernt, Startkonfiguration wird wiederhergestellt !</source>
      <translation>The configuration was removed, the initial configuration will be restored!</translation>
    </message>
    <message>
      <source>Bitte Anwendung neu starten !</source>
      <translation>Please restart the application!</translation>
    </message>
    <message>
      <source>Die Bildschirmauflösung unterscheitet die Breite von 800 und/oder die Höhe von 600! In diesem Modus können nicht alle Formular richtig dargestellt werden!</source>
      <translation>The screen resolution is below a width of 800 and/or a height of 600! In this mode not all windows can be shown properly!</translation>
    </message>
    <message>
      <source>Behaltene Datei: %s</source>
      <translation>Kept file: %s</translation>
    </message>
    <message>
      <source>Das Ergebnis der Duplikatsuche (%s) fehlt, die Einträge des Logs können nicht geprüft werden. Es wurde nichts ausgeführt.</source>
      <translation>The result of the duplicate search (%s) is missing, so the entries of the log cannot be checked. Nothing was done.</translation>
    </message>
    <message>
      <source>Vorgang läuft ...</source>
      <translation>Working ...</translation>
    </message>
    <message>
      <source>Gruppe übersprungen, die behaltene Datei fehlt: %s</source>
      <translation>Group skipped, the kept file is missing: %s</translation>
    </message>
    <message>
      <source>Gruppe übersprungen, die behaltene Datei ist nicht im Ergebnis der Duplikatsuche: %s</source>
      <translation>Group skipped, the kept file is not in the result of the duplicate search: %s</translation>
    </message>
    <message>
      <source>Gruppe übersprungen, die Größe der behaltenen Datei weicht vom Ergebnis der Duplikatsuche ab: %s</source>
      <translation>Group skipped, the size of the kept file differs from the result of the duplicate search: %s</translation>
    </message>
    <message>
      <source>Übersprungen (%s): %s</source>
      <translation>Skipped (%s): %s</translation>
    </message>
    <message>
      <source>Fehler beim Löschen der Prozessdatei/Logdatei!</source>
      <translation>Error deleting the process file/log file!</translation>
    </message>
    <message>
      <source>Fehler beim Schreiben des Log</source>
      <translation>Error writing the log</translation>
    </message>
    <message>
      <source>Nicht ausgeführte Einträge: %d (sie bleiben im Log)</source>
      <translation>Entries not carried out: %d (they stay in the log)</translation>
    </message>
    <message>
      <source>*** Vorgang abgeschlossen</source>
      <translation>*** Done</translation>
    </message>
    <message>
      <source>Fehler beim Löschen der Datei %s</source>
      <translation>Error deleting the file %s</translation>
    </message>
    <message>
      <source>Automatische Auswahl konnte nicht gestartet werden!</source>
      <translation>The automatic selection could not be started!</translation>
    </message>
    <message>
      <source>Folgende Dateien wurden als löschbare Duplikate vorhandener Dateien erkannt.</source>
      <translation>The following files were recognised as removable duplicates of existing files.</translation>
    </message>
    <message>
      <source>Es wurde jeweils die besste Datei behalten (unter Berücksichtigung aller Einstellungen)</source>
      <translation>In each case the best file was kept (taking all settings into account)</translation>
    </message>
    <message>
      <source>Sie können all diese Dateien im Aufräumfunktionen-Menü automatisch löschen oder verschieben lassen.</source>
      <translation>You can have all these files deleted or moved automatically in the clean-up menu.</translation>
    </message>
    <message>
      <source>Wollen Sie einzelne Dateien nicht löschen, entfernen Sie diese einfach aus diesem LOG,</source>
      <translation>If you do not want to delete some files, simply remove them from this log,</translation>
    </message>
    <message>
      <source>oder starten Sie die manuelle Auswahl.</source>
      <translation>or start the manual selection.</translation>
    </message>
    <message>
      <source>Zusammenfassung der Funktion finden Sie am Ende dieses Logs. (Anzahl der Dateien und Datenmenge)</source>
      <translation>A summary (number of files and amount of data) is at the end of this log.</translation>
    </message>
    <message>
      <source>automatische Auswahl</source>
      <translation>automatic selection</translation>
    </message>
    <message>
      <source>vorbereiten 1</source>
      <translation>preparing 1</translation>
    </message>
    <message>
      <source>vorbereiten 2</source>
      <translation>preparing 2</translation>
    </message>
    <message>
      <source>vorbereiten 3</source>
      <translation>preparing 3</translation>
    </message>
    <message>
      <source>Größe weicht vom Ergebnis der Duplikatsuche ab</source>
      <translation>size differs from the result of the duplicate search</translation>
    </message>
    <message>
      <source>Position:</source>
      <translation>Position:</translation>
    </message>
    <message>
      <source>Anzahl löschbare Duplikate:</source>
      <translation>Number of removable duplicates:</translation>
    </message>
    <message>
      <source>Datenmenge der Dateien:</source>
      <translation>Amount of data of the files:</translation>
    </message>
    <message>
      <source>Fehler beim Löschen</source>
      <translation>Error deleting</translation>
    </message>
    <message>
      <source>Fehler beim Verzeichnis anlegen: %s</source>
      <translation>Error creating the folder: %s</translation>
    </message>
    <message>
      <source>Fehler beim Verschieben/Umbenennen</source>
      <translation>Error moving/renaming</translation>
    </message>
    <message>
      <source>% nicht gefunden, möglicherweise wurde sie gelöscht oder verschoben!</source>
      <translation>% not found, perhaps it was deleted or moved!</translation>
    </message>
    <message>
      <source>%s hat nicht mehr die Größe aus dem Suchergebnis, möglicherweise wurde sie verändert oder ersetzt! Die Datei bleibt unangetastet.</source>
      <translation>%s no longer has the size recorded in the search result; it may have been changed or replaced! The file is left untouched.</translation>
    </message>
    <message>
      <source>%s ist dieselbe Datei wie %s, es wird nichts ersetzt!</source>
      <translation>%s is the same file as %s; nothing is replaced!</translation>
    </message>
    <message>
      <source>Die Dateien haben verschiedene Dateitypen, da die Zieldatei die alte Dateierweiterung behält wird sie hier im Menü nach Abschluss der Funktion nicht mehr angezeigt!</source>
      <translation>The files have different types; since the target takes the source's extension, it will no longer be shown in this menu once the function has finished!</translation>
    </message>
    <message>
      <source>Datei konnte nicht kopiert werden!</source>
      <translation>The file could not be copied!</translation>
    </message>
    <message>
      <source>Fehler beim Speichern des Tag</source>
      <translation>Error saving the tag</translation>
    </message>
    <message>
      <source>Prozess konnte nicht gespeichert werden!</source>
      <translation>The result could not be saved!</translation>
    </message>
    <message>
      <source>Fehler beim löschen der Datei %s</source>
      <translation>Error while deleting the file %s</translation>
    </message>
    <message>
      <source>Es muß mindestens ein zu bearbeitendes Laufwerk angegeben werden!</source>
      <translation>At least one drive to process must be given!</translation>
    </message>
    <message>
      <source>Wollen die gewählte Funktion jetzt starten?</source>
      <translation>Do you want to start the chosen function now?</translation>
    </message>
    <message>
      <source>Der Pfad enthält "¡" oder einen Zeilenumbruch und kann nicht in der Ergebnisliste gespeichert werden; die Datei wurde nicht durchsucht.</source>
      <translation>The path contains "¡" or a line break and cannot be stored in the result list; the file was not searched.</translation>
    </message>
    <message>
      <source>Bestandsdatei erstellt und gespeichert als %s in %s</source>
      <translation>Inventory file created and saved as %s in %s</translation>
    </message>
    <message>
      <source>Abgebrochen</source>
      <translation>Aborted</translation>
    </message>
    <message>
      <source>Pfad mit ".." oder "." wird nicht kopiert: %s</source>
      <translation>Path with ".." or "." is not copied: %s</translation>
    </message>
    <message>
      <source>Pfad ist kein absoluter Pfad und wird nicht kopiert: %s</source>
      <translation>Path is not an absolute path and is not copied: %s</translation>
    </message>
    <message>
      <source>Zieldatei existiert schon: %s</source>
      <translation>Target file exists already: %s</translation>
    </message>
    <message>
      <source>Quelldatei existiert nicht: %s</source>
      <translation>Source file does not exist: %s</translation>
    </message>
    <message>
      <source>Datei kann nicht auf sich selbst kopiert werden: %s</source>
      <translation>File cannot be copied onto itself: %s</translation>
    </message>
    <message>
      <source>Kopiere Fehlbestand nach %s</source>
      <translation>Copying missing files to %s</translation>
    </message>
    <message>
      <source>Verzeichnisstuktur des Quelllaufwerks wird erzeugt</source>
      <translation>The folder structure of the source drive is created</translation>
    </message>
    <message>
      <source>Verzeichnis anlegen: %s</source>
      <translation>Creating folder: %s</translation>
    </message>
    <message>
      <source>Fehler beim kopieren der Datei %s =&gt; %s</source>
      <translation>Error copying file %s =&gt; %s</translation>
    </message>
    <message>
      <source>Es ist ein Fehler aufgetreten </source>
      <translation>An error occurred </translation>
    </message>
    <message>
      <source>abgebrochen</source>
      <translation>aborted</translation>
    </message>
    <message>
      <source>abgeschlossen</source>
      <translation>completed</translation>
    </message>
    <message>
      <source>Es ist kein Encoder Konfiguriert, bitte Konfiguration prüfen!</source>
      <translation>No encoder is configured, please check the settings!</translation>
    </message>
    <message>
      <source>Es muss ein Ausgabeformat gewählt werden!</source>
      <translation>An output format must be chosen!</translation>
    </message>
    <message>
      <source>Das Ausgabeformat darf kein "/" enthalten!</source>
      <translation>The output format must not contain a "/"!</translation>
    </message>
    <message>
      <source>Es muss ein Ausgabeverzeichnis gewählt werden oder die Option deaktiviert werden!</source>
      <translation>An output folder must be chosen, or the option switched off!</translation>
    </message>
    <message>
      <source>Bitte gewählte Paramter ausfüllen!</source>
      <translation>Please fill in the chosen parameters!</translation>
    </message>
    <message>
      <source>Die Ausgabedatei ist die Quelldatei %s dieses Laufs, Datei wird übersprungen.</source>
      <translation>The output file is the source file %s of this run, file skipped.</translation>
    </message>
    <message>
      <source>Die Ausgabedatei wird schon aus %s erzeugt, Datei wird übersprungen.</source>
      <translation>The output file is already made from %s, file skipped.</translation>
    </message>
    <message>
      <source>Der Encoder hat keine Ausgabedatei geschrieben.</source>
      <translation>The encoder wrote no output file.</translation>
    </message>
    <message>
      <source>Einer der benötigten Separatoren wurde nicht angegeben !</source>
      <translation>One of the required separators was not given!</translation>
    </message>
    <message>
      <source>Für die Option "Nur Dateinamensreparatur" müssen Sie genau ein Zeichen wählen!</source>
      <translation>For the option "Only repair file names" you must choose exactly one character!</translation>
    </message>
    <message>
      <source>Lese Dateien - Bitte warten</source>
      <translation>Reading files - please wait</translation>
    </message>
    <message>
      <source>Dateinamen nachtragen</source>
      <translation>Filling in file names</translation>
    </message>
    <message>
      <source>Fehler beim Laden des Tag </source>
      <translation>Error loading the tag </translation>
    </message>
    <message>
      <source>Daten verarbeiten</source>
      <translation>Processing data</translation>
    </message>
    <message>
      <source>Nicht alle gewählten Felder sind vorhanden</source>
      <translation>Not all chosen fields are present</translation>
    </message>
    <message>
      <source>Das Zeichen kommt im Dateinamen nicht vor</source>
      <translation>The character does not occur in the file name</translation>
    </message>
    <message>
      <source>Die Tags ergeben keinen Namen</source>
      <translation>The tags give no name</translation>
    </message>
    <message>
      <source>Datei existiert nicht</source>
      <translation>File does not exist</translation>
    </message>
    <message>
      <source>Datei umbenennen</source>
      <translation>Renaming file</translation>
    </message>
    <message>
      <source>Fehler beim Umbenennen der Datei!</source>
      <translation>Error renaming the file!</translation>
    </message>
    <message>
      <source>Fehler beim Umbenennen zu %s</source>
      <translation>Error renaming to %s</translation>
    </message>
    <message>
      <source>Lese Tag (V2/advanced)</source>
      <translation>Reading tag (V2/advanced)</translation>
    </message>
    <message>
      <source>Fehler beim Ändern des Tags! (%s)</source>
      <translation>Error changing the tag! (%s)</translation>
    </message>
    <message>
      <source>Schreibe Tag (V2/advanced)</source>
      <translation>Writing tag (V2/advanced)</translation>
    </message>
    <message>
      <source>Schreibe Tag (V1/simple)</source>
      <translation>Writing tag (V1/simple)</translation>
    </message>
    <message>
      <source>Es ist ein Fehler beim Speichern des Tags (V1/simple) aufgetreten:</source>
      <translation>An error occurred while saving the tag (V1/simple):</translation>
    </message>
    <message>
      <source>Es ist ein Fehler beim Speichern des Tags (V2/advanced) aufgetreten:</source>
      <translation>An error occurred while saving the tag (V2/advanced):</translation>
    </message>
    <message>
      <source>Verarbeitung</source>
      <translation>Processing</translation>
    </message>
    <message>
      <source>Das von Ihnen angegebene Zielverzeichnis existiert nicht!</source>
      <translation>The target folder you entered does not exist!</translation>
    </message>
    <message>
      <source>Es muss mindestens ein Sortierfeld angegeben werden!</source>
      <translation>At least one sort field must be given!</translation>
    </message>
    <message>
      <source>Es muss mindestens ein Trennzeichen eingegeben werden!</source>
      <translation>At least one separator must be entered!</translation>
    </message>
    <message>
      <source>Es muss die Mindestanzahl der Zeichen vor dem Trennzeichen angegeben werden !</source>
      <translation>The minimum number of characters before the separator must be given!</translation>
    </message>
    <message>
      <source>Dateien sortieren</source>
      <translation>Sorting files</translation>
    </message>
    <message>
      <source>Tag lesen</source>
      <translation>Reading tag</translation>
    </message>
    <message>
      <source>Das Feld ist leer</source>
      <translation>The field is empty</translation>
    </message>
    <message>
      <source>Ordnername kürzer als 2 Zeichen</source>
      <translation>Folder name shorter than 2 characters</translation>
    </message>
    <message>
      <source>Datei liegt bereits im passenden Verzeichnis</source>
      <translation>File is already in the matching folder</translation>
    </message>
    <message>
      <source>Verzeichnis anlegen</source>
      <translation>Creating folder</translation>
    </message>
    <message>
      <source>Kein Name vor einem Trennzeichen</source>
      <translation>No name before a separator</translation>
    </message>
    <message>
      <source>Verzeichnis erstellen</source>
      <translation>Creating folder</translation>
    </message>
    <message>
      <source>Fehlerhafte Einstellung: ID3v1 zu ID3v2 kopieren + ID3v2 zu ID3v1 kopieren!</source>
      <translation>Contradicting settings: copy ID3v1 to ID3v2 + copy ID3v2 to ID3v1!</translation>
    </message>
    <message>
      <source>Fehlerhafte Einstellung: ID3v1 zu ID3v2 kopieren + ID3v2 löschen!</source>
      <translation>Contradicting settings: copy ID3v1 to ID3v2 + delete ID3v2!</translation>
    </message>
    <message>
      <source>Fehlerhafte Einstellung: ID3v2 zu ID3v1 kopieren + ID3v1 löschen!</source>
      <translation>Contradicting settings: copy ID3v2 to ID3v1 + delete ID3v1!</translation>
    </message>
    <message>
      <source>Einzeltag kopieren falsch ausgefüllt (quelle=ziel)!</source>
      <translation>Single field operation filled in wrongly (source=target)!</translation>
    </message>
    <message>
      <source>Einzeltag kopieren unvollständig ausgefüllt!</source>
      <translation>Single field operation not filled in completely!</translation>
    </message>
    <message>
      <source>Tag-Bearbeitung</source>
      <translation>Tag editing</translation>
    </message>
    <message>
      <source>Die Datei existiert nicht oder ist keine Datei</source>
      <translation>The file does not exist or is not a file</translation>
    </message>
    <message>
      <source>Tags nachtragen</source>
      <translation>Filling in tags</translation>
    </message>
    <message>
      <source>Die Tracknummer "%s" ist keine Zahl</source>
      <translation>The track number "%s" is not a number</translation>
    </message>
    <message>
      <source>Lese Tag (V1/simple)</source>
      <translation>Reading tag (V1/simple)</translation>
    </message>
    <message>
      <source>Das Cover konnte nicht gelesen werden:</source>
      <translation>The cover could not be read:</translation>
    </message>
    <message>
      <source>Die Tags der Datei konnten nicht gelesen werden</source>
      <translation>The tags of the file could not be read</translation>
    </message>
    <message>
      <source>Dieser Dateityp kann die gewählten Tags nicht aufnehmen</source>
      <translation>This file type cannot hold the chosen tags</translation>
    </message>
    <message>
      <source>Tag (V2/advanced) löschen</source>
      <translation>Deleting tag (V2/advanced)</translation>
    </message>
    <message>
      <source>Dieser Dateityp kann kein ID3v1-Tag aufnehmen</source>
      <translation>This file type cannot hold an ID3v1 tag</translation>
    </message>
    <message>
      <source>Der Ordner existiert nicht mehr.</source>
      <translation>The folder no longer exists.</translation>
    </message>
    <message>
      <source>Der Ordner ist nicht leer.</source>
      <translation>The folder is not empty.</translation>
    </message>
    <message>
      <source>Die Datei ist nicht mehr im Papierkorb.</source>
      <translation>The file is no longer in the trash.</translation>
    </message>
    <message>
      <source>Die Datei ist nicht mehr an ihrem neuen Ort.</source>
      <translation>The file is no longer at its new place.</translation>
    </message>
    <message>
      <source>Die Datei wurde seither verändert.</source>
      <translation>The file has been changed since.</translation>
    </message>
    <message>
      <source>Am alten Ort liegt jetzt eine andere Datei.</source>
      <translation>Another file is now at the old place.</translation>
    </message>
    <message>
      <source>Der alte Ordner existiert nicht mehr.</source>
      <translation>The old folder no longer exists.</translation>
    </message>
    <message>
      <source>Die Datei wurde endgültig gelöscht und kann nicht zurückgeholt werden.</source>
      <translation>The file was deleted for good and cannot be brought back.</translation>
    </message>
    <message>
      <source>Die Kopie ist nicht mehr da.</source>
      <translation>The copy is no longer there.</translation>
    </message>
    <message>
      <source>Die Kopie wurde seither verändert.</source>
      <translation>The copy has been changed since.</translation>
    </message>
    <message>
      <source>Die Datei ist nicht mehr da.</source>
      <translation>The file is no longer there.</translation>
    </message>
    <message>
      <source>Die gesicherten Bytes der Datei fehlen.</source>
      <translation>The saved bytes of the file are missing.</translation>
    </message>
    <message>
      <source>Die Datei wurde seit dem Schreiben der Tags verändert.</source>
      <translation>The file has been changed since its tags were written.</translation>
    </message>
    <message>
      <source>Bereits rückgängig gemacht.</source>
      <translation>Already undone.</translation>
    </message>
    <message>
      <source>Die Datei liegt am alten und am neuen Ort, mit verschiedenem Inhalt.</source>
      <translation>The file is at the old and at the new place, with different contents.</translation>
    </message>
    <message>
      <source>Frames gelesen</source>
      <translation>frames read</translation>
    </message>
    <message>
      <source>Bytes/Frame</source>
      <translation>bytes/frame</translation>
    </message>
    <message>
      <source>Version</source>
      <translation>Version</translation>
    </message>
    <message>
      <source>Layer</source>
      <translation>Layer</translation>
    </message>
    <message>
      <source>kBit</source>
      <translation>kbit</translation>
    </message>
    <message>
      <source>(Scan)</source>
      <translation>(scan)</translation>
    </message>
    <message>
      <source>(VBR)</source>
      <translation>(VBR)</translation>
    </message>
    <message>
      <source>Hz</source>
      <translation>Hz</translation>
    </message>
    <message>
      <source>Samples</source>
      <translation>samples</translation>
    </message>
    <message>
      <source>Channels</source>
      <translation>channels</translation>
    </message>
    <message>
      <source>kByte/sec</source>
      <translation>kbyte/s</translation>
    </message>
    <message>
      <source>Der Papierkorb %s kann nicht angelegt werden: %s</source>
      <translation>The trash %s cannot be created: %s</translation>
    </message>
    <message>
      <source>Der Papierkorb %s ist kein Verzeichnis.</source>
      <translation>The trash %s is not a folder.</translation>
    </message>
    <message>
      <source>Der Papierkorb %s ist kein eigenes Verzeichnis des Benutzers.</source>
      <translation>The trash %s is not a folder of the user's own.</translation>
    </message>
    <message>
      <source>Ungültiger Dateiname: %s</source>
      <translation>Invalid file name: %s</translation>
    </message>
    <message>
      <source>Datei %s kann nicht untersucht werden: %s</source>
      <translation>File %s cannot be examined: %s</translation>
    </message>
    <message>
      <source>%s ist ein Verzeichnis und wird nicht in den Papierkorb verschoben.</source>
      <translation>%s is a folder and is not moved into the trash.</translation>
    </message>
    <message>
      <source>Die Papierkorb-Information %s kann nicht geschrieben werden: %s</source>
      <translation>The trash information %s cannot be written: %s</translation>
    </message>
    <message>
      <source>Datei %s kann nicht in den Papierkorb %s verschoben werden: %s</source>
      <translation>File %s cannot be moved into the trash %s: %s</translation>
    </message>
    <message>
      <source>Am Ursprungsort %s liegt schon eine Datei, nichts wird ersetzt.</source>
      <translation>There is already a file at the original place %s; nothing is replaced.</translation>
    </message>
    <message>
      <source>Verzeichnis %s kann nicht angelegt werden: %s</source>
      <translation>Folder %s cannot be created: %s</translation>
    </message>
    <message>
      <source>Datei %s kann nicht aus dem Papierkorb zurückgeholt werden: %s</source>
      <translation>File %s cannot be brought back from the trash: %s</translation>
    </message>
    <message>
      <source>Ein FLAC-Block darf höchstens 16777215 Bytes lang sein, dieser hätte %s Bytes</source>
      <translation>A FLAC block may be at most 16777215 bytes long; this one would have %s bytes</translation>
    </message>
    <message>
      <source>Übereinstimmung durch kleineren Datei bei Position</source>
      <translation>match by the smaller file at position</translation>
    </message>
    <message>
      <source>Übereinstimmung in größeren Datei bei Position</source>
      <translation>match in the larger file at position</translation>
    </message>
    <message>
      <source>Decoder nicht gefunden: %s</source>
      <translation>Decoder not found: %s</translation>
    </message>
    <message>
      <source>Gleitkommadivision durch Null</source>
      <translation>Floating point division by zero</translation>
    </message>
    <message>
      <source>datamemory Datenbank konnte nicht angelegt werden!</source>
      <translation>The fingerprint store could not be created!</translation>
    </message>
    <message>
      <source>datamemory Datenbank konnte nicht initialisiert werden!</source>
      <translation>The fingerprint store could not be opened!</translation>
    </message>
    <message>
      <source>Fehler beim Anlegen der Datamemory Datei, erstellte AFPs können nicht für Folgevorgänge gespeichert werden!</source>
      <translation>Error creating the fingerprint store file; fingerprints made now cannot be kept for later runs!</translation>
    </message>
    <message>
      <source>Bereits gespeicherte Informationen müssen leider verworfen und alle Dateien neun eingelesen werden. Dies ist leider nötig da etwas gändert/verbessert wurde.</source>
      <translation>Information stored so far has to be discarded and all files read again. This is necessary because something was changed or improved.</translation>
    </message>
    <message>
      <source>Fehler beim Umbenennen der Datei %s</source>
      <translation>Error renaming the file %s</translation>
    </message>
    <message>
      <source>Keine Informationen zum Löschen vorhanden!</source>
      <translation>There is no information to delete!</translation>
    </message>
    <message>
      <source>Sind Sie wirklich sicher? Alle Informationen müssen dann erneut eingelesen werden!</source>
      <translation>Are you really sure? All information will then have to be read again!</translation>
    </message>
    <message>
      <source>Fehler beim Anlegen des Backupverzeichnis</source>
      <translation>Error creating the backup folder</translation>
    </message>
    <message>
      <source>Fehler beim Löschen der Datei!</source>
      <translation>Error deleting the file!</translation>
    </message>
    <message>
      <source>Mehr als 250 Kommentare können nicht gespeichert werden</source>
      <translation>More than 250 comments cannot be saved</translation>
    </message>
    <message>
      <source>%s konnte nicht geöffnet werden!</source>
      <translation>%s could not be opened!</translation>
    </message>
    <message>
      <source>Fehler beim öffnen der AFP Cache Datei %s : %d</source>
      <translation>Error opening the fingerprint cache file %s : %d</translation>
    </message>
    <message>
      <source>Fehler beim Konvertieren des AFP Cache: %s %s</source>
      <translation>Error converting the fingerprint cache: %s %s</translation>
    </message>
    <message>
      <source>%s ist dieselbe Datei wie die behaltene und wird nicht gelöscht!</source>
      <translation>%s is the same file as the kept one and is not deleted!</translation>
    </message>
    <message>
      <source>Datei konnte nicht verschoben werden!</source>
      <translation>The file could not be moved!</translation>
    </message>
    <message>
      <source>Tag laden (V2/advanced)</source>
      <translation>Loading tag (V2/advanced)</translation>
    </message>
    <message>
      <source>ID3v1 in ID3v2 kopiert</source>
      <translation>ID3v1 copied into ID3v2</translation>
    </message>
    <message>
      <source>ID3v2 in ID3v1 kopiert</source>
      <translation>ID3v2 copied into ID3v1</translation>
    </message>
    <message>
      <source>Dieser Dateityp kann keinen ID3v1 Tag speichern</source>
      <translation>This file type cannot hold an ID3v1 tag</translation>
    </message>
    <message>
      <source>Dieser Dateityp erlaubt das Löschen des Tags nicht</source>
      <translation>This file type does not allow deleting the tag</translation>
    </message>
    <message>
      <source>Der ID3v1 Tag bleibt, weil er nicht in den ID3v2 Tag kopiert werden konnte</source>
      <translation>The ID3v1 tag stays because it could not be copied into the ID3v2 tag</translation>
    </message>
    <message>
      <source>ID3v1 Tag gelöscht</source>
      <translation>ID3v1 tag deleted</translation>
    </message>
    <message>
      <source>Der ID3v2 Tag bleibt, weil er nicht in den ID3v1 Tag kopiert werden konnte</source>
      <translation>The ID3v2 tag stays because it could not be copied into the ID3v1 tag</translation>
    </message>
    <message>
      <source>Der ID3v2 Tag bleibt, weil nicht alle Cover exportiert werden konnten</source>
      <translation>The ID3v2 tag stays because not all covers could be exported</translation>
    </message>
    <message>
      <source>ID3v2 Tag gelöscht</source>
      <translation>ID3v2 tag deleted</translation>
    </message>
    <message>
      <source>Die Cover bleiben, weil nicht alle exportiert werden konnten</source>
      <translation>The covers stay because not all of them could be exported</translation>
    </message>
    <message>
      <source>Cover gelöscht</source>
      <translation>Covers deleted</translation>
    </message>
    <message>
      <source>Cover %s ist kein bekanntes Bildformat und wird nicht exportiert</source>
      <translation>Cover %s is in no known picture format and is not exported</translation>
    </message>
    <message>
      <source>Cover exportieren</source>
      <translation>Exporting cover</translation>
    </message>
    <message>
      <source>Fehler beim Exportieren des Covers nach %s</source>
      <translation>Error exporting the cover to %s</translation>
    </message>
    <message>
      <source>ID3v1 rückgeschrieben</source>
      <translation>ID3v1 written back</translation>
    </message>
    <message>
      <source>Tag schreiben (V2/advanced)</source>
      <translation>Writing tag (V2/advanced)</translation>
    </message>
    <message>
      <source>Tag schreiben (V1/simple)</source>
      <translation>Writing tag (V1/simple)</translation>
    </message>
    <message>
      <source>Es ist ein Fehler beim Löschen des Tags V1/simple aufgetreten:</source>
      <translation>An error occurred deleting the tag V1/simple:</translation>
    </message>
    <message>
      <source>Es ist ein Fehler beim Speichern des Tags V1/simple aufgetreten:</source>
      <translation>An error occurred saving the tag V1/simple:</translation>
    </message>
    <message>
      <source>Es ist ein Fehler beim Löschen des Tags V2/advanced aufgetreten:</source>
      <translation>An error occurred deleting the tag V2/advanced:</translation>
    </message>
    <message>
      <source>Es ist ein Fehler beim Speichern des Tags V2/advanced aufgetreten:</source>
      <translation>An error occurred saving the tag V2/advanced:</translation>
    </message>
    <message>
      <source>Die Bestandsdatei %s gibt es schon.</source>
      <translation>The inventory file %s exists already.</translation>
    </message>
    <message>
      <source>Daten einlesen</source>
      <translation>Reading data</translation>
    </message>
    <message>
      <source>Fehler beim Speichern der Bestandsdatei</source>
      <translation>Error saving the inventory file</translation>
    </message>
    <message>
      <source>Es muss ein Name angegeben werden</source>
      <translation>A name must be given</translation>
    </message>
    <message>
      <source>Bestand1, Bestand2 oder Ziel Fehlbestand ist nicht definiert!</source>
      <translation>Inventory 1, inventory 2 or the target missing list is not defined!</translation>
    </message>
    <message>
      <source>Bitte wählen Sie zwei unterschiedliche Bestandsdateien aus!</source>
      <translation>Please choose two different inventory files!</translation>
    </message>
    <message>
      <source>Beide Bestandsdateien müssen existieren!</source>
      <translation>Both inventory files must exist!</translation>
    </message>
    <message>
      <source>Die Fehlbestandsdatei %s gibt es schon.</source>
      <translation>The missing-list file %s exists already.</translation>
    </message>
    <message>
      <source>Fehler beim Laden der Bestandsdatei</source>
      <translation>Error loading the inventory file</translation>
    </message>
    <message>
      <source>Vergleiche Dateien - Bitte warten</source>
      <translation>Comparing files - please wait</translation>
    </message>
    <message>
      <source>Daten Vergleichen</source>
      <translation>Comparing data</translation>
    </message>
    <message>
      <source>Fehler beim Speichern der Fehlbestandsdatei</source>
      <translation>Error saving the missing-list file</translation>
    </message>
    <message>
      <source>Restzeit:</source>
      <translation>Time left:</translation>
    </message>
    <message>
      <source>Pause</source>
      <translation>Pause</translation>
    </message>
    <message>
      <source>Decoden/Analysieren</source>
      <translation>Decoding/analysing</translation>
    </message>
    <message>
      <source>Decoden/Analysiere Dateien</source>
      <translation>Decoding/analysing files</translation>
    </message>
    <message>
      <source>Das Einlesen wurde abgebrochen, möchten Sie den Vergleich mit den bereits eingelesenen Daten starten?</source>
      <translation>Reading was aborted. Do you want to compare the data read so far?</translation>
    </message>
    <message>
      <source>Suche Doppelte über Inhaltsanalyse</source>
      <translation>Searching duplicates by content analysis</translation>
    </message>
    <message>
      <source>Vergleiche Daten</source>
      <translation>Comparing data</translation>
    </message>
    <message>
      <source>interner Fehler bei weiterzuafpcomp()</source>
      <translation>internal error in weiterzuafpcomp()</translation>
    </message>
    <message>
      <source>Es wurde eine Windows Nachbildung erkannt, ACM funktioniert möglicherweise nicht, es wird empfohlen einen externen Decoder zu verwenden. Wollen Sie trotzdem fortsetzen?</source>
      <translation>A Windows emulation was detected; the system codecs may not work, an external decoder is recommended. Do you want to continue anyway?</translation>
    </message>
    <message>
      <source>Der Decoder wurde nicht richtig konfiguriert, bitte prüfen Sie die Einstellungen</source>
      <translation>The decoder is not configured correctly, please check the settings</translation>
    </message>
    <message>
      <source>Vorbereitung</source>
      <translation>Preparing</translation>
    </message>
    <message>
      <source>interner Fehler bei afpdatamemoryvorbereiten()</source>
      <translation>internal error in afpdatamemoryvorbereiten()</translation>
    </message>
    <message>
      <source>MIDI-Dateien werden nicht nach Inhalt verglichen</source>
      <translation>MIDI files are not compared by content</translation>
    </message>
    <message>
      <source>kein Fingerabdruck</source>
      <translation>no fingerprint</translation>
    </message>
    <message>
      <source>interner Fehler: Es liegen keine Daten zum Vergleichen vor!</source>
      <translation>internal error: there is no data to compare!</translation>
    </message>
    <message>
      <source>%s von %s Dateien konnten nicht analysiert werden</source>
      <translation>%s of %s files could not be analysed</translation>
    </message>
    <message>
      <source>Sie wurden mit keiner anderen Datei verglichen.</source>
      <translation>They were not compared with any other file.</translation>
    </message>
    <message>
      <source>%s existiert nicht!</source>
      <translation>%s does not exist!</translation>
    </message>
    <message>
      <source>Headerprüfung fehlgeschlagen</source>
      <translation>Header check failed</translation>
    </message>
    <message>
      <source>%s konnte nicht umbenannt werden!</source>
      <translation>%s could not be renamed!</translation>
    </message>
    <message>
      <source>Dies ist keine für diesen Betriebsmodus gültige Datei! (DATEIKENNUNG)</source>
      <translation>This is not a valid file for this mode! (FILE ID)</translation>
    </message>
    <message>
      <source>Dies ist keine gültige Datei! (HEADER CC/Einst)</source>
      <translation>This is not a valid file! (HEADER CC/settings)</translation>
    </message>
    <message>
      <source>Dies ist keine für diesen Betriebsmodus gültige Datei! (DC)</source>
      <translation>This is not a valid file for this mode! (DC)</translation>
    </message>
    <message>
      <source>Dies ist keine für diesen Betriebsmodus gültige Datei! (CC)</source>
      <translation>This is not a valid file for this mode! (CC)</translation>
    </message>
    <message>
      <source>Die Altdaten konnten nicht konvertiert werden, ein Backup der Daten wird in der Datei %s gehalten!</source>
      <translation>The old data could not be converted; a backup of the data is kept in the file %s!</translation>
    </message>
    <message>
      <source>Pfad %s existiert nicht!</source>
      <translation>Path %s does not exist!</translation>
    </message>
    <message>
      <source>Init Fehler (laden): es muss mindestens eine Datei übergeben werden!</source>
      <translation>Init error (load): at least one file must be given!</translation>
    </message>
    <message>
      <source>Init Fehler (checkheaderrevision): </source>
      <translation>Init error (checkheaderrevision): </translation>
    </message>
    <message>
      <source>Es muss eine Datenkonvertierung durchgeführt werden. Dieser Vorgang passiert voll automatisch, benötigt aber einige Zeit!</source>
      <translation>The data must be converted. This happens fully automatically but takes some time!</translation>
    </message>
    <message>
      <source>Nach Abschluss der Konvertierung können Sie wie gewohnt weiter arbeiten.</source>
      <translation>When the conversion is finished you can work on as usual.</translation>
    </message>
    <message>
      <source>Init Fehler (laden): </source>
      <translation>Init error (load): </translation>
    </message>
    <message>
      <source>Sie haben mehrere Dateien mit unterschiedlichem CC geladen, laden Sie die Datein einzeln!</source>
      <translation>You loaded several files with different column counts; load the files one at a time!</translation>
    </message>
    <message>
      <source>Übergebene Spaltenanzahl stimmt nicht!</source>
      <translation>The number of columns given is wrong!</translation>
    </message>
    <message>
      <source>Fehler beim Updaten der Datei!</source>
      <translation>Error updating the file!</translation>
    </message>
    <message>
      <source>Zeile wurde gelöscht</source>
      <translation>Row was deleted</translation>
    </message>
    <message>
      <source>Außerhalb Bereich</source>
      <translation>Out of range</translation>
    </message>
    <message>
      <source>Nachladen aus Datei nicht möglich!</source>
      <translation>Reloading from the file is not possible!</translation>
    </message>
    <message>
      <source>mergefields mit zwei leeren feldern nicht möglich!</source>
      <translation>mergefields is not possible with two empty fields!</translation>
    </message>
    <message>
      <source>Nicht möglich in Modus %d</source>
      <translation>Not possible in mode %d</translation>
    </message>
    <message>
      <source>Quelle:</source>
      <translation>Source:</translation>
    </message>
    <message>
      <source>Aufruffehler: falsche Dateierweiterung!</source>
      <translation>Call error: wrong file extension!</translation>
    </message>
    <message>
      <source>Aufruffehler: falsche Indexeinstellung!</source>
      <translation>Call error: wrong index setting!</translation>
    </message>
    <message>
      <source>db_createfile: %s existiert bereits, überschreiben?!</source>
      <translation>db_createfile: %s already exists, overwrite?!</translation>
    </message>
    <message>
      <source>Zu viele Parameter angegeben!</source>
      <translation>Too many parameters given!</translation>
    </message>
    <message>
      <source>Fehler beim Erstellen von %s</source>
      <translation>Error creating %s</translation>
    </message>
    <message>
      <source>Fehler beim Öffnen von %s</source>
      <translation>Error opening %s</translation>
    </message>
    <message>
      <source>Header Ungültig (Size)</source>
      <translation>Header invalid (size)</translation>
    </message>
    <message>
      <source>Dies ist keine gültige Datei! (HEADER)</source>
      <translation>This is not a valid file! (HEADER)</translation>
    </message>
    <message>
      <source>Dies ist keine gültige Datei! (HEADER Rev)</source>
      <translation>This is not a valid file! (HEADER rev)</translation>
    </message>
    <message>
      <source>Es werden nur Dateien ab Revision C unterstützt, ältere Daten müsse für die Verwendung konvertiert werden!</source>
      <translation>Only files from revision C on are supported; older data must be converted before use!</translation>
    </message>
    <message>
      <source>Ungültige Dateirev: </source>
      <translation>Invalid file revision: </translation>
    </message>
    <message>
      <source>Interner Fehler, Indexeinstellungsfehler</source>
      <translation>Internal error, index settings error</translation>
    </message>
    <message>
      <source>Datei %s existiert nicht!</source>
      <translation>File %s does not exist!</translation>
    </message>
    <message>
      <source>Achtung: ein anderer Prozess blockiert den Schreibzugriff auf %s! Die Datei wurde im Lesemodus geöffnet (Rückschreiben von Daten ist nicht möglich)!</source>
      <translation>Attention: another process blocks write access to %s! The file was opened read-only (data cannot be written back)!</translation>
    </message>
    <message>
      <source>Warnung beim Laden von %s: Datenanzahl stimmt nicht! (ist/sol) %d %d</source>
      <translation>Warning loading %s: record count is wrong! (is/should) %d %d</translation>
    </message>
    <message>
      <source>Fehler wurde korrigiert!</source>
      <translation>The error was corrected!</translation>
    </message>
    <message>
      <source>Datenladen von ungespeichertem Datensatz nicht möglich!</source>
      <translation>Cannot load data of an unsaved record!</translation>
    </message>
    <message>
      <source>dbdaten in %d ungültig! (datei)</source>
      <translation>db data in %d invalid! (file)</translation>
    </message>
    <message>
      <source>Dateiname unbekannt!</source>
      <translation>File name unknown!</translation>
    </message>
    <message>
      <source>Nachladen von Datensatz %d aus Datei nicht möglich!</source>
      <translation>Cannot reload record %d from the file!</translation>
    </message>
    <message>
      <source>Interner dbfehler: insrow daten beinhaltet nicht gepuffertes feld!</source>
      <translation>Internal db error: insrow data contains a field that is not buffered!</translation>
    </message>
    <message>
      <source>Die Tags konnten nicht geschrieben werden.</source>
      <translation>The tags could not be written.</translation>
    </message>
    <message>
      <source>Dateigrößen einlesen</source>
      <translation>Reading file sizes</translation>
    </message>
    <message>
      <source>Suche Dateien mit gleicher Größe</source>
      <translation>Searching for files of equal size</translation>
    </message>
    <message>
      <source>Suche Kopien gleicher Dateien</source>
      <translation>Searching for copies of the same files</translation>
    </message>
    <message>
      <source>Dateigrößen vergleichen</source>
      <translation>Comparing file sizes</translation>
    </message>
    <message>
      <source>Daten vergleichen</source>
      <translation>Comparing data</translation>
    </message>
    <message>
      <source>Suche Kopien gleicher Dateien (1/2 - Datenerfassung)</source>
      <translation>Searching for copies of the same files (1/2 - reading data)</translation>
    </message>
    <message>
      <source>Suche Kopien gleicher Dateien (2/2 - Datenvergleich)</source>
      <translation>Searching for copies of the same files (2/2 - comparing data)</translation>
    </message>
    <message>
      <source>Formatumwandlung</source>
      <translation>Format conversion</translation>
    </message>
    <message>
      <source>Abgeschlossen</source>
      <translation>Finished</translation>
    </message>
    <message>
      <source>Fertig!</source>
      <translation>Done!</translation>
    </message>
    <message>
      <source>Bitte Eingabe (Zusatzoptionen) vervollständigen</source>
      <translation>Please complete the input (additional options)</translation>
    </message>
    <message>
      <source>Duplikatsuche (1/3 - Lese Dateien)</source>
      <translation>Duplicate search (1/3 - reading files)</translation>
    </message>
    <message>
      <source>Duplikatsuche (2/3 - Überprüfe Dateigrößen)</source>
      <translation>Duplicate search (2/3 - checking file sizes)</translation>
    </message>
    <message>
      <source>Dateigrößen prüfen</source>
      <translation>Checking file sizes</translation>
    </message>
    <message>
      <source>Duplikatsuche (3/3 - Suche Duplikate)</source>
      <translation>Duplicate search (3/3 - searching duplicates)</translation>
    </message>
    <message>
      <source>Duplikate suchen</source>
      <translation>Searching duplicates</translation>
    </message>
    <message>
      <source>Abgeschlossen, einen Moment bitte</source>
      <translation>Finished, one moment please</translation>
    </message>
    <message>
      <source>erste Datei für dieses Verzeichnis, wartet auf eine zweite</source>
      <translation>first file for this folder, waiting for a second one</translation>
    </message>
    <message>
      <source>Fehler beim Anlegen des Verzeichnisses!</source>
      <translation>Error creating the folder!</translation>
    </message>
    <message>
      <source>Datei verschieben</source>
      <translation>Moving file</translation>
    </message>
    <message>
      <source>Fehler beim Verschieben der Datei %s nach %s</source>
      <translation>Error moving the file %s to %s</translation>
    </message>
    <message>
      <source>keine zweite Datei für dieses Verzeichnis, bleibt liegen</source>
      <translation>no second file for this folder, stays where it is</translation>
    </message>
    <message>
      <source>Abbrechen</source>
      <translation>Cancel</translation>
    </message>
    <message>
      <source>Pause      </source>
      <translation>Pause      </translation>
    </message>
    <message>
      <source>int. Verarbeitung</source>
      <translation>int. processing</translation>
    </message>
    <message>
      <source>Weiter     </source>
      <translation>Continue   </translation>
    </message>
    <message>
      <source>Schließen</source>
      <translation>Close</translation>
    </message>
    <message>
      <source>Fehler beim Copy/Move</source>
      <translation>Error while copying/moving</translation>
    </message>
    <message>
      <source>Datei %s hat eine falsche Zeichenkodierung und kann daher nicht geladen werden!</source>
      <translation>File %s has a wrong character encoding and therefore cannot be loaded!</translation>
    </message>
    <message>
      <source>Datei konnte nicht gelesen werden, bitte prüfen Sie die Decodereinstellungen</source>
      <translation>The file could not be read, please check the decoder settings</translation>
    </message>
    <message>
      <source>Es konnte kein gültiger Fingerabdruck erstellt werden</source>
      <translation>No valid fingerprint could be made</translation>
    </message>
    <message>
      <source>Wert unterschreitet 0!</source>
      <translation>Value below 0!</translation>
    </message>
    <message>
      <source>Keine Rows vorhanden da Colcount 0!</source>
      <translation>No rows present since colcount is 0!</translation>
    </message>
    <message>
      <source>int Fehler: checkfileidentifier: identifier muss übergeben werden!</source>
      <translation>int error: checkfileidentifier: an identifier must be given!</translation>
    </message>
    <message>
      <source>Datei ist keine %s Datei!</source>
      <translation>File is no %s file!</translation>
    </message>
    <message>
      <source>Funktion nicht im Status Run möglich</source>
      <translation>Function not possible in state Run</translation>
    </message>
    <message>
      <source>Lese Verzeichnisse</source>
      <translation>Reading folders</translation>
    </message>
    <message>
      <source>Verzeichnisscanner wird gestartet...</source>
      <translation>Starting the folder scanner...</translation>
    </message>
    <message>
      <source>abbrechen</source>
      <translation>cancel</translation>
    </message>
    <message>
      <source>Übergebenes Startverzeichnis muss existieren!</source>
      <translation>The given start folder must exist!</translation>
    </message>
    <message>
      <source>Lese Verzeichnisse (abgeschlossen)</source>
      <translation>Reading folders (finished)</translation>
    </message>
    <message>
      <source>schließen</source>
      <translation>close</translation>
    </message>
    <message>
      <source>Verzeichnisse und Dateien wurden erfasst.</source>
      <translation>Folders and files have been read.</translation>
    </message>
    <message>
      <source>Aufgrund von Berechtigungsbeschränkungen nicht eingelesene Verzeichnisse werden angezeigt!</source>
      <translation>Folders that could not be read because of missing permissions are listed!</translation>
    </message>
    <message>
      <source>Hinweis "%s" wird nicht erfasst.</source>
      <translation>Note "%s" is not read.</translation>
    </message>
    <message>
      <source>Dateien und Unterverzeichnisse werden ermittelt...</source>
      <translation>Looking for files and subfolders...</translation>
    </message>
    <message>
      <source>Hinweis: "%s" in "%s" wird nicht erfasst (ausgeschlossen wegen Namen)</source>
      <translation>Note: "%s" in "%s" is not read (left out because of its name)</translation>
    </message>
    <message>
      <source>entferne leeres Verzeichnis</source>
      <translation>removing empty folder</translation>
    </message>
    <message>
      <source>Fehler beim Entfernen von Verzeichnis "%s"</source>
      <translation>Error while removing folder "%s"</translation>
    </message>
    <message>
      <source>Gruppe</source>
      <translation>Group</translation>
    </message>
    <message>
      <source>Fehler beim Ändern des Dateinamens! (%s)</source>
      <translation>Error changing the file name! (%s)</translation>
    </message>
    <message>
      <source>Fehler beim Laden der Fehlbestandsdatei!</source>
      <translation>Error loading the missing-list file!</translation>
    </message>
    <message>
      <source>Die Fehlbestandsdatei scheint leer zu sein, möglicherweise wurde kein Fehlbestand ermittelt!</source>
      <translation>The missing-list file seems to be empty; possibly no missing files were found!</translation>
    </message>
    <message>
      <source>Im gewählten Ordner gibt es keine Unterordner mehr, die Sie wählen können. Bitte gehen Sie eine Ebene zurück!</source>
      <translation>The chosen folder has no more subfolders you can choose. Please go back one level!</translation>
    </message>
    <message>
      <source>Bilder können in diesem Dateityp nicht gespeichert werden</source>
      <translation>Pictures cannot be saved in this file type</translation>
    </message>
    <message>
      <source>Das Journal %s kann nicht gelesen werden: %s</source>
      <translation>The journal %s cannot be read: %s</translation>
    </message>
    <message>
      <source>Die Datei ist kein Journal.</source>
      <translation>The file is not a journal.</translation>
    </message>
    <message>
      <source>Die gesicherten Bytes ergeben nicht mehr die alte Datei.</source>
      <translation>The saved bytes no longer give the old file.</translation>
    </message>
    <message>
      <source>Fehler beim Erfassen der Dateien/Verzeichnisse:</source>
      <translation>Error while reading the files/folders:</translation>
    </message>
    <message>
      <source>Sie haben die Funktion "Leere Verzeichnisse entfernen" in der Systemroot gewählt,</source>
      <translation>You chose the function "Remove empty folders" in the system root,</translation>
    </message>
    <message>
      <source>Funktion wurde aus sicherheitsgründen deaktiviert!</source>
      <translation>the function was switched off for safety!</translation>
    </message>
    <message>
      <source>Diesen Pfad wurde schon hinzugefügt!</source>
      <translation>This path was added already!</translation>
    </message>
    <message>
      <source>Es wurde keine gespeicherte Zusammenstellung gefunden!</source>
      <translation>No saved selection was found!</translation>
    </message>
    <message>
      <source>Es wurden keine Verzeichnisse gewählt, trotzdem schließen?</source>
      <translation>No folders were chosen, close anyway?</translation>
    </message>
    <message>
      <source>Fehler beim Konvertieren des AFP Datensatzes: %s %s</source>
      <translation>Error converting the fingerprint entry: %s %s</translation>
    </message>
    <message>
      <source>Datei oder Ordner nicht gefunden</source>
      <translation>No such file or folder</translation>
    </message>
    <message>
      <source>Eine Datei oder ein Ordner dieses Namens existiert bereits</source>
      <translation>A file or folder of this name exists already</translation>
    </message>
    <message>
      <source>Keine Berechtigung</source>
      <translation>Permission denied</translation>
    </message>
    <message>
      <source>Vorgang nicht erlaubt</source>
      <translation>Operation not permitted</translation>
    </message>
    <message>
      <source>Dateiname zu lang</source>
      <translation>File name too long</translation>
    </message>
    <message>
      <source>Kein Speicherplatz mehr auf dem Datenträger</source>
      <translation>No space left on the device</translation>
    </message>
    <message>
      <source>Speicherkontingent überschritten</source>
      <translation>Disk quota exceeded</translation>
    </message>
    <message>
      <source>Das Dateisystem ist schreibgeschützt</source>
      <translation>Read-only file system</translation>
    </message>
    <message>
      <source>Kein Ordner</source>
      <translation>Not a folder</translation>
    </message>
    <message>
      <source>Ist ein Ordner</source>
      <translation>Is a folder</translation>
    </message>
    <message>
      <source>Der Ordner ist nicht leer</source>
      <translation>The folder is not empty</translation>
    </message>
    <message>
      <source>Ein-/Ausgabefehler</source>
      <translation>Input/output error</translation>
    </message>
    <message>
      <source>Das Ergebnis der Duplikatsuche stammt aus der Suche nur nach gleicher Dateigröße (sehr unsicher): der Inhalt der Dateien wurde nicht verglichen, Dateien gleicher Größe können verschiedene Aufnahmen sein.</source>
      <translation>The result of the duplicate search comes from the search by equal file size only (very unsafe): the contents of the files were not compared, and files of equal size can be different recordings.</translation>
    </message>
    <message>
      <source>Es ist nicht bekannt, mit welcher Suche das Ergebnis der Duplikatsuche erstellt wurde: es kann aus der Suche nur nach gleicher Dateigröße (sehr unsicher) stammen, dann wurde der Inhalt der Dateien nicht verglichen.</source>
      <translation>It is not known which search produced the result of the duplicate search: it may come from the search by equal file size only (very unsafe), in which case the contents of the files were not compared.</translation>
    </message>
    <message>
      <source>kein absoluter Pfad</source>
      <translation>not an absolute path</translation>
    </message>
    <message>
      <source>die behaltene Datei selbst</source>
      <translation>the kept file itself</translation>
    </message>
    <message>
      <source>nicht in der Gruppe der behaltenen Datei im Ergebnis der Duplikatsuche</source>
      <translation>not in the kept file's group in the result of the duplicate search</translation>
    </message>
    <message>
      <source>die behaltene Datei fehlt oder wurde verändert</source>
      <translation>the kept file is missing or was changed</translation>
    </message>
    <message>
      <source>dieselbe Datei wie die behaltene Datei</source>
      <translation>the same file as the kept file</translation>
    </message>
    <message>
      <source>Inhalt weicht von der behaltenen Datei ab</source>
      <translation>content differs from the kept file</translation>
    </message>
    <message>
      <source>Keine Daten</source>
      <translation>No data</translation>
    </message>
    <message>
      <source>Datei entsprechen Suchparametern gefunden</source>
      <translation>File matching the search found</translation>
    </message>
    <message>
      <source>Doppelte Dateien gefunden</source>
      <translation>Duplicate files found</translation>
    </message>
    <message>
      <source>%d kByte/sec, %d Hz, %d Kanäle</source>
      <translation>%d kbyte/s, %d Hz, %d channels</translation>
    </message>
    <message>
      <source>%d Hz, %d Kanäle</source>
      <translation>%d Hz, %d channels</translation>
    </message>
    <message>
      <source>%d kBit, %d Hz, %d Kanäle</source>
      <translation>%d kbit, %d Hz, %d channels</translation>
    </message>
    <message>
      <source>Wertung:</source>
      <translation>Rating:</translation>
    </message>
    <message>
      <source>Gruppe:</source>
      <translation>Group:</translation>
    </message>
    <message>
      <source>Keine Daten für die gewählte Verarbeitung gefunden, möglicherweise wurde die vorherige Funktion nicht ausgeführt oder lieferte kein Ergebnis.</source>
      <translation>No data found for the chosen processing; perhaps the previous function was not run or gave no result.</translation>
    </message>
    <message>
      <source>Fehler beim Laden des Prozesses!</source>
      <translation>Error loading the process!</translation>
    </message>
    <message>
      <source>Zielverzeichnis existiert nicht: %s</source>
      <translation>Target folder does not exist: %s</translation>
    </message>
    <message>
      <source>Das Journal kann nicht geschrieben werden: %s</source>
      <translation>The journal cannot be written: %s</translation>
    </message>
    <message>
      <source>Ausgabedatei ist gleich der Eingabedatei, Datei wird übersprungen.</source>
      <translation>Output file is the same as the input file, file skipped.</translation>
    </message>
    <message>
      <source>Dateikonvertierung fehlgeschlagen:</source>
      <translation>File conversion failed:</translation>
    </message>
    <message>
      <source>%d umgewandelt, %d übersprungen, %d fehlgeschlagen</source>
      <translation>%d converted, %d skipped, %d failed</translation>
    </message>
    <message>
      <source>Track</source>
      <translation>Track</translation>
    </message>
    <message>
      <source>Titel</source>
      <translation>Title</translation>
    </message>
    <message>
      <source>Artist</source>
      <translation>Artist</translation>
    </message>
    <message>
      <source>Album</source>
      <translation>Album</translation>
    </message>
    <message>
      <source>Jahr</source>
      <translation>Year</translation>
    </message>
    <message>
      <source>Genre</source>
      <translation>Genre</translation>
    </message>
    <message>
      <source>Kommentar</source>
      <translation>Comment</translation>
    </message>
    <message>
      <source>löschen</source>
      <translation>delete</translation>
    </message>
    <message>
      <source>kopieren in</source>
      <translation>copy into</translation>
    </message>
    <message>
      <source>verschieben in</source>
      <translation>move into</translation>
    </message>
    <message>
      <source>tauschen mit</source>
      <translation>swap with</translation>
    </message>
    <message>
      <source>Wertung</source>
      <translation>Rating</translation>
    </message>
    <message>
      <source>Cover</source>
      <translation>Cover</translation>
    </message>
    <message>
      <source>ID3v2-Tag entfernen</source>
      <translation>remove the ID3v2 tag</translation>
    </message>
    <message>
      <source>Ja</source>
      <translation>Yes</translation>
    </message>
    <message>
      <source>Nein</source>
      <translation>No</translation>
    </message>
    <message>
      <source>Audio</source>
      <translation>Audio</translation>
    </message>
    <message>
      <source>Video</source>
      <translation>Video</translation>
    </message>
    <message>
      <source>Image</source>
      <translation>Image</translation>
    </message>
    <message>
      <source>Datei(n)</source>
      <translation>file(s)</translation>
    </message>
    <message>
      <source>keine Dateien gewählt</source>
      <translation>no files chosen</translation>
    </message>
    <message>
      <source>Datei wird von einem anderen Prozess belegt</source>
      <translation>The file is in use by another process</translation>
    </message>
    <message>
      <source>Datei wurde nicht gefunden</source>
      <translation>File was not found</translation>
    </message>
    <message>
      <source>Das ID3v2-Tag wurde nicht vollständig gelesen; die Datei wird nicht geschrieben, damit keine Frames verloren gehen.</source>
      <translation>The ID3v2 tag was not read completely; the file is not written so that no frames are lost.</translation>
    </message>
    <message>
      <source>Die Größenangabe des ID3v2-Tags reicht über das Dateiende hinaus; die Datei wird nicht geschrieben, damit keine Audiodaten verloren gehen.</source>
      <translation>The size given in the ID3v2 tag reaches past the end of the file; the file is not written so that no audio data is lost.</translation>
    </message>
    <message>
      <source>Wo das ID3v2-Tag laut seiner Größenangabe endet, folgen keine Audiodaten; die Datei wird nicht geschrieben, damit keine Audiodaten verloren gehen.</source>
      <translation>No audio data follows where the ID3v2 tag ends according to its size; the file is not written so that no audio data is lost.</translation>
    </message>
    <message>
      <source>Datei nicht gefunden</source>
      <translation>File not found</translation>
    </message>
    <message>
      <source>Fehler beim entfernen/überschreiben der Datei %s !</source>
      <translation>Error while removing/replacing the file %s !</translation>
    </message>
    <message>
      <source>Keine Schreibberechtigung für diese Datei</source>
      <translation>No permission to write this file</translation>
    </message>
    <message>
      <source>Die Metadaten der Datei wurden nicht vollständig gelesen, sie wird nicht gespeichert</source>
      <translation>The file's metadata was not read completely; it is not saved</translation>
    </message>
    <message>
      <source>Die Kommentare der Datei wurden nicht vollständig gelesen (mehr als 250 oder beschädigt), sie wird nicht gespeichert</source>
      <translation>The file's comments were not read completely (more than 250, or damaged); it is not saved</translation>
    </message>
    <message>
      <source>A&lt;&gt;a</source>
      <translation>A&lt;&gt;a</translation>
    </message>
    <message>
      <source>Groß- Kleinschreibung ignorieren</source>
      <translation>Ignore letter case</translation>
    </message>
    <message>
      <source>Damit diese Änderung gültig wird, müssen Sie die Software neu starten!</source>
      <translation>Restart the software for this change to take effect!</translation>
    </message>
    <message>
      <source>Unicode Tags bieten die Möglichkeit beliebige Sprachen und Zeichensätze in den Tags zu verwenden.</source>
      <translation>Unicode tags let you use any language and character set in the tags.</translation>
    </message>
    <message>
      <source>Deaktivieren Sie diese Funktion nur wenn Sie ältere Programme verwenden die dies nicht unterstützen!</source>
      <translation>Switch this off only when you use older programs that do not support it!</translation>
    </message>
    <message>
      <source>Diese Funktion verbessert die Barrierefreiheit durch zusätzliche Bedienelemente oder Texte in einigen Dialogen.</source>
      <translation>This function improves accessibility with additional controls or texts in some dialogs.</translation>
    </message>
    <message>
      <source>Die Änderung der Skalierung der Oberfläche wird erst nach dem Neustart der Software aktiv</source>
      <translation>The change of the interface scaling takes effect after the software is restarted</translation>
    </message>
    <message>
      <source>Diese Funktion sollte nur in Absprache mit dem techischen Support aktiviert werden!</source>
      <translation>This function should only be switched on in agreement with technical support!</translation>
    </message>
    <message>
      <source>Funktion aktivieren?</source>
      <translation>Switch the function on?</translation>
    </message>
    <message>
      <source>Sie haben den Debug Modus aktiviert.</source>
      <translation>You switched debug mode on.</translation>
    </message>
    <message>
      <source>Sie haben den Debug Modus deaktiviert.</source>
      <translation>You switched debug mode off.</translation>
    </message>
    <message>
      <source>Das Programm wurde aus folgendem Pfad gestartet:</source>
      <translation>The program was started from this folder:</translation>
    </message>
    <message>
      <source>Daten werden derzeit in folgendem Verzeichnis abgelegt:</source>
      <translation>Data is currently kept in this folder:</translation>
    </message>
    <message>
      <source>(Datenpfad Wahlweise %appdata% oder %programdata%, bei WindowsApps abweichend)</source>
      <translation>(data folder either $APPDATA or the XDG data folder)</translation>
    </message>
    <message>
      <source>Ihre UserID lautet:</source>
      <translation>Your user ID is:</translation>
    </message>
    <message>
      <source>(diese sollten Sie ggf. bei Anfragen an den technischen Support angeben)</source>
      <translation>(please give it when you contact technical support)</translation>
    </message>
    <message>
      <source>Verwaltung von Mediensammlungen: Duplikate finden und auswerten, in Verzeichnisse sortieren, umbenennen, Tags bearbeiten, konvertieren und Sammlungen synchronisieren.</source>
      <translation>Management of media collections: finding and evaluating duplicates, sorting into folders, renaming, editing tags, converting and synchronising collections.</translation>
    </message>
    <message>
      <source>Die Hilfedatei wurde auf Ihrem lokalen Rechner nicht gefunden, bitte gehen Sie auf die Webseite, dort finden Sie eine Kopie der Dokumentation!</source>
      <translation>The help file was not found on your computer, please go to the web site, where you find a copy of the documentation!</translation>
    </message>
    <message>
      <source>Fehler beim Starten der Hilfe!</source>
      <translation>Error while starting the help!</translation>
    </message>
    <message>
      <source>Es ist derzeit eine Programmfunktion aktiv!</source>
      <translation>A program function is active at the moment!</translation>
    </message>
    <message>
      <source>Es ist folgendes Problem aufgetreten:</source>
      <translation>The following problem occurred:</translation>
    </message>
    <message>
      <source>Wollen Sie das Problem zur allgemeinen Programmverbesserung an die Entwicklung schicken?</source>
      <translation>Do you want to send the problem to the developers to help improve the program?</translation>
    </message>
    <message>
      <source>Bitte überprüfen Sie bei Problemen immer ob eine neuere Programmversion vorliegt.</source>
      <translation>When you have problems, please always check whether a newer version of the program exists.</translation>
    </message>
    <message>
      <source>Fehler beim Ausführen der Prozessorzuordnung</source>
      <translation>Error while assigning the processor</translation>
    </message>
    <message>
      <source>Derzeit ist eine Funktion aktiv, daher kann die gewünschte Funktion nicht ausgeführt werden!</source>
      <translation>A function is active at the moment, so the requested function cannot be carried out!</translation>
    </message>
    <message>
      <source>Es gibt keinen Vorgang, der rückgängig gemacht werden kann.</source>
      <translation>There is no operation that can be undone.</translation>
    </message>
    <message>
      <source>Anwendung "%s" läuft bereits!</source>
      <translation>Application "%s" is already running!</translation>
    </message>
    <message>
      <source>Sprache %s wurde eingestellt, bitte starten Sie die Anwendung neu damit die Änderung wirksam wird</source>
      <translation>Language %s was set, please restart the application for the change to take effect</translation>
    </message>
    <message>
      <source>Die Spracheeinstellung wurde zurückgesetzt, bitte starten Sie die Anwendung neu damit die Änderung wirksam wird</source>
      <translation>The language setting was reset, please restart the application for the change to take effect</translation>
    </message>
    <message>
      <source>Zurücksetzen</source>
      <translation>Reset</translation>
    </message>
    <message>
      <source>Wollen Sie die Datei überschreiben?</source>
      <translation>Do you want to overwrite the file?</translation>
    </message>
    <message>
      <source>Die Datei %s konnte nicht gespeichert werden!</source>
      <translation>The file %s could not be saved!</translation>
    </message>
    <message>
      <source>Der Suchtext wurde nicht gefunden! (Es wurde von der aktuellen Cursorposition abwärts gesucht)</source>
      <translation>The text was not found! (The search went down from the cursor)</translation>
    </message>
    <message>
      <source>Die Datei wurde verändert, wollen Sie speichern?</source>
      <translation>The file was changed, do you want to save it?</translation>
    </message>
    <message>
      <source>Die Datei %s gibt es schon. Ersetzen?</source>
      <translation>The file %s exists already. Replace it?</translation>
    </message>
    <message>
      <source>Bitte wählen Sie mindestens ein Verzeichnis aus für das eine Bestandsdatei erstellt werden soll!</source>
      <translation>Please choose at least one folder to create an inventory file for!</translation>
    </message>
    <message>
      <source>Funktion kann nicht gestartet werden!</source>
      <translation>The function cannot be started!</translation>
    </message>
    <message>
      <source>Autosyn Bestand (*.Bestand)|*.Bestand;*.bestand</source>
      <translation>Autosyn inventory (*.Bestand)|*.Bestand;*.bestand</translation>
    </message>
    <message>
      <source>Wenn Sie den zweiten Bestand leer lassen werden späster alle Dateien des Bestand 1 in den Fehlbestand übernommen!</source>
      <translation>If you leave the second inventory empty, all files of inventory 1 will later be taken into the missing list!</translation>
    </message>
    <message>
      <source>Sind Sie sicher?</source>
      <translation>Are you sure?</translation>
    </message>
    <message>
      <source>Bitte zunächst beide Bestandsdateien erstellen oder laden!</source>
      <translation>Please create or load both inventory files first!</translation>
    </message>
    <message>
      <source>Autosyn Fehlbestand (*.Fehlbestand)|*.Fehlbestand;*.fehlbestand</source>
      <translation>Autosyn missing list (*.Fehlbestand)|*.Fehlbestand;*.fehlbestand</translation>
    </message>
    <message>
      <source>Keine Daten zum Konvertieren vorhanden, bitte Laden Sie zunächst eine Fehlbestandsdatei</source>
      <translation>No data to convert, please load a missing-list file first</translation>
    </message>
    <message>
      <source>Eingabe fehlerhaft</source>
      <translation>Invalid input</translation>
    </message>
    <message>
      <source>Bitte den neuen Pfadanfang für %s eingeben (z.B. /media/musik):</source>
      <translation>Please enter the new path beginning for %s (e.g. /media/music):</translation>
    </message>
    <message>
      <source>Kein Eintrag der Liste beginnt mit %s</source>
      <translation>No entry of the list begins with %s</translation>
    </message>
    <message>
      <source>Bitte Zielpfad wählen!</source>
      <translation>Please choose the target path!</translation>
    </message>
    <message>
      <source>Bitte markieren Sie zuerst die Ordner, deren Dateien kopiert werden sollen.</source>
      <translation>Please first mark the folders whose files are to be copied.</translation>
    </message>
    <message>
      <source>Wollen Sie die gewählten Fehlbestände jetzt kopieren?</source>
      <translation>Do you want to copy the chosen missing files now?</translation>
    </message>
    <message>
      <source> existiert nicht!</source>
      <translation> does not exist!</translation>
    </message>
    <message>
      <source>Funktion abgeschlossen - keine Dateien gefunden!</source>
      <translation>Function finished - no files found!</translation>
    </message>
    <message>
      <source>Automatische Auswahl abgeschlossen!</source>
      <translation>Automatic selection finished!</translation>
    </message>
    <message>
      <source>Wollen Sie die Dateien trotzdem löschen bzw. verschieben?</source>
      <translation>Do you want to delete or move the files anyway?</translation>
    </message>
    <message>
      <source>Vorgang von Benutzr abgebrochen</source>
      <translation>Aborted by the user</translation>
    </message>
    <message>
      <source>Diese Funktion löscht alle Dateien die als doppelt erkannt worden sind. (Inhalt %s)</source>
      <translation>This function deletes all files recognised as duplicates. (Content of %s)</translation>
    </message>
    <message>
      <source>Die Dateien werden in den Papierkorb verschoben; "Letzten Vorgang rückgängig machen" holt sie zurück.</source>
      <translation>The files are moved to the trash; "Undo the last operation" brings them back.</translation>
    </message>
    <message>
      <source>ACHTUNG: Die Dateien werden NICHT in den Papierkorb geschoben!</source>
      <translation>ATTENTION: the files are NOT moved to the trash!</translation>
    </message>
    <message>
      <source>Wollen Sie jetzt diese Funktion jetzt starten?</source>
      <translation>Do you want to start this function now?</translation>
    </message>
    <message>
      <source>Diese Funktion verschiebt alle Dateien die als doppelt erkannt worden sind. (Inhalt %s)</source>
      <translation>This function moves all files recognised as duplicates. (Content of %s)</translation>
    </message>
    <message>
      <source>Auswertung abschließen (Fortsetzen nicht mehr möglich)?</source>
      <translation>Finish the evaluation (continuing is no longer possible)?</translation>
    </message>
    <message>
      <source>(wenn Sie später fortsetzen wollen, schließen Sie das Menü einfach)</source>
      <translation>(if you want to continue later, simply close the menu)</translation>
    </message>
    <message>
      <source>noch nicht verfügbar</source>
      <translation>not available yet</translation>
    </message>
    <message>
      <source>Bitte wählen Sie zuerst eine Funktion!</source>
      <translation>Please choose a function first!</translation>
    </message>
    <message>
      <source>Die Ausführung der Funktion wird automatisch aus dem vorherigen Schritt gestartet!</source>
      <translation>The function is started automatically from the previous step!</translation>
    </message>
    <message>
      <source>Wollen Sie jetzt wirklich beginnen?</source>
      <translation>Do you really want to start now?</translation>
    </message>
    <message>
      <source>Dateiname ändern von auf:</source>
      <translation>Change file name from to:</translation>
    </message>
    <message>
      <source>Achtung: Diese Funktion benötigt etwas Zeit, wollen Sie jetzt beginnen ?</source>
      <translation>Attention: this function takes some time, do you want to start now?</translation>
    </message>
    <message>
      <source>Die Autocover Funktion übernimmt die erste gefundene Bilddatei im Ordner der Mediendatei als Cover.</source>
      <translation>The auto cover function takes the first picture file found in the media file's folder as the cover.</translation>
    </message>
    <message>
      <source>Alternativ können Sie auch einen Dateinamen angeben (z.B. Cover.jpg)</source>
      <translation>Alternatively you can give a file name (e.g. Cover.jpg)</translation>
    </message>
    <message>
      <source>Bitte warten Sie, bis der Verzeichnisscan abgeschlossen ist bevor Sie fortsetzen</source>
      <translation>Please wait until the folder scan has finished before you continue</translation>
    </message>
    <message>
      <source>Größe %s x %s, Erstellt %s</source>
      <translation>Size %s x %s, created %s</translation>
    </message>
    <message>
      <source>Keine weiteren Dateien!</source>
      <translation>No further files!</translation>
    </message>
    <message>
      <source>Wollen Sie "%s" wirklich in den Papierkorb verschieben?</source>
      <translation>Do you really want to move "%s" to the trash?</translation>
    </message>
    <message>
      <source>Wollen Sie "%s" wirklich unwiederruflich löschen?</source>
      <translation>Do you really want to delete "%s" irrevocably?</translation>
    </message>
    <message>
      <source>(Shortcut:ENTF-Taste)</source>
      <translation>(shortcut: Delete key)</translation>
    </message>
    <message>
      <source>Es existiert bereits nurnoch diese eine Datei!</source>
      <translation>Only this one file is left already!</translation>
    </message>
    <message>
      <source>Wollen Sie wirklich nur diese Datei behalten und die anderen in den Papierkorb verschieben?</source>
      <translation>Do you really want to keep only this file and move the others to the trash?</translation>
    </message>
    <message>
      <source>Wollen Sie wirklich nur dieses Datei behalten und die anderen unwiederruflich löschen?</source>
      <translation>Do you really want to keep only this file and delete the others irrevocably?</translation>
    </message>
    <message>
      <source>(Shortcut:EINF-Taste)</source>
      <translation>(shortcut: Insert key)</translation>
    </message>
    <message>
      <source>Datei kann nicht auf sich selbst geschoben werden, bitte wählen Sie einen anderen Ordner</source>
      <translation>A file cannot be moved onto itself, please choose another folder</translation>
    </message>
    <message>
      <source>Wollen Sie die Datei wirklich nach %s verschieben?</source>
      <translation>Do you really want to move the file to %s?</translation>
    </message>
    <message>
      <source>Zieldatei: "%s" existiert bereits, wollen Sie die Datei ersetzen?</source>
      <translation>Target file "%s" exists already, do you want to replace it?</translation>
    </message>
    <message>
      <source>Wollen Sie mit den unten angegebenen Optionen folgende Dateien ersetzen?</source>
      <translation>Do you want to replace the following files with the options below?</translation>
    </message>
    <message>
      <source>durch</source>
      <translation>by</translation>
    </message>
    <message>
      <source>OK !</source>
      <translation>OK!</translation>
    </message>
    <message>
      <source>Funktion nicht möglich solange noch Daten geladen werden!</source>
      <translation>Not possible while data is still being loaded!</translation>
    </message>
    <message>
      <source>Es ist ein Fehler beim Laden aufgetreten</source>
      <translation>An error occurred while loading</translation>
    </message>
    <message>
      <source>interner Fehler: geladener Dateiname ungbekannt!</source>
      <translation>internal error: the loaded file name is unknown!</translation>
    </message>
    <message>
      <source>interner Fehler: geladener Dateiname existiert nicht!</source>
      <translation>internal error: the loaded file does not exist!</translation>
    </message>
    <message>
      <source>Es ist ein Fehler beim Speichern aufgetreten</source>
      <translation>An error occurred while saving</translation>
    </message>
    <message>
      <source>Wollen Sie einen neuen Dateinamen aus dem Tag erzeugen (sofern möglich)?</source>
      <translation>Do you want to make a new file name from the tag (if possible)?</translation>
    </message>
    <message>
      <source>Fehler beim Umbenennen der Datei</source>
      <translation>Error renaming the file</translation>
    </message>
    <message>
      <source>Fehler beim Laden des Covers, bitte wählen Sie eine andere Datei bzw. einen anderen Dateityp</source>
      <translation>Error loading the cover, please choose another file or another file type</translation>
    </message>
    <message>
      <source>Datei existiert bereits, überschreiben?</source>
      <translation>The file exists already, overwrite it?</translation>
    </message>
    <message>
      <source>Bitte wählen Sie eine Gruppe aus, die Sie der Datei zuordnen möchten!</source>
      <translation>Please choose a group you want to assign the file to!</translation>
    </message>
    <message>
      <source>Wollen Sie jetzt eine neue Gruppe anlegen und dieser Datei zuordnen?</source>
      <translation>Do you want to create a new group now and assign this file to it?</translation>
    </message>
    <message>
      <source>Diese Gruppe ist bereits zugeordnet!</source>
      <translation>This group is assigned already!</translation>
    </message>
    <message>
      <source>Bitte zuerst Gruppe wählen aus der diese Datei entfernt werden soll!</source>
      <translation>Please first choose the group to remove this file from!</translation>
    </message>
    <message>
      <source>Tag vollständig löschen? (wird sofort ausgeführt)</source>
      <translation>Delete the tag completely? (done at once)</translation>
    </message>
    <message>
      <source>Fehler beim Laden der Datenbank</source>
      <translation>Error loading the database</translation>
    </message>
    <message>
      <source>Es wurde leider kein Treffer in der Datenbank gefunden</source>
      <translation>Sorry, no match was found in the database</translation>
    </message>
    <message>
      <source>Datei %s existiert nicht, daher konnte kein Tag übernommen werden</source>
      <translation>File %s does not exist, so no tag could be taken over</translation>
    </message>
    <message>
      <source>Bitte haben Sie einen Moment Geduld bis alle noch laufenden Vorgänge abgeschlossen oder abgebrochen sind.</source>
      <translation>Please be patient for a moment until all running operations have finished or been aborted.</translation>
    </message>
    <message>
      <source>Dieser Vorgang kann etwas Zeit in Anspruch nehmen.</source>
      <translation>This may take a while.</translation>
    </message>
    <message>
      <source>Textdateien (*.txt *.log);;Alle Dateien (*)</source>
      <translation>Text files (*.txt *.log);;All files (*)</translation>
    </message>
    <message>
      <source>Ok</source>
      <translation>Ok</translation>
    </message>
    <message>
      <source>Leistungseinstellung</source>
      <translation>Performance</translation>
    </message>
    <message>
      <source>% PC-Leistung verwenden</source>
      <translation>% of the computer's power to use</translation>
    </message>
    <message>
      <source>Min</source>
      <translation>Min</translation>
    </message>
    <message>
      <source>Max</source>
      <translation>Max</translation>
    </message>
    <message>
      <source>Bei Modifikation der Einstellungen sollten Sie stets vorsichtig vorgehen.</source>
      <translation>Take care whenever you change these settings.</translation>
    </message>
    <message>
      <source>Übereinstimmung &gt;=</source>
      <translation>Match &gt;=</translation>
    </message>
    <message>
      <source>Prozent</source>
      <translation>percent</translation>
    </message>
  </context>
  <context>
    <name>kb::gui::TDI_Menue</name>
    <message>
      <source>Menü</source>
      <translation>Menu</translation>
    </message>
    <message>
      <source>Schritt 1</source>
      <translation>Step 1</translation>
    </message>
    <message>
      <source>Schritt 2</source>
      <translation>Step 2</translation>
    </message>
    <message>
      <source>Schritt 3</source>
      <translation>Step 3</translation>
    </message>
    <message>
      <source>Schritt 4</source>
      <translation>Step 4</translation>
    </message>
    <message>
      <source>Schritt 5</source>
      <translation>Step 5</translation>
    </message>
    <message>
      <source>Funktion wählen</source>
      <translation>Choose function</translation>
    </message>
    <message>
      <source>Verzeichnis(e) wählen</source>
      <translation>Choose folder(s)</translation>
    </message>
    <message>
      <source>Einstellungen</source>
      <translation>Settings</translation>
    </message>
    <message>
      <source>Funktion ausführen</source>
      <translation>Run function</translation>
    </message>
    <message>
      <source>Ergebnis</source>
      <translation>Result</translation>
    </message>
    <message>
      <source>(Duplikatsuche)</source>
      <translation>(duplicate search)</translation>
    </message>
    <message>
      <source>Ein gespeichertes Ergebnis der Duplikatsuche liegt vor</source>
      <translation>A saved result of a duplicate search exists</translation>
    </message>
    <message>
      <source>Neu beginnen</source>
      <translation>Start over</translation>
    </message>
    <message>
      <source>:1:  Funktion wählen</source>
      <translation>:1:  Choose function</translation>
    </message>
    <message>
      <source>:2:  Verzeichnisse wählen</source>
      <translation>:2:  Choose folders</translation>
    </message>
    <message>
      <source>:3:  Einstellungen</source>
      <translation>:3:  Settings</translation>
    </message>
    <message>
      <source>:4:  Funktion ausführen</source>
      <translation>:4:  Run function</translation>
    </message>
    <message>
      <source>:5:  Ergebnis einsehen/bearbeiten. Dieser Schritt wird nur für die Duplikatsuche benötigt</source>
      <translation>:5:  View/edit the result. This step is only needed for the duplicate search</translation>
    </message>
  </context>
  <context>
    <name>kb::gui::TDI_Verzeichniswahl</name>
    <message>
      <source>Verzeichniswahl</source>
      <translation>Folder selection</translation>
    </message>
    <message>
      <source>Folgende Verzeichnisse sind ausgewählt:</source>
      <translation>These folders are selected:</translation>
    </message>
    <message>
      <source>Datei(n)</source>
      <translation>file(s)</translation>
    </message>
    <message>
      <source>Verzeichnis hinzufügen</source>
      <translation>Add folder</translation>
    </message>
    <message>
      <source>Hinzufügen eines Verzeichnisses zum durchsuchen</source>
      <translation>Add a folder to search</translation>
    </message>
    <message>
      <source>mit Unterverzeichnissen lesen</source>
      <translation>read with subfolders</translation>
    </message>
    <message>
      <source>nur Dateien in gewähltem Verz.</source>
      <translation>only files in the chosen folder</translation>
    </message>
    <message>
      <source>leere Verzeichnisse löschen</source>
      <translation>delete empty folders</translation>
    </message>
    <message>
      <source>nur registrierte Dateitypen lesen</source>
      <translation>read registered file types only</translation>
    </message>
    <message>
      <source>Dateiauswahl hinzufügen</source>
      <translation>Add a file selection</translation>
    </message>
    <message>
      <source>Hinzufügen einer Dateiauswahl</source>
      <translation>Add a selection of files</translation>
    </message>
    <message>
      <source>Zusammenstellung wiederholen</source>
      <translation>Repeat selection</translation>
    </message>
    <message>
      <source>Verzeichnissauswahl der letzten Programmausführung</source>
      <translation>Folder selection of the last program run</translation>
    </message>
    <message>
      <source>Neu beginnen</source>
      <translation>Start over</translation>
    </message>
    <message>
      <source>Auswahl löschen / neu beginnen</source>
      <translation>Clear selection / start over</translation>
    </message>
    <message>
      <source>Weiter</source>
      <translation>Next</translation>
    </message>
  </context>
  <context>
    <name>kb::gui::TDI_aktionsauswahl</name>
    <message>
      <source>Funktion wählen</source>
      <translation>Choose function</translation>
    </message>
    <message>
      <source>noch nicht verfügbar</source>
      <translation>not available yet</translation>
    </message>
  </context>
  <context>
    <name>kb::gui::TDI_dpAuswerten</name>
    <message>
      <source>Ergebnis der Duplikatsuche auswerten</source>
      <translation>Evaluate the result of the duplicate search</translation>
    </message>
    <message>
      <source>man. Auswahl</source>
      <translation>manual selection</translation>
    </message>
    <message>
      <source>Mit dieser Funktion können Sie über Dialogauswahl selbst bestimmen, welche der Duplikate Sie behalten möchten, und welche nicht.</source>
      <translation>With this function you decide yourself, file by file, which duplicates you keep and which not.</translation>
    </message>
    <message>
      <source>Man. Auswahl fortsetzen</source>
      <translation>Continue manual selection</translation>
    </message>
    <message>
      <source>autom. Auswahl </source>
      <translation>automatic selection </translation>
    </message>
    <message>
      <source>bessere Dateien behalten</source>
      <translation>keep better files</translation>
    </message>
    <message>
      <source>Mit dieser Funktion können Sie automatisch eine Liste aller  entfernbaren Duplikate erstellen lassen. Es wird nichts automatisch gelöscht!</source>
      <translation>With this function you can have a list of all removable duplicates made automatically. Nothing is deleted automatically!</translation>
    </message>
    <message>
      <source>Die erstellte Liste können Sie dann betrachten und dann entscheiden ob Sie die Dateien wirklich löschen oder auch verschieben wollen.</source>
      <translation>You can then look at the list and decide whether you really want to delete the files or move them.</translation>
    </message>
    <message>
      <source>Einstellungen</source>
      <translation>Settings</translation>
    </message>
    <message>
      <source>Autom. Auswahl starten</source>
      <translation>Start automatic selection</translation>
    </message>
    <message>
      <source>Duplikate betrachten</source>
      <translation>View duplicates</translation>
    </message>
    <message>
      <source>Duplikate verschieben</source>
      <translation>Move duplicates</translation>
    </message>
    <message>
      <source>Duplikate löschen</source>
      <translation>Delete duplicates</translation>
    </message>
    <message>
      <source>Verzeichnisstruktur im Zielpfad erzeugen</source>
      <translation>Create the folder structure in the target folder</translation>
    </message>
    <message>
      <source>Dateien in den Papierkorb verschieben statt löschen</source>
      <translation>Move files to the trash instead of deleting them</translation>
    </message>
    <message>
      <source>Abschließen</source>
      <translation>Finish</translation>
    </message>
    <message>
      <source>Duplikate gefunden, wählen Sie eine der folgenden Möglichkeiten:</source>
      <translation>Duplicates found, choose one of the following options:</translation>
    </message>
    <message>
      <source>Es wurden keine Duplikate gefunden!</source>
      <translation>No duplicates were found!</translation>
    </message>
  </context>
  <context>
    <name>kb::gui::TDI_funktion_autosyn</name>
    <message>
      <source>Diese Funktion ermöglicht das Abgleichen von Medienbeständen ohne Duplikate.</source>
      <translation>This function brings media collections into line without duplicates.</translation>
    </message>
    <message>
      <source>Sie müssen zunächst für beide Mediendateibestände je eine Bestandsdatei erstellen, dies bildet die Grundlage für die spätere Fehlbestandsermittlung für beide Bestände.</source>
      <translation>First create an inventory file for each of the two media collections; they are the basis for finding the missing files of both collections later.</translation>
    </message>
    <message>
      <source>Zuerst müssen die Bestandsdateien beider Bestände erstellen und wählen</source>
      <translation>First the inventory files of both collections must be created and chosen</translation>
    </message>
    <message>
      <source>Bestand 1:</source>
      <translation>Inventory 1:</translation>
    </message>
    <message>
      <source>Bestand 2:</source>
      <translation>Inventory 2:</translation>
    </message>
    <message>
      <source>Erstellen</source>
      <translation>Create</translation>
    </message>
    <message>
      <source>Wählen</source>
      <translation>Choose</translation>
    </message>
    <message>
      <source>Leer</source>
      <translation>Empty</translation>
    </message>
    <message>
      <source>Als nächstes müssen die Bestände vergleichen werden um den Fehlbedestand zu ermitteln</source>
      <translation>Next the inventories must be compared to find the missing files</translation>
    </message>
    <message>
      <source>Fehlbestand 1:</source>
      <translation>Missing list 1:</translation>
    </message>
    <message>
      <source>Fehlbestand 2:</source>
      <translation>Missing list 2:</translation>
    </message>
    <message>
      <source>komplexer Vergleich</source>
      <translation>complex comparison</translation>
    </message>
    <message>
      <source>komplexer Vergleich zum kopieren ohne doppelte Mediendateien</source>
      <translation>complex comparison for copying without duplicate media files</translation>
    </message>
    <message>
      <source>Einstellungen</source>
      <translation>Settings</translation>
    </message>
    <message>
      <source>Fehlbestand kopieren</source>
      <translation>Copy missing files</translation>
    </message>
    <message>
      <source>Nun können die jeweiligen Fehlbestände kopiert werden</source>
      <translation>Now the missing files of each side can be copied</translation>
    </message>
    <message>
      <source>Öffnen</source>
      <translation>Open</translation>
    </message>
    <message>
      <source>Fehlbestand:</source>
      <translation>Missing:</translation>
    </message>
    <message>
      <source>markiert:</source>
      <translation>marked:</translation>
    </message>
    <message>
      <source>Quellpfad:</source>
      <translation>Source path:</translation>
    </message>
    <message>
      <source>Quelllaufwerk ändern</source>
      <translation>Change source drive</translation>
    </message>
    <message>
      <source>Zielpfad:</source>
      <translation>Target path:</translation>
    </message>
    <message>
      <source>Verzeichnisstrukturen auf Ziellaufwerk erzeugen</source>
      <translation>Create the folder structure on the target drive</translation>
    </message>
    <message>
      <source>Dateien kopieren</source>
      <translation>Copy files</translation>
    </message>
    <message>
      <source>Bestand einlesen</source>
      <translation>Read inventory</translation>
    </message>
    <message>
      <source>Bitte Namen für Bestandsliste eingeben:</source>
      <translation>Please enter a name for the inventory list:</translation>
    </message>
    <message>
      <source>Fehlbestand einlesen</source>
      <translation>Read missing list</translation>
    </message>
    <message>
      <source>Bitte Namen für Fehlbestandsliste eingeben:</source>
      <translation>Please enter a name for the missing list:</translation>
    </message>
    <message>
      <source>Dateien</source>
      <translation>files</translation>
    </message>
    <message>
      <source>Bitte den bisherigen Pfadanfang der Einträge eingeben (z.B. D: oder /media/alt):</source>
      <translation>Please enter the present path beginning of the entries (e.g. D: or /media/old):</translation>
    </message>
  </context>
  <context>
    <name>kb::gui::TDI_funktion_crosscoding</name>
    <message>
      <source>Diese Funktion ermöglicht es Dateien in verschiedene Formate Umzuwandeln. Dies ist manchmal nötig da nicht alle Abspielgeräte mit allen Formaten korrekt umgehen können. Zusätzlich können noch einige Einstellungen am Zielformat vorgenommen werden. Die Originaldatei bleibt unverändert.</source>
      <translation>This function converts files into other formats. This is sometimes needed because not every player handles every format correctly. Some settings of the target format can be chosen as well. The original file stays unchanged.</translation>
    </message>
    <message>
      <source>Ausgabeformat:</source>
      <translation>Output format:</translation>
    </message>
    <message>
      <source>Ausgabeverzeichnis:</source>
      <translation>Output folder:</translation>
    </message>
    <message>
      <source>Quellverzeichnis der Mediendateien</source>
      <translation>Source folder of the media files</translation>
    </message>
    <message>
      <source>Ausgabeverzeichnis</source>
      <translation>Output folder</translation>
    </message>
    <message>
      <source>Wählen</source>
      <translation>Choose</translation>
    </message>
    <message>
      <source>Weitere Einstellungen:</source>
      <translation>Further settings:</translation>
    </message>
    <message>
      <source>Bitrate</source>
      <translation>Bit rate</translation>
    </message>
    <message>
      <source>Samplingrate</source>
      <translation>Sampling rate</translation>
    </message>
    <message>
      <source>Kanalanzahl </source>
      <translation>Channels </translation>
    </message>
    <message>
      <source>Startpunkt </source>
      <translation>Start point </translation>
    </message>
    <message>
      <source>Beginnen</source>
      <translation>Start</translation>
    </message>
  </context>
  <context>
    <name>kb::gui::TDI_funktion_dateinamenaustags</name>
    <message>
      <source>Diese Funktion gibt allen Dateien einheitliche Dateinamen (benennt sie um) sofern die Mediendateien Tags beinhalten.</source>
      <translation>This function gives all files uniform file names (renames them) provided the media files contain tags.</translation>
    </message>
    <message>
      <source>Aufbau der neuen Dateinamen:</source>
      <translation>Structure of the new file names:</translation>
    </message>
    <message>
      <source>Feld %1</source>
      <translation>Field %1</translation>
    </message>
    <message>
      <source>Trenner</source>
      <translation>Separator</translation>
    </message>
    <message>
      <source>Text davor:</source>
      <translation>Text before:</translation>
    </message>
    <message>
      <source>Text danach:</source>
      <translation>Text after:</translation>
    </message>
    <message>
      <source>(ist keiner der oben gewählten Einträge vorhanden, wird die Datei übersprungen)</source>
      <translation>(if none of the entries chosen above is present, the file is skipped)</translation>
    </message>
    <message>
      <source>Trenner mit Leerzeichen umschließen (davor und dahinter)</source>
      <translation>Surround separators with blanks (before and after)</translation>
    </message>
    <message>
      <source>Datei auch dann umbenennen, wenn nicht alle gewählten Informationen in den Mediendateien vorhanden sind</source>
      <translation>Rename the file even if not all chosen information is present in the media files</translation>
    </message>
    <message>
      <source>Funktion nur ausführen wenn folgendes Zeichen im Dateinamen existiert:</source>
      <translation>Only run the function if the following character occurs in the file name:</translation>
    </message>
  </context>
  <context>
    <name>kb::gui::TDI_funktion_dateinamentagsbearbeiten</name>
    <message>
      <source>Diese Funktion ermöglicht das automatisierte Modifizieren von Dateinamen und Tags nach festgelegtem Schema.</source>
      <translation>This function modifies file names and tags automatically by a defined scheme.</translation>
    </message>
    <message>
      <source>erste</source>
      <translation>first</translation>
    </message>
    <message>
      <source>letzte</source>
      <translation>last</translation>
    </message>
    <message>
      <source>jede</source>
      <translation>every</translation>
    </message>
    <message>
      <source>erstes</source>
      <translation>first</translation>
    </message>
    <message>
      <source>letztes</source>
      <translation>last</translation>
    </message>
    <message>
      <source>jedes</source>
      <translation>every</translation>
    </message>
    <message>
      <source>bis</source>
      <translation>up to</translation>
    </message>
    <message>
      <source>ab</source>
      <translation>from</translation>
    </message>
    <message>
      <source>addiere</source>
      <translation>add</translation>
    </message>
    <message>
      <source>subtr.</source>
      <translation>subtr.</translation>
    </message>
    <message>
      <source>Nummern</source>
      <translation>numbers</translation>
    </message>
    <message>
      <source>leere Klammern</source>
      <translation>empty brackets</translation>
    </message>
    <message>
      <source>alles</source>
      <translation>all</translation>
    </message>
    <message>
      <source>vorn</source>
      <translation>in front</translation>
    </message>
    <message>
      <source>generell</source>
      <translation>anywhere</translation>
    </message>
    <message>
      <source>erstes Wort groß beginnen</source>
      <translation>capitalise the first word</translation>
    </message>
    <message>
      <source>jedes Wort groß beginnen</source>
      <translation>capitalise every word</translation>
    </message>
    <message>
      <source>alles großschreiben</source>
      <translation>all upper case</translation>
    </message>
    <message>
      <source>alles kleinschreiben</source>
      <translation>all lower case</translation>
    </message>
    <message>
      <source>hinten</source>
      <translation>at the end</translation>
    </message>
    <message>
      <source>Ersetze</source>
      <translation>Replace</translation>
    </message>
    <message>
      <source>durch</source>
      <translation>by</translation>
    </message>
    <message>
      <source>Trenner (wenn erkannt) ersetzen durch</source>
      <translation>Replace separators (if found) with</translation>
    </message>
    <message>
      <source>Entferne von</source>
      <translation>Remove from</translation>
    </message>
    <message>
      <source>Entferne</source>
      <translation>Remove</translation>
    </message>
    <message>
      <source>Nummer (wenn vorhanden)</source>
      <translation>number (if any)</translation>
    </message>
    <message>
      <source>-stellig</source>
      <translation>digits</translation>
    </message>
    <message>
      <source>Nummer</source>
      <translation>number</translation>
    </message>
    <message>
      <source>Entklammere</source>
      <translation>Unbracket</translation>
    </message>
    <message>
      <source>aufeinanderfolgende Leerzeichen entfernen</source>
      <translation>remove consecutive spaces</translation>
    </message>
    <message>
      <source>Füge vor jedem Großbuchstaben ein</source>
      <translation>Insert before every capital</translation>
    </message>
    <message>
      <source>Füge hinzu</source>
      <translation>Add</translation>
    </message>
    <message>
      <source>Füge ein nach Zeichen Nr.</source>
      <translation>Insert after character no.</translation>
    </message>
    <message>
      <source>Lösche Zeichen Nr.</source>
      <translation>Delete character no.</translation>
    </message>
    <message>
      <source>wenn</source>
      <translation>if</translation>
    </message>
    <message>
      <source>erstes und letztes Elemente tauschen (Trenner)</source>
      <translation>swap first and last element (separators)</translation>
    </message>
    <message>
      <source>Werbung (Weblink) entfernen</source>
      <translation>remove advertising (web links)</translation>
    </message>
    <message>
      <source>Funktion ausführen, </source>
      <translation>Run the function, </translation>
    </message>
    <message>
      <source>Dateiname</source>
      <translation>File name</translation>
    </message>
    <message>
      <source>Tag "Titel"</source>
      <translation>Tag "Title"</translation>
    </message>
    <message>
      <source>Tag "Artist"</source>
      <translation>Tag "Artist"</translation>
    </message>
    <message>
      <source>Tag "Album"</source>
      <translation>Tag "Album"</translation>
    </message>
    <message>
      <source>Tag "Kommentar"</source>
      <translation>Tag "Comment"</translation>
    </message>
    <message>
      <source>ändern wie eingestellt</source>
      <translation>change as set</translation>
    </message>
    <message>
      <source>auch unveränderte Tags rückschreiben</source>
      <translation>also write back unchanged tags</translation>
    </message>
    <message>
      <source> Testen</source>
      <translation> Test</translation>
    </message>
    <message>
      <source>Wendet das Schema auf einen Beispielnamen an</source>
      <translation>Applies the scheme to a sample name</translation>
    </message>
    <message>
      <source>Bitte neue Abfrageposition eingeben:</source>
      <translation>Please enter the new position:</translation>
    </message>
    <message>
      <source>Bitte Testdateiname eingeben (muss nicht existieren)</source>
      <translation>Please enter a test file name (need not exist)</translation>
    </message>
  </context>
  <context>
    <name>kb::gui::TDI_funktion_dpdateiinformationen</name>
    <message>
      <source>Diese Funktion liest Dateinamen sowie Tags und alle anderen verfügbaren Daten der Mediendateien aus, wertet diese Informationen aus und sucht nach mehrfach vorhandenen Dateien über Ähnlichkeiten.</source>
      <translation>This function reads the file names, tags and all other available data of the media files, evaluates this information and finds files that exist more than once by their similarity.</translation>
    </message>
    <message>
      <source>Beginnen</source>
      <translation>Start</translation>
    </message>
    <message>
      <source>      Einstellungen</source>
      <translation>      Settings</translation>
    </message>
    <message>
      <source>Einschränkungen</source>
      <translation>Restrictions</translation>
    </message>
  </context>
  <context>
    <name>kb::gui::TDI_funktion_dpinhaltsvergleich</name>
    <message>
      <source>Suche nach doppelten Mediendateien über Inhaltsanalyse</source>
      <translation>Search for duplicate media files by content analysis</translation>
    </message>
    <message>
      <source>Diese Funktion "hört"/"sieht" sich alle Mediendateien an und sucht nach doppelt vorhandenen Dateien.</source>
      <translation>This function "listens to"/"looks at" all media files and searches for files that exist twice.</translation>
    </message>
    <message>
      <source>Von jeder Datei wird ein Fingerabdruck erstellt und für spätere Suchen gespeichert. Anschließend werden alle Fingerabdrücke miteinander verglichen, um die Duplikate zu finden. Dieses Verfahren ist sehr genau, benötigt aber viel Zeit.</source>
      <translation>A fingerprint is made of every file and kept for later searches. Then all fingerprints are compared with each other to find the duplicates. This method is very exact but takes a lot of time.</translation>
    </message>
    <message>
      <source>Beginnen</source>
      <translation>Start</translation>
    </message>
    <message>
      <source>Einstellungen</source>
      <translation>Settings</translation>
    </message>
  </context>
  <context>
    <name>kb::gui::TDI_funktion_dpkopien</name>
    <message>
      <source>Diese Funktion zeigt alle Dateien, die je nach Einstellung, die selbe Dateigröße und/oder den gleichen Inhalt haben. Damit können Sie versehentlich erstellte Duplikate auffinden. Die Taginformationen können hierbei von dem Vergleich ausgeschlossen werden und so auch Dateikopien mit modifiziertem Tag finden.</source>
      <translation>This function shows all files that, depending on the settings, have the same file size and/or the same content. This lets you find duplicates made by mistake. The tag information can be left out of the comparison, so that copies with a modified tag are found too.</translation>
    </message>
    <message>
      <source>Beginnen</source>
      <translation>Start</translation>
    </message>
    <message>
      <source>Einstellungen</source>
      <translation>Settings</translation>
    </message>
  </context>
  <context>
    <name>kb::gui::TDI_funktion_sortierennachdateinamen</name>
    <message>
      <source>Diese Funktion versucht die Mediendateien aus dem Dateinamen heraus in Gruppen aufzuteilen. Existieren mehrere Mediendateien einer Gruppe so wird ein Unterverzeichnis mit diesem Namen erzeugt und die entsprechenden Dateien hineinverschoben.</source>
      <translation>This function tries to divide the media files into groups by their file names. If there are several media files of one group, a subfolder with this name is created and the files are moved into it.</translation>
    </message>
    <message>
      <source>Trennzeichen: </source>
      <translation>Separators: </translation>
    </message>
    <message>
      <source>Mindestens </source>
      <translation>At least </translation>
    </message>
    <message>
      <source>Zeichen vor dem Trennzeichen nötig.</source>
      <translation>characters required before the separator.</translation>
    </message>
    <message>
      <source>Seperatoren nur gültig mit Leerzeichen davor und dahinter</source>
      <translation>Separators only count with a blank before and after them</translation>
    </message>
  </context>
  <context>
    <name>kb::gui::TDI_funktion_sortierennachtags</name>
    <message>
      <source>Diese Funktion liest das gewählte Feld aus den Tags der Mediendateien aus und prüft auf Übereinstimmungen. Sind mehrere Mediendateien mit dem selben Tags vorhanden wird ein Unterverzeichnis mit diesem Namen erstellt. Die entsprechenden Mediendateien werden dann automatisch in dieses Verzeichnis verschoben.</source>
      <translation>This function reads the chosen field from the tags of the media files and looks for matches. If there are several media files with the same tag, a subfolder with this name is created. The media files concerned are then moved into this folder automatically.</translation>
    </message>
    <message>
      <source>Sortieren nach:</source>
      <translation>Sort by:</translation>
    </message>
    <message>
      <source>zusätzlich Unterverzeichnis erzeugen</source>
      <translation>also create a subfolder</translation>
    </message>
  </context>
  <context>
    <name>kb::gui::TDI_funktion_tagsausdateinamen</name>
    <message>
      <source>Diese Funktion ermöglicht es den Dateinamen zu zerlegen und in die Tags einzutragen. Zusätzlich können weitere Tags mit festgelegten Werden bestückt werden.</source>
      <translation>This function splits the file name and enters its parts into the tags. In addition, further tags can be filled with fixed values.</translation>
    </message>
    <message>
      <source>Dateinamen nach folgendem Schema zerlegten Dateinamen und in Tag eintragen:</source>
      <translation>Split the file name by the following scheme and enter it into the tag:</translation>
    </message>
    <message>
      <source>Seperatoren nur gültig mit Leerzeichen davor und dahinter</source>
      <translation>Separators only count with a blank before and after them</translation>
    </message>
    <message>
      <source>Wenn überhaupt kein Separator gefunden werden kann, Ergebniss speichern in </source>
      <translation>If no separator at all can be found, store the result in </translation>
    </message>
    <message>
      <source>letzte Verzeichnisebene als Album eintragen (wenn CDxx / DISCxx dann vorletzte Ebene)</source>
      <translation>Enter the last folder level as album (for CDxx / DISCxx the level above)</translation>
    </message>
    <message>
      <source>Album eintragen</source>
      <translation>Enter album</translation>
    </message>
    <message>
      <source>Genre eintragen</source>
      <translation>Enter genre</translation>
    </message>
    <message>
      <source>Cover eintragen</source>
      <translation>Enter cover</translation>
    </message>
    <message>
      <source>erste im Ordner</source>
      <translation>first in folder</translation>
    </message>
    <message>
      <source>wählen</source>
      <translation>choose</translation>
    </message>
    <message>
      <source>Wertung</source>
      <translation>Rating</translation>
    </message>
    <message>
      <source>und Gruppe </source>
      <translation>and group </translation>
    </message>
    <message>
      <source>eintragen</source>
      <translation>enter</translation>
    </message>
    <message>
      <source>Jahr</source>
      <translation>Year</translation>
    </message>
    <message>
      <source>neue Informationen mit vorhandenen Tags zusammenführen (nur neue Felder überschreiben)</source>
      <translation>Merge new information with existing tags (overwrite only new fields)</translation>
    </message>
    <message>
      <source>zusätzlich ID3v2 Tag erzeugen</source>
      <translation>Also create an ID3v2 tag</translation>
    </message>
    <message>
      <source>ggf. vorhandene ID3v2-Tags entfernen</source>
      <translation>Remove any existing ID3v2 tags</translation>
    </message>
    <message>
      <source>Coverbild|*.jpg; *.jpeg; *.png; *.bmp|JPEG-Grafikdatei (*.jpg)|*.jpg; *.jpeg|Portable Network Graphics (*.png)|*.png|Bitmaps (*.bmp)|*.bmp</source>
      <translation>Cover picture|*.jpg; *.jpeg; *.png; *.bmp|JPEG image (*.jpg)|*.jpg; *.jpeg|Portable Network Graphics (*.png)|*.png|Bitmaps (*.bmp)|*.bmp</translation>
    </message>
  </context>
  <context>
    <name>kb::gui::TDI_funktion_tagskopierenentfernen</name>
    <message>
      <source>Diese Funktion ermöglicht es den ganzen Tag oder auch einzelne Tags zu kopieren oder zu entfernen.</source>
      <translation>This function copies or removes the whole tag or single fields of it.</translation>
    </message>
    <message>
      <source>ID3v1 Tag (wenn vorhanden) vollständig in den ID3v2 Tag kopieren</source>
      <translation>Copy the whole ID3v1 tag (if present) into the ID3v2 tag</translation>
    </message>
    <message>
      <source>ID3v2 Tag (wenn vorhanden) vollständig in den ID3v1 Tag kopieren</source>
      <translation>Copy the whole ID3v2 tag (if present) into the ID3v1 tag</translation>
    </message>
    <message>
      <source>ID3v1 Tag löschen</source>
      <translation>Delete the ID3v1 tag</translation>
    </message>
    <message>
      <source>ID3v2 Tag löschen</source>
      <translation>Delete the ID3v2 tag</translation>
    </message>
    <message>
      <source>Cover exportieren und als Bilddatei abspeichern</source>
      <translation>Export the covers and save them as picture files</translation>
    </message>
    <message>
      <source>Cover löschen</source>
      <translation>Delete the covers</translation>
    </message>
    <message>
      <source>Vorgang für ein einzelnes Tag: (ID3v1 und ID3v2)</source>
      <translation>Operation on a single field: (ID3v1 and ID3v2)</translation>
    </message>
    <message>
      <source>Tag</source>
      <translation>Tag</translation>
    </message>
    <message>
      <source>löschen</source>
      <translation>delete</translation>
    </message>
    <message>
      <source>kopieren in</source>
      <translation>copy into</translation>
    </message>
    <message>
      <source>verschieben in</source>
      <translation>move into</translation>
    </message>
    <message>
      <source>tauschen mit</source>
      <translation>swap with</translation>
    </message>
    <message>
      <source>Quelle</source>
      <translation>Source</translation>
    </message>
    <message>
      <source>Vorgang</source>
      <translation>Operation</translation>
    </message>
    <message>
      <source>Ziel</source>
      <translation>Target</translation>
    </message>
  </context>
  <context>
    <name>kb::gui::TEditorDlg</name>
    <message>
      <source>Editor</source>
      <translation>Editor</translation>
    </message>
    <message>
      <source>&amp;Datei</source>
      <translation>&amp;File</translation>
    </message>
    <message>
      <source>Ö&amp;ffnen</source>
      <translation>&amp;Open</translation>
    </message>
    <message>
      <source>&amp;Speichern</source>
      <translation>&amp;Save</translation>
    </message>
    <message>
      <source>Speichern &amp;unter</source>
      <translation>Save &amp;as</translation>
    </message>
    <message>
      <source>&amp;Beenden</source>
      <translation>&amp;Quit</translation>
    </message>
    <message>
      <source>&amp;Bearbeiten</source>
      <translation>&amp;Edit</translation>
    </message>
    <message>
      <source>&amp;Suchern</source>
      <translation>&amp;Search</translation>
    </message>
    <message>
      <source>&amp;Weitersuchen</source>
      <translation>Search a&amp;gain</translation>
    </message>
    <message>
      <source>&amp;Kopieren</source>
      <translation>&amp;Copy</translation>
    </message>
    <message>
      <source>E&amp;infügen</source>
      <translation>&amp;Paste</translation>
    </message>
    <message>
      <source>&amp;Ausschneiden</source>
      <translation>Cu&amp;t</translation>
    </message>
    <message>
      <source>Alles &amp;markieren</source>
      <translation>Select a&amp;ll</translation>
    </message>
    <message>
      <source>Suchen</source>
      <translation>Search</translation>
    </message>
    <message>
      <source>Bitte Text eingeben:</source>
      <translation>Please enter the text:</translation>
    </message>
    <message>
      <source>%1 - Editor</source>
      <translation>%1 - Editor</translation>
    </message>
  </context>
  <context>
    <name>kb::gui::TEulaform</name>
    <message>
      <source>Lizenzabkommen</source>
      <translation>License agreement</translation>
    </message>
    <message>
      <source>Endbenutzer-Lizenzabkommen für Kestrelbox

1. Kestrelbox darf kostenlos benutzt, kopiert und weitergegeben werden.

2. Kestrelbox verändert, verschiebt und löscht Dateien nur auf Ihre Anweisung. Prüfen Sie Ergebnisse und Protokolle, bevor Sie Dateien löschen oder verschieben lassen, und sichern Sie wichtige Daten regelmäßig.

3. Die Software wird ohne jede Gewährleistung bereitgestellt. Die Entwickler haften nicht für Schäden oder Datenverluste, die aus der Benutzung entstehen, soweit das Gesetz dies zulässt.

4. Rückmeldungen an die Entwickler werden nur versendet, wenn Sie dies ausdrücklich auslösen; dabei werden nur die angezeigten Angaben übermittelt.</source>
      <translation>End-user license agreement for Kestrelbox

1. Kestrelbox may be used, copied and passed on free of charge.

2. Kestrelbox changes, moves and deletes files only when you tell it to. Check results and logs before you let it delete or move files, and back up important data regularly.

3. The software is provided without any warranty. The developers are not liable for damage or data loss caused by its use, as far as the law permits.

4. Feedback is only sent to the developers when you explicitly trigger it; only the information shown is transmitted.</translation>
    </message>
    <message>
      <source>Spenden Sie ein paar Euro für den Erhalt nicht-kommerzieller Software:</source>
      <translation>Donate a few euros to keep non-commercial software alive:</translation>
    </message>
    <message>
      <source>Spenden</source>
      <translation>Donate</translation>
    </message>
    <message>
      <source>Ich stimme zu</source>
      <translation>I agree</translation>
    </message>
    <message>
      <source>Ich stimme nicht zu</source>
      <translation>I do not agree</translation>
    </message>
  </context>
  <context>
    <name>kb::gui::TMainform</name>
    <message>
      <source>Funktions Assistent</source>
      <translation>Function assistant</translation>
    </message>
    <message>
      <source>Seite schließen</source>
      <translation>Close page</translation>
    </message>
    <message>
      <source>Es ist keine Seite geöffnet. Wählen Sie links in Schritt 1 eine Funktion.</source>
      <translation>No page is open. Choose a function in step 1 on the left.</translation>
    </message>
    <message>
      <source>Zu Schritt &amp;1</source>
      <translation>Go to step &amp;1</translation>
    </message>
    <message>
      <source>Speicherinformationen</source>
      <translation>Memory information</translation>
    </message>
    <message>
      <source>&amp;Programm</source>
      <translation>&amp;Program</translation>
    </message>
    <message>
      <source>Letzten Vorgang &amp;rückgängig machen</source>
      <translation>&amp;Undo the last operation</translation>
    </message>
    <message>
      <source>&amp;Beenden</source>
      <translation>&amp;Quit</translation>
    </message>
    <message>
      <source>&amp;Konfiguration</source>
      <translation>&amp;Configuration</translation>
    </message>
    <message>
      <source>&amp;Unicode Tags erzeugen</source>
      <translation>Create &amp;Unicode tags</translation>
    </message>
    <message>
      <source>&amp;Nicht zulässige Zeichen für Dateinamen durch Unterstrich ersetzen</source>
      <translation>Replace characters &amp;not allowed in file names by an underscore</translation>
    </message>
    <message>
      <source>Zusätzliche Bedienelemente für &amp;Barrierefreiheit aktivieren</source>
      <translation>Enable additional controls for &amp;accessibility</translation>
    </message>
    <message>
      <source>Anpassung an &amp;hochauflösende Bildschirme</source>
      <translation>Adapt to &amp;high-resolution screens</translation>
    </message>
    <message>
      <source>&amp;Decoder-/Encodereinstellungen</source>
      <translation>&amp;Decoder/encoder settings</translation>
    </message>
    <message>
      <source>&amp;Programmdebug</source>
      <translation>&amp;Program debug</translation>
    </message>
    <message>
      <source>Programmkonfiguration &amp;zurücksetzen</source>
      <translation>&amp;Reset program configuration</translation>
    </message>
    <message>
      <source>&amp;Informationen zu den Programmverzeichnissen</source>
      <translation>&amp;Information about the program folders</translation>
    </message>
    <message>
      <source>&amp;Sprache</source>
      <translation>&amp;Language</translation>
    </message>
    <message>
      <source>&amp;Deutsch</source>
      <translation>&amp;German</translation>
    </message>
    <message>
      <source>&amp;Englisch</source>
      <translation>&amp;English</translation>
    </message>
    <message>
      <source>Sprach&amp;code eingeben</source>
      <translation>Enter language &amp;code</translation>
    </message>
    <message>
      <source>&amp;Zurücksetzen</source>
      <translation>&amp;Reset</translation>
    </message>
    <message>
      <source>&amp;Hilfe</source>
      <translation>&amp;Help</translation>
    </message>
    <message>
      <source>Programm&amp;dokumentation</source>
      <translation>Program &amp;documentation</translation>
    </message>
    <message>
      <source>&amp;Benutzerinformationen</source>
      <translation>&amp;User information</translation>
    </message>
    <message>
      <source>Programm&amp;informationen</source>
      <translation>Program &amp;information</translation>
    </message>
    <message>
      <source>Programminformationen</source>
      <translation>Program information</translation>
    </message>
    <message>
      <source>Sprachcode eingeben</source>
      <translation>Enter language code</translation>
    </message>
    <message>
      <source>Bitte Sprachcode eingeben (zweistellig):</source>
      <translation>Please enter the language code (two letters):</translation>
    </message>
  </context>
  <context>
    <name>kb::gui::TOrganisierseite</name>
    <message>
      <source>Beginnen</source>
      <translation>Start</translation>
    </message>
    <message>
      <source>Vorschau</source>
      <translation>Preview</translation>
    </message>
    <message>
      <source>Zeigt, was der Lauf tun würde, ohne etwas zu verändern</source>
      <translation>Shows what the run would do, without changing anything</translation>
    </message>
    <message>
      <source>Track</source>
      <translation>Track</translation>
    </message>
    <message>
      <source>Titel</source>
      <translation>Title</translation>
    </message>
    <message>
      <source>Artist</source>
      <translation>Artist</translation>
    </message>
    <message>
      <source>Album</source>
      <translation>Album</translation>
    </message>
    <message>
      <source>Jahr</source>
      <translation>Year</translation>
    </message>
    <message>
      <source>Genre</source>
      <translation>Genre</translation>
    </message>
    <message>
      <source>Kommentar</source>
      <translation>Comment</translation>
    </message>
  </context>
  <context>
    <name>kb::gui::TRueckgaengigdlg</name>
    <message>
      <source>zurückgenommen</source>
      <translation>undone</translation>
    </message>
    <message>
      <source>wird zurückgenommen</source>
      <translation>will be undone</translation>
    </message>
    <message>
      <source>übersprungen: %1</source>
      <translation>skipped: %1</translation>
    </message>
    <message>
      <source>fehlgeschlagen: %1</source>
      <translation>failed: %1</translation>
    </message>
    <message>
      <source>Letzten Vorgang rückgängig machen</source>
      <translation>Undo the last operation</translation>
    </message>
    <message>
      <source>Der Vorgang „%1“ vom %2 wird rückgängig gemacht, Schritt für Schritt in umgekehrter Reihenfolge. Ein Schritt, dessen Datei seitdem verändert wurde, wird übersprungen; keine Datei wird ersetzt.</source>
      <translation>The operation “%1” of %2 is undone, step by step in reverse order. A step whose file has changed since is skipped; no file is replaced.</translation>
    </message>
    <message>
      <source>Rückgängig</source>
      <translation>Undo</translation>
    </message>
    <message>
      <source>%1 von %2 Schritten können rückgängig gemacht werden.</source>
      <translation>%1 of %2 steps can be undone.</translation>
    </message>
    <message>
      <source>Rückgängig machen</source>
      <translation>Undo</translation>
    </message>
    <message>
      <source>Als erledigt markieren</source>
      <translation>Mark as dealt with</translation>
    </message>
    <message>
      <source>Abbrechen</source>
      <translation>Cancel</translation>
    </message>
    <message>
      <source>Der Vorgang wurde vollständig rückgängig gemacht (%1 Schritte).</source>
      <translation>The operation was undone completely (%1 steps).</translation>
    </message>
    <message>
      <source>%1 Schritte wurden rückgängig gemacht. Nicht rückgängig gemacht wurden diese %2 Schritte:</source>
      <translation>%1 steps were undone. These %2 steps were not undone:</translation>
    </message>
    <message>
      <source>Der Vorgang „%1“ vom %2 wurde rückgängig gemacht.</source>
      <translation>The operation “%1” of %2 has been undone.</translation>
    </message>
    <message>
      <source>Der Vorgang „%1“ vom %2 wurde teilweise rückgängig gemacht.</source>
      <translation>The operation “%1” of %2 has been partly undone.</translation>
    </message>
    <message>
      <source>Schließen</source>
      <translation>Close</translation>
    </message>
  </context>
  <context>
    <name>kb::gui::TSortseite</name>
    <message>
      <source>auch einzelne Dateien verschieben (wenn nur eine  Datei des gewählten Sortierkriteriums vorhanden)</source>
      <translation>also move single files (when there is only one file of the chosen sort criterion)</translation>
    </message>
    <message>
      <source>erst sortieren wenn mehrere Dateien des gewählten Sortierkriteriums vorhanden sind oder das Zielverzeichnis bereits existiert.</source>
      <translation>only sort when there are several files of the chosen sort criterion or the target folder already exists.</translation>
    </message>
    <message>
      <source>Zielverzeichnisse erzeugen in:</source>
      <translation>Create the target folders in:</translation>
    </message>
    <message>
      <source>Quellverzeichnis der Mediendateien</source>
      <translation>Source folder of the media files</translation>
    </message>
    <message>
      <source>Anderes:</source>
      <translation>Other:</translation>
    </message>
    <message>
      <source>Wählen</source>
      <translation>Choose</translation>
    </message>
  </context>
  <context>
    <name>kb::gui::TStatusdlg</name>
    <message>
      <source>Statusdlg</source>
      <translation>Status</translation>
    </message>
    <message>
      <source>Fortsetzung:</source>
      <translation>Continued:</translation>
    </message>
  </context>
  <context>
    <name>kb::gui::TTagEditorCoverDlg</name>
    <message>
      <source>Cover hinzufügen/ändern</source>
      <translation>Add/change cover</translation>
    </message>
    <message>
      <source>Bitte wählen Sie deinen Covertyp</source>
      <translation>Please choose the cover type</translation>
    </message>
    <message>
      <source>OK</source>
      <translation>OK</translation>
    </message>
  </context>
  <context>
    <name>kb::gui::TTageditor</name>
    <message>
      <source>Mediendatei-Info / TAG-Editor</source>
      <translation>Media file info / tag editor</translation>
    </message>
    <message>
      <source>Datei</source>
      <translation>File</translation>
    </message>
    <message>
      <source>Typ:</source>
      <translation>Type:</translation>
    </message>
    <message>
      <source>Größe:</source>
      <translation>Size:</translation>
    </message>
    <message>
      <source>Datum:</source>
      <translation>Date:</translation>
    </message>
    <message>
      <source>Abspielen</source>
      <translation>Play</translation>
    </message>
    <message>
      <source>Mehr</source>
      <translation>More</translation>
    </message>
    <message>
      <source>Ändern</source>
      <translation>Rename</translation>
    </message>
    <message>
      <source>Format</source>
      <translation>Format</translation>
    </message>
    <message>
      <source>Spieldauer:</source>
      <translation>Duration:</translation>
    </message>
    <message>
      <source>Frames:</source>
      <translation>Frames:</translation>
    </message>
    <message>
      <source>MPEG Version:</source>
      <translation>MPEG version:</translation>
    </message>
    <message>
      <source>Audiolayer:</source>
      <translation>Audio layer:</translation>
    </message>
    <message>
      <source>Prüfsumme:</source>
      <translation>Checksum:</translation>
    </message>
    <message>
      <source>Bitrate:</source>
      <translation>Bit rate:</translation>
    </message>
    <message>
      <source>Samplingrate:</source>
      <translation>Sampling rate:</translation>
    </message>
    <message>
      <source>Gepuffert:</source>
      <translation>Padded:</translation>
    </message>
    <message>
      <source>freies Bit:</source>
      <translation>Private bit:</translation>
    </message>
    <message>
      <source>Modus:</source>
      <translation>Mode:</translation>
    </message>
    <message>
      <source>Erweiterung:</source>
      <translation>Extension:</translation>
    </message>
    <message>
      <source>Geschützt:</source>
      <translation>Copyright:</translation>
    </message>
    <message>
      <source>Original:</source>
      <translation>Original:</translation>
    </message>
    <message>
      <source>Betonung:</source>
      <translation>Emphasis:</translation>
    </message>
    <message>
      <source>Scannen</source>
      <translation>Scan</translation>
    </message>
    <message>
      <source>Org. Interpret:</source>
      <translation>Orig. artist:</translation>
    </message>
    <message>
      <source>Komponist:</source>
      <translation>Composer:</translation>
    </message>
    <message>
      <source>URL:</source>
      <translation>URL:</translation>
    </message>
    <message>
      <source>Copyright:</source>
      <translation>Copyright:</translation>
    </message>
    <message>
      <source>Encoder:</source>
      <translation>Encoder:</translation>
    </message>
    <message>
      <source>BPM:</source>
      <translation>BPM:</translation>
    </message>
    <message>
      <source>Synch. Pos.</source>
      <translation>Synch. pos.</translation>
    </message>
    <message>
      <source>Weitere Frames:</source>
      <translation>Further frames:</translation>
    </message>
    <message>
      <source>hinzufügen</source>
      <translation>add</translation>
    </message>
    <message>
      <source>Alle Löschen</source>
      <translation>Delete all</translation>
    </message>
    <message>
      <source>Exportieren</source>
      <translation>Export</translation>
    </message>
    <message>
      <source>Tag (weitere)</source>
      <translation>Tag (more)</translation>
    </message>
    <message>
      <source>Cover</source>
      <translation>Cover</translation>
    </message>
    <message>
      <source>Bewertung / Gruppen</source>
      <translation>Rating / groups</translation>
    </message>
    <message>
      <source>Bewertung</source>
      <translation>Rating</translation>
    </message>
    <message>
      <source>hinzuf.</source>
      <translation>add</translation>
    </message>
    <message>
      <source>entf.</source>
      <translation>remove</translation>
    </message>
    <message>
      <source>Unicode Tags</source>
      <translation>Unicode tags</translation>
    </message>
    <message>
      <source>Erkennen</source>
      <translation>Identify</translation>
    </message>
    <message>
      <source>Vorherige</source>
      <translation>Previous</translation>
    </message>
    <message>
      <source>Nächste</source>
      <translation>Next</translation>
    </message>
    <message>
      <source>Ok</source>
      <translation>Ok</translation>
    </message>
    <message>
      <source>Abbruch</source>
      <translation>Cancel</translation>
    </message>
    <message>
      <source>Alle Cover Dateien</source>
      <translation>All cover files</translation>
    </message>
    <message>
      <source>Umbenennen</source>
      <translation>Rename</translation>
    </message>
    <message>
      <source>Bitte neuen Namen eingeben:</source>
      <translation>Please enter the new name:</translation>
    </message>
    <message>
      <source>Track:</source>
      <translation>Track:</translation>
    </message>
    <message>
      <source>Titel:</source>
      <translation>Title:</translation>
    </message>
    <message>
      <source>Interpret:</source>
      <translation>Artist:</translation>
    </message>
    <message>
      <source>Album:</source>
      <translation>Album:</translation>
    </message>
    <message>
      <source>Jahr:</source>
      <translation>Year:</translation>
    </message>
    <message>
      <source>Genre:</source>
      <translation>Genre:</translation>
    </message>
    <message>
      <source>Kommentar:</source>
      <translation>Comment:</translation>
    </message>
    <message>
      <source>Löschen</source>
      <translation>Delete</translation>
    </message>
    <message>
      <source>Kopiere zu komp. Tag</source>
      <translation>Copy to compat. tag</translation>
    </message>
    <message>
      <source>Kopiere zu Tag</source>
      <translation>Copy to tag</translation>
    </message>
    <message>
      <source>Aus Dateiname</source>
      <translation>From file name</translation>
    </message>
    <message>
      <source>Tag</source>
      <translation>Tag</translation>
    </message>
    <message>
      <source>Abwärtskompatibler Tag</source>
      <translation>Backward compatible tag</translation>
    </message>
    <message>
      <source>Dateiname in die Zwischenablage kopieren</source>
      <translation>Copy the file name to the clipboard</translation>
    </message>
    <message>
      <source>(geändert)</source>
      <translation>(changed)</translation>
    </message>
    <message>
      <source>Dateiinformationen / Tageditor</source>
      <translation>File information / tag editor</translation>
    </message>
    <message>
      <source>Lese Frameheader</source>
      <translation>Reading frame header</translation>
    </message>
    <message>
      <source>Speichern wird vorbreitet</source>
      <translation>Preparing to save</translation>
    </message>
    <message>
      <source>Aktualisieren der Datei</source>
      <translation>Updating the file</translation>
    </message>
    <message>
      <source>Aktualisiere Tag:</source>
      <translation>Updating tag:</translation>
    </message>
    <message>
      <source>Aktualisieren der Datei (einfacher Tag)</source>
      <translation>Updating the file (simple tag)</translation>
    </message>
    <message>
      <source>Aktualisieren der Datei (erweiterter Tag)</source>
      <translation>Updating the file (advanced tag)</translation>
    </message>
    <message>
      <source>Oberfläche löschen</source>
      <translation>Clearing the window</translation>
    </message>
    <message>
      <source>Gruppenname</source>
      <translation>Group name</translation>
    </message>
    <message>
      <source>Bitte neuen Gruppennamen eingeben:</source>
      <translation>Please enter the new group name:</translation>
    </message>
  </context>
  <context>
    <name>kb::gui::TTageditorFingerprintDlg</name>
    <message>
      <source>Titelsuche</source>
      <translation>Title search</translation>
    </message>
    <message>
      <source>Analysiere Datei</source>
      <translation>Analysing file</translation>
    </message>
    <message>
      <source>Lade Daten</source>
      <translation>Loading data</translation>
    </message>
    <message>
      <source>Durchsuche Datenbank</source>
      <translation>Searching the database</translation>
    </message>
    <message>
      <source>Keine Übereinstimmung gefunden</source>
      <translation>No match found</translation>
    </message>
    <message>
      <source>Identische Titel gefunden</source>
      <translation>Identical titles found</translation>
    </message>
  </context>
  <context>
    <name>kb::gui::TVorschaudlg</name>
    <message>
      <source>Verzeichnis anlegen</source>
      <translation>Creating folder</translation>
    </message>
    <message>
      <source>Verschieben</source>
      <translation>Move</translation>
    </message>
    <message>
      <source>Umbenennen</source>
      <translation>Rename</translation>
    </message>
    <message>
      <source>Tags schreiben</source>
      <translation>Write tags</translation>
    </message>
    <message>
      <source>Kopieren</source>
      <translation>Copy</translation>
    </message>
    <message>
      <source>Zurückgestellt</source>
      <translation>Deferred</translation>
    </message>
    <message>
      <source>Übersprungen</source>
      <translation>Skipped</translation>
    </message>
    <message>
      <source>In den Papierkorb</source>
      <translation>Into the trash</translation>
    </message>
    <message>
      <source>Endgültig löschen</source>
      <translation>Delete for good</translation>
    </message>
    <message>
      <source>Vorgang</source>
      <translation>Operation</translation>
    </message>
    <message>
      <source>Von</source>
      <translation>From</translation>
    </message>
    <message>
      <source>Nach</source>
      <translation>To</translation>
    </message>
    <message>
      <source>Vorschau</source>
      <translation>Preview</translation>
    </message>
    <message>
      <source>Grund</source>
      <translation>Reason</translation>
    </message>
    <message>
      <source>%1 – scheitert</source>
      <translation>%1 – will fail</translation>
    </message>
    <message>
      <source>Scheitern: %1</source>
      <translation>Will fail: %1</translation>
    </message>
    <message>
      <source>Es würde nichts verändert.</source>
      <translation>Nothing would be changed.</translation>
    </message>
    <message>
      <source>Diese Vorgänge würden ausgeführt. Es wurde nichts verändert.</source>
      <translation>These operations would be carried out. Nothing has been changed.</translation>
    </message>
  </context>
  <context>
    <name>kb::gui::TZusatzoptionen_doppeltesuchenaehnliche</name>
    <message>
      <source>Einstellungen zur Duplikatsuche</source>
      <translation>Duplicate search settings</translation>
    </message>
    <message>
      <source>Datenvergleich</source>
      <translation>Data comparison</translation>
    </message>
    <message>
      <source>Mindestübereinstimmung in Prozent</source>
      <translation>Minimum match in percent</translation>
    </message>
    <message>
      <source>Tags verwenden wenn verfügbar:</source>
      <translation>Use tags when available:</translation>
    </message>
    <message>
      <source>Ja </source>
      <translation>Yes </translation>
    </message>
    <message>
      <source>Nein</source>
      <translation>No</translation>
    </message>
    <message>
      <source>Richtwerte:</source>
      <translation>Guide values:</translation>
    </message>
    <message>
      <source>90% ist die ein guter Wert um auch in einem nicht vollständig richtig getaggtem Archiv Duplikate aufzuspüren. Fehler sind bei dieser Einstellung möglich, aber selten.</source>
      <translation>90% is a good value to find duplicates even in a collection that is not tagged entirely correctly. Mistakes are possible with this setting, but rare.</translation>
    </message>
    <message>
      <source>Erkennung ungültiger / zu kleiner Dateien</source>
      <translation>Detection of invalid / too small files</translation>
    </message>
    <message>
      <source>Dateigröße &lt; =</source>
      <translation>File size &lt; =</translation>
    </message>
    <message>
      <source>KB (1MB = 1024 KB)</source>
      <translation>KB (1MB = 1024 KB)</translation>
    </message>
    <message>
      <source>Normale Songs haben eine Größe von mehreren MB, Sounds (Geräusche und ähnliches) können aber u.U.  sogar kleiner als 10KB sein. </source>
      <translation>Normal songs are several MB in size, but sounds (noises and the like) may even be smaller than 10KB. </translation>
    </message>
    <message>
      <source>Die Verwendung der Tags, die Sie grade abgeschaltet haben, erhöht erheblich die Trefferquote und sollte nur in Sonderfällen abgeschaltet werden!!</source>
      <translation>Using the tags, which you have just switched off, greatly improves the hit rate; switch it off only in special cases!!</translation>
    </message>
  </context>
  <context>
    <name>kb::gui::TZusatzoptionen_doppeltesuchenafp</name>
    <message>
      <source>Einstellungen Inhaltsanalyse</source>
      <translation>Content analysis settings</translation>
    </message>
    <message>
      <source>gespeicherte Daten verwenden</source>
      <translation>use stored data</translation>
    </message>
    <message>
      <source>Alle Dateien erneut analysieren (Zeitintensiv)</source>
      <translation>Analyse all files again (time-consuming)</translation>
    </message>
    <message>
      <source>bereits analysierte Dateien nicht erneut einlesen sondern gespeicherte Informationen verwenden.</source>
      <translation>do not read files analysed before again but use the stored information.</translation>
    </message>
    <message>
      <source>Problembehebung:</source>
      <translation>Troubleshooting:</translation>
    </message>
    <message>
      <source>Gespeicherte Informationen löschen</source>
      <translation>Delete stored information</translation>
    </message>
    <message>
      <source>Inhaltsanalyse Audiodateien</source>
      <translation>Content analysis of audio files</translation>
    </message>
    <message>
      <source>Mindesübereinstimmung in Prozent</source>
      <translation>Minimum match in percent</translation>
    </message>
    <message>
      <source>Richtwerte:</source>
      <translation>Guide values:</translation>
    </message>
    <message>
      <source>90% findet ggf. sehr schlechte Aufzeichnungen nicht, hat aber eine Fehlerquote von so gut wie 0.</source>
      <translation>90% may miss very poor recordings but has an error rate of practically 0.</translation>
    </message>
    <message>
      <source>85% findet auch sehr schlechte Aufzeichnungen, hat aber eine Fehlerquote von ca. 0,5-1%.</source>
      <translation>85% also finds very poor recordings but has an error rate of about 0.5-1%.</translation>
    </message>
    <message>
      <source>Die Übereinstimmung bezieht sich immer auf die kürzere Datei, somit werden auch Ausschnitte von Dateien gefunden.</source>
      <translation>The match always refers to the shorter file, so excerpts of files are found too.</translation>
    </message>
    <message>
      <source>Inhaltsanalyse Bilddateien</source>
      <translation>Content analysis of image files</translation>
    </message>
    <message>
      <source>90% findet auch stärker veränderte Bilder sowie sehr ähnliche Fotos.</source>
      <translation>90% also finds strongly modified pictures and very similar photos.</translation>
    </message>
    <message>
      <source>95% findet stark veränderte Dateien nicht, hat aber dafür eine  Fehlerquote von so gut wie 0. Für das Ausschließen von Serienbildern muss ein höherer Wert  verwendet werden.</source>
      <translation>95% does not find strongly modified files but has an error rate of practically 0. To leave out burst shots a higher value must be used.</translation>
    </message>
  </context>
  <context>
    <name>kb::gui::Tauswerten</name>
    <message>
      <source>Ergebnis einer Aufräumfunktion abarbeiten</source>
      <translation>Work through the result of a clean-up function</translation>
    </message>
    <message>
      <source>Dieser Vorgang kann jederzeit unterbrochen und zu einem späteren Zeitpunkt fortgesetzt werden.</source>
      <translation>This can be interrupted at any time and continued later.</translation>
    </message>
    <message>
      <source>Öffnen</source>
      <translation>Open</translation>
    </message>
    <message>
      <source>Löschen</source>
      <translation>Delete</translation>
    </message>
    <message>
      <source>Behalten</source>
      <translation>Keep</translation>
    </message>
    <message>
      <source>Verschieben</source>
      <translation>Move</translation>
    </message>
    <message>
      <source>Ersetzen</source>
      <translation>Replace</translation>
    </message>
    <message>
      <source>Tag-Editor    </source>
      <translation>Tag editor    </translation>
    </message>
    <message>
      <source>Verzeichnis</source>
      <translation>Folder</translation>
    </message>
    <message>
      <source>Zwischenabl.</source>
      <translation>Clipboard</translation>
    </message>
    <message>
      <source>ersetzen Option</source>
      <translation>replace option</translation>
    </message>
    <message>
      <source>Datei + Tag</source>
      <translation>File + tag</translation>
    </message>
    <message>
      <source>Datei mit Tag vollständig ersetzen</source>
      <translation>Replace the file completely, with its tag</translation>
    </message>
    <message>
      <source>Datei - Tag</source>
      <translation>File - tag</translation>
    </message>
    <message>
      <source>Datei ersetzen, aber Tag behalten</source>
      <translation>Replace the file but keep the tag</translation>
    </message>
    <message>
      <source>nur Tag</source>
      <translation>tag only</translation>
    </message>
    <message>
      <source>nur Tag ersetzen </source>
      <translation>replace the tag only </translation>
    </message>
    <message>
      <source>Vorschau</source>
      <translation>Preview</translation>
    </message>
    <message>
      <source>Zurück</source>
      <translation>Back</translation>
    </message>
    <message>
      <source>Nächstes</source>
      <translation>Next</translation>
    </message>
    <message>
      <source>Springen</source>
      <translation>Jump</translation>
    </message>
    <message>
      <source>Abbrechen</source>
      <translation>Cancel</translation>
    </message>
    <message>
      <source>Springe zu anderer Abfrageposition</source>
      <translation>Jump to another position</translation>
    </message>
    <message>
      <source>Bitte neue Abfrageposition eingeben:</source>
      <translation>Please enter the new position:</translation>
    </message>
    <message>
      <source>- lade Daten, bitte warten -</source>
      <translation>- loading data, please wait -</translation>
    </message>
    <message>
      <source>Laden abgebrochen!</source>
      <translation>Loading aborted!</translation>
    </message>
    <message>
      <source>Datei:</source>
      <translation>File:</translation>
    </message>
    <message>
      <source>Tags:</source>
      <translation>Tags:</translation>
    </message>
    <message>
      <source>Info:</source>
      <translation>Info:</translation>
    </message>
    <message>
      <source>Datei entfernt / verschoben / umbenannt</source>
      <translation>File removed / moved / renamed</translation>
    </message>
  </context>
  <context>
    <name>kb::gui::Tdateiwahl_simple</name>
    <message>
      <source>Dateien wählen</source>
      <translation>Choose files</translation>
    </message>
    <message>
      <source>Auswahl wählen</source>
      <translation>Check selection</translation>
    </message>
    <message>
      <source>Alle wählen</source>
      <translation>Check all</translation>
    </message>
    <message>
      <source>Auswahl aufheben</source>
      <translation>Uncheck all</translation>
    </message>
    <message>
      <source>%1 Dateien</source>
      <translation>%1 files</translation>
    </message>
    <message>
      <source>%1 gewählt</source>
      <translation>%1 chosen</translation>
    </message>
    <message>
      <source>Bitte wählen Sie zunächst das Verzeichnis, die Dateiauswahl folgt im Anschluss:</source>
      <translation>Please choose the folder first, the choice of files follows:</translation>
    </message>
  </context>
  <context>
    <name>kb::gui::TfrmKonfig</name>
    <message>
      <source>Einstellungen</source>
      <translation>Settings</translation>
    </message>
    <message>
      <source>Der Decoder wird zum Zugriff auf die Audiodaten der verschiedenen Dateiformat benötigt.  Sie können hier optional einen externen Decoder konfigurieren der es Ihnen ermöglicht weitere Formate zu verarbeiten die mit Windows normalerweise nicht lesen kann.</source>
      <translation>The decoder is needed to access the audio data of the various file formats.  Here you can optionally configure an external decoder that lets you process further formats the system cannot read by itself.</translation>
    </message>
    <message>
      <source>Standard Decoder des Betriebssystems verwenden</source>
      <translation>Use the operating system's standard decoder</translation>
    </message>
    <message>
      <source>Es werden keine weiteren Einstellungen benötigt, installierte ACM Decoder werden verwendet.</source>
      <translation>No further settings are needed; the installed system codecs are used.</translation>
    </message>
    <message>
      <source>Externen Decoder verwenden</source>
      <translation>Use an external decoder</translation>
    </message>
    <message>
      <source>Einstellungen für externer Decoder</source>
      <translation>External decoder settings</translation>
    </message>
    <message>
      <source>Decoderaufruf, verwenden Sie folgende Platzhalter: %i=Eingabedatei %o=Ausgabedatei</source>
      <translation>Decoder command, use these placeholders: %i=input file %o=output file</translation>
    </message>
    <message>
      <source>Performance- und Speichereinstellung</source>
      <translation>Performance and memory setting</translation>
    </message>
    <message>
      <source>Hohe Performance, Decoderdaten im Speicher ablegen</source>
      <translation>High performance, keep decoder data in memory</translation>
    </message>
    <message>
      <source>Niedrige Performance, Decoderdaten auf der Festplatte ablegen</source>
      <translation>Low performance, keep decoder data on disk</translation>
    </message>
    <message>
      <source>Arbeitsverzeichnis</source>
      <translation>Working folder</translation>
    </message>
    <message>
      <source>Einstellungen testen</source>
      <translation>Test settings</translation>
    </message>
    <message>
      <source>Akustischer Fingerabdruck</source>
      <translation>Acoustic fingerprint</translation>
    </message>
    <message>
      <source>Die Umwandlung von verschiedenen Format wird über einen externen Decoder/Encoder durchgeführt. Dieser muss hier konfiguriert werden.</source>
      <translation>Conversion between formats is done by an external decoder/encoder. It must be configured here.</translation>
    </message>
    <message>
      <source>Decoder-/Encoderaufruf, Pfad zur ausführbaren Datei und ggf. Parameter</source>
      <translation>Decoder/encoder command, path of the program and parameters if needed</translation>
    </message>
    <message>
      <source>Parameter</source>
      <translation>Parameter</translation>
    </message>
    <message>
      <source>Parameterauswahl (mit ; getrennt)</source>
      <translation>Parameter choices (separated by ;)</translation>
    </message>
    <message>
      <source>Freiparameter</source>
      <translation>Free parameters</translation>
    </message>
    <message>
      <source>Eingabedatei</source>
      <translation>Input file</translation>
    </message>
    <message>
      <source>%i=Eingabedatei</source>
      <translation>%i=input file</translation>
    </message>
    <message>
      <source>Startpunkt</source>
      <translation>Start point</translation>
    </message>
    <message>
      <source>Samplingrate</source>
      <translation>Sampling rate</translation>
    </message>
    <message>
      <source>Bitrate</source>
      <translation>Bit rate</translation>
    </message>
    <message>
      <source>Kanäle</source>
      <translation>Channels</translation>
    </message>
    <message>
      <source>Ausgabedatei</source>
      <translation>Output file</translation>
    </message>
    <message>
      <source>%o=Ausgabedatei</source>
      <translation>%o=output file</translation>
    </message>
    <message>
      <source>Ausgabeformate</source>
      <translation>Output formats</translation>
    </message>
    <message>
      <source>Formatumwandlung</source>
      <translation>Format conversion</translation>
    </message>
    <message>
      <source>FFmpeg ist ein möglicher externer Decoder. Er ist kostenlos und ermöglicht den Funktionen mit akustischem Fingerabdruck, wie der Duplikatsuche, die Verarbeitung nahezu aller Audio- und Videoformate.</source>
      <translation>FFmpeg is one possible external decoder. It is free of charge and lets the fingerprint functions, such as the duplicate search, process nearly every audio and video format.</translation>
    </message>
    <message>
      <source>FFmpeg Download</source>
      <translation>FFmpeg download</translation>
    </message>
    <message>
      <source>Klicken Sie auf das Konfigurationsbutton für den Encoder, alle nötigen Einstellungen werden damit automatisch eingetragen.</source>
      <translation>Click the configuration button for the encoder; all necessary settings are filled in automatically.</translation>
    </message>
    <message>
      <source>Tuning Tipp: Verwenden Sie die 64 Bit Version dieser Anwendung und des Decoders sowie von Kestrelbox.</source>
      <translation>Tuning tip: use the 64-bit versions of this application, of the decoder and of Kestrelbox.</translation>
    </message>
    <message>
      <source>OK</source>
      <translation>OK</translation>
    </message>
    <message>
      <source>Abbrechen</source>
      <translation>Cancel</translation>
    </message>
    <message>
      <source>Audio-/Video dateien </source>
      <translation>Audio/video files </translation>
    </message>
    <message>
      <source>Kestrelbox Voreinstellungen für FFmpeg (32 Bit) anwenden</source>
      <translation>Apply Kestrelbox presets for FFmpeg (32 bit)</translation>
    </message>
    <message>
      <source>Kestrelbox Voreinstellungen anwenden</source>
      <translation>Apply Kestrelbox presets</translation>
    </message>
    <message>
      <source>Kestrelbox Voreinstellungen für FFmapeg (64 Bit) anwenden</source>
      <translation>Apply Kestrelbox presets for FFmpeg (64 bit)</translation>
    </message>
    <message>
      <source>Kein externer Decoder konfiguriert</source>
      <translation>No external decoder configured</translation>
    </message>
    <message>
      <source>Aufruf für Decoder/Encoder wurde eingefügt. Nach der Installation des externen Decoders sollten Sie die Konfiguration über das "Testen" Button überprüfen.</source>
      <translation>The decoder/encoder command was filled in. After installing the external decoder, check the configuration with the "Test" button.</translation>
    </message>
    <message>
      <source>Tuning Tipp: Legen Sie diesen Pfad auf ein möglichst schnelles lokales Laufwerk damit die Verarbeitung nicht durch langsame Festplattenzugriffe für temporäre Decoderdaten ausgebremst wird. Derzeit konfiguriert ist %s</source>
      <translation>Tuning tip: put this folder on a fast local drive so that slow disk access for temporary decoder data does not hold the processing back. Currently configured: %s</translation>
    </message>
    <message>
      <source>Bitte wählen Sie eine Mediendatei eines beliebigen Formates um den Decoder zu testen</source>
      <translation>Please choose a media file of any format to test the decoder</translation>
    </message>
    <message>
      <source>Fehler beim Ausführen des Befehls: </source>
      <translation>Error running the command: </translation>
    </message>
  </context>
  <context>
    <name>kb::gui::TfrmMain</name>
    <message>
      <source>Kestrelbox Tageditor</source>
      <translation>Kestrelbox tag editor</translation>
    </message>
    <message>
      <source>Mediendateien</source>
      <translation>Media files</translation>
    </message>
  </context>
  <context>
    <name>kb::gui::Tstatusframe</name>
    <message>
      <source>Bitte warten</source>
      <translation>Please wait</translation>
    </message>
    <message>
      <source>Details</source>
      <translation>Details</translation>
    </message>
    <message>
      <source>letzte Aktion:</source>
      <translation>last action:</translation>
    </message>
    <message>
      <source>zu verarbeitende Dateien:</source>
      <translation>files to process:</translation>
    </message>
    <message>
      <source>davon schon verarbeitet:</source>
      <translation>processed so far:</translation>
    </message>
    <message>
      <source>=&gt; verbleibende Dateien:</source>
      <translation>=&gt; files left:</translation>
    </message>
    <message>
      <source>letzte verarbeitete Datei:</source>
      <translation>last processed file:</translation>
    </message>
    <message>
      <source>ausblenden</source>
      <translation>hide</translation>
    </message>
    <message>
      <source>Hiermit können Sie die Performance auf langsameren PCs erhöhen</source>
      <translation>This improves performance on slower computers</translation>
    </message>
    <message>
      <source>Dauer pro Datei:</source>
      <translation>Time per file:</translation>
    </message>
    <message>
      <source>Dateien pro Minute:</source>
      <translation>Files per minute:</translation>
    </message>
    <message>
      <source>Restzeit:</source>
      <translation>Time left:</translation>
    </message>
    <message>
      <source>ca.</source>
      <translation>approx.</translation>
    </message>
    <message>
      <source>Pause      </source>
      <translation>Pause      </translation>
    </message>
    <message>
      <source>Abbrechen</source>
      <translation>Cancel</translation>
    </message>
  </context>
  <context>
    <name>kb::gui::Tsubdirectoryform</name>
    <message>
      <source>Lese Verzeichnisse</source>
      <translation>Reading folders</translation>
    </message>
    <message>
      <source>abbrechen</source>
      <translation>cancel</translation>
    </message>
  </context>
  <context>
    <name>kb::gui::Tzusatzoptionen_autowahl</name>
    <message>
      <source>Einstellungen zur automatischen Auswahl</source>
      <translation>Automatic selection settings</translation>
    </message>
    <message>
      <source>Hier können Sie die automatische Auswahl beeinflussen, welche ohne weitere Einstellung jeweils die bessere Datei erhält.</source>
      <translation>Here you can steer the automatic selection, which without further settings keeps the better file in each case.</translation>
    </message>
    <message>
      <source>Alle Verzeichnisangaben gelten incl. ihren Unterverzeichnisen !</source>
      <translation>All folders include their subfolders!</translation>
    </message>
    <message>
      <source>in folgenden Verzeichnissen bevorzugt löschen</source>
      <translation>preferably delete in the following folders</translation>
    </message>
    <message>
      <source>In folgenden Verzeichnissen möglichst nicht löschen</source>
      <translation>Avoid deleting in the following folders</translation>
    </message>
    <message>
      <source>In folgenden Verzeichnissen überhauptnichts löschen</source>
      <translation>Delete nothing at all in the following folders</translation>
    </message>
    <message>
      <source>(erster Eintrag hat die höchste Löschpriorität)</source>
      <translation>(the first entry has the highest deletion priority)</translation>
    </message>
    <message>
      <source>Hinzufügen</source>
      <translation>Add</translation>
    </message>
    <message>
      <source>Hinzufügen eines bevorzugten Löschverzeichnisses</source>
      <translation>Add a preferred deletion folder</translation>
    </message>
    <message>
      <source>Löschen</source>
      <translation>Delete</translation>
    </message>
  </context>
  <context>
    <name>kb::gui::Tzusatzoptionen_dateienignorieren</name>
    <message>
      <source>Dateien ausschließen</source>
      <translation>Exclude files</translation>
    </message>
    <message>
      <source>Dateien ignorieren, die folgende Tags beinhalten:</source>
      <translation>Ignore files whose tags contain:</translation>
    </message>
  </context>
  <context>
    <name>kb::gui::Tzusatzoptionen_kopienfinden</name>
    <message>
      <source>Einstellungen zum Auffinden von Dateikopien</source>
      <translation>Settings for finding file copies</translation>
    </message>
    <message>
      <source>Dateivergleich</source>
      <translation>File comparison</translation>
    </message>
    <message>
      <source>Dateien nur als doppelt ausgeben wenn die Inhalte der Dateien vollkommen identisch sind</source>
      <translation>List files as duplicates only when their contents are completely identical</translation>
    </message>
    <message>
      <source>(sonst wird nur nach identischer Dateigröße gesucht - dies ist sehr unsicher)</source>
      <translation>(otherwise only the file size is compared - this is very unsafe)</translation>
    </message>
    <message>
      <source>vollständigen Inhalt überprüfen</source>
      <translation>check the complete content</translation>
    </message>
    <message>
      <source>Inhalt ohne Tags vergeleichen</source>
      <translation>compare the content without tags</translation>
    </message>
  </context>
</TS>
