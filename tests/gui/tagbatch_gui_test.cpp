#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <tuple>

#include "app/rueckgaengig.h"
#include "dialogs/vorgangsliste.h"
#include "foundation/settings.h"
#include "functions/organise/undo.h"
#include "gui/organisesupport.h"
#include "organise/tagreadback.h"
#include "pages/tagbatchseite.h"
#include "tags/filetags.h"
#include "tags/tagdefinitions.h"

// The page of whole-tag work driven as the user drives it: its controls, the start checks, runs
// with preview and undo, read back from the files.
namespace kb::gui {
namespace {

constexpr const char* seite = "TDI_funktion_tagskopierenentfernen";
constexpr const char* start = "tagskopieren_start";

const QStringList felder = {"Track", "Titel", "Artist", "Album", "Jahr", "Genre", "Kommentar"};
const QStringList vorgaenge = {"löschen", "kopieren in", "verschieben in", "tauschen mit"};

// Picture bytes as a tag holds them: the signature of the format, then anything.
std::string bild(const std::string& kopf, int laenge) {
  std::string bytes = kopf;
  for (int k = 0; k < laenge; ++k) bytes += static_cast<char>(k * 13 + 5);
  return bytes;
}
const std::string jpeg = bild("\xFF\xD8\xFF\xE0", 300);
const std::string png = bild("\x89PNG\r\n\x1A\n", 400);

RCover cover(std::uint8_t typ, const std::string& bytes, const char* mime) {
  RCover c;
  c.CoverType = typ;
  c.CoverTypeText = covertypetext(typ);
  c.CoverStream = std::make_shared<Tbytes>(bytes.begin(), bytes.end());
  c.CoverMime = mime;
  return c;
}

// The seven fields of the simple and the advanced tag of a file.
using RFelder = std::array<std::string, 7>;
RFelder einfach(const TFileTags& tags) {
  const RSimpleTags& s = tags.simple().supportedtags();
  return {s.Track, s.Title, s.Artist, s.Album, s.Year, s.genre, s.comment};
}
RFelder erweitert(const TFileTags& tags) {
  const RAdvancedTags& a = tags.advanced().supportedtags();
  return {a.Track, a.Title, a.Artist, a.Album, a.Year, a.genre, a.comment};
}

class TagBatchPage : public TOrganisierTest {
 protected:
  TDI_funktion_tagskopierenentfernen* seite_(TMainform& main) {
    return organisierseite<TDI_funktion_tagskopierenentfernen>(main, seite, start);
  }
  // An MP3 with an ID3v1 tag ("Waterloo", "ABBA", album "Album", year 2026, track 7) and an
  // advanced tag with other fields ("Titel2", "Artist2", "Album2", 1999, "Kommentar2") and
  // `covers`.
  std::string mitbeiden(const std::string& name, const std::vector<RCover>& covers = {}) {
    const std::string datei = make(name, mitid3v1("Waterloo", "ABBA", 7));
    TFileTags tags;
    EXPECT_TRUE(tags.loadfromfile(datei, true));
    RAdvancedTags& a = tags.advanced().supportedtags();
    a.Title = "Titel2";
    a.Artist = "Artist2";
    a.Album = "Album2";
    a.Year = "1999";
    a.comment = "Kommentar2";
    for (const RCover& c : covers) tags.advanced().Covers().push_back(c);
    EXPECT_TRUE(tags.savetofile(datei, RTagRegel{}, true));
    return datei;
  }
  // "Beginnen", "Ja": true when it ended with "Fertig!" and no warning.
  bool beginnen(QWidget* page) {
    recorder->answer(mr::yes);
    klick(page, start);
    if (texte(RKind::confirmation).empty()) return false;
    EXPECT_EQ(texte(RKind::confirmation).back(), "Wollen Sie jetzt wirklich beginnen?");
    EXPECT_TRUE(texte(RKind::warning).empty());
    return !texte(RKind::information).empty() && texte(RKind::information).back() == "Fertig!";
  }
};

TEST_F(TagBatchPage, DefaultsAndTexts) {
  make("a/one.mp3", mitid3v1("Waterloo", "ABBA"));
  TMainform main;
  auto* page = seite_(main);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(pollfor([&] {
    return main.findChild<QGroupBox*>("grpMain")->title() == "ID3-Tags kopieren oder entfernen";
  }));
  EXPECT_TRUE(zeigt(page,
                    "Diese Funktion ermöglicht es den ganzen Tag oder auch einzelne Tags zu "
                    "kopieren oder zu entfernen."));
  EXPECT_TRUE(zeigt(page, "Vorgang für ein einzelnes Tag: (ID3v1 und ID3v2)"));
  for (const auto& [name, text] :
       {std::pair{"tk_1kill", "ID3v1 Tag löschen"}, std::pair{"tk_2kill", "ID3v2 Tag löschen"},
        std::pair{"tk_Coverkill", "Cover löschen"},
        std::pair{"tk_coverexport", "Cover exportieren und als Bilddatei abspeichern"},
        std::pair{"tk_1to2", "ID3v1 Tag (wenn vorhanden) vollständig in den ID3v2 Tag kopieren"},
        std::pair{"tk_2to1", "ID3v2 Tag (wenn vorhanden) vollständig in den ID3v1 Tag kopieren"},
        std::pair{"tk_einzeltag", "Tag"}}) {
    auto* box = kind<QCheckBox>(page, name);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), text) << name;
    EXPECT_FALSE(box->isChecked()) << name;
    EXPECT_TRUE(box->isEnabled()) << name;
  }
  for (const auto& [name, liste] :
       {std::tuple{"tk_einzeltag_vontag", felder}, std::tuple{"tk_einzeltag_funktion", vorgaenge},
        std::tuple{"tk_einzeltag_nachtag", felder}}) {
    auto* list = kind<QComboBox>(page, name);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(eintraege(list), liste) << name;
    EXPECT_EQ(list->currentIndex(), -1) << name;
    EXPECT_TRUE(list->isEnabled()) << name;
  }
  EXPECT_EQ(kind<QPushButton>(page, start)->text(), "Beginnen");
  EXPECT_EQ(kind<QPushButton>(page, "vorschau")->text(), "Vorschau");
  // The page fits the main window: nothing of it is cut.
  EXPECT_LE(page->minimumSizeHint().width(), page->width());
  EXPECT_LE(page->minimumSizeHint().height(), page->height());
}

