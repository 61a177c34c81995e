/*
 * Tests the conversion function from choice lists and output names up to whole runs on worker
 * threads. `konvertiervorlage` builds a command template from settings filled by `ffmpegpreset`,
 * and `pruefekonvertierung` checks a start. `konvertierplan` turns each file of `ar_Dateien` into
 * a planned item with an output and a reason to skip, `konvertiere` runs one item under a time
 * limit, and `konvertierung().start` runs them all. The fixture writes sources into a temporary
 * folder and appends them to `ar_Dateien`, and it uses a shell script as the encoder so each test
 * controls what the encoder does. Run tests swap in a loop dispatcher and recorded messages, then
 * pump until the end hook fires and no worker is active.
 */
#include "functions/organise/konvertierung.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fingerprint/decoderconfig.h"
#include "foundation/dispatcher.h"
#include "foundation/fileprimitives.h"
#include "foundation/recordingmessages.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"
#include "platform/process.h"
#include "processing/executer.h"
#include "processing/statusmodel.h"
#include "support/testsupport.h"
#include "tables/workinglists.h"

namespace kb {
namespace {

using Args = std::vector<std::string>;

// Entries are split at ';' and trimmed: a trailing empty entry is dropped, an inner one is kept,
// and blank text gives none. The chosen index is the last entry containing the preselection,
// case-insensitively, so "256" picks "1256k" at index 1. An empty preselection or no match gives
// −1.
TEST(Konvertierung, ChoiceListsSelectTheLastItemContainingThePreselection) {
  struct Case {
    const char* text;
    const char* vorwahl;
    std::vector<std::string> eintraege;
    int gewaehlt;
  } const cases[] = {
      {"128k;256k;320k", "256", {"128k", "256k", "320k"}, 1},
      {"128k;256k;320k;", "256", {"128k", "256k", "320k"}, 1},
      {" 1;2 ", "2", {"1", "2"}, 1},
      {"256k;1256k", "256", {"256k", "1256k"}, 1},
      {"wav;MP3;ogg", "mp3", {"wav", "MP3", "ogg"}, 1},
      {"a;;b", "", {"a", "", "b"}, -1},
      {"22050;48000", "44100", {"22050", "48000"}, -1},
      {"   ", "mp3", {}, -1},
  };
  for (const auto& c : cases) {
    const RAuswahl a = auswahlliste(c.text, c.vorwahl);
    EXPECT_EQ(a.eintraege, c.eintraege) << c.text;
    EXPECT_EQ(a.gewaehlt, c.gewaehlt) << c.text;
  }
}

// The format is trimmed and a leading dot dropped. Only the last extension of the file name is
// replaced, so a dot in the folder "Disc.2" is not one and the format is appended. The output
// folder is trimmed and its trailing slash ignored, so "/" gives "/x.wav".
TEST(Konvertierung, OutputNames) {
  struct Case {
    const char* quelle;
    const char* format;
    const char* ordner;
    const char* ausgabe;
  } const cases[] = {
      {"/m/x.mp3", "ogg", "", "/m/x.ogg"},
      {"/m/x.mp3", " ogg ", "", "/m/x.ogg"},
      {"/m/x.mp3", ".ogg", "", "/m/x.ogg"},
      {"/m/a.b.mp3", "flac", "", "/m/a.b.flac"},
      {"/m/Disc.2/track", "ogg", "", "/m/Disc.2/track.ogg"},
      {"/m/x.mp3", "ogg", "/out", "/out/x.ogg"},
      {"/m/x.mp3", "ogg", " /out/ ", "/out/x.ogg"},
      {"/m/Disc.2/track", "ogg", "/out", "/out/track.ogg"},
      {"/x.mp3", "wav", "/", "/x.wav"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ausgabedatei(c.quelle, c.format, c.ordner), c.ausgabe) << c.quelle << c.ordner;
}

TEST(Konvertierung, TheTemplateOfThePresetsWithTheChosenParameters) {
  RSettings s;
  ffmpegpreset(s, "/usr/bin/ffmpeg");
  RKonvertierOptionen o;
  o.format = "ogg";
  o.bitrate = "256k";
  EXPECT_EQ(konvertiervorlage(s, o),
            "\"/usr/bin/ffmpeg\" -loglevel quiet -i \"%i\" -b:a 256k -y \"%o\"");
  o.samplingrate = "44100";
  o.kanaele = "2";
  o.startpunkt = "00:00:10.00";
  // Sample rate, channels and start point come between the bitrate and -y, each as its own
  // argument.
  EXPECT_EQ(splitcommandline(konvertiervorlage(s, o)),
            (Args{"/usr/bin/ffmpeg", "-loglevel", "quiet", "-i", "%i", "-b:a", "256k", "-ar",
                  "44100", "-ac", "2", "-ss", "00:00:10.00", "-y", "%o"}));
}

// `pruefekonvertierung` returns nothing when a start may proceed, else a message with `text` and
// `warnung`. An empty file list is checked first.
TEST(Konvertierung, StartChecksInTheirOrder) {
  ar_Dateien_init();
  RSettings s;
  ffmpegpreset(s, "/usr/bin/ffmpeg");
  RKonvertierOptionen gut;
  gut.format = "ogg";
  gut.bitrate = "256k";
  EXPECT_EQ(pruefekonvertierung(ar_Dateien(), s, gut)->text,
            "Es muß mindestens ein zu bearbeitendes Laufwerk angegeben werden!");
  appendopenlastrow(ar_Dateien(), "/m/a.mp3");
  EXPECT_FALSE(pruefekonvertierung(ar_Dateien(), s, gut));

  struct Case {
    std::function<void(RSettings&, RKonvertierOptionen&)> aendern;
    const char* text;
  } const cases[] = {
      {[](RSettings& s, RKonvertierOptionen&) { s.extencodercmd = " "; },
       "Es ist kein Encoder Konfiguriert, bitte Konfiguration prüfen!"},
      {[](RSettings&, RKonvertierOptionen& o) { o.format = "  "; },
       "Es muss ein Ausgabeformat gewählt werden!"},
      {[](RSettings&, RKonvertierOptionen& o) { o.format = "../ogg"; },
       "Das Ausgabeformat darf kein \"/\" enthalten!"},
      {[](RSettings&, RKonvertierOptionen& o) { o.ausgabeordner = ""; },
       "Es muss ein Ausgabeverzeichnis gewählt werden oder die Option deaktiviert werden!"},
      {[](RSettings&, RKonvertierOptionen& o) { o.kanaele = " "; },
       "Bitte gewählte Paramter ausfüllen!"},
      {[](RSettings&, RKonvertierOptionen& o) { o.startpunkt = ""; },
       "Bitte gewählte Paramter ausfüllen!"},
  };
  for (const auto& c : cases) {
    // Each case starts from the passing settings and changes exactly one thing, so its message
    // shows which check fires.
    RSettings s2 = s;
    RKonvertierOptionen o = gut;
    c.aendern(s2, o);
    const auto fehler = pruefekonvertierung(ar_Dateien(), s2, o);
    ASSERT_TRUE(fehler) << c.text;
    EXPECT_EQ(fehler->text, c.text);
    // Every case below is reported as a warning.
    EXPECT_TRUE(fehler->warnung);
  }
  RSettings ohne;
  // Default settings count as incomplete, the preset completes them, and clearing the channel
  // choice makes them incomplete again.
  EXPECT_TRUE(encoderunvollstaendig(ohne));
  EXPECT_FALSE(encoderunvollstaendig(s));
  s.extencoderauswahlchannels.clear();
  EXPECT_TRUE(encoderunvollstaendig(s));
}

// A folder of sources and an encoder script that the run calls the way FFmpeg is called:
// "sh SCRIPT -i IN -y OUT".
class Konvertieren : public ::testing::Test {
 protected:
  void SetUp() override { ar_Dateien_init(); }

  // Creates the parent folder, writes the content and appends the path to the list, so the plan
  // follows the order of these calls.
  std::string quelle(const std::string& name, const std::string& inhalt = "audio data") {
    const std::string pfad = dir.file(name);
    forcefolder(ordnervon(pfad));
    test::writefile(pfad, inhalt);
    appendopenlastrow(ar_Dateien(), pfad);
    return pfad;
  }

  // The template for an encoder whose body is `skript` ($2 the input, $4 the output).
  std::string encoder(const std::string& skript) {
    // Every call rewrites the same script path, so the template in use always runs the script
    // written last.
    const std::string pfad = werkzeug.file("enc.sh");
    test::writefile(pfad, skript);
    return "sh \"" + pfad + "\" -i \"%i\" -y \"%o\"";
  }

  std::vector<RKonvertierPosten> plan(const std::string& vorlage, RKonvertierOptionen o = {}) {
    if (o.format.empty()) o.format = "ogg";
    return konvertierplan(ar_Dateien(), vorlage, o);
  }

  // Entries of a folder whose names start with a dot: a left temporary folder.
  static std::vector<std::string> versteckte(const std::string& ordner) {
    std::vector<std::string> namen;
    for (const auto& e : std::filesystem::directory_iterator(ordner)) {
      const std::string name = e.path().filename().string();
      // Anything left here shows that a conversion kept a temporary entry in the output folder.
      if (name[0] == '.') namen.push_back(name);
    }
    return namen;
  }

  test::TTempDir dir;
  test::TTempDir werkzeug;
};

// The names hold a space, quotes, a leading dash, a '%' and the placeholders "%o%i" themselves.
// Each must reach the encoder as a single argument, with no placeholder inside a name replaced.
TEST_F(Konvertieren, NamesReachTheEncoderAsOneArgumentEach) {
  const std::string namen[] = {"a b.mp3", "say \"hi\".mp3", "-x.mp3", "100%Oldies.mp3",
                               "a%o%i.mp3"};
  for (const auto& n : namen) quelle(n);
  RSettings s;
  ffmpegpreset(s, "/usr/bin/ffmpeg");
  RKonvertierOptionen o;
  o.format = "ogg";
  const auto p = plan(konvertiervorlage(s, o), o);
  ASSERT_EQ(p.size(), std::size(namen));
  for (std::size_t i = 0; i < p.size(); ++i) {
    const std::string q = dir.path() + "/" + namen[i];
    EXPECT_EQ(p[i].quelle, q);
    EXPECT_TRUE(p[i].grund.empty()) << p[i].grund;
    // The output is the source with its last extension, "mp3", replaced by "ogg".
    EXPECT_EQ(p[i].ausgabe, q.substr(0, q.size() - 3) + "ogg");
    EXPECT_EQ(p[i].argumente,
              (Args{"/usr/bin/ffmpeg", "-loglevel", "quiet", "-i", q, "-y", p[i].ausgabe}));
  }
}

// With format mp3 the list is same.mp3, a.mp3, a.flac, 1/c.mp3, 2/c.mp3 and d.wav, one item each
// in that order. d.mp3 is a link to d.wav, so d.wav's output would overwrite its own source.
TEST_F(Konvertieren, TheSourceAndAnotherSourcesOutputAreNeverPlanned) {
  const std::string vorlage = encoder("cp \"$2\" \"$4\"");
  const std::string mp3 = quelle("same.mp3");
  const std::string a = quelle("a.mp3");
  const std::string b = quelle("a.flac");
  quelle("1/c.mp3");
  quelle("2/c.mp3");
  // The output name is a link to the source: writing it would replace the source.
  const std::string d = quelle("d.wav");
  ASSERT_EQ(::symlink(d.c_str(), dir.file("d.mp3").c_str()), 0);

  RKonvertierOptionen o;
  o.format = "mp3";
  auto p = plan(vorlage, o);
  ASSERT_EQ(p.size(), 6U);
  const std::string selbst = "Ausgabedatei ist gleich der Eingabedatei, Datei wird übersprungen.";
  EXPECT_EQ(p[0].grund, selbst);
  EXPECT_EQ(p[1].grund, selbst);
  // a.flac's output would replace the source a.mp3 of this run.
  EXPECT_EQ(p[2].grund,
            "Die Ausgabedatei ist die Quelldatei " + a + " dieses Laufs, Datei wird übersprungen.");
  EXPECT_EQ(p[5].grund, selbst);
  // Also when the source skipped for itself comes later in the list.
  o.format = "flac";
  p = plan(vorlage, o);
  EXPECT_EQ(p[1].grund,
            "Die Ausgabedatei ist die Quelldatei " + b + " dieses Laufs, Datei wird übersprungen.");
  EXPECT_EQ(p[2].grund, selbst);
  // And through a link to the sources' folder given as the output folder.
  ASSERT_EQ(::symlink(dir.path().c_str(), werkzeug.file("srclink").c_str()), 0);
  o.format = "mp3";
  o.ausgabeordner = werkzeug.file("srclink");
  p = plan(vorlage, o);
  EXPECT_EQ(p[2].grund,
            "Die Ausgabedatei ist die Quelldatei " + a + " dieses Laufs, Datei wird übersprungen.");
  o.ausgabeordner.reset();

  // With ogg, a.mp3 and a.flac both map to a.ogg and the later one is skipped. The two c.mp3 files
  // go to different folders and both proceed.
  o.format = "ogg";
  p = plan(vorlage, o);
  EXPECT_TRUE(p[1].grund.empty());
  EXPECT_EQ(p[2].grund,
            "Die Ausgabedatei wird schon aus " + a + " erzeugt, Datei wird übersprungen.");
  EXPECT_TRUE(p[3].grund.empty());
  EXPECT_TRUE(p[4].grund.empty());

  // Into one folder reached through a link: the same output under another name.
  test::TTempDir out;
  // Both c.mp3 files now map to out/c.ogg, so the second is skipped in favour of the first.
  o.ausgabeordner = out.path();
  p = plan(vorlage, o);
  EXPECT_TRUE(p[3].grund.empty());
  EXPECT_EQ(p[4].grund, "Die Ausgabedatei wird schon aus " + p[3].quelle +
                            " erzeugt, Datei wird übersprungen.");
  ASSERT_EQ(::symlink(dir.file("1").c_str(), dir.file("1link").c_str()), 0);
  // 1link/c.wav has the output 1link/c.ogg, which is 1/c.ogg through the link, the same output as
  // item 3.
  appendopenlastrow(ar_Dateien(), dir.file("1link/c.wav"));
  o.ausgabeordner.reset();
  p = plan(vorlage, o);
  ASSERT_EQ(p.size(), 7U);
  EXPECT_EQ(p[6].grund, "Die Ausgabedatei wird schon aus " + p[3].quelle +
                            " erzeugt, Datei wird übersprungen.");
  // A hard link of the source in the output folder is the source too.
  o.format = "mp3";
  o.ausgabeordner = out.path();
  // out/same.mp3 is a hard link to the source, so writing the output there would overwrite the
  // source; it is skipped and the source keeps its content.
  ASSERT_EQ(::link(mp3.c_str(), out.file("same.mp3").c_str()), 0);
  EXPECT_EQ(plan(vorlage, o)[0].grund, selbst);
  EXPECT_EQ(test::readfile(mp3), "audio data");
}

// Each case writes a new encoder script and runs the single planned item with a 10000 ms limit. A
// partial result must never replace an earlier output or stay behind. The source must stay
// unchanged, and no hidden entry may be left.
TEST_F(Konvertieren, OnlyACompleteResultTakesTheOutputsPlace) {
  const std::string q = quelle("song.mp3", "the source");
  const std::string ziel = dir.file("song.ogg");
  struct Case {
    const char* name;
    const char* skript;
    bool vorher;  // an earlier output of that name exists
    RKonvertierErgebnis ergebnis;
    const char* meldung;
    const char* danach;  // the output afterwards; nullptr: none
  } const cases[] = {
      {"converts", "cp \"$2\" \"$4\"; echo x >> \"$4\"", false, RKonvertierErgebnis::umgewandelt,
       "", "the sourcex\n"},
      {"replaces an earlier output", "cp \"$2\" \"$4\"", true, RKonvertierErgebnis::umgewandelt, "",
       "the source"},
      {"fails after half a file", "head -c 4 \"$2\" > \"$4\"; exit 1", true,
       RKonvertierErgebnis::fehlgeschlagen,
       "Dateikonvertierung fehlgeschlagen: process exit code 1", "earlier"},
      {"fails without an earlier output", "head -c 4 \"$2\" > \"$4\"; exit 1", false,
       RKonvertierErgebnis::fehlgeschlagen,
       "Dateikonvertierung fehlgeschlagen: process exit code 1", nullptr},
      {"killed by a signal", "head -c 4 \"$2\" > \"$4\"; kill -9 $$", true,
       RKonvertierErgebnis::fehlgeschlagen,
       "Dateikonvertierung fehlgeschlagen: process exit code 137", "earlier"},
      {"writes nothing", "exit 0", true, RKonvertierErgebnis::fehlgeschlagen,
       "Dateikonvertierung fehlgeschlagen: Der Encoder hat keine Ausgabedatei geschrieben.",
       "earlier"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ::unlink(ziel.c_str());
    if (c.vorher) test::writefile(ziel, "earlier");
    const std::string vorlage = encoder(c.skript);
    const auto p = plan(vorlage);
    ASSERT_EQ(p.size(), 1U);
    std::string meldung;
    // The "killed by a signal" case reports 137, which is 128 + 9, as the shell's exit status for
    // a process killed by signal 9.
    EXPECT_EQ(konvertiere(p[0], vorlage, 10000, meldung), c.ergebnis);
    EXPECT_EQ(meldung, c.meldung);
    if (c.danach == nullptr)
      EXPECT_FALSE(fileexists(ziel));
    else
      EXPECT_EQ(test::readfile(ziel), c.danach);
    EXPECT_EQ(test::readfile(q), "the source");
    EXPECT_TRUE(versteckte(dir.path()).empty());
  }
}

// The script writes a partial output, starts a background sleep, records its pid and waits. The
// 400 ms limit must end both processes, with no partial output and no hidden entry left behind.
TEST_F(Konvertieren, AHangingEncoderIsKilledAtTheLimitWithWhatItStarted) {
  quelle("song.mp3");
  const std::string pids = werkzeug.file("pids");
  const std::string vorlage =
      encoder("echo partial > \"$4\"; sleep 300 & echo $! > \"" + pids + "\"; wait");
  const auto p = plan(vorlage);
  std::string meldung;
  EXPECT_EQ(konvertiere(p[0], vorlage, 400, meldung), RKonvertierErgebnis::fehlgeschlagen);
  EXPECT_EQ(meldung, "Dateikonvertierung fehlgeschlagen: processtimeout after 400 ms");
  EXPECT_FALSE(fileexists(p[0].ausgabe));
  EXPECT_TRUE(versteckte(dir.path()).empty());
  // The encoder's own child is gone too (or a zombie waiting for whoever adopted it).
  const std::string pid = trim(test::readfile(pids));
  ASSERT_FALSE(pid.empty());
  bool weg = false;
  // Polls up to 100 times every 20 ms, about two seconds, until /proc has no entry for the pid or
  // its state is 'Z'. The state is the field after the ") " that closes the command name.
  for (int i = 0; i < 100 && !weg; ++i) {
    const std::string stat = fileexists("/proc/" + pid + "/stat")
                                 ? test::readfile("/proc/" + pid + "/stat")
                                 : std::string();
    const auto zu = stat.rfind(')');
    weg = stat.empty() || (zu != std::string::npos && stat.compare(zu + 2, 1, "Z") == 0);
    if (!weg) ::usleep(20000);
  }
  EXPECT_TRUE(weg) << "process " << pid << " still runs";
}

// The missing output folder makes the conversion fail with ENOENT's text, and the run must not
// create that folder.
TEST_F(Konvertieren, AnOutputFolderThatCannotTakeTheResultFails) {
  quelle("song.mp3");
  const std::string vorlage = encoder("cp \"$2\" \"$4\"");
  RKonvertierOptionen o;
  o.ausgabeordner = dir.file("missing");
  const auto p = plan(vorlage, o);
  std::string meldung;
  EXPECT_EQ(konvertiere(p[0], vorlage, 10000, meldung), RKonvertierErgebnis::fehlgeschlagen);
  EXPECT_EQ(meldung, "Dateikonvertierung fehlgeschlagen: " + errortext(ENOENT));
  EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
}

// The run on the workers: every planned item once, the problems in the log, the counts at the
// end, and the function released.
TEST_F(Konvertieren, TheRunConvertsEveryFileOnceAndCountsWhatHappened) {
  // The loop dispatcher replaces the UI dispatcher until it is restored at the end, so `rununtil`
  // can pump queued work on this thread.
  auto loop = std::make_shared<TLoopDispatcher>();
  const auto vorher = setuidispatcher(loop);
  auto recorder = std::make_shared<TRecordingMessages>();
  TMessagesScope scope(recorder);

  const std::string gut1 = quelle("one.mp3", "1");
  const std::string gut2 = quelle("sub/two.wav", "2");
  const std::string schlecht = quelle("bad.mp3", "3");
  const std::string doppelt = quelle("one.flac", "4");
  const std::string selbst = quelle("self.ogg", "5");
  RSettings s;
  // Settings built from the command and its two parameter parts give the same "sh SCRIPT -i IN -y
  // OUT" form that `encoder` returns. That call is made only to write the script.
  s.extencodercmd = "sh \"" + werkzeug.file("enc.sh") + "\"";
  s.extencoderparamin = "-i \"%i\"";
  s.extencoderparamout = "-y \"%o\"";
  encoder("case \"$2\" in *bad*) exit 1;; esac; cp \"$2\" \"$4\"");
  RKonvertierOptionen o;
  o.format = "ogg";
  o.threads = 2;

  int gestartet = 0;
  int beendet = 0;
  std::optional<bool> ende;
  RKonvertierHooks hooks{[&] { ++gestartet; }, [&] { ++beendet; }, [&](bool ok) { ende = ok; }};
  // Passing true as the last argument of `start` makes it ask a question first, and the recorder
  // answers yes.
  recorder->answer(mr::yes);
  ASSERT_TRUE(konvertierung().start(s, o, hooks, true));
  loop->rununtil([&] { return ende.has_value() && !multicoreactive(); });

  EXPECT_TRUE(*ende);
  EXPECT_EQ(gestartet, 1);
  EXPECT_EQ(beendet, 1);
  EXPECT_EQ(test::readfile(dir.file("one.ogg")), "1");
  EXPECT_EQ(test::readfile(dir.file("sub/two.ogg")), "2");
  EXPECT_FALSE(fileexists(dir.file("bad.ogg")));
  EXPECT_EQ(test::readfile(selbst), "5");
  const RKonvertierStand stand = konvertierung().stand();
  EXPECT_EQ(stand.umgewandelt, 2);
  // Two are skipped: one.flac, whose output one.ogg already comes from one.mp3, and self.ogg,
  // which would be its own output. bad.mp3 is the one failure.
  EXPECT_EQ(stand.uebersprungen, 2);
  EXPECT_EQ(stand.fehlgeschlagen, 1);
  const auto infos = recorder->texts(TRecordingMessages::RKind::information);
  ASSERT_FALSE(infos.empty());
  EXPECT_EQ(infos.back(), "Fertig!\n2 umgewandelt, 2 übersprungen, 1 fehlgeschlagen");
  std::vector<std::string> log;
  // Each entry is three lines: the file, ">" + the message, an empty line.
  const auto& zeilen = statusframe().texts().log;
  // Only the first line of each entry, the file, is taken. The list is sorted because the two
  // workers finish in any order.
  for (std::size_t i = 0; i + 1 < zeilen.size(); i += 3) log.push_back(zeilen[i]);
  std::sort(log.begin(), log.end());
  EXPECT_EQ(log, (std::vector<std::string>{schlecht, doppelt, selbst}));

  // "No" to the question starts nothing and releases the function.
  recorder->answer(mr::no);
  ende.reset();
  // Answering no returns false and starts nothing, yet both the start and the finish hook run once
  // more, while the end hook does not.
  EXPECT_FALSE(konvertierung().start(s, o, hooks, true));
  EXPECT_EQ(gestartet, 2);
  EXPECT_EQ(beendet, 2);
  EXPECT_FALSE(ende);
  stopmulticore();
  setuidispatcher(vorher);
  (void)gut1;
  (void)gut2;
}

// The user aborts while the first file is at work: that file is finished, no other starts, and
// the counts are told; a run of one failing file keeps the reason in its log.
TEST_F(Konvertieren, AnAbortDuringTheFirstFileStands) {
  auto loop = std::make_shared<TLoopDispatcher>();
  const auto vorher = setuidispatcher(loop);
  auto recorder = std::make_shared<TRecordingMessages>();
  TMessagesScope scope(recorder);
  for (const char* name : {"1.mp3", "2.mp3", "3.mp3"}) quelle(name, name);
  const std::string los = werkzeug.file("los");
  const std::string begonnen = werkzeug.file("begonnen");
  RSettings s;
  s.extencodercmd = "sh \"" + werkzeug.file("enc.sh") + "\"";
  s.extencoderparamin = "-i \"%i\"";
  s.extencoderparamout = "-y \"%o\"";
  // The script marks its start, then waits for the `los` file before converting, so the abort can
  // happen while the first file is at work.
  encoder("touch '" + begonnen + "'; while [ ! -e '" + los +
          "' ]; do sleep 0.02; done; case \"$2\" in *bad*) exit 1;; esac; cp \"$2\" \"$4\"");
  RKonvertierOptionen o;
  o.format = "ogg";
  // A single worker means no second file can begin while the first one waits.
  o.threads = 1;
  std::optional<bool> ende;
  RKonvertierHooks hooks{nullptr, nullptr, [&](bool ok) { ende = ok; }};
  ASSERT_TRUE(konvertierung().start(s, o, hooks, false));
  // Reports of the run come in while the first file is at work; the abort must outlive them.
  loop->rununtil([&] { return fileexists(begonnen); });
  // Asking to close the status frame is the abort. The next 300 ms of pumping let reports of the
  // running file arrive, and the abort must still hold afterwards.
  statusframe().closequery();
  const auto bis = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  loop->rununtil([&] { return std::chrono::steady_clock::now() > bis; });
  // Releases the encoder. The first file finishes, no other file starts, and the end hook reports
  // false.
  test::writefile(los, "");
  loop->rununtil([&] { return ende.has_value() && !multicoreactive(); });
  EXPECT_FALSE(*ende);
  EXPECT_EQ(konvertierung().stand().umgewandelt, 1);
  EXPECT_TRUE(fileexists(dir.file("1.ogg")));
  EXPECT_FALSE(fileexists(dir.file("2.ogg")));
  EXPECT_EQ(recorder->texts(TRecordingMessages::RKind::information).back(),
            "Abgebrochen\n1 umgewandelt, 0 übersprungen, 0 fehlgeschlagen");

  // A fresh list with one failing file: the run ends with true, and its log keeps the file, the
  // reason after '>' and an empty line.
  ar_Dateien_init();
  const std::string schlecht = quelle("bad.mp3", "x");
  ende.reset();
  ASSERT_TRUE(konvertierung().start(s, o, hooks, false));
  loop->rununtil([&] { return ende.has_value() && !multicoreactive(); });
  EXPECT_TRUE(*ende);
  const auto& log = statusframe().texts().log;
  ASSERT_EQ(log.size(), 3U);
  EXPECT_EQ(log[0], schlecht);
  EXPECT_EQ(log[1], ">Dateikonvertierung fehlgeschlagen: process exit code 1");
  stopmulticore();
  setuidispatcher(vorher);
}

}  // namespace
}  // namespace kb
