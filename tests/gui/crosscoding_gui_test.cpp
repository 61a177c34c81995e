#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "fingerprint/decoderconfig.h"
#include "foundation/settings.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"
#include "functions/organise/konvertierung.h"
#include "gui/organisesupport.h"
#include "pages/crosscodingseite.h"
#include "platform/sysinfo.h"
#include "processing/statusmodel.h"

// The conversion page driven as the user drives it: the controls as the encoder settings fill
// them, the check boxes, the start checks, and runs through a stand-in encoder (a shell script
// with the parameters of the FFmpeg preset) and through FFmpeg itself.
namespace kb::gui {
namespace {

constexpr const char* seite = "TDI_funktion_crosscoding";
constexpr const char* start = "b_crosscoding_start";
constexpr const char* keinencoder = "Es ist kein Encoder Konfiguriert, bitte Konfiguration prüfen!";
constexpr const char* frage = "Wollen die gewählte Funktion jetzt starten?";

// The lines of a text file ("" when it does not exist).
std::vector<std::string> zeilenvon(const std::string& datei) {
  std::vector<std::string> result;
  if (!fileexists(datei)) return result;
  const std::string text = test::readfile(datei);
  std::size_t anfang = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n') continue;
    result.push_back(text.substr(anfang, i - anfang));
    anfang = i + 1;
  }
  return result;
}

// Every entry of the status frame's log: the file, then ">" + the message, then an empty line.
std::vector<std::pair<std::string, std::string>> protokoll() {
  std::vector<std::pair<std::string, std::string>> result;
  const auto& log = statusframe().texts().log;
  for (std::size_t i = 0; i + 1 < log.size(); i += 3) result.emplace_back(log[i], log[i + 1]);
  return result;
}

// Chooses the item at `index` of an editable list with the arrow keys (Home belongs to its edit).
void pfeilwahl(QComboBox* list, int index) {
  list->setFocus();
  for (int k = 0; k < list->count(); ++k) QTest::keyClick(list, Qt::Key_Up);
  for (int k = 0; k < index; ++k) QTest::keyClick(list, Qt::Key_Down);
}

class CrosscodingPage : public TOrganisierTest {
 protected:
  void SetUp() override {
    TOrganisierTest::SetUp();
    encoder = werkzeug.file("encoder.sh");
    aufrufe = werkzeug.file("aufrufe.log");
    los = werkzeug.file("los");
    // Stand-in for FFmpeg: takes the preset's arguments (-loglevel quiet -i IN ... -y OUT),
    // writes "umgewandelt:" and the input into the output and records its arguments. An input
    // whose name holds "bad" gets half an output and exit code 1; one whose name holds "slow"
    // waits until the file "los" exists (at most 20 s).
    test::writefile(encoder,
                    "#!/bin/sh\n"
                    "printf '%s\\n' \"$*\" >> '" +
                        aufrufe +
                        "'\n"
                        "ein=''; aus=''\n"
                        "while [ $# -gt 0 ]; do\n"
                        "  case \"$1\" in -i) ein=\"$2\"; shift ;; esac\n"
                        "  aus=\"$1\"; shift\n"
                        "done\n"
                        "case \"$ein\" in *bad*) printf 'halb' > \"$aus\"; exit 1 ;; esac\n"
                        "case \"$ein\" in *slow*)\n"
                        "  n=0; while [ ! -e '" +
                        los +
                        "' ] && [ $n -lt 400 ]; do sleep 0.05; n=$((n+1)); done ;;\n"
                        "esac\n"
                        "{ printf 'umgewandelt:'; cat \"$ein\"; } > \"$aus\"\n");
    ASSERT_EQ(::chmod(encoder.c_str(), 0755), 0);
    ffmpegpreset(settings(), "/nicht/da/ffmpeg");
    settings().extencodercmd = "\"" + encoder + "\"";
  }

  TDI_funktion_crosscoding* seite_(TMainform& main) {
    return organisierseite<TDI_funktion_crosscoding>(main, seite, start);
  }
  QComboBox* liste(QWidget* page, const char* name) { return kind<QComboBox>(page, name); }
  QCheckBox* kasten(QWidget* page, const char* name) { return kind<QCheckBox>(page, name); }
  QLineEdit* feld(QWidget* page, const char* name) { return kind<QLineEdit>(page, name); }

