/*
 * The page that evaluates a saved duplicate-search result, and the settings dialog of its
 * automatic choice. A status line and icons show whether a result exists. The manual choice loads
 * the result and opens the result browser. The automatic choice loads it and writes a log of
 * removable duplicates (dpautowahlfile), which the view, move and delete buttons then act on.
 * Moving and deleting both run through fuehreaus: it drives the engine's organise step behind a
 * status dialog that shows each log line and can be closed to cancel the run. After each action,
 * seitenstatus re-derives every button's state from the result and the log file.
 */
#include "pages/dpauswerten.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "common/formhook.h"
#include "common/qtbridge.h"
#include "common/statusframe.h"
#include "dialogs/dateiwahl.h"
#include "dialogs/editordlg.h"
#include "foundation/debuglog.h"
#include "foundation/fileprimitives.h"
#include "foundation/messages.h"
#include "foundation/settings.h"
#include "foundation/texts.h"
#include "functions/duplicates/resultfile.h"
#include "functions/duplicates/searchsupport.h"
#include "pages/suchseite.h"
#include "processing/assistant.h"
#include "resultbrowser/resultbrowser.h"
#include "tables/workinglists.h"

namespace kb::gui {

namespace {

// The saved result into the duplicate list; tells the user why when there is none.
bool prozessladen(std::int32_t& groups) {
  // Only RLadestatus::ok counts as loaded; groups receives the number of groups that ladeprozess
  // reports.
  const RLadestatus status = ladeprozess(groups);
  if (status == RLadestatus::keinedaten) messages().information(ladestatustext(status));
  if (status == RLadestatus::fehler) messages().warning(ladestatustext(status));
  return status == RLadestatus::ok;
}

}  // namespace

Tzusatzoptionen_autowahl::Tzusatzoptionen_autowahl(QWidget* parent) : QDialog(parent) {
  setObjectName("Tzusatzoptionen_autowahl");
  setWindowTitle(tr("Einstellungen zur automatischen Auswahl"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text(tr("Hier können Sie die automatische Auswahl beeinflussen, welche ohne "
                            "weitere Einstellung jeweils die bessere Datei erhält."),
                         this));
  layout->addWidget(
      text(tr("Alle Verzeichnisangaben gelten incl. ihren Unterverzeichnisen !"), this));
  const QString captions[] = {tr("in folgenden Verzeichnissen bevorzugt löschen"),
                              tr("In folgenden Verzeichnissen möglichst nicht löschen"),
                              tr("In folgenden Verzeichnissen überhauptnichts löschen")};
  // The index decides the meaning: 0 is "delete here first" (its first entry has the highest
  // priority), 1 is "avoid deleting", 2 is "never delete". verzeichnisse relies on the same order.
  for (std::size_t k = 0; k < listen_.size(); ++k) {
    auto* group = new QGroupBox(captions[k], this);
    auto* g = new QVBoxLayout(group);
    if (k == 0)
      g->addWidget(new QLabel(tr("(erster Eintrag hat die höchste Löschpriorität)"), group));
    auto* row = new QHBoxLayout;
    listen_[k] = new QListWidget(group);
    listen_[k]->setObjectName(QString("liste%1").arg(k + 1));
    row->addWidget(listen_[k], 1);
    auto* knoepfe = new QVBoxLayout;
    auto* hinzu = new QPushButton(tr("Hinzufügen"), group);
    hinzu->setObjectName(QString("h%1").arg(k + 1));
    hinzu->setToolTip(tr("Hinzufügen eines bevorzugten Löschverzeichnisses"));
    auto* loeschen = new QPushButton(tr("Löschen"), group);
    loeschen->setObjectName(QString("l%1").arg(k + 1));
    knoepfe->addWidget(hinzu);
    knoepfe->addWidget(loeschen);
    knoepfe->addStretch();
    row->addLayout(knoepfe);
    g->addLayout(row);
    layout->addWidget(group);
    // The list is captured by value, so each group's buttons act on their own list.
    QListWidget* list = listen_[k];
    // ordnerwaehlen is read when the button is clicked, so assigning it after these connections
    // still takes effect.
    connect(hinzu, &QPushButton::clicked, this, [this, list] {
      const QString folder = ordnerwaehlen(this);
      if (!folder.isEmpty()) list->addItem(folder);
    });
    // "Löschen" empties the whole list, not just the selected entry.
    connect(loeschen, &QPushButton::clicked, list, &QListWidget::clear);
  }
  okbutton(this, layout);
  ordnerwaehlen = [](QWidget* parent) {
    QString folder;
    return waehleverzeichnis(folder, parent) ? folder : QString();
  };
  preset();
  formhook::apply(this);
  dialoggroesse(this, 560);
  // Three lists at their preferred height make the dialog taller than a small screen; they may
  // shrink, the dialog may still grow.
  setMinimumHeight(minimumSizeHint().height());
  resize(width(), std::min(height(), 600));
}

void Tzusatzoptionen_autowahl::preset() {
  for (QListWidget* list : listen_) list->clear();
}

RAutowahlVerzeichnisse Tzusatzoptionen_autowahl::verzeichnisse() const {
  RAutowahlVerzeichnisse v;
  // The targets are in the same order as listen_, so list k fills target k.
  std::vector<std::string>* ziele[] = {&v.bevorzugt, &v.moeglichstnicht, &v.nicht};
  for (std::size_t k = 0; k < listen_.size(); ++k)
    for (int i = 0; i < listen_[k]->count(); ++i)
      ziele[k]->push_back(ss(listen_[k]->item(i)->text()));
  return v;
}

Tzusatzoptionen_autowahl& autowahloptionen() {
  return einmaligerdialog<Tzusatzoptionen_autowahl>();
}

TDI_dpAuswerten::TDI_dpAuswerten(QWidget* parent) : TCWPage("TDI_dpAuswerten", parent) {
  setWindowTitle(tr("Ergebnis der Duplikatsuche auswerten"));
  auto* layout = new QVBoxLayout(this);
  auto* status = new QHBoxLayout;
  const int icon = style()->pixelMetric(QStyle::PM_LargeIconSize);
  imgStatusOk_ = new QLabel(this);
  imgStatusOk_->setObjectName("imgStatusOk");
  imgStatusOk_->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(icon));
  imgStatusAchtung_ = new QLabel(this);
  imgStatusAchtung_->setObjectName("imgStatusAchtung");
  imgStatusAchtung_->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(icon));
  P_Status_ = new QLabel(this);
  P_Status_->setObjectName("P_Status");
  status->addWidget(imgStatusOk_);
  status->addWidget(imgStatusAchtung_);
  status->addWidget(P_Status_, 1);
  layout->addLayout(status);

