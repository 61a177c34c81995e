#pragma once

// What the tests of the organising pages share: the fixture with its temporary folders and
// recorded messages, the way to a function's page, the undo menu entry, and the user's clicks and
// keys on check boxes, edits and modal windows.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/mainform.h"
#include "app/mainprogram.h"
#include "app/rueckgaengig.h"
#include "common/pagehost.h"
#include "common/qtbridge.h"
#include "common/qtseams.h"
#include "common/statusframe.h"
#include "dialogs/vorgangsliste.h"
#include "foundation/dispatcher.h"
#include "foundation/fileprimitives.h"
#include "foundation/programvalues.h"
#include "foundation/toolbox.h"
#include "functions/organise/undo.h"
#include "gui/assistantsupport.h"
#include "gui/guisupport.h"
#include "processing/operations.h"
#include "processing/programstart.h"
#include "support/testsupport.h"

namespace kb::gui {

// A few MPEG frames with an ID3v1.1 tag (album "Album", year 2026); track 0 leaves the track out.
inline std::string mitid3v1(const std::string& title, const std::string& artist, int track = 0) {
  std::string tag = "TAG";
  const auto feld = [&tag](const std::string& wert, std::size_t laenge) {
    std::string f = wert.substr(0, laenge);
    f.resize(laenge, '\0');
    tag += f;
  };
  feld(title, 30);
  feld(artist, 30);
  feld("Album", 30);
  feld("2026", 4);
  feld("", track > 0 ? 29 : 30);
  if (track > 0) tag += static_cast<char>(track);
  tag += '\xFF';
  return test::mpegframes(4) + tag;
}

// Every file and folder below `root` with the content of the files ("/" for a folder).
inline std::map<std::string, std::string> baum(const std::string& root) {
  std::map<std::string, std::string> result;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string path = entry.path().string();
    result[path] = entry.is_directory() ? "/" : test::readfile(path);
  }
  return result;
}

// Acts on the modal window of type T once it shows. The window runs its own event loop inside
// the click that opens it, so the act is queued before that click.
template <class T>
class TModal {
 public:
  explicit TModal(std::function<void(T&)> act) : act_(std::move(act)) {
    QObject::connect(&poll_, &QTimer::timeout, [this] {
      auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
      if (done_ || window == nullptr || !window->isVisible()) return;
      done_ = true;
      poll_.stop();
      act_(*window);
    });
    poll_.start(10);
  }
  bool done() const { return done_; }

 private:
  QTimer poll_;
  bool done_ = false;
  std::function<void(T&)> act_;
};