  // "Beginnen", "Ja", and the information at the end of the run.
  std::string beginnen(QWidget* page) {
    const std::size_t told = texte(RKind::information).size();
    recorder->answer(mr::yes);
    klick(page, start);
    EXPECT_EQ(texte(RKind::confirmation), std::vector<std::string>{frage});
    EXPECT_TRUE(pollfor([&] { return texte(RKind::information).size() > told; }, 20000));
    EXPECT_TRUE(pollfor([] { return !pagehost::functionactive(); }));
    return texte(RKind::information).size() > told ? texte(RKind::information).back() : "";
  }

  test::TTempDir werkzeug;
  std::string encoder;
  std::string aufrufe;
  std::string los;
};

// The controls as the encoder settings fill them when the page is created.
struct RVorgabe {
  const char* name;
  std::function<void(RSettings&)> einstellen;
  QStringList formate, bitraten, samplingraten, kanaele;
  QString format, bitrate, samplingrate, kanal, startpunkt;
  bool warnung;
};

void PrintTo(const RVorgabe& c, std::ostream* out) {
  *out << c.name;
}

class CrosscodingDefaults : public CrosscodingPage,
                            public ::testing::WithParamInterface<RVorgabe> {};

TEST_P(CrosscodingDefaults, ControlsFromTheEncoderSettings) {
  const RVorgabe& c = GetParam();
  make("a/one.mp3", "eins");
  c.einstellen(settings());
  TMainform main;
  auto* page = seite_(main);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(pollfor([&] {
    return main.findChild<QGroupBox*>("grpMain")->title() ==
           "Dateien umwandeln / Formatkonvertierung";
  }));
  // The warning comes once when the page opens; the page stays usable.
  if (c.warnung) {
    EXPECT_TRUE(pollfor([&] { return !texte(RKind::warning).empty(); }));
  }
  QTest::qWait(50);
  EXPECT_EQ(texte(RKind::warning),
            c.warnung ? std::vector<std::string>{keinencoder} : std::vector<std::string>{});
  EXPECT_TRUE(page->isEnabled());
  EXPECT_TRUE(kind<QPushButton>(page, start)->isEnabled());

  for (const auto& [name, items, gewaehlt] :
       {std::tuple{"edOutputformat", c.formate, c.format},
        std::tuple{"edBitrate", c.bitraten, c.bitrate},
        std::tuple{"edSamplingrate", c.samplingraten, c.samplingrate},
        std::tuple{"edChannels", c.kanaele, c.kanal}}) {
    auto* list = liste(page, name);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isEditable()) << name;
    EXPECT_EQ(eintraege(list), items) << name;
    EXPECT_EQ(list->currentText(), gewaehlt) << name;
  }
  EXPECT_EQ(feld(page, "edOffset")->text(), c.startpunkt);
}

const QStringList presetformate = {"wav", "mp3", "ogg", "flac", "aac", "wma"};