  auto* manuell = new QGroupBox(tr("man. Auswahl"), this);
  manuell->setObjectName("GB_manauswahl");
  auto* m = new QVBoxLayout(manuell);
  m->addWidget(text(tr("Mit dieser Funktion können Sie über Dialogauswahl selbst bestimmen, welche "
                       "der Duplikate Sie behalten möchten, und welche nicht."),
                    manuell));
  man_auswahlfortsetzen_ = new QPushButton(tr("Man. Auswahl fortsetzen"), manuell);
  man_auswahlfortsetzen_->setObjectName("man_auswahlfortsetzen");
  m->addWidget(man_auswahlfortsetzen_, 0, Qt::AlignLeft);
  layout->addWidget(manuell);

  auto* automatisch =
      new QGroupBox(tr("autom. Auswahl ") + "\"" + tr("bessere Dateien behalten") + "\"", this);
  automatisch->setObjectName("GB_autoauswahl");
  auto* a = new QVBoxLayout(automatisch);
  a->addWidget(text(tr("Mit dieser Funktion können Sie automatisch eine Liste aller  entfernbaren "
                       "Duplikate erstellen lassen. Es wird nichts automatisch gelöscht!"),
                    automatisch));
  a->addWidget(text(tr("Die erstellte Liste können Sie dann betrachten und dann entscheiden ob Sie "
                       "die Dateien wirklich löschen oder auch verschieben wollen."),
                    automatisch));
  auto* knoepfe = new QHBoxLayout;
  auto button = [&](const QString& caption, const char* name) {
    auto* b = new QPushButton(caption, automatisch);
    b->setObjectName(name);
    knoepfe->addWidget(b);
    return b;
  };
  auto_optionen_ = button(tr("Einstellungen"), "auto_optionen");
  auto_auswahlfortsetzen_ = button(tr("Autom. Auswahl starten"), "auto_auswahlfortsetzen");
  auto_betrachten_ = button(tr("Duplikate betrachten"), "auto_betrachten");
  auto_verschieben_ = button(tr("Duplikate verschieben"), "auto_verschieben");
  auto_loeschen_ = button(tr("Duplikate löschen"), "auto_loeschen");
  knoepfe->addStretch();
  a->addLayout(knoepfe);
  cbVerschiebenMitVerzeichnissen_ =
      new QCheckBox(tr("Verzeichnisstruktur im Zielpfad erzeugen"), automatisch);
  cbVerschiebenMitVerzeichnissen_->setObjectName("cbVerschiebenMitVerzeichnissen");
  cbVerschiebenMitVerzeichnissen_->setChecked(true);
  a->addWidget(cbVerschiebenMitVerzeichnissen_);
  // A setting of the settings file: it also decides what the result browser's deletions do.
  cbPapierkorb_ =
      new QCheckBox(tr("Dateien in den Papierkorb verschieben statt löschen"), automatisch);
  cbPapierkorb_->setObjectName("cbPapierkorb");
  // The box shows the shared setting, and each toggle writes straight back to it. seitenstatus
  // resets the box from the setting, which catches changes made elsewhere.
  cbPapierkorb_->setChecked(settings().papierkorb);
  connect(cbPapierkorb_, &QCheckBox::toggled, this, [](bool on) { settings().papierkorb = on; });
  a->addWidget(cbPapierkorb_);
  layout->addWidget(automatisch);
  auto* fertig = new QPushButton(tr("Abschließen"), this);
  fertig->setObjectName("b_fertig");
  layout->addWidget(fertig, 0, Qt::AlignRight);
  layout->addStretch();