// "löschen" has no target: choosing it empties and disables the target list; any other
// operation enables it again.
TEST_F(TagBatchPage, DeleteTakesTheTargetAway) {
  make("a/one.mp3", mitid3v1("Waterloo", "ABBA"));
  TMainform main;
  auto* page = seite_(main);
  ASSERT_NE(page, nullptr);
  auto* vorgang = kind<QComboBox>(page, "tk_einzeltag_funktion");
  auto* ziel = kind<QComboBox>(page, "tk_einzeltag_nachtag");
  ASSERT_NE(vorgang, nullptr);
  ASSERT_NE(ziel, nullptr);

  waehle(vorgang, 1);
  EXPECT_EQ(vorgang->currentText(), "kopieren in");
  EXPECT_TRUE(ziel->isEnabled());
  waehle(ziel, 3);
  EXPECT_EQ(ziel->currentText(), "Album");

  waehle(vorgang, 0);
  EXPECT_EQ(vorgang->currentText(), "löschen");
  EXPECT_EQ(ziel->currentIndex(), -1);
  EXPECT_FALSE(ziel->isEnabled());

  // With the mouse as well: the list opens and "tauschen mit" is clicked.
  QTest::mouseClick(vorgang, Qt::LeftButton);
  ASSERT_TRUE(pollfor([&] { return vorgang->view()->isVisible(); }));
  // An opened list takes no release within a double click's time: that is the opening click.
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  QAbstractItemView* view = vorgang->view();
  const QRect eintrag = view->visualRect(vorgang->model()->index(3, 0));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, eintrag.center());
  EXPECT_TRUE(pollfor([&] { return vorgang->currentIndex() == 3; }));
  EXPECT_TRUE(ziel->isEnabled());
  EXPECT_EQ(ziel->currentIndex(), -1);
}

// A refused start: the check's message for "Beginnen" and "Vorschau" alike, before any
// question, and nothing changed.
struct RPruefung {
  const char* name;
  std::function<void(QWidget&)> einstellen;
  const char* text;
};

void PrintTo(const RPruefung& c, std::ostream* out) {
  *out << c.name;
}

void ankreuzen(QWidget& page, std::initializer_list<const char*> namen) {
  for (const char* name : namen) boxklick(page.findChild<QCheckBox*>(name));
}
// "Tag" ticked and the lists chosen (-1 leaves a list as it is).
void einzeltag(QWidget& page, int quelle, int vorgang, int ziel) {
  ankreuzen(page, {"tk_einzeltag"});
  if (quelle >= 0) waehle(page.findChild<QComboBox*>("tk_einzeltag_vontag"), quelle);
  if (vorgang >= 0) waehle(page.findChild<QComboBox*>("tk_einzeltag_funktion"), vorgang);
  if (ziel >= 0) waehle(page.findChild<QComboBox*>("tk_einzeltag_nachtag"), ziel);
}