INSTANTIATE_TEST_SUITE_P(
    Cases, CrosscodingDefaults,
    ::testing::Values(
        RVorgabe{"FfmpegPreset",
                 [](RSettings&) {},
                 presetformate,
                 {"128k", "256k", "320k"},
                 {"22050", "44100", "48000"},
                 {"1", "2"},
                 "mp3",
                 "256k",
                 "44100",
                 "2",
                 "00:00:00.00",
                 false},
        // The last item that contains the preselection wins, whatever its letter case; a
        // trailing ";" adds no item, an inner empty one is kept; without a match none is chosen.
        RVorgabe{"LastMatchWins",
                 [](RSettings& s) {
                   s.extencoderformats = " MP3;ogg;Mp3-VBR; ";
                   s.extencoderauswahlbitrate = "256k;1256k;64k";
                   s.extencoderauswahlsamplingrate = "8000;22050";
                   s.extencoderauswahlchannels = "2;;12;1";
                   s.extencoderauswahloffset = "5";
                 },
                 {"MP3", "ogg", "Mp3-VBR"},
                 {"256k", "1256k", "64k"},
                 {"8000", "22050"},
                 {"2", "", "12", "1"},
                 "Mp3-VBR",
                 "1256k",
                 "",
                 "12",
                 "5",
                 false},
        RVorgabe{"NoEncoderCommand",
                 [](RSettings& s) { s.extencodercmd = "  "; },
                 presetformate,
                 {"128k", "256k", "320k"},
                 {"22050", "44100", "48000"},
                 {"1", "2"},
                 "mp3",
                 "256k",
                 "44100",
                 "2",
                 "00:00:00.00",
                 true},
        RVorgabe{"NoBitrates",
                 [](RSettings& s) { s.extencoderauswahlbitrate = " "; },
                 presetformate,
                 {},
                 {"22050", "44100", "48000"},
                 {"1", "2"},
                 "mp3",
                 "",
                 "44100",
                 "2",
                 "00:00:00.00",
                 true},
        // A fresh configuration has no encoder at all.
        RVorgabe{"NothingConfigured",
                 [](RSettings& s) {
                   for (std::string* text :
                        {&s.extencodercmd, &s.extencoderformats, &s.extencoderauswahlbitrate,
                         &s.extencoderauswahlsamplingrate, &s.extencoderauswahlchannels,
                         &s.extencoderauswahloffset})
                     text->clear();
                 },
                 {},
                 {},
                 {},
                 {},
                 "",
                 "",
                 "",
                 "",
                 "",
                 true}),
    [](const ::testing::TestParamInfo<RVorgabe>& info) { return std::string(info.param.name); });

TEST_F(CrosscodingPage, TextsAndCaptions) {
  make("a/one.mp3", "eins");
  TMainform main;
  auto* page = seite_(main);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(zeigt(page,
                    "Diese Funktion ermöglicht es Dateien in verschiedene Formate Umzuwandeln. "
                    "Dies ist manchmal nötig da nicht alle Abspielgeräte mit allen Formaten "
                    "korrekt umgehen können. Zusätzlich können noch einige Einstellungen am "
                    "Zielformat vorgenommen werden. Die Originaldatei bleibt unverändert."));
  EXPECT_TRUE(zeigt(page, "Ausgabeformat:"));
  EXPECT_TRUE(zeigt(page, "Ausgabeverzeichnis:"));
  bool weitere = false;
  for (const QGroupBox* box : page->findChildren<QGroupBox*>())
    weitere = weitere || box->title() == "Weitere Einstellungen:";
  EXPECT_TRUE(weitere);
  for (const auto& [name, text, an] :
       {std::tuple{"cbDestpath", "Quellverzeichnis der Mediendateien", true},
        std::tuple{"cbBitrate", "Bitrate", true},
        std::tuple{"cbSamplingrate", "Samplingrate", false},
        std::tuple{"cbChannels", "Kanalanzahl ", false},
        std::tuple{"cbOffset", "Startpunkt ", false}}) {
    auto* box = kasten(page, name);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), text) << name;
    EXPECT_EQ(box->isChecked(), an) << name;
  }
  EXPECT_EQ(kind<QPushButton>(page, "btndestpfadwaehlen")->text(), "Wählen");
  EXPECT_EQ(kind<QPushButton>(page, start)->text(), "Beginnen");
  EXPECT_TRUE(feld(page, "edDestpath")->text().isEmpty());
  // The page fits the main window: nothing of it is cut.
  EXPECT_LE(page->minimumSizeHint().width(), page->width());
  EXPECT_LE(page->minimumSizeHint().height(), page->height());
}

