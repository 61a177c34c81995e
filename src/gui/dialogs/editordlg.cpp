/*
 * Implements a small text editor dialog that loads and saves one file. laden decodes by byte-order
 * mark, or else as Windows-1252, and normalises line breaks. actSpeichern always writes UTF-8 with
 * a BOM and CR LF breaks, so a file comes back in that form whatever its input encoding. fChanged_
 * tracks edits since the last load or save, and maybesave guards the close paths. The open, save
 * and search prompts are replaceable function members set in the constructor.
 */
#include "dialogs/editordlg.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeySequence>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTextCursor>
#include <QVBoxLayout>
#include <exception>
#include <stdexcept>

#include "common/formhook.h"
#include "common/qtbridge.h"
#include "foundation/messages.h"
#include "foundation/texts.h"
#include "platform/codepages.h"

namespace kb::gui {

namespace {
// Kept untranslated here and translated at each use through kb::tr.
const char* filter = trnoop("Textdateien (*.txt *.log);;Alle Dateien (*)");
}

TEditorDlg::TEditorDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("TEditorDlg");
  setWindowTitle(tr("Editor"));
  resize(800, 600);
  auto* layout = new QVBoxLayout(this);
  auto* menu = new QMenuBar(this);
  layout->setMenuBar(menu);
  edit_ = new QPlainTextEdit(this);
  edit_->setObjectName("MemoObj");
  edit_->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont font("Tahoma");
  font.setPixelSize(13);
  edit_->setFont(font);
  layout->addWidget(edit_);
  QMenu* datei = menu->addMenu(tr("&Datei"));
  datei->addAction(tr("Ö&ffnen"), QKeySequence("Ctrl+O"), this, &TEditorDlg::actOeffnen);
  datei->addAction(tr("&Speichern"), QKeySequence("Ctrl+S"), this, &TEditorDlg::actSpeichern);
  datei->addAction(tr("Speichern &unter"), this, &TEditorDlg::actSpeichern);
  datei->addAction(tr("&Beenden"), this, &QDialog::close);
  QMenu* bearbeiten = menu->addMenu(tr("&Bearbeiten"));
  bearbeiten->addAction(tr("&Suchern"), QKeySequence("Ctrl+F"), this, &TEditorDlg::actSuchen);
  // Both entries call actSuchen, which asks for a text only while none is stored and otherwise
  // continues after the cursor.
  bearbeiten->addAction(tr("&Weitersuchen"), QKeySequence("F3"), this, &TEditorDlg::actSuchen);
  bearbeiten->addAction(tr("&Kopieren"), edit_, &QPlainTextEdit::copy);
  bearbeiten->addAction(tr("E&infügen"), edit_, &QPlainTextEdit::paste);
  bearbeiten->addAction(tr("&Ausschneiden"), edit_, &QPlainTextEdit::cut);
  bearbeiten->addAction(tr("Alles &markieren"), edit_, &QPlainTextEdit::selectAll);
  // Any change sets the flag, including setPlainText in laden and clear in Anzeigen; both reset it
  // afterwards.
  connect(edit_, &QPlainTextEdit::textChanged, this, [this] { fChanged_ = true; });
  oeffnendialog = [](QWidget* parent) {
    return QFileDialog::getOpenFileName(parent, QString(), QString(), qs(kb::tr(filter)));
  };
  speicherndialog = [](QWidget* parent) {
    return QFileDialog::getSaveFileName(parent, QString(), QString(), qs(kb::tr(filter)), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
  };
  suchtextfragen = [](QWidget* parent, bool& ok) {
    return QInputDialog::getText(parent, tr("Suchen"), tr("Bitte Text eingeben:"),
                                 QLineEdit::Normal, QString(), &ok);
  };
  formhook::apply(this);
}

void TEditorDlg::caption() {
  setWindowTitle(tr("%1 - Editor").arg(QFileInfo(fFilename_).fileName()));
}

void TEditorDlg::laden() {
  QFile file(fFilename_);
  if (!file.open(QIODevice::ReadOnly))
    throw std::runtime_error(ss(file.errorString()) + ": " + ss(fFilename_));
  const QByteArray bytes = file.readAll();
  QString text;
  // Only files that begin with a UTF-8, UTF-16 LE or UTF-16 BE mark are decoded by Qt;
  // encodingForData picks the encoding from that mark.
  if (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") ||
      bytes.startsWith("\xFE\xFF")) {
    auto encoding = QStringConverter::encodingForData(bytes);
    QStringDecoder decoder(encoding.value_or(QStringConverter::Utf8));
    text = decoder(bytes);
    // Removes a leading U+FEFF so the mark does not appear in the editor or get saved as text.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  } else {
    // Without a byte-order mark the text is in the ANSI code page (Windows-1252).
    const auto decoded =
        decodecodepage(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                       static_cast<std::size_t>(bytes.size()), codepage::windows1252);
    // A failed decode yields an empty text, not an error.
    text = qs(decoded.value_or(std::string()));
  }
  // Only CR LF pairs are converted; a lone CR stays in the text.
  text.replace("\r\n", "\n");
  // Lines, as a line list holds them: the final line break ends the last line.
  if (text.endsWith('\n')) text.chop(1);
  edit_->setPlainText(text);
  // Reset after setPlainText, whose textChanged has set the flag.
  fChanged_ = false;
  caption();
}

void TEditorDlg::Anzeigen(const QString& filename) {
  edit_->clear();
  setWindowTitle(tr("Editor"));
  fChanged_ = false;
  if (!filename.isEmpty()) {
    fFilename_ = filename;
    try {
      laden();
    } catch (const std::exception& e) {
      messages().warning(e.what());
    }
  }
  exec();
}

void TEditorDlg::actOeffnen() {
  // With a file name already set, this reloads that file without a dialog and without checking for
  // edits.
  if (fFilename_.isEmpty()) {
    const QString chosen = oeffnendialog(this);
    if (chosen.isEmpty()) return;
    fFilename_ = chosen;
  }
  try {
    laden();
  } catch (const std::exception& e) {
    messages().warning(e.what());
  }
}

bool TEditorDlg::actSpeichern() {
  if (fFilename_.isEmpty()) {
    const QString chosen = speicherndialog(this);
    if (chosen.isEmpty()) return false;
    // The save dialog is told not to confirm overwriting, so the question is asked here with No as
    // the default.
    if (QFileInfo::exists(chosen) &&
        !messages().confirmation(kb::tr("Wollen Sie die Datei überschreiben?"),
                                 RConfirmButtons::janeinsicher))
      return false;
    fFilename_ = chosen;
  }
  QString text = edit_->toPlainText();
  text.replace("\n", "\r\n");
  // For example, "a\nb" is written as the BOM plus "a\r\nb\r\n", and an empty text writes only the
  // BOM. This mirrors laden, which drops the final break.
  if (!text.isEmpty()) text += "\r\n";
  // Written beside the file and renamed into place: a failed save leaves the previous file whole.
  QSaveFile file(fFilename_);
  // Writes the file directly where a rename into place is not possible.
  file.setDirectWriteFallback(true);
  // Short-circuit evaluation skips the remaining steps after a failure, and a QSaveFile that was
  // not committed discards its temporary file.
  const bool saved = file.open(QIODevice::WriteOnly) && file.write("\xEF\xBB\xBF") == 3 &&
                     file.write(text.toUtf8()) >= 0 && file.commit();
  if (!saved) {
    messages().warning(
        formattext(kb::tr("Die Datei %s konnte nicht gespeichert werden!"), {ss(fFilename_)}) +
        std::string(CR) + ss(file.errorString()));
    return false;
  }
  fChanged_ = false;
  caption();
  return true;
}

void TEditorDlg::actSuchen() {
  int from = edit_->textCursor().position();
  if (fLastSearch_.isEmpty()) {
    bool ok = false;
    const QString text = suchtextfragen(this, ok);
    if (!ok || text.isEmpty()) return;
    fLastSearch_ = text;
  } else {
    // After a hit the cursor stands at the match's end, so a repeat starts one character further
    // on.
    ++from;
  }
  const QString all = edit_->toPlainText();
  // A case-sensitive forward search that does not wrap to the start.
  const qsizetype at = all.indexOf(fLastSearch_, from);
  if (at < 0) {
    messages().information(
        kb::tr("Der Suchtext wurde nicht gefunden! (Es wurde von der "
               "aktuellen Cursorposition abwärts gesucht)"));
    return;
  }
  QTextCursor cursor = edit_->textCursor();
  cursor.setPosition(static_cast<int>(at));
  cursor.setPosition(static_cast<int>(at + fLastSearch_.size()), QTextCursor::KeepAnchor);
  edit_->setTextCursor(cursor);
}

bool TEditorDlg::maybesave() {
  if (!fChanged_) return true;
  // Yes saves, No discards, and any other answer keeps the window open.
  const int answer = messages().meldung(kb::tr("Die Datei wurde verändert, wollen Sie speichern?"),
                                        3, mb::ja | mb::nein | mb::abbrechen, 0);
  // A save that did not happen keeps the window open with the text.
  if (answer == mr::yes) {
    if (!actSpeichern()) return false;
  } else if (answer != mr::no) {
    return false;
  }
  // Cleared after No as well, so a later check finds nothing to save.
  fChanged_ = false;
  return true;
}

void TEditorDlg::closeEvent(QCloseEvent* event) {
  if (!maybesave()) {
    // Ignoring the event keeps the dialog and its text open.
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void TEditorDlg::reject() {
  // Escape and the window's close button go through the same question.
  if (maybesave()) QDialog::reject();
}

}  // namespace kb::gui