class TagBatchStartCheck : public TagBatchPage, public ::testing::WithParamInterface<RPruefung> {};

TEST_P(TagBatchStartCheck, RefusesWithTheMessageOfTheCheck) {
  const RPruefung& c = GetParam();
  mitbeiden("a/one.mp3");
  TMainform main;
  auto* page = seite_(main);
  ASSERT_NE(page, nullptr);
  c.einstellen(*page);
  abgelehnt(page, seite, start, RKind::warning, c.text);
}

constexpr const char* unvollstaendig = "Einzeltag kopieren unvollständig ausgefüllt!";
constexpr const char* gleich = "Einzeltag kopieren falsch ausgefüllt (quelle=ziel)!";

INSTANTIATE_TEST_SUITE_P(
    Cases, TagBatchStartCheck,
    ::testing::Values(
        RPruefung{"CopyBothWays",
                  [](QWidget& page) {
                    ankreuzen(page, {"tk_1to2", "tk_2to1"});
                  },
                  "Fehlerhafte Einstellung: ID3v1 zu ID3v2 kopieren + ID3v2 zu ID3v1 kopieren!"},
        RPruefung{"CopyIntoRemovedAdvanced",
                  [](QWidget& page) {
                    ankreuzen(page, {"tk_2kill", "tk_1to2"});
                  },
                  "Fehlerhafte Einstellung: ID3v1 zu ID3v2 kopieren + ID3v2 löschen!"},
        RPruefung{"CopyIntoRemovedSimple",
                  [](QWidget& page) {
                    ankreuzen(page, {"tk_2to1", "tk_1kill"});
                  },
                  "Fehlerhafte Einstellung: ID3v2 zu ID3v1 kopieren + ID3v1 löschen!"},
        // The pairs are checked before the single field.
        RPruefung{"PairBeforeField",
                  [](QWidget& page) {
                    ankreuzen(page, {"tk_1to2", "tk_2to1"});
                    einzeltag(page, -1, -1, -1);
                  },
                  "Fehlerhafte Einstellung: ID3v1 zu ID3v2 kopieren + ID3v2 zu ID3v1 kopieren!"},
        // Two lists without a choice name the same (no) field.
        RPruefung{"FieldNothingChosen", [](QWidget& page) { einzeltag(page, -1, -1, -1); }, gleich},
        RPruefung{"FieldSameSourceAndTarget", [](QWidget& page) { einzeltag(page, 1, 2, 1); },
                  gleich},
        RPruefung{"FieldSourceWithoutOperation", [](QWidget& page) { einzeltag(page, 1, -1, -1); },
                  unvollstaendig},
        RPruefung{"FieldOperationWithoutSource", [](QWidget& page) { einzeltag(page, -1, 1, 2); },
                  unvollstaendig},
        RPruefung{"FieldCopyWithoutTarget", [](QWidget& page) { einzeltag(page, 1, 1, -1); },
                  unvollstaendig}),
    [](const ::testing::TestParamInfo<RPruefung>& info) { return std::string(info.param.name); });

// Without a file to work on, the start informs and goes no further.
TEST_F(TagBatchPage, NoFilesInforms) {
  make("a/liesmich.txt", "kein Medium");
  TMainform main;
  auto* page = seite_(main);
  ASSERT_NE(page, nullptr);
  ankreuzen(*page, {"tk_1kill"});
  abgelehnt(page, seite, start, RKind::information,
            "Es muß mindestens ein zu bearbeitendes Laufwerk angegeben werden!");
}

// "löschen" needs only a source: the start goes on to the question; "Nein" changes nothing.
// Unticked, the single field's lists are not looked at.
TEST_F(TagBatchPage, DeleteNeedsOnlyASource) {
  mitbeiden("a/one.mp3");
  const auto before = baum(media.path());
  TMainform main;
  auto* page = seite_(main);
  ASSERT_NE(page, nullptr);
  waehle(kind<QComboBox>(page, "tk_einzeltag_vontag"), 1);
  recorder->answer(mr::no);
  klick(page, start);
  ASSERT_EQ(texte(RKind::confirmation).size(), 1u);
  EXPECT_TRUE(texte(RKind::warning).empty());

  einzeltag(*page, 1, 0, -1);
  recorder->answer(mr::no);
  klick(page, start);
  ASSERT_EQ(texte(RKind::confirmation).size(), 2u);
  EXPECT_EQ(texte(RKind::confirmation).back(), "Wollen Sie jetzt wirklich beginnen?");
  EXPECT_TRUE(texte(RKind::warning).empty());
  EXPECT_EQ(pagehost::currentpage(seite), page);
  EXPECT_EQ(baum(media.path()), before);
  EXPECT_TRUE(laeufe().empty());
}