// Each check box enables its field (greyed in the window's colour while disabled); the output
// folder's box works the other way round, also for "Wählen", which opens the folder chooser at
// the edit's text and puts the chosen folder with a trailing "/" into it.
TEST_F(CrosscodingPage, CheckBoxesEnableTheirFieldsAndTheFolderIsChosen) {
  make("a/one.mp3", "eins");
  TMainform main;
  auto* page = seite_(main);
  ASSERT_NE(page, nullptr);
  const auto grau = [](const QWidget* w) {
    return !w->isEnabled() &&
           w->palette().color(QPalette::Base) == w->palette().color(QPalette::Window);
  };
  const auto frei = [](const QWidget* w) {
    return w->isEnabled() && w->palette().color(QPalette::Base) == QPalette().color(QPalette::Base);
  };
  for (const auto& [box, feldname] :
       {std::pair{"cbBitrate", "edBitrate"}, std::pair{"cbSamplingrate", "edSamplingrate"},
        std::pair{"cbChannels", "edChannels"}, std::pair{"cbOffset", "edOffset"}}) {
    auto* b = kasten(page, box);
    auto* f = kind<QWidget>(page, feldname);
    ASSERT_TRUE(b && f);
    EXPECT_EQ(frei(f), b->isChecked()) << feldname;
    EXPECT_EQ(grau(f), !b->isChecked()) << feldname;
    for (int k = 0; k < 2; ++k) {
      boxklick(b);
      EXPECT_EQ(frei(f), b->isChecked()) << feldname;
      EXPECT_EQ(grau(f), !b->isChecked()) << feldname;
    }
  }

  auto* quelle = kasten(page, "cbDestpath");
  auto* edit = feld(page, "edDestpath");
  auto* waehlen = kind<QPushButton>(page, "btndestpfadwaehlen");
  ASSERT_TRUE(quelle && edit && waehlen);
  EXPECT_TRUE(grau(edit));
  EXPECT_FALSE(waehlen->isEnabled());
  boxklick(quelle);
  EXPECT_FALSE(quelle->isChecked());
  EXPECT_TRUE(frei(edit));
  EXPECT_TRUE(waehlen->isEnabled());

  // The folder chooser the other pages use: it starts at the edit's folder; the user enters the
  // folder in one go (as pasted: the dialog's completion acts on every typed character) and
  // presses Enter.
  eintippen(edit, qs(media.path()));
  QString startordner;
  TModal<QFileDialog> wahl([&](QFileDialog& dialog) {
    startordner = dialog.directory().absolutePath();
    auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setFocus();
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::sendKeyEvent(QTest::Click, name, Qt::Key_unknown, qs(target.path()), Qt::NoModifier);
    QTest::keyClick(name, Qt::Key_Return);
  });
  QTest::mouseClick(waehlen, Qt::LeftButton);
  EXPECT_TRUE(wahl.done());
  EXPECT_EQ(startordner, QDir(qs(media.path())).absolutePath());
  EXPECT_EQ(edit->text(), qs(target.path() + "/"));
  // Cancelled, the edit keeps its folder.
  TModal<QFileDialog> abbruch(
      [&](QFileDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
  QTest::mouseClick(waehlen, Qt::LeftButton);
  EXPECT_TRUE(abbruch.done());
  EXPECT_EQ(edit->text(), qs(target.path() + "/"));

  boxklick(quelle);
  EXPECT_TRUE(quelle->isChecked());
  EXPECT_TRUE(grau(edit));
  EXPECT_FALSE(waehlen->isEnabled());
  // The folder stays in the edit, but a run with the box checked goes beside the sources.
  EXPECT_EQ(edit->text(), qs(target.path() + "/"));
  EXPECT_FALSE(page->optionen().ausgabeordner.has_value());
}

// A refused start: the check's message, no question, nothing converted and the function
// released.
struct RPruefung {
  const char* name;
  std::function<void(RSettings&)> einstellen;
  std::function<void(QWidget&)> bedienen;
  TRecordingMessages::RKind art;
  const char* text;
};

void PrintTo(const RPruefung& c, std::ostream* out) {
  *out << c.name;
}

class CrosscodingStartCheck : public CrosscodingPage,
                              public ::testing::WithParamInterface<RPruefung> {};

TEST_P(CrosscodingStartCheck, RefusesWithTheMessageOfTheCheck) {
  const RPruefung& c = GetParam();
  make("a/one.mp3", "eins");
  make("a/two.wav", "zwei");
  if (c.einstellen) c.einstellen(settings());
  TMainform main;
  auto* page = seite_(main);
  ASSERT_NE(page, nullptr);
  QTest::qWait(50);
  c.bedienen(*page);
  const auto before = baum(media.path());
  const std::size_t told = texte(c.art).size();
  klick(page, start);
  ASSERT_EQ(texte(c.art).size(), told + 1);
  EXPECT_EQ(texte(c.art).back(), c.text);
  EXPECT_TRUE(texte(RKind::confirmation).empty());
  EXPECT_FALSE(pagehost::functionactive());
  EXPECT_TRUE(page->isEnabled());
  EXPECT_EQ(pagehost::currentpage(seite), page);
  QTest::qWait(100);
  EXPECT_EQ(baum(media.path()), before);
  EXPECT_FALSE(fileexists(aufrufe));
}

// Types into the edit or the editable list `name` of the page.
void tippen(QWidget& page, const char* name, const QString& text) {
  if (auto* list = page.findChild<QComboBox*>(name))
    eintippen(list->lineEdit(), text);
  else
    eintippen(page.findChild<QLineEdit*>(name), text);
}
void ankreuzen(QWidget& page, const char* name) {
  boxklick(page.findChild<QCheckBox*>(name));
}

constexpr auto warnung = TRecordingMessages::RKind::warning;
constexpr const char* leerparameter = "Bitte gewählte Paramter ausfüllen!";

INSTANTIATE_TEST_SUITE_P(
    Cases, CrosscodingStartCheck,
    ::testing::Values(
        RPruefung{"NoFormat", nullptr, [](QWidget& page) { tippen(page, "edOutputformat", ""); },
                  warnung, "Es muss ein Ausgabeformat gewählt werden!"},
        RPruefung{"BlankFormat", nullptr,
                  [](QWidget& page) { tippen(page, "edOutputformat", "  "); }, warnung,
                  "Es muss ein Ausgabeformat gewählt werden!"},
        RPruefung{"SlashInFormat", nullptr,
                  [](QWidget& page) { tippen(page, "edOutputformat", "../ogg"); }, warnung,
                  "Das Ausgabeformat darf kein \"/\" enthalten!"},
        RPruefung{"OutputFolderEmpty", nullptr,
                  [](QWidget& page) { ankreuzen(page, "cbDestpath"); }, warnung,
                  "Es muss ein Ausgabeverzeichnis gewählt werden oder die Option deaktiviert "
                  "werden!"},
        RPruefung{"BitrateEmpty", nullptr, [](QWidget& page) { tippen(page, "edBitrate", ""); },
                  warnung, leerparameter},
        RPruefung{"OffsetEmpty", nullptr,
                  [](QWidget& page) {
                    ankreuzen(page, "cbOffset");
                    tippen(page, "edOffset", "");
                  },
                  warnung, leerparameter},
        // A list whose items hold no "2": nothing is chosen.
        RPruefung{"ChannelsWithoutChoice",
                  [](RSettings& s) { s.extencoderauswahlchannels = "mono;stereo"; },
                  [](QWidget& page) { ankreuzen(page, "cbChannels"); }, warnung, leerparameter},
        // The page opened with the warning and stayed usable; the start refuses.
        RPruefung{"NoEncoderCommand", [](RSettings& s) { s.extencodercmd.clear(); },
                  [](QWidget&) {}, warnung, keinencoder}),
    [](const ::testing::TestParamInfo<RPruefung>& info) { return std::string(info.param.name); });

// Without a media file to work on, the start informs and goes no further.
TEST_F(CrosscodingPage, NoFilesInforms) {
  make("a/liesmich.txt", "kein Medium");
  TMainform main;
  auto* page = seite_(main);
  ASSERT_NE(page, nullptr);
  const auto before = baum(media.path());
  klick(page, start);
  EXPECT_EQ(texte(RKind::information),
            std::vector<std::string>{
                "Es muß mindestens ein zu bearbeitendes Laufwerk angegeben werden!"});
  EXPECT_TRUE(texte(RKind::confirmation).empty());
  EXPECT_FALSE(pagehost::functionactive());
  EXPECT_EQ(baum(media.path()), before);
  EXPECT_FALSE(fileexists(aufrufe));
}

// "Nein" to the question: nothing is converted and the function is released.
TEST_F(CrosscodingPage, NoToTheQuestionConvertsNothing) {
  make("a/one.mp3", "eins");
  make("a/two.wav", "zwei");
  TMainform main;
  auto* page = seite_(main);
  ASSERT_NE(page, nullptr);
  const auto before = baum(media.path());
  recorder->answer(mr::no);
  klick(page, start);
  EXPECT_EQ(texte(RKind::confirmation), std::vector<std::string>{frage});
  QTest::qWait(200);
  EXPECT_FALSE(pagehost::functionactive());
  EXPECT_TRUE(page->isEnabled());
  EXPECT_TRUE(texte(RKind::information).empty());
  EXPECT_EQ(baum(media.path()), before);
  EXPECT_FALSE(fileexists(aufrufe));
}

// The defaults (mp3, 256k): every file gets its output beside it, whatever its name holds; the
// mp3 itself would be its own output and is skipped with its log entry. The sources stay as they
// were.
TEST_F(CrosscodingPage, ConvertsBesideTheSources) {
  make("a/one.mp3", "eins");
  make("a/two.wav", "zwei");
  make("a/sub/three.flac", "drei");
  make("a/-100%Oldies \"live\" %o.wav", "vier");
  TMainform main;
  auto* page = seite_(main);
  ASSERT_NE(page, nullptr);
  const auto before = baum(media.path());
  EXPECT_EQ(beginnen(page), "Fertig!\n3 umgewandelt, 1 übersprungen, 0 fehlgeschlagen");
  EXPECT_TRUE(texte(RKind::warning).empty());

  auto after = baum(media.path());
  for (const auto& [ausgabe, inhalt] :
       {std::pair{"a/two.mp3", "umgewandelt:zwei"},
        std::pair{"a/sub/three.mp3", "umgewandelt:drei"},
        std::pair{"a/-100%Oldies \"live\" %o.mp3", "umgewandelt:vier"}}) {
    EXPECT_EQ(after[media.file(ausgabe)], inhalt) << ausgabe;
    after.erase(media.file(ausgabe));
  }
  EXPECT_EQ(after, before);  // sources byte for byte, no temporary file left

  // Only the bitrate was chosen.
  const auto lines = zeilenvon(aufrufe);
  ASSERT_EQ(lines.size(), 3u);
  for (const std::string& line : lines) {
    EXPECT_TRUE(line.starts_with("-loglevel quiet -i " + media.file("a/"))) << line;
    EXPECT_NE(line.find(" -b:a 256k -y "), std::string::npos) << line;
    for (const char* nicht : {"-ar", "-ac", "-ss"})
      EXPECT_EQ(line.find(nicht), std::string::npos) << line;
  }
  EXPECT_EQ(protokoll(),
            (std::vector<std::pair<std::string, std::string>>{
                {media.file("a/one.mp3"),
                 ">Ausgabedatei ist gleich der Eingabedatei, Datei wird übersprungen."}}));
  EXPECT_EQ(trim(statusframe().texts().aktion), "Abgeschlossen");
  EXPECT_FALSE(pagehost::functionactive());
  EXPECT_TRUE(page->isEnabled());
  EXPECT_EQ(pagehost::currentpage(seite), page);
}

// Another format typed, the output folder chosen, more parameters ticked and their values
// chosen by keys: the outputs go into the folder, each parameter as chosen.
TEST_F(CrosscodingPage, ConvertsIntoTheChosenFolder) {
  make("a/one.mp3", "eins");
  make("a/sub/two.wav", "zwei");
  TMainform main;
  auto* page = seite_(main);
  ASSERT_NE(page, nullptr);
  tippen(*page, "edOutputformat", " ogg ");
  boxklick(kasten(page, "cbDestpath"));
  eintippen(feld(page, "edDestpath"), qs(target.path()));
  boxklick(kasten(page, "cbBitrate"));
  boxklick(kasten(page, "cbSamplingrate"));
  pfeilwahl(liste(page, "edSamplingrate"), 2);
  boxklick(kasten(page, "cbChannels"));
  pfeilwahl(liste(page, "edChannels"), 0);
  boxklick(kasten(page, "cbOffset"));
  eintippen(feld(page, "edOffset"), "00:00:01.50");
  const auto before = baum(media.path());
  EXPECT_EQ(beginnen(page), "Fertig!\n2 umgewandelt, 0 übersprungen, 0 fehlgeschlagen");

  EXPECT_EQ(baum(media.path()), before);
  EXPECT_EQ(baum(target.path()),
            (std::map<std::string, std::string>{{target.file("one.ogg"), "umgewandelt:eins"},
                                                {target.file("two.ogg"), "umgewandelt:zwei"}}));
  const auto lines = zeilenvon(aufrufe);
  ASSERT_EQ(lines.size(), 2u);
  for (const std::string& line : lines) {
    EXPECT_NE(line.find(" -ar 48000 -ac 1 -ss 00:00:01.50 -y " + target.path() + "/"),
              std::string::npos)
        << line;
    EXPECT_EQ(line.find("-b:a"), std::string::npos) << line;
  }
  EXPECT_TRUE(protokoll().empty());
}

// An encoder that fails for a file (half an output, exit code 1): that file gets no output, an
// earlier file of the output's name stays as it was, the others are converted, and each failure
// is in the status frame's log.
TEST_F(CrosscodingPage, AFailingFileLeavesNoOutputAndTheOthersAreConverted) {
  make("a/good.mp3", "gut");
  make("a/bad.mp3", "schlecht");
  make("a/sub/bad2.wav", "auch schlecht");
  test::writefile(target.file("bad.ogg"), "frueheres Ergebnis");
  TMainform main;
  auto* page = seite_(main);
  ASSERT_NE(page, nullptr);
  pfeilwahl(liste(page, "edOutputformat"), 2);
  EXPECT_EQ(liste(page, "edOutputformat")->currentText(), "ogg");
  boxklick(kasten(page, "cbDestpath"));
  eintippen(feld(page, "edDestpath"), qs(target.path() + "/"));
  const auto before = baum(media.path());
  EXPECT_EQ(beginnen(page), "Fertig!\n1 umgewandelt, 0 übersprungen, 2 fehlgeschlagen");

  EXPECT_EQ(baum(media.path()), before);
  EXPECT_EQ(baum(target.path()),
            (std::map<std::string, std::string>{{target.file("good.ogg"), "umgewandelt:gut"},
                                                {target.file("bad.ogg"), "frueheres Ergebnis"}}));
  EXPECT_EQ(zeilenvon(aufrufe).size(), 3u);
  auto log = protokoll();
  std::sort(log.begin(), log.end());
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].first, media.file("a/bad.mp3"));
  EXPECT_EQ(log[1].first, media.file("a/sub/bad2.wav"));
  for (const auto& [datei, meldung] : log)
    EXPECT_TRUE(meldung.starts_with(">Dateikonvertierung fehlgeschlagen: ")) << meldung;
  // The frame stays open so that the log can be read.
  EXPECT_TRUE(statusframe().texts().buttonisok);
}

