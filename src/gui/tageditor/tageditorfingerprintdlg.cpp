/*
 * Runs the fingerprint title search for one file and lets the user take over the tags of a match.
 * anzeigen keeps pointers to the caller's tag records and shows the dialog without blocking, so
 * each stage can be reported: analysing the file, loading the store, then searching it. After a
 * failure or an empty result it warns, hides and returns false. Only when something is found does
 * it enter exec(). A double click calls waehle, which copies that file's tags into the kept
 * records and accepts, so anzeigen returns true only after such a choice.
 */
#include "tageditor/tageditorfingerprintdlg.h"

#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "common/formhook.h"
#include "common/qtbridge.h"
#include "fingerprint/afpmemory.h"
#include "foundation/fileprimitives.h"
#include "foundation/messages.h"
#include "foundation/programvalues.h"
#include "foundation/texts.h"
#include "tags/filetags.h"

namespace kb::gui {

TTageditorFingerprintDlg::TTageditorFingerprintDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("TTageditorFingerprintDlg");
  setWindowTitle(tr("Titelsuche"));
  // Shown before the search so its progress can be read, and modal from that first showing:
  // exec() on a dialog already visible would leave the editor behind it open to input.
  setWindowModality(Qt::ApplicationModal);
  auto* layout = new QVBoxLayout(this);
  status_ = new QLabel(this);
  status_->setObjectName("lblStatus");
  layout->addWidget(status_);
  liste_ = new QListWidget(this);
  liste_->setObjectName("lbTreffer");
  layout->addWidget(liste_);
  connect(liste_, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { waehle(ss(item->text())); });
  resize(560, 320);
  formhook::apply(this);
}

bool TTageditorFingerprintDlg::DataMemoryExists(const std::string& dbpath) {
  return TAFPmemory::DataMemoryExists(dbpath);
}

void TTageditorFingerprintDlg::status(const QString& text) {
  status_->setText(text);
  // Lets the label repaint before the next long step runs on this same thread; without it the
  // stage text would not appear until the search ended.
  QCoreApplication::processEvents();
}

bool TTageditorFingerprintDlg::anzeigen(const std::string& filename, const std::string& dbpath,
                                        const std::string& dbininame, RSimpleTags& simple,
                                        RAdvancedTags& advanced) {
  // Kept as pointers because waehle writes into them later, from the double click; the caller's
  // records must live until anzeigen returns.
  simple_ = &simple;
  advanced_ = &advanced;
  liste_->clear();
  show();
  status(tr("Analysiere Datei"));
  std::string meldung;
  // The decoder settings are read from the ini file the caller names; on failure analysiere leaves
  // the text to show in meldung.
  if (!suche_.analysiere(filename, RDecoderEinstellungen::fromini(dbininame),
                         programvalues().programfolder, meldung)) {
    messages().warning(meldung);
    hide();
    return false;
  }
  status(tr("Lade Daten"));
  if (!suche_.ladedaten(dbpath)) {
    messages().warning(kb::tr("Fehler beim Laden der Datenbank"));
    hide();
    return false;
  }
  status(tr("Durchsuche Datenbank"));
  const auto found = suche_.durchsuche(filename);
  for (const auto& file : found) liste_->addItem(qs(file));
  if (found.empty()) {
    status(tr("Keine Übereinstimmung gefunden"));
    messages().warning(kb::tr("Es wurde leider kein Treffer in der Datenbank gefunden"));
    hide();
    return false;
  }
  status(tr("Identische Titel gefunden"));
  // Blocks until waehle accepts or the user closes the window; closing without a choice leaves
  // both records as the caller passed them.
  return exec() == QDialog::Accepted;
}

bool TTageditorFingerprintDlg::waehle(const std::string& file) {
  // A listed file may have been moved or deleted since the store was built, so its existence is
  // checked before any tags are read.
  if (!fileexists(file)) {
    messages().warning(formattext(
        kb::tr("Datei %s existiert nicht, daher konnte kein Tag übernommen werden"), {file}));
    return false;
  }
  TFileTags tags;
  tags.loadfromfile(file, false);
  // Each kind is taken over only if the listed file has it, so a file with only one kind leaves
  // the other record untouched.
  if (tags.present(RTagArt::einfach)) *simple_ = tags.simple().supportedtags();
  if (tags.present(RTagArt::erweitert)) *advanced_ = tags.advanced().supportedtags();
  accept();
  return true;
}

}  // namespace kb::gui
