#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cli/organisetree.h"
#include "fingerprint/decoderconfig.h"
#include "foundation/fileprimitives.h"
#include "foundation/settings.h"
#include "foundation/texts.h"
#include "platform/process.h"
#include "support/testsupport.h"

// Converting through the command line: the plan of a dry run with the encoder's argument vector
// for awkward names, the outputs it skips, the invocations refused before anything runs, an
// encoder that fails half-way (no output, an earlier file untouched), and FFmpeg's outputs read
// back by ffprobe.
namespace kb {
namespace {

using RRun = test::RCliRun;
using test::organise::contains;
using test::organise::lines;
using test::organise::with;

// A text as a JSON string; the names here hold no control characters.
std::string jsonstring(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string planline(const std::string& op, const std::string& from, const std::string& to,
                     const std::vector<std::string>& argv, const std::string& reason) {
  std::string array;
  for (const auto& argument : argv) array += (array.empty() ? "" : ",") + jsonstring(argument);
  return "{\"op\":" + jsonstring(op) + ",\"from\":" + jsonstring(from) +
         ",\"to\":" + jsonstring(to) + ",\"argv\":[" + array +
         "],\"reason\":" + jsonstring(reason) + "}";
}

std::vector<std::string> sorted(std::vector<std::string> list) {
  std::sort(list.begin(), list.end());
  return list;
}

// The non-empty lines of a run's output.
std::vector<std::string> outputlines(const std::string& text) {
  std::vector<std::string> result;
  for (auto& line : lines(text))
    if (!line.empty()) result.push_back(line);
  return result;
}

const std::string selfskip = "Ausgabedatei ist gleich der Eingabedatei, Datei wird übersprungen.";

class ConvertCli : public test::organise::TOrganiseTree {
 protected:
  void savesettingsfile(const RSettings& s) {
    forcefolder(data.file("Kestrelbox"));
    ASSERT_TRUE(savesettings(s, settingsfilename(data.file("Kestrelbox"))));
  }
  // The FFmpeg preset of the settings for a program that need not exist (a dry run starts none).
  void presetencoder(const std::string& program) {
    RSettings s;
    ffmpegpreset(s, program);
    savesettingsfile(s);
  }
  // An encoder that takes the source and the output and nothing else.
  void plainencoder(const std::string& program) {
    RSettings s;
    s.extencodercmd = "\"" + program + "\"";
    s.extencoderparamin = "\"%i\"";
    s.extencoderparamout = "\"%o\"";
    savesettingsfile(s);
  }
  // A shell script as the encoder, made executable.
  std::string script(const std::string& body) {
    const std::string path = tools.file("encoder.sh");
    test::writefile(path, "#!/bin/sh\n" + body);
    ::chmod(path.c_str(), 0755);
    return path;
  }
  std::string settingstext() const {
    return test::readfile(settingsfilename(data.file("Kestrelbox")));
  }

  test::TTempDir elsewhere;
  test::TTempDir tools;
};

// The plan names each output and the encoder's arguments: a file name stays one argument
// whatever it holds (blanks, quotes, a leading "-", "%" that is no placeholder), the format is
// trimmed, a name without extension gets one (also below a folder with a dot), a chosen
// parameter goes in with its name from the settings; a source that would be its own output (by
// name or through a link) and the later of two sources of one output are skipped; nothing is
// created.
TEST_F(ConvertCli, TheDryRunPlansEveryOutputWithItsArguments) {
  const std::string encoder = "/opt/encoders/enc";
  presetencoder(encoder);
  struct RPlanned {
    std::string op;
    std::string from;  // below the case's folder
    std::string to;    // below the case's folder, or absolute (--out)
    std::vector<std::string> parameters = {};
    std::string reason = {};
  };
  struct RCase {
    const char* name;
    std::vector<std::string> files;
    std::vector<std::string> options;
    std::vector<std::string> paths;  // below the case's folder; "" is the folder itself
    std::vector<RPlanned> planned;
    std::vector<std::pair<std::string, std::string>> links = {};  // name, target
  };
  const std::string out = elsewhere.path();
  const std::string bothreason =
      "Die Ausgabedatei wird schon aus %s erzeugt, Datei wird übersprungen.";
  const RCase cases[] = {
      {"blanks",
       {"My Song .mp3"},
       {"--format", "ogg"},
       {""},
       {{"convert", "My Song .mp3", "My Song .ogg"}}},
      {"quotes",
       {"Say \"Hi\".mp3", "it's.mp3"},
       {"--format", "ogg"},
       {"Say \"Hi\".mp3", "it's.mp3"},
       {{"convert", "Say \"Hi\".mp3", "Say \"Hi\".ogg"}, {"convert", "it's.mp3", "it's.ogg"}}},
      {"leading dash",
       {"-y.mp3"},
       {"--format", "ogg"},
       {"-y.mp3"},
       {{"convert", "-y.mp3", "-y.ogg"}}},
      {"percent",
       {"100%Oldies.mp3", "a%o.mp3", "%i%I.mp3"},
       {"--format", "ogg"},
       {"100%Oldies.mp3", "a%o.mp3", "%i%I.mp3"},
       {{"convert", "100%Oldies.mp3", "100%Oldies.ogg"},
        {"convert", "a%o.mp3", "a%o.ogg"},
        {"convert", "%i%I.mp3", "%i%I.ogg"}}},
      {"in place",
       {"x.mp3"},
       {"--format", "mp3"},
       {""},
       {{"skip", "x.mp3", "x.mp3", {}, selfskip}}},
      {"elsewhere",
       {"x.mp3"},
       {"--format", "mp3", "--out", out},
       {""},
       {{"convert", "x.mp3", out + "/x.mp3"}}},
      {"trimmed format", {"x.mp3"}, {"--format", " ogg "}, {""}, {{"convert", "x.mp3", "x.ogg"}}},
      {"no extension",
       {"noext"},
       {"--format", "ogg"},
       {"noext"},
       {{"convert", "noext", "noext.ogg"}}},
      {"folder with a dot",
       {"Disc.2/track"},
       {"--format", "ogg"},
       {"Disc.2/track"},
       {{"convert", "Disc.2/track", "Disc.2/track.ogg"}}},
      {"one output twice",
       {"a.mp3", "a.flac"},
       {"--format", "ogg"},
       {"a.mp3", "a.flac"},
       {{"convert", "a.mp3", "a.ogg"}, {"skip", "a.flac", "a.ogg", {}, "*a.mp3"}}},
      {"linked output",
       {"song.mp3"},
       {"--format", "ogg"},
       {"song.mp3"},
       {{"skip", "song.mp3", "song.ogg", {}, selfskip}},
       {{"song.ogg", "song.mp3"}}},
      {"folder",
       {"x.mp3", "notes.txt", "sub/y.flac"},
       {"--format", "ogg"},
       {""},
       {{"convert", "x.mp3", "x.ogg"}, {"convert", "sub/y.flac", "sub/y.ogg"}}},
      {"parameters in the settings' order",
       {"x.wav"},
       {"--format", "ogg", "--offset", "00:00:05.00", "--channels", "1", "--samplerate", "22050",
        "--bitrate", "128k"},
       {""},
       {{"convert",
         "x.wav",
         "x.ogg",
         {"-b:a", "128k", "-ar", "22050", "-ac", "1", "-ss", "00:00:05.00"}}}},
  };
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = "case" + std::to_string(++number);
    const std::string dir = media.file(folder);
    forcefolder(dir);
    for (const auto& file : c.files) put(folder + "/" + file, "ID3 source " + file);
    for (const auto& [name, target] : c.links)
      ASSERT_EQ(::symlink((dir + "/" + target).c_str(), (dir + "/" + name).c_str()), 0);
    std::vector<std::string> args = with({"convert", "--dry-run", "--json"}, c.options);
    for (const auto& path : c.paths) args.push_back(path.empty() ? dir : dir + "/" + path);
    const auto before = tree();
    const RRun run = test::runkbcli(args);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(tree(), before);
    std::vector<std::string> expected;
    for (const auto& p : c.planned) {
      const std::string from = dir + "/" + p.from;
      const std::string to = p.to.front() == '/' ? p.to : dir + "/" + p.to;
      std::vector<std::string> argv;
      if (p.op == "convert") {
        argv = {encoder, "-loglevel", "quiet", "-i", from};
        argv.insert(argv.end(), p.parameters.begin(), p.parameters.end());
        argv.insert(argv.end(), {"-y", to});
      }
      std::string reason = p.reason;
      if (!reason.empty() && reason.front() == '*') {
        reason = bothreason;
        reason.replace(reason.find("%s"), 2, dir + "/" + p.reason.substr(1));
      }
      expected.push_back(planline(p.op, from, to, argv, reason));
    }
    EXPECT_EQ(sorted(outputlines(run.out)), sorted(expected)) << run.out;
  }
}

// Without --json each item is one line; the arguments are written as a shell reads them back.
TEST_F(ConvertCli, TheDryRunsTextLinesQuoteTheArgumentsForAShell) {
  presetencoder("/opt/enc");
  const std::string quoted = put("it's \"here\".mp3", "ID3");
  const std::string dashed = put("-y.mp3", "ID3");
  const std::string same = put("same.ogg", "OggS");
  const RRun run = test::runkbcli(
      {"convert", "--dry-run", "--format", "ogg", "--bitrate", "64k", quoted, dashed, same});
  ASSERT_EQ(run.code, 0) << run.err;
  const std::string dir = media.path();
  EXPECT_EQ(
      outputlines(run.out),
      (std::vector<std::string>{
          "convert " + quoted + " -> " + dir + "/it's \"here\".ogg: /opt/enc -loglevel quiet -i '" +
              dir + "/it'\\''s \"here\".mp3' -b:a 64k -y '" + dir + "/it'\\''s \"here\".ogg'",
          "convert " + dashed + " -> " + dir + "/-y.ogg: /opt/enc -loglevel quiet -i " + dir +
              "/-y.mp3 -b:a 64k -y " + dir + "/-y.ogg",
          "skip " + same + " -> " + same + " (" + selfskip + ")",
      }))
      << run.out;
}

// Any file name gives valid JSON from which each path and argument comes back byte for byte
// (names that are not UTF-8 through their "_b64" forms): read with Python's strict parser.
TEST_F(ConvertCli, TheDryRunsJsonKeepsTheBytesOfAnyName) {
  presetencoder("/opt/enc");
  const std::vector<std::string> names = {"caf\xE9.mp3", "line\nbreak.mp3", "back\\slash \"q\".mp3",
                                          "tab\tand\x01.mp3", "plain.mp3"};
  std::vector<std::string> args = {"convert", "--dry-run", "--json", "--format", "ogg"};
  for (const auto& name : names) args.push_back(put(name, "ID3"));
  const RRun run = test::runkbcli(args);
  ASSERT_EQ(run.code, 0) << run.err;
  const std::string output = tools.file("plan.json");
  const std::string reader = tools.file("read.py");
  test::writefile(output, run.out);
  test::writefile(reader, R"(import base64, json, sys
def raw(item, key):
    if key + '_b64' in item:
        return [base64.b64decode(v, validate=True) for v in item[key + '_b64']] if isinstance(
            item[key], list) else base64.b64decode(item[key + '_b64'], validate=True)
    return [v.encode() for v in item[key]] if isinstance(item[key], list) else item[key].encode()
for line in open(sys.argv[1], 'rb').read().decode('utf-8').split('\n'):
    if line:
        item = json.loads(line)
        argv = raw(item, 'argv')
        print(item['op'], raw(item, 'from').hex(), raw(item, 'to').hex(), argv[4].hex(),
              argv[6].hex())
)");
  std::string out;
  std::string err;
  ASSERT_TRUE(runprocesscaptured({"python3", reader, output}, out, err, 60000, 1 << 20))
      << err << run.out;
  const auto hex = [](const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (const char c : bytes)
      (text += digits[static_cast<unsigned char>(c) >> 4]) +=
          digits[static_cast<unsigned char>(c) & 15];
    return text;
  };
  std::vector<std::string> expected;
  for (const auto& name : names) {
    const std::string from = media.file(name);
    const std::string to = from.substr(0, from.size() - 4) + ".ogg";
    expected.push_back("convert " + hex(from) + " " + hex(to) + " " + hex(from) + " " + hex(to));
  }
  EXPECT_EQ(sorted(outputlines(out)), sorted(expected)) << run.out;
}

// Wrong usage is refused with 2 before any encoder runs and nothing is created: what the command
// line can tell before a folder is read, then the engine's start checks (the encoder of the
// settings, the format, a chosen parameter left empty, no media file).
TEST_F(ConvertCli, WrongUsageIsRefusedAndCreatesNothing) {
  put("x.mp3", "ID3");
  const std::string file = put("file.txt", "text");
  const std::vector<std::string> command = {"convert"};
  const std::string missing = media.file("missing");
  const std::string nosuch = "no such file or folder: " + missing;
  refused(command,
          {
              {{"--format", "ogg"}, "at least one file or folder is needed"},
              {{"--format", "ogg", missing}, nosuch.c_str()},
              {{"--format", "ogg", "--out", missing, media.path()}, "--out: not a folder"},
              {{"--format", "ogg", "--out", file, media.path()}, "--out: not a folder"},
              {{"--format", "ogg", "--out", "", media.path()}, "--out: not a folder"},
              {{"--format", "ogg", "--threads", "0", media.path()}, "--threads needs a number"},
              {{"--format", "ogg", "--threads", "x", media.path()}, "--threads needs a number"},
              {{"--format", "ogg", "--threads", "1000", media.path()}, "--threads needs a number"},
          },
          true);
  // No encoder in the settings: the first parameter would become the program.
  refused(command,
          {{{"--format", "ogg", media.path()},
            "Es ist kein Encoder Konfiguriert, bitte Konfiguration prüfen!"},
           {{"--format", "ogg", "--dry-run", media.path()},
            "Es ist kein Encoder Konfiguriert, bitte Konfiguration prüfen!"}},
          false);
  const std::string marker = tools.file("ran");
  plainencoder(script("touch '" + marker + "'\nexit 0\n"));
  const std::string empty = elsewhere.path();
  refused(
      command,
      {
          {{media.path()}, "Es muss ein Ausgabeformat gewählt werden!"},
          {{"--format", "  ", media.path()}, "Es muss ein Ausgabeformat gewählt werden!"},
          {{"--format", "../ogg", media.path()}, "Das Ausgabeformat darf kein \"/\" enthalten!"},
          {{"--format", "ogg", "--bitrate", "", media.path()},
           "Bitte gewählte Paramter ausfüllen!"},
          {{"--format", "ogg", "--offset", " ", media.path()},
           "Bitte gewählte Paramter ausfüllen!"},
          {{"--format", "ogg", empty},
           "Es muß mindestens ein zu bearbeitendes Laufwerk angegeben werden!"},
      },
      false);
  EXPECT_FALSE(std::filesystem::exists(marker));
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere.path()));
}