  connect(man_auswahlfortsetzen_, &QPushButton::clicked, this,
          &TDI_dpAuswerten::man_auswahlfortsetzenClick);
  connect(auto_optionen_, &QPushButton::clicked, this, [] { autowahloptionen().exec(); });
  connect(auto_auswahlfortsetzen_, &QPushButton::clicked, this,
          &TDI_dpAuswerten::auto_auswahlfortsetzenClick);
  connect(auto_betrachten_, &QPushButton::clicked, this, &TDI_dpAuswerten::auto_betrachtenClick);
  connect(auto_verschieben_, &QPushButton::clicked, this, &TDI_dpAuswerten::auto_verschiebenClick);
  connect(auto_loeschen_, &QPushButton::clicked, this, &TDI_dpAuswerten::auto_loeschenClick);
  connect(fertig, &QPushButton::clicked, this, &TDI_dpAuswerten::b_fertigClick);
  // The log viewer and the target chooser are held in members so other code can replace them. The
  // defaults are an editor dialog and a folder dialog that gives empty on cancel.
  logzeigen = [this](const QString& file) {
    TEditorDlg editor(this);
    editor.Anzeigen(file);
  };
  zielwaehlen = [](QWidget* parent) {
    QString folder;
    return waehleverzeichnis(folder, parent) ? folder : QString();
  };
  seitenstatus();
  pagehost::refreshall();
}

void TDI_dpAuswerten::seitenstatus() {
  // With a result, the warning icon is shown and the selection buttons are enabled. Without one,
  // only the OK icon and the "none found" text are shown.
  const bool prozess = ergebnisvorhanden();
  P_Status_->setText(prozess
                         ? tr("Duplikate gefunden, wählen Sie eine der folgenden Möglichkeiten:")
                         : tr("Es wurden keine Duplikate gefunden!"));
  imgStatusOk_->setVisible(!prozess);
  imgStatusAchtung_->setVisible(prozess);
  auto_optionen_->setEnabled(prozess);
  auto_auswahlfortsetzen_->setEnabled(prozess);
  man_auswahlfortsetzen_->setEnabled(prozess);
  // The view, delete and move buttons depend only on whether the log file exists, not on the
  // result, so an earlier automatic choice can still be acted on.
  const bool log = fileexists(dpautowahlfile());
  for (QPushButton* b : {auto_betrachten_, auto_loeschen_, auto_verschieben_}) b->setEnabled(log);
  cbPapierkorb_->setChecked(settings().papierkorb);
}