// ID3v1 into the advanced tag, then ID3v1 removed: a file with only an ID3v1 tag ends with the
// fields in its advanced tag and no ID3v1 block. The preview lists the same write and changes
// nothing; undo gives the file back byte for byte.
TEST_F(TagBatchPage, MoveSimpleIntoAdvancedWithPreviewThenUndo) {
  const std::string datei = make("a/one.mp3", mitid3v1("Waterloo", "ABBA", 7));
  const auto before = baum(media.path());
  TMainform main;
  auto* page = seite_(main);
  ASSERT_NE(page, nullptr);
  ankreuzen(*page, {"tk_1to2", "tk_1kill"});

  const auto preview = vorschau(page);
  EXPECT_EQ(baum(media.path()), before);
  EXPECT_TRUE(laeufe().empty());
  ASSERT_EQ(geplant(preview).size(), 1u);
  EXPECT_EQ(geplant(preview).front().vorgang, vorgangstext(ROpArt::tags));
  EXPECT_EQ(geplant(preview).front().von, qs(datei));
  // The preview says what the write does to the tags.
  const auto zeile = std::find_if(preview.begin(), preview.end(), [](const RZeile& z) {
    return z.vorgang == vorgangstext(ROpArt::tags);
  });
  ASSERT_NE(zeile, preview.end());
  EXPECT_EQ(zeile->letzte, "ID3v1 in ID3v2 kopiert, ID3v1 Tag gelöscht");

  ASSERT_TRUE(beginnen(page));
  EXPECT_TRUE(pollfor([] { return pagehost::currentpage(seite) == nullptr; }));
  EXPECT_EQ(durchgefuehrt(), geplant(preview));

  TFileTags tags;
  ASSERT_TRUE(tags.loadfromfile(datei, true));
  EXPECT_FALSE(tags.present(RTagArt::einfach));
  ASSERT_TRUE(tags.present(RTagArt::erweitert));
  EXPECT_EQ(erweitert(tags), (RFelder{"7", "Waterloo", "ABBA", "Album", "2026", "", ""}));
  // As another reader sees it.
  EXPECT_EQ(test::tagreadback::mutagen(datei),
            "TALB=Album | TIT2=Waterloo | TPE1=ABBA | TRCK=7 | TYER=2026");
  const std::string inhalt = test::readfile(datei);
  ASSERT_GE(inhalt.size(), 128u);
  EXPECT_NE(inhalt.substr(inhalt.size() - 128, 3), "TAG");

  EXPECT_TRUE(rueckgaengig(main).contains("ID3-Tags kopieren oder entfernen"));
  EXPECT_EQ(baum(media.path()), before);
}