// --preset-ffmpeg takes ffmpeg from PATH for this run only (the settings file keeps its
// encoder); without ffmpeg on PATH the command fails before anything is read.
TEST_F(ConvertCli, ThePresetTakesFfmpegFromPathForThisRunOnly) {
  plainencoder("/opt/own/encoder");
  const std::string source = put("x.mp3", "ID3");
  const std::string ffmpeg = tools.file("ffmpeg");
  test::writefile(ffmpeg, "#!/bin/sh\nexit 0\n");
  ::chmod(ffmpeg.c_str(), 0755);
  {
    test::TEnvVar path("PATH", tools.path().c_str());
    const RRun run =
        test::runkbcli({"convert", "--preset-ffmpeg", "--dry-run", "--format", "ogg", source});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(outputlines(run.out),
              (std::vector<std::string>{"convert " + source + " -> " + media.file("x.ogg") + ": " +
                                        ffmpeg + " -loglevel quiet -i " + source + " -y " +
                                        media.file("x.ogg")}))
        << run.out;
  }
  EXPECT_TRUE(contains(settingstext(), "/opt/own/encoder"));
  EXPECT_FALSE(contains(settingstext(), "ffmpeg"));
  const RRun plain = test::runkbcli({"convert", "--dry-run", "--format", "ogg", source});
  ASSERT_EQ(plain.code, 0) << plain.err;
  EXPECT_TRUE(contains(plain.out, ": /opt/own/encoder " + source + " " + media.file("x.ogg")))
      << plain.out;

  test::TTempDir nothing;
  test::TEnvVar path("PATH", nothing.path().c_str());
  const auto before = tree();
  const RRun run = test::runkbcli({"convert", "--preset-ffmpeg", "--format", "ogg", source});
  EXPECT_EQ(run.code, 1) << run.err;
  EXPECT_TRUE(contains(run.err, "no ffmpeg on PATH")) << run.err;
  EXPECT_EQ(tree(), before);
}

