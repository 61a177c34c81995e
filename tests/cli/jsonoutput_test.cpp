#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli/clirun.h"
#include "platform/process.h"
#include "support/testsupport.h"

namespace kb {
namespace {

using RRun = test::RCliRun;

RRun cli(std::vector<std::string> args) {
  return test::runkbcli(std::move(args));
}

std::string hex(std::string_view bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string text;
  for (const char c : bytes) {
    text += digits[static_cast<unsigned char>(c) >> 4];
    text += digits[static_cast<unsigned char>(c) & 15];
  }
  return text;
}

// Reads the CLI's output with Python's strict JSON parser and gives the raw bytes of every
// "path" in it (from "path_b64" where present), hex-encoded and sorted. A line that is not
// valid JSON, output that is not UTF-8, or a "path" that does not show the bytes with U+FFFD for
// what is not UTF-8, fails the script.
std::vector<std::string> pathsinjson(const test::TTempDir& dir, const std::string& output) {
  const std::string data = dir.file("output.json");
  const std::string script = dir.file("paths.py");
  test::writefile(data, output);
  test::writefile(script, R"(import base64, json, sys
paths = []
for line in open(sys.argv[1], 'rb').read().decode('utf-8').split('\n'):
    if not line:
        continue
    value = json.loads(line)
    items = [f for g in value for f in g['files']] if isinstance(value, list) else [value]
    for item in items:
        if 'path_b64' in item:
            raw = base64.b64decode(item['path_b64'], validate=True)
            if item['path'] != raw.decode('utf-8', 'replace'):
                sys.exit('path does not show the bytes: %r' % item['path'])
        else:
            raw = item['path'].encode('utf-8')
        paths.append(raw.hex())
print('\n'.join(sorted(paths)))
)");
  std::string out;
  std::string err;
  EXPECT_TRUE(runprocesscaptured({"python3", script, data}, out, err, 60000, 1 << 22))
      << err << "\n"
      << output;
  std::vector<std::string> paths;
  for (std::size_t start = 0, end; (end = out.find('\n', start)) != std::string::npos;
       start = end + 1)
    if (end > start) paths.push_back(out.substr(start, end - start));
  return paths;
}

std::vector<std::string> sortedhex(const std::vector<std::string>& paths) {
  std::vector<std::string> result;
  for (const auto& path : paths) result.push_back(hex(path));
  std::sort(result.begin(), result.end());
  return result;
}

// Names that are not UTF-8, or that hold line breaks, quotes, backslashes or control
// characters: every command that prints paths as JSON prints valid JSON, and each path can be
// recovered byte for byte.
TEST(CliJson, AnyFileNameGivesValidJsonThatKeepsItsBytes) {
  test::TTempDir data;
  test::TTempDir media;
  test::TEnvVar appdata("APPDATA", data.path().c_str());
  const std::vector<std::string> names = {
      "caf\xE9 1.mp3",     // Latin-1, not UTF-8
      "caf\xE9 2.mp3",     // a copy of the one before
      "line\nbreak.mp3",   // a line feed
      "cr\rand\x01.mp3",   // a carriage return and a control character
      "q\"uo\\te\t.mp3",   // quote, backslash, tab
      "pl\xC3\xA4in.mp3",  // UTF-8 with an umlaut
      "\xFF\xFE\x80.wav",  // no UTF-8 at all
  };
  std::vector<std::string> paths;
  for (std::size_t k = 0; k < names.size(); ++k) {
    paths.push_back(media.file(names[k]));
    // Each file its own recording, except the copy of the first one.
    test::writefile(paths.back(), test::mpegframes(12, static_cast<char>('a' + (k == 1 ? 0 : k))));
  }

  const RRun info = cli([&] {
    std::vector<std::string> args = {"info", "--json"};
    args.insert(args.end(), paths.begin(), paths.end());
    return args;
  }());
  EXPECT_TRUE(info.ok) << info.err;
  EXPECT_EQ(pathsinjson(data, info.out), sortedhex(paths)) << info.out;

  const RRun fingerprint = cli([&] {
    std::vector<std::string> args = {"fingerprint", "--json"};
    args.insert(args.end(), paths.begin(), paths.end());
    return args;
  }());
  EXPECT_EQ(pathsinjson(data, fingerprint.out), sortedhex(paths)) << fingerprint.out;

  // The searches leave out names that their result file cannot hold (line breaks); the rest is
  // listed.
  std::vector<std::string> storable;
  for (const auto& path : paths)
    if (path.find_first_of("\r\n") == std::string::npos) storable.push_back(path);
  ASSERT_EQ(storable.size(), paths.size() - 2);
  const RRun scan = cli({"scan", "--json", media.path()});
  EXPECT_TRUE(scan.ok) << scan.err;
  const std::vector<std::string> scanned = pathsinjson(data, scan.out);
  const std::vector<std::string> wanted = sortedhex(storable);
  EXPECT_TRUE(std::includes(scanned.begin(), scanned.end(), wanted.begin(), wanted.end()))
      << scan.out;
  const std::vector<std::string> all = sortedhex(paths);
  EXPECT_TRUE(std::includes(all.begin(), all.end(), scanned.begin(), scanned.end())) << scan.out;

  // The copies are one group; the plain-text list still has one path per line.
  const RRun dupes = cli({"dupes", "exact", "--json", media.path()});
  EXPECT_TRUE(dupes.ok) << dupes.err;
  EXPECT_EQ(pathsinjson(data, dupes.out), sortedhex({paths[0], paths[1]})) << dupes.out;
  EXPECT_NE(dupes.out.find("\"path\":\"" + media.path() + "/caf\xEF\xBF\xBD 1.mp3\",\"path_b64\":"),
            std::string::npos)
      << dupes.out;
  EXPECT_NE(info.out.find("\"path\":\"" + media.path() + "/line\\nbreak.mp3\","), std::string::npos)
      << info.out;
  EXPECT_NE(info.out.find("/cr\\rand\\u0001.mp3\","), std::string::npos) << info.out;
}

// The format is the one whose reader the extension chose; "ok" says whether the file really is
// of it. A file of another format, or an MP3 name without a single frame, is no information.
TEST(CliJson, InfoNamesTheFormatAndWhetherTheFileIsOfIt) {
  test::TTempDir data;
  test::TTempDir media;
  test::TEnvVar appdata("APPDATA", data.path().c_str());
  struct RCase {
    const char* name;
    std::string content;
    const char* media;
  } const cases[] = {
      {"frames.mp3", test::mpegframes(20), "{\"format\":\"mpeg\",\"ok\":true,"},
      {"zeros.mp3", std::string(1 << 20, '\0'), "{\"format\":\"mpeg\",\"ok\":false,"},
      {"frames.flac", test::mpegframes(20), "{\"format\":\"flac\",\"ok\":false,"},
      {"frames.wav", test::mpegframes(20), "{\"format\":\"wav\",\"ok\":false,"},
      {"tone.wav", test::pcmwav(1, 16, 8000, std::string(16000, '\1')),
       "{\"format\":\"wav\",\"ok\":true,\"duration\":1.000,"},
      {"frames.xyz", test::mpegframes(20), "{\"format\":\"unknown\",\"ok\":false,"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = media.file(c.name);
    test::writefile(path, c.content);
    const RRun run = cli({"info", "--json", path});
    EXPECT_NE(run.out.find(std::string("\"media\":") + c.media), std::string::npos) << run.out;
  }
  // Details are given only for what was read.
  const RRun zeros = cli({"info", "--json", media.file("zeros.mp3")});
  EXPECT_NE(zeros.out.find("\"bitrate\":0,\"samplerate\":0,\"channels\":0}"), std::string::npos)
      << zeros.out;
}

}  // namespace
}  // namespace kb
