/*
 * Holds one folder and a list of file names as a drag source and turns them into MIME data for a
 * drag or for the clipboard. LoadFile and LoadFiles set that state, CheckFiles confirms that every
 * file exists, and StartDragDrop builds the full paths and runs a copy-only drag.
 */
#include "resultbrowser/dragdropsource.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include "common/qtbridge.h"
#include "foundation/fileprimitives.h"
#include "foundation/toolbox.h"

namespace kb::gui {

namespace {

// Offers the files as URLs and also in the "x-special/gnome-copied-files" form, which is "copy"
// followed by one encoded URL per line. The returned object passes to the QDrag or the clipboard
// that receives it.
QMimeData* filedata(const std::vector<std::string>& paths) {
  auto* data = new QMimeData;
  QList<QUrl> urls;
  QByteArray gnome = "copy";
  for (const auto& path : paths) {
    const QUrl url = QUrl::fromLocalFile(qs(path));
    urls << url;
    gnome += "\n" + url.toEncoded();
  }
  data->setUrls(urls);
  data->setData("x-special/gnome-copied-files", gnome);
  return data;
}

}  // namespace

void TDragDropSource::LoadFile(const std::string& filename) {
  // An empty name leaves the previous files in place.
  if (filename.empty()) return;
  files_.verzeichnis = includetrailingdelim(ordnervon(filename));
  files_.dateinamen = {dateinamevon(filename)};
}

void TDragDropSource::LoadFiles(const RDragdropfiles& files) {
  // If either the folder or the name list is empty, the previous files are kept. The trailing
  // delimiter lets verzeichnis + name form a full path.
  if (files.verzeichnis.empty() || files.dateinamen.empty()) return;
  files_ = files;
  files_.verzeichnis = includetrailingdelim(files_.verzeichnis);
}

bool TDragDropSource::CheckFiles() const {
  if (files_.verzeichnis.empty() || files_.dateinamen.empty()) return false;
  for (const auto& name : files_.dateinamen)
    if (!fileexists(files_.verzeichnis + name)) return false;
  return true;
}

void TDragDropSource::StartDragDrop(QWidget* sender, const QPoint&) {
  if (!CheckFiles()) return;
  if (onDragDropBegin) onDragDropBegin();
  std::vector<std::string> paths;
  for (const auto& name : files_.dateinamen) paths.push_back(files_.verzeichnis + name);
  auto* drag = new QDrag(sender);
  drag->setMimeData(filedata(paths));
  // exec blocks until the drop ends and allows only a copy.
  drag->exec(Qt::CopyAction, Qt::CopyAction);
}

QStringList fileurls(const std::vector<std::string>& paths) {
  QStringList urls;
  for (const auto& path : paths) urls << QUrl::fromLocalFile(qs(path)).toString();
  return urls;
}

void copyfilestoclipboard(const std::vector<std::string>& paths) {
  QApplication::clipboard()->setMimeData(filedata(paths));
}

}  // namespace kb::gui