// An encoder that writes half a file and exits 1 leaves no output, an earlier file of the
// output's name as it was and no temporary folder; the other files are converted (an earlier
// output replaced by the complete new one), the sources stay as they were, the counts are
// printed and the exit status is 1.
TEST_F(ConvertCli, AFailingEncoderLeavesNoOutputAndTheEarlierFileUntouched) {
  plainencoder(
      script("case \"$1\" in\n"
             "  *bad*) head -c 5 \"$1\" > \"$2\"; exit 1 ;;\n"
             "esac\n"
             "{ printf 'converted:'; cat \"$1\"; } > \"$2\"\n"));
  const std::map<std::string, std::string> sources = {
      {"good 1.mp3", "ID3 first source"},
      {"good%o2.mp3", "ID3 second source"},
      {"bad.mp3", "ID3 bad source one"},
      {"sub/bad2.mp3", "ID3 bad source two"},
  };
  for (const auto& [name, bytes] : sources) put(name, bytes);
  // Outputs of a type that is no media file, so that a second run does not take them in.
  put("bad.enc", "an earlier output");
  put("good 1.enc", std::string(5000, 'e'));
  for (const bool json : {false, true}) {
    SCOPED_TRACE(json ? "json" : "text");
    std::vector<std::string> args = {"convert", "--format", "enc", "--threads", "2"};
    if (json) args.push_back("--json");
    const RRun run = test::runkbcli(with(args, {media.path()}));
    EXPECT_EQ(run.code, 1) << run.err;
    EXPECT_EQ(outputlines(run.out),
              (std::vector<std::string>{json ? "{\"converted\":2,\"skipped\":0,\"failed\":2}"
                                             : "converted 2, skipped 0, failed 2"}))
        << run.out;
    EXPECT_TRUE(contains(run.err, media.file("bad.mp3"))) << run.err;
    EXPECT_TRUE(contains(run.err, media.file("sub/bad2.mp3"))) << run.err;
    EXPECT_TRUE(contains(run.err, "Dateikonvertierung fehlgeschlagen: process exit code 1"))
        << run.err;
    std::map<std::string, std::string> expected = {
        {"bad.enc", "an earlier output"},
        {"good 1.enc", "converted:ID3 first source"},
        {"good%o2.enc", "converted:ID3 second source"},
        {"sub", "<folder>"},
    };
    for (const auto& [name, bytes] : sources) expected[name] = bytes;
    EXPECT_EQ(tree(), expected);
  }
  // With --out the outputs go there, and the source folder stays as it was.
  const auto before = tree();
  const RRun run = test::runkbcli({"convert", "--format", "enc", "--out", elsewhere.path(),
                                   media.file("good 1.mp3"), media.file("bad.mp3")});
  EXPECT_EQ(run.code, 1) << run.err;
  EXPECT_EQ(tree(), before);
  std::vector<std::string> made;
  for (const auto& entry : std::filesystem::directory_iterator(elsewhere.path()))
    made.push_back(entry.path().filename().string());
  EXPECT_EQ(made, std::vector<std::string>{"good 1.enc"});
  EXPECT_EQ(test::readfile(elsewhere.file("good 1.enc")), "converted:ID3 first source");
}