void TDI_dpAuswerten::man_auswahlfortsetzenClick() {
  debuglog("Spezialfunktionenmenü: Verarbeitung fortsetzen (manuell)!");
  std::int32_t groups = 0;
  if (prozessladen(groups)) auswertenbrowser().start(false, true);
}

void TDI_dpAuswerten::auto_auswahlfortsetzenClick() {
  debuglog("Spezialfunktionenmenü: Verarbeitung fortsetzen! (manuell)");
  std::int32_t groups = 0;
  // When loading fails, nothing has been started, so there is no functionstarted call and no
  // functionended is needed.
  if (!prozessladen(groups)) return;
  pagehost::functionstarted();
  pagehost::refreshall();
  try {
    // With zero groups, memory is released and the user is told. Otherwise the automatic choice
    // runs with the three folder lists, and the log is shown only when that choice succeeds.
    if (groups == 0) {
      speicherfreigabe(false, "tauswerten.start():keine daten");
      messages().information(kb::tr("Funktion abgeschlossen - keine Dateien gefunden!"));
    } else if (autoauswahl(autowahloptionen().verzeichnisse(), groups)) {
      messages().information(kb::tr("Automatische Auswahl abgeschlossen!"));
      logzeigen(qs(dpautowahlfile()));
    }
  } catch (const std::exception& e) {
    messages().warning("Exception: " + std::string(LFCR) + e.what());
  }
  pagehost::functionended();
  seitenstatus();
}

void TDI_dpAuswerten::auto_betrachtenClick() {
  debuglog("Spezialfunktionenmenü: Undo Liste betrachten!");
  if (fileexists(dpautowahlfile()))
    logzeigen(qs(dpautowahlfile()));
  else
    messages().information(keinedatentext());
}

// An empty risk text means there is nothing to warn about, so no question is asked.
bool TDI_dpAuswerten::groessenrisikobestaetigt() {
  const std::string risiko = groessenrisiko();
  if (risiko.empty()) return true;
  return messages().confirmation(
      risiko + std::string(LFCR) +
          kb::tr("Wollen Sie die Dateien trotzdem löschen bzw. verschieben?"),
      RConfirmButtons::janeinsicher);
}

bool TDI_dpAuswerten::fuehreaus(
    const std::vector<RLaufeinstellung>& einstellungen,
    const std::function<RLogergebnis(iDateioperationen&, const PcbLogzeile&)>& ablauf) {
  pagehost::functionstarted();
  pagehost::refreshall();
  TStatusdlg dialog(this);
  dialog.Clear(false);
  // The progress maximum is the number of log lines. Each non-hint message advances the bar by
  // one.
  dialog.setProgressMax(static_cast<int>(logzeilen()));
  dialog.setProgress(0);
  dialog.show();
  int progress = 0;
  RLogergebnis ergebnis;
  try {
    // processEvents keeps the dialog painted and lets the user close it. Once it is hidden, the
    // callback returns false, which is how closing the dialog cancels the run.
    const PcbLogzeile melde = [&](RLogmeldung art, const std::string& line) {
      dialog.AddLog(qs(line));
      QCoreApplication::processEvents();
      if (!dialog.isVisible()) return false;
      if (art != RLogmeldung::hinweis) dialog.setProgress(++progress);
      return true;
    };
    // The engine runs the step with the given settings. The lambda keeps the step's result and
    // reports success unless the step was aborted. When the run does not start at all, its error
    // text becomes the refusal.
    const RLaufergebnis lauf =
        organisieren(auswahllogfunktion, einstellungen, false, [&](iDateioperationen& ops) {
          ergebnis = ablauf(ops, melde);
          return !ergebnis.abgebrochen;
        });
    if (!lauf.gestartet()) ergebnis.verweigert = lauf.fehlertext;
  } catch (const std::exception& e) {
    messages().warning("Exception: " + std::string(e.what()));
  }
  // A refusal is reported before an abort, and only one of the two messages is shown.
  if (!ergebnis.verweigert.empty()) {
    dialog.AddLog(qs(ergebnis.verweigert));
    messages().warning(ergebnis.verweigert);
  } else if (ergebnis.abgebrochen) {
    messages().warning("Exception: " + kb::tr("Vorgang von Benutzr abgebrochen"));
  }
  // Memory is released and the function is ended on every path, even after an exception.
  speicherfreigabe(false, "dpauswertung abgeschlossen");
  pagehost::functionended();
  // If the user left the dialog open, exec turns it modal so the log can be read. A dialog closed
  // to cancel is not shown again.
  if (dialog.isVisible()) dialog.exec();
  seitenstatus();
  return ergebnis.vollstaendig();
}