// A click where the user clicks a check box or radio button: on its box at the left.
inline void boxklick(QAbstractButton* button) {
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// Replaces the text of an edit as the user does: select all, type. A character beyond ASCII
// ("ü") comes as the key event of a keyboard that has it.
inline void eintippen(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  if (text.isEmpty()) QTest::keyClick(edit, Qt::Key_Delete);
  for (const QChar c : text) {
    if (c.unicode() < 0x80)
      QTest::keyClick(edit, c.toLatin1());
    else
      QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}

// A row of an operations table: kind, from, to and the last column.
struct RZeile {
  QString vorgang, von, nach, letzte;
  bool operator==(const RZeile&) const = default;
};

inline std::vector<RZeile> zeilen(const QTableWidget* table) {
  std::vector<RZeile> result;
  for (int r = 0; r < table->rowCount(); ++r)
    result.push_back({table->item(r, 0)->text(), table->item(r, 1)->text(),
                      table->item(r, 2)->text(), table->item(r, 3)->text()});
  return result;
}

// An operation that changes something (not one deferred or skipped).
inline bool veraendert(ROpArt art) {
  return art != ROpArt::defer && art != ROpArt::skip;
}

// Chooses the item at `index` of a drop-down list with the keys.
inline void waehle(QComboBox* list, int index) {
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Home);
  for (int k = 0; k < index; ++k) QTest::keyClick(list, Qt::Key_Down);
}

inline QStringList eintraege(const QComboBox* list) {
  QStringList result;
  for (int k = 0; k < list->count(); ++k) result << list->itemText(k);
  return result;
}

// The label of the page that shows `text`.
inline bool zeigt(const QWidget* page, const QString& text) {
  const auto labels = page->findChildren<QLabel*>();
  return std::any_of(labels.begin(), labels.end(),
                     [&](const QLabel* label) { return label->text() == text; });
}

// The changes the journal of the last run records, in the order they were done.
inline std::vector<RZeile> durchgefuehrt() {
  std::vector<RZeile> done;
  const auto run = letzterlauf();
  EXPECT_TRUE(run.has_value());
  if (!run) return done;
  RRueckplan plan;
  std::string error;
  EXPECT_TRUE(rueckplan(run->id, plan, error)) << error;
  for (auto step = plan.schritte.rbegin(); step != plan.schritte.rend(); ++step)
    if (veraendert(step->op.art))
      done.push_back({vorgangstext(step->op.art), qs(step->op.von), qs(step->op.nach), ""});
  return done;
}

// The rows of a preview that change something, without the last column.
inline std::vector<RZeile> geplant(const std::vector<RZeile>& preview) {
  std::vector<RZeile> planned;
  for (const RZeile& row : preview)
    if (row.vorgang != vorgangstext(ROpArt::defer) && row.vorgang != vorgangstext(ROpArt::skip))
      planned.push_back({row.vorgang, row.von, row.nach, ""});
  return planned;
}

// The names of the files in `folder`.
inline std::set<std::string> namen(const std::string& folder) {
  std::set<std::string> result;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    result.insert(entry.path().filename().string());
  return result;
}

class TOrganisierTest : public ::testing::Test {
 protected:
  using RKind = TRecordingMessages::RKind;

  void SetUp() override {
    setuidispatcher(std::make_shared<TQtDispatcher>());
    ASSERT_TRUE(programstart());
    registerallpages();
    freshsession();
  }
  void TearDown() override {
    statusframewindow().hide();
    setuidispatcher(nullptr);
  }

  std::string make(const std::string& name, const std::string& content) {
    const std::string path = media.file(name);
    forcefolder(ordnervon(path));
    test::writefile(path, content);
    return path;
  }
  // The main window on the page of `funktion` with the folder "a" chosen.
  template <class T>
  T* organisierseite(TMainform& main, const char* funktion, const char* start,
                     const std::function<void(TDI_Verzeichniswahl&)>& vorher = {}) {
    main.show();
    if (funktionsseite(main, funktion, start, media.file("a"), vorher) == nullptr) return nullptr;
    return dynamic_cast<T*>(pagehost::currentpage(funktion));
  }
  template <class T>
  T* kind(QWidget* parent, const char* name) {
    auto* child = parent->findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  void klick(QWidget* parent, const char* name) {
    auto* button = kind<QPushButton>(parent, name);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled()) << name;
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // Programm > "Letzten Vorgang rückgängig machen", by mouse.
  void rueckgaengigmenue(TMainform& main) {
    QMenuBar* bar = main.menuBar();
    QAction* programm = bar->actions().at(0);
    QMenu* menu = programm->menu();
    auto* entry = main.findChild<QAction*>("actRueckgaengig");
    ASSERT_NE(entry, nullptr);
    // Before "Beenden", the last entry.
    const auto entries = menu->actions();
    ASSERT_GE(entries.size(), 2);
    EXPECT_EQ(entries.at(entries.size() - 2), entry);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(programm).center());
    ASSERT_TRUE(pollfor([&] { return menu->isVisible(); }));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
  }
  std::vector<std::string> texte(RKind kind) { return recorder->texts(kind); }
  // "Beginnen" and "Vorschau" of `page` are each refused with this one message, before any
  // question, and the page stays; nothing is changed and no run recorded.
  void abgelehnt(QWidget* page, const char* funktion, const char* start, RKind art,
                 const std::string& text) {
    const auto before = baum(media.path());
    for (const char* button : {start, "vorschau"}) {
      const std::size_t asked = texte(RKind::confirmation).size();
      const std::size_t told = texte(art).size();
      klick(page, button);
      ASSERT_EQ(texte(art).size(), told + 1) << button;
      EXPECT_EQ(texte(art).back(), text) << button;
      EXPECT_EQ(texte(RKind::confirmation).size(), asked) << button;
      EXPECT_EQ(pagehost::currentpage(funktion), page) << button;
    }
    EXPECT_EQ(baum(media.path()), before);
    EXPECT_TRUE(laeufe().empty());
  }
  // "Vorschau": the rows of the preview, closed again.
  std::vector<RZeile> vorschau(QWidget* page) {
    std::vector<RZeile> preview;
    TModal<TVorschaudlg> look([&](TVorschaudlg& dialog) {
      preview = zeilen(dialog.liste());
      QTest::mouseClick(dialog.findChild<QPushButton*>("b_schliessen"), Qt::LeftButton);
    });
    klick(page, "vorschau");
    EXPECT_TRUE(look.done());
    return preview;
  }
  // "Letzten Vorgang rückgängig machen" with the dialog's button; the caption of the run it
  // named.
  QString rueckgaengig(TMainform& main) {
    QString lauf;
    bool undone = false;
    TModal<TRueckgaengigdlg> undo([&](TRueckgaengigdlg& dialog) {
      lauf = dialog.findChild<QLabel*>("lblLauf")->text();
      QTest::mouseClick(dialog.findChild<QPushButton*>("b_rueckgaengig"), Qt::LeftButton);
      undone = true;
      QTest::mouseClick(dialog.findChild<QPushButton*>("b_abbrechen"), Qt::LeftButton);
    });
    rueckgaengigmenue(main);
    EXPECT_TRUE(pollfor([&] { return undone && QApplication::activeModalWidget() == nullptr; }));
    return lauf;
  }
  // "Beginnen", "Ja": true when it ended with "Fertig!".
  bool beginnen(QWidget* page, const char* start) {
    recorder->answer(mr::yes);
    klick(page, start);
    return !texte(RKind::information).empty() && texte(RKind::information).back() == "Fertig!";
  }
  std::string journalordner() const { return pfadplus(programvalues().datafolder, "Journal"); }

  test::TTempDir data;
  test::TTempDir media;
  test::TTempDir target;
  test::TEnvVar appdata{"APPDATA", data.path().c_str()};
  test::TEnvVar config{"XDG_CONFIG_HOME", data.path().c_str()};
  test::TRecorder recorder;
};

}  // namespace kb::gui