// Ctrl-C stops the run after the file being converted: its encoder finishes (it is not in the
// terminal's process group) and its output is put in place, the other files are not started, no
// temporary folder stays, and the exit status is 1.
TEST_F(ConvertCli, AnInterruptStopsAfterTheFileBeingConverted) {
  const std::string go = tools.file("go");
  const std::string started = tools.file("started");
  plainencoder(script("touch '" + started +
                      "'\n"
                      "while [ ! -e '" +
                      go +
                      "' ]; do sleep 0.02; done\n"
                      "cp \"$1\" \"$2\"\n"));
  for (const char* name : {"1.mp3", "2.mp3", "3.mp3"}) put(name, std::string("ID3 ") + name);
  const auto before = tree();
  // The command in the background; the signal once the first encoder runs, the encoder let go
  // once the command has taken the signal in.
  const std::string err = tools.file("err");
  const std::string shell = "\"$0\" convert --format enc --threads 1 \"$1\" > '" +
                            tools.file("out") + "' 2> '" + err +
                            "' &\n"
                            "cli=$!\n"
                            "while [ ! -e '" +
                            started +
                            "' ]; do sleep 0.02; done\n"
                            "kill -INT $cli\n"
                            "while ! grep -q 'stopping after' '" +
                            err +
                            "'; do sleep 0.02; done\n"
                            "touch '" +
                            go +
                            "'\n"
                            "wait $cli\n"
                            "echo \"exit $?\"\n";
  std::string out;
  std::string errtext;
  ASSERT_TRUE(runprocesscaptured({"sh", "-c", shell, KB_CLI_PATH, media.path()}, out, errtext,
                                 60000, 1 << 20))
      << errtext;
  EXPECT_EQ(out, "exit 1\n") << test::readfile(err);
  EXPECT_EQ(test::readfile(tools.file("out")), "converted 1, skipped 0, failed 0\n");
  const auto after = tree();
  ASSERT_EQ(after.size(), before.size() + 1) << test::readfile(err);
  for (const auto& [name, bytes] : before) EXPECT_EQ(after.at(name), bytes) << name;
  int outputs = 0;
  for (const auto& [name, bytes] : after)
    if (name.size() > 4 && name.substr(name.size() - 4) == ".enc") {
      ++outputs;
      EXPECT_EQ(bytes, before.at(name.substr(0, name.size() - 4) + ".mp3"));
    }
  EXPECT_EQ(outputs, 1);
}