// Covers exported beside the file with their stored bytes, by type and number, from the tag as
// it was read although the advanced tag is removed in the same run; a name that is taken is not
// overwritten. Undo removes the exported pictures and gives the file back.
TEST_F(TagBatchPage, ExportCoversThenRemoveTheTagThenUndo) {
  const std::string datei =
      mitbeiden("a/one.mp3", {cover(3, jpeg, "image/jpeg"), cover(4, png, "image/png")});
  const std::string belegt = media.file("a/one_CoverCover (front).jpg");
  test::writefile(belegt, "schon da");
  const auto before = baum(media.path());
  TMainform main;
  auto* page = seite_(main);
  ASSERT_NE(page, nullptr);
  ankreuzen(*page, {"tk_coverexport", "tk_2kill"});

  std::vector<RZeile> preview;
  QString summary;
  TModal<TVorschaudlg> look([&](TVorschaudlg& dialog) {
    preview = zeilen(dialog.liste());
    summary = dialog.zusammenfassung();
    QTest::mouseClick(dialog.findChild<QPushButton*>("b_schliessen"), Qt::LeftButton);
  });
  klick(page, "vorschau");
  ASSERT_TRUE(look.done());
  // Every kind of change is counted, the new files too.
  EXPECT_TRUE(summary.endsWith("Tags schreiben: 1, Kopieren: 2")) << summary.toStdString();
  EXPECT_EQ(baum(media.path()), before);
  EXPECT_TRUE(laeufe().empty());
  const std::string vorn = media.file("a/one_CoverCover (front) (1).jpg");
  const std::string hinten = media.file("a/one_CoverCover (back) 1.png");
  std::vector<RZeile> neu;
  for (const RZeile& zeile : geplant(preview))
    if (zeile.vorgang == vorgangstext(ROpArt::copy)) neu.push_back(zeile);
  ASSERT_EQ(neu.size(), 2u);
  EXPECT_EQ(neu[0].von, qs(datei));
  EXPECT_EQ(neu[0].nach, qs(vorn));
  EXPECT_EQ(neu[1].nach, qs(hinten));

  ASSERT_TRUE(beginnen(page));
  EXPECT_EQ(durchgefuehrt(), geplant(preview));
  EXPECT_EQ(test::readfile(vorn), jpeg);
  EXPECT_EQ(test::readfile(hinten), png);
  EXPECT_EQ(test::readfile(belegt), "schon da");
  TFileTags tags;
  ASSERT_TRUE(tags.loadfromfile(datei, true));
  EXPECT_FALSE(tags.present(RTagArt::erweitert));
  EXPECT_EQ(test::tagreadback::mutagen(datei), "none");
  ASSERT_TRUE(tags.present(RTagArt::einfach));
  EXPECT_EQ(einfach(tags)[1], "Waterloo");

  EXPECT_TRUE(rueckgaengig(main).contains("ID3-Tags kopieren oder entfernen"));
  EXPECT_EQ(baum(media.path()), before);
}

// The single-field operation as set with the keys, on both tags of a file, each tag with its
// own fields; read back.
struct RFeldfall {
  const char* name;
  int quelle, vorgang, ziel;
  const char* vorschau;  // what the preview says the write does
  RFelder v1, v2;
};

void PrintTo(const RFeldfall& c, std::ostream* out) {
  *out << c.name;
}

class TagBatchField : public TagBatchPage, public ::testing::WithParamInterface<RFeldfall> {};