// "Abbrechen" in the status frame: the encoders at work finish their files and no other file
// starts; the user is told how many were converted and the function is released, ready for the
// next start.
TEST_F(CrosscodingPage, AbortStopsAfterTheFilesAtWork) {
  // More files than workers, so that some are still waiting when the user aborts.
  const int anzahl = cpucount() + 2;
  for (int k = 0; k < anzahl; ++k) make("a/slow" + std::to_string(k) + ".wav", std::to_string(k));
  TMainform main;
  auto* page = seite_(main);
  ASSERT_NE(page, nullptr);
  const auto before = baum(media.path());
  recorder->answer(mr::yes);
  klick(page, start);
  ASSERT_TRUE(pollfor([&] { return !zeilenvon(aufrufe).empty(); }));
  auto* abbruch = statusframewindow().findChild<QPushButton*>("btnAbbruchSchliessen");
  ASSERT_NE(abbruch, nullptr);
  ASSERT_TRUE(abbruch->isVisible());
  QTest::mouseClick(abbruch, Qt::LeftButton);
  test::writefile(los, "");
  ASSERT_TRUE(pollfor([] { return !pagehost::functionactive(); }, 30000));

  const auto lines = zeilenvon(aufrufe);
  EXPECT_LT(lines.size(), static_cast<std::size_t>(anzahl));
  // The frame went with the click; the run counted what the encoders finished.
  EXPECT_FALSE(statusframewindow().isVisible());
  EXPECT_EQ(konvertierung().stand().umgewandelt, static_cast<int>(lines.size()));
  EXPECT_EQ(konvertierung().stand().uebersprungen + konvertierung().stand().fehlgeschlagen, 0);
  // The frame and its log are gone: the counts come as a message.
  EXPECT_EQ(texte(RKind::information),
            std::vector<std::string>{"Abgebrochen\n" + std::to_string(lines.size()) +
                                     " umgewandelt, 0 übersprungen, 0 fehlgeschlagen"});
  EXPECT_TRUE(page->isEnabled());
  // Each file an encoder started is converted; the sources are as they were.
  auto after = baum(media.path());
  for (int k = 0; k < anzahl; ++k) {
    const std::string quelle = media.file("a/slow" + std::to_string(k) + ".wav");
    const bool begonnen = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.find(" -i " + quelle + " ") != std::string::npos;
    });
    const std::string ausgabe = media.file("a/slow" + std::to_string(k) + ".mp3");
    EXPECT_EQ(after.count(ausgabe), begonnen ? 1u : 0u) << ausgabe;
    if (begonnen) {
      EXPECT_EQ(after[ausgabe], "umgewandelt:" + std::to_string(k));
    }
    after.erase(ausgabe);
  }
  EXPECT_EQ(after, before);

  // A new start after the abort runs through: every file converted (the earlier outputs
  // replaced).
  recorder->answer(mr::yes);
  klick(page, start);
  EXPECT_TRUE(pollfor([&] { return texte(RKind::information).size() == 2; }, 30000));
  EXPECT_EQ(texte(RKind::information).back(), "Fertig!\n" + std::to_string(anzahl) +
                                                  " umgewandelt, 0 übersprungen, 0 fehlgeschlagen");
  for (int k = 0; k < anzahl; ++k)
    EXPECT_EQ(test::readfile(media.file("a/slow" + std::to_string(k) + ".mp3")),
              "umgewandelt:" + std::to_string(k));
}