// A second Ctrl-C stops the encoders at work: a hanging one is killed with what it started, its
// half-written file and temporary folder go, and the command ends with exit status 1.
TEST_F(ConvertCli, ASecondInterruptStopsTheEncodersAtWork) {
  const std::string started = tools.file("started");
  const std::string pids = tools.file("pids");
  plainencoder(
      script("head -c 3 \"$1\" > \"$2\"\n"
             "sleep 600 &\n"
             "echo $! > '" +
             pids + "'\ntouch '" + started + "'\nwait\n"));
  for (const char* name : {"1.mp3", "2.mp3"}) put(name, std::string("ID3 ") + name);
  const auto before = tree();
  const std::string err = tools.file("err");
  const std::string shell = "\"$0\" convert --format enc --threads 1 \"$1\" > /dev/null 2> '" +
                            err +
                            "' &\n"
                            "cli=$!\n"
                            "while [ ! -e '" +
                            started +
                            "' ]; do sleep 0.02; done\n"
                            "kill -INT $cli\n"
                            "while ! grep -q 'stopping after' '" +
                            err +
                            "'; do sleep 0.02; done\n"
                            "kill -INT $cli\n"
                            "wait $cli\n"
                            "echo \"exit $?\"\n";
  std::string out;
  std::string errtext;
  ASSERT_TRUE(runprocesscaptured({"sh", "-c", shell, KB_CLI_PATH, media.path()}, out, errtext,
                                 60000, 1 << 20))
      << errtext;
  EXPECT_EQ(out, "exit 1\n") << test::readfile(err);
  // Neither an output nor a temporary folder is left; the sources are as they were.
  EXPECT_EQ(tree(), before) << test::readfile(err);
  // The encoder's own child is gone (or a zombie waiting for whoever adopted it).
  const std::string pid = trim(test::readfile(pids));
  ASSERT_FALSE(pid.empty());
  bool weg = false;
  for (int i = 0; i < 100 && !weg; ++i) {
    const std::string stat =
        fileexists("/proc/" + pid + "/stat") ? test::readfile("/proc/" + pid + "/stat") : "";
    const auto zu = stat.rfind(')');
    weg = stat.empty() || (zu != std::string::npos && stat.compare(zu + 2, 1, "Z") == 0);
    if (!weg) ::usleep(20000);
  }
  EXPECT_TRUE(weg) << "process " << pid << " still runs";
}