void TDI_dpAuswerten::auto_loeschenClick() {
  debuglog("Spezialfunktionenmenü: autom. Abschließen: löschen");
  if (!fileexists(dpautowahlfile())) {
    messages().information(keinedatentext());
    return;
  }
  const std::string lfcr(LFCR);
  // The recycle-bin setting is read once, so the question's text, the run settings and logloeschen
  // all use the same value.
  const bool papierkorb = settings().papierkorb;
  if (!messages().confirmation(
          formattext(kb::tr("Diese Funktion löscht alle Dateien die als doppelt erkannt worden "
                            "sind. (Inhalt %s)"),
                     {dpautowahlfile()}) +
              lfcr + lfcr + lfcr +
              (papierkorb ? kb::tr("Die Dateien werden in den Papierkorb verschoben; "
                                   "\"Letzten Vorgang rückgängig machen\" holt sie zurück.")
                          : kb::tr("ACHTUNG: Die Dateien werden NICHT in den Papierkorb "
                                   "geschoben!")) +
              lfcr + kb::tr("Wollen Sie jetzt diese Funktion jetzt starten?"),
          RConfirmButtons::janeinsicher))
    return;
  if (!groessenrisikobestaetigt()) return;
  // The run settings name the action, plus "papierkorb" = "1" when files go to the recycle bin.
  std::vector<RLaufeinstellung> einstellungen{{"aktion", "delete"}};
  if (papierkorb) einstellungen.emplace_back("papierkorb", "1");
  fuehreaus(einstellungen, [papierkorb](iDateioperationen& ops, const PcbLogzeile& melde) {
    return logloeschen(ops, papierkorb, melde, true);
  });
}

void TDI_dpAuswerten::auto_verschiebenClick() {
  debuglog("Spezialfunktionenmenü: autom. Abschließen: verschieben");
  if (!fileexists(dpautowahlfile())) {
    messages().information(keinedatentext());
    return;
  }
  if (!messages().confirmation(
          formattext(kb::tr("Diese Funktion verschiebt alle Dateien die als doppelt erkannt "
                            "worden sind. (Inhalt %s)"),
                     {dpautowahlfile()}) +
          std::string(LFCR) + kb::tr("Wollen Sie jetzt diese Funktion jetzt starten?")))
    return;
  if (!groessenrisikobestaetigt()) return;
  // The target is asked for only after both confirmations; an empty answer cancels without running
  // anything.
  const QString target = zielwaehlen(this);
  if (target.isEmpty()) return;
  const bool mitverzeichnissen = cbVerschiebenMitVerzeichnissen_->isChecked();
  // The lambda captures target by reference, which holds because fuehreaus runs to the end inside
  // this function.
  fuehreaus({{"aktion", "move"}, {"ziel", ss(target)}},
            [&](iDateioperationen& ops, const PcbLogzeile& melde) {
              return logverschieben(ops, ss(target), mitverzeichnissen, melde, true);
            });
}

void TDI_dpAuswerten::b_fertigClick() {
  if (!messages().confirmation(
          kb::tr("Auswertung abschließen (Fortsetzen nicht mehr möglich)?") + std::string(LFCR) +
          kb::tr("(wenn Sie später fortsetzen wollen, schließen Sie das Menü einfach)")))
    return;
  // Ends the evaluation first, then closes the page, so the manual and automatic choices cannot be
  // continued afterwards.
  auswertungabschliessen();
  pagehost::closecontentpage();
}

void registerdpauswerten() {
  // Registered under the assistant's page name for the evaluation, so the assistant can open this
  // page.
  pagehost::registerpage(std::string(assistant::seite_dpauswerten),
                         [](QWidget* parent) { return new TDI_dpAuswerten(parent); });
}

}  // namespace kb::gui