TEST_P(TagBatchField, AppliesToBothTags) {
  const RFeldfall& c = GetParam();
  const std::string datei = mitbeiden("a/one.mp3");
  TMainform main;
  auto* page = seite_(main);
  ASSERT_NE(page, nullptr);
  einzeltag(*page, c.quelle, c.vorgang, c.ziel);
  const auto preview = vorschau(page);
  ASSERT_EQ(preview.size(), 1u);
  EXPECT_EQ(preview.front().vorgang, vorgangstext(ROpArt::tags));
  EXPECT_EQ(preview.front().letzte, c.vorschau);
  ASSERT_TRUE(beginnen(page));
  TFileTags tags;
  ASSERT_TRUE(tags.loadfromfile(datei, true));
  EXPECT_EQ(einfach(tags), c.v1);
  EXPECT_EQ(erweitert(tags), c.v2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TagBatchField,
    ::testing::Values(RFeldfall{"DeleteTitle", 1, 0, -1, "Titel löschen",
                                RFelder{"7", "", "ABBA", "Album", "2026", "", ""},
                                RFelder{"", "", "Artist2", "Album2", "1999", "", "Kommentar2"}},
                      RFeldfall{"CopyArtistIntoComment", 2, 1, 6, "Artist kopieren in Kommentar",
                                RFelder{"7", "Waterloo", "ABBA", "Album", "2026", "", "ABBA"},
                                RFelder{"", "Titel2", "Artist2", "Album2", "1999", "", "Artist2"}},
                      RFeldfall{"MoveAlbumIntoTitle", 3, 2, 1, "Album verschieben in Titel",
                                RFelder{"7", "Album", "ABBA", "", "2026", "", ""},
                                RFelder{"", "Album2", "Artist2", "", "1999", "", "Kommentar2"}},
                      RFeldfall{
                          "SwapTitleAndArtist", 1, 3, 2, "Titel tauschen mit Artist",
                          RFelder{"7", "ABBA", "Waterloo", "Album", "2026", "", ""},
                          RFelder{"", "Artist2", "Titel2", "Album2", "1999", "", "Kommentar2"}}),
    [](const ::testing::TestParamInfo<RFeldfall>& info) { return std::string(info.param.name); });

// The settings the run takes: "UnicodeTagsErzeugen" for the text encoding of the advanced tag it
// writes, "ReplaceFileChar" for the characters of a cover type text no file name may hold.
struct REinstellungen {
  const char* name;
  bool unicode;
  const char* ersatz;
  char kodierung;  // the encoding byte of the title frame
  const char* covername;
};

void PrintTo(const REinstellungen& c, std::ostream* out) {
  *out << c.name;
}

class TagBatchSettings : public TagBatchPage,
                         public ::testing::WithParamInterface<REinstellungen> {};

TEST_P(TagBatchSettings, TakenFromTheSettings) {
  const REinstellungen& c = GetParam();
  const std::string datei = mitbeiden("a/one.mp3", {cover(8, png, "image/png")});
  settings().unicodetagserzeugen = c.unicode;
  settings().replacefilechar = c.ersatz;
  TMainform main;
  auto* page = seite_(main);
  bool fertig = false;
  if (page != nullptr) {
    ankreuzen(*page, {"tk_1to2", "tk_coverexport"});
    fertig = beginnen(page);
  }
  settings().unicodetagserzeugen = true;
  settings().replacefilechar = " ";
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(fertig);
  const std::string inhalt = test::readfile(datei);
  const std::size_t titel = inhalt.find("TIT2");
  ASSERT_NE(titel, std::string::npos);
  ASSERT_GT(inhalt.size(), titel + 10);
  EXPECT_EQ(inhalt[titel + 10], c.kodierung);
  EXPECT_EQ(test::readfile(media.file(std::string("a/") + c.covername)), png);
}

INSTANTIATE_TEST_SUITE_P(Cases, TagBatchSettings,
                         ::testing::Values(REinstellungen{"UnicodeBlank", true, " ", 1,
                                                          "one_CoverArtist performer.png"},
                                           REinstellungen{"AnsiUnderscore", false, "_", 0,
                                                          "one_CoverArtist_performer.png"}),
                         [](const ::testing::TestParamInfo<REinstellungen>& info) {
                           return std::string(info.param.name);
                         });

// Whole tags as ticked, on a file with both tags and two covers; read back.
struct RGanzfall {
  const char* name;
  std::vector<const char*> boxen;
  RFelder v1;          // the simple tag's fields
  bool v2;             // an advanced tag is in the file
  RFelder v2felder;    // its fields
  std::size_t covers;  // and covers
};

void PrintTo(const RGanzfall& c, std::ostream* out) {
  *out << c.name;
}

class TagBatchWhole : public TagBatchPage, public ::testing::WithParamInterface<RGanzfall> {};

TEST_P(TagBatchWhole, AsTicked) {
  const RGanzfall& c = GetParam();
  const std::string datei =
      mitbeiden("a/one.mp3", {cover(3, jpeg, "image/jpeg"), cover(4, png, "image/png")});
  TMainform main;
  auto* page = seite_(main);
  ASSERT_NE(page, nullptr);
  for (const char* box : c.boxen) ankreuzen(*page, {box});
  ASSERT_TRUE(beginnen(page));
  TFileTags tags;
  ASSERT_TRUE(tags.loadfromfile(datei, true));
  ASSERT_TRUE(tags.present(RTagArt::einfach));
  EXPECT_EQ(einfach(tags), c.v1);
  ASSERT_EQ(tags.present(RTagArt::erweitert), c.v2);
  if (!c.v2) return;
  EXPECT_EQ(erweitert(tags), c.v2felder);
  EXPECT_EQ(tags.advanced().Covers().size(), c.covers);
}

const RFelder v1vorher{"7", "Waterloo", "ABBA", "Album", "2026", "", ""};
const RFelder v2vorher{"", "Titel2", "Artist2", "Album2", "1999", "", "Kommentar2"};

INSTANTIATE_TEST_SUITE_P(
    Cases, TagBatchWhole,
    ::testing::Values(RGanzfall{"SimpleIntoAdvanced", {"tk_1to2"}, v1vorher, true, v1vorher, 2},
                      // An ID3v1 block stores an empty track as 0, and reads it back so.
                      RGanzfall{"AdvancedIntoSimpleThenRemoved",
                                {"tk_2to1", "tk_2kill"},
                                {"0", "Titel2", "Artist2", "Album2", "1999", "", "Kommentar2"},
                                false,
                                {},
                                0},
                      RGanzfall{"CoversRemoved", {"tk_Coverkill"}, v1vorher, true, v2vorher, 0}),
    [](const ::testing::TestParamInfo<RGanzfall>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kb::gui