double duration(const std::string& file) {
  const std::string text = test::runtool({"ffprobe", "-v", "error", "-show_entries",
                                          "format=duration", "-of", "default=nw=1:nk=1", file});
  return std::stod(text);
}

// FFmpeg with the preset turns an MP3 into OGG, FLAC and WAV that ffprobe reads back with the
// source's length; the source stays byte for byte; a second run replaces an earlier output
// completely.
TEST_F(ConvertCli, FfmpegOutputsDecodeToTheSourcesLength) {
  if (!test::havetool("ffmpeg") || !test::havetool("ffprobe"))
    GTEST_SKIP() << "needs ffmpeg and ffprobe";
  const std::string source = media.file("A \"tone\" 100%.mp3");
  test::runtool({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "sine=frequency=440:duration=10",
                 "-c:a", "libmp3lame", "-b:a", "128k", "-y", source});
  const std::string bytes = test::readfile(source);
  const double length = duration(source);
  // ffprobe estimates an MP3's length with the encoder's padding (about 50 ms here), which the
  // decoded outputs do not have: ten seconds keep that within the tolerance.
  ASSERT_GT(length, 9.5);
  for (const char* format : {"ogg", "flac", "wav"}) {
    SCOPED_TRACE(format);
    const RRun run = test::runkbcli(
        {"convert", "--preset-ffmpeg", "--format", format, "--bitrate", "128k", source});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(outputlines(run.out), std::vector<std::string>{"converted 1, skipped 0, failed 0"});
    const std::string output = media.file(std::string("A \"tone\" 100%.") + format);
    EXPECT_NEAR(duration(output), length, length * 0.01);
    EXPECT_EQ(test::readfile(source), bytes);
  }
  // An earlier file of the output's name, longer than the new output, is replaced as a whole.
  const std::string ogg = media.file("A \"tone\" 100%.ogg");
  test::writefile(ogg, std::string(2000000, 'x'));
  const RRun again =
      test::runkbcli({"convert", "--preset-ffmpeg", "--format", "ogg", "--threads", "1", source});
  ASSERT_EQ(again.code, 0) << again.err;
  const std::string replaced = test::readfile(ogg);
  EXPECT_LT(replaced.size(), 2000000u);
  EXPECT_EQ(replaced.rfind("OggS", 0), 0u);
  EXPECT_NEAR(duration(ogg), length, length * 0.01);
  EXPECT_EQ(test::readfile(source), bytes);
  std::vector<std::string> expectednames = {"A \"tone\" 100%.flac", "A \"tone\" 100%.mp3",
                                            "A \"tone\" 100%.ogg", "A \"tone\" 100%.wav"};
  EXPECT_EQ(names(), expectednames);
}

}  // namespace
}  // namespace kb