// The real FFmpeg of the preset converts a generated WAV to Ogg through the page: the output is
// an Ogg stream of the source's length, the source unchanged.
TEST_F(CrosscodingPage, ConvertsWithFfmpeg) {
  if (programonpath("ffmpeg").empty()) GTEST_SKIP() << "no ffmpeg on PATH";
  std::string samples;
  for (int i = 0; i < 44100; ++i) {
    const int wert = static_cast<int>(8000 * std::sin(2 * std::numbers::pi * 440 * i / 44100.0));
    samples += test::le16(wert) + test::le16(wert);
  }
  const std::string wav = make("a/ton.wav", test::pcmwav(2, 16, 44100, samples));
  ffmpegpreset(settings(), ffmpegprogram());
  TMainform main;
  auto* page = seite_(main);
  ASSERT_NE(page, nullptr);
  QTest::qWait(50);
  EXPECT_TRUE(texte(RKind::warning).empty());
  pfeilwahl(liste(page, "edOutputformat"), 2);
  ASSERT_EQ(liste(page, "edOutputformat")->currentText(), "ogg");
  const auto before = baum(media.path());
  EXPECT_EQ(beginnen(page), "Fertig!\n1 umgewandelt, 0 übersprungen, 0 fehlgeschlagen");

  const std::string ogg = media.file("a/ton.ogg");
  ASSERT_TRUE(fileexists(ogg));
  EXPECT_EQ(test::readfile(ogg).substr(0, 4), "OggS");
  auto after = baum(media.path());
  after.erase(ogg);
  EXPECT_EQ(after, before);
  if (test::havetool("ffprobe")) {
    const double dauer = std::atof(test::runtool({"ffprobe", "-v", "error", "-show_entries",
                                                  "format=duration", "-of", "csv=p=0", ogg})
                                       .c_str());
    EXPECT_NEAR(dauer, 1.0, 0.01);
  }
}

}  // namespace
}  // namespace kb::gui
