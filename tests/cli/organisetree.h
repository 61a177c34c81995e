#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cli/clirun.h"
#include "foundation/fileprimitives.h"
#include "foundation/toolbox.h"
#include "support/testsupport.h"
#include "tags/tagbytes.h"

// What the tests of the organising commands share: a media folder of small tagged MP3s made in
// the test, its whole tree with every file's bytes, a data folder of their own, and the lines of
// a run's output.
namespace kb::test::organise {

inline bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

inline std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::size_t at = 0;
  while (at < text.size()) {
    const auto end = text.find('\n', at);
    result.push_back(text.substr(at, end - at));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return result;
}

// The lines that start with `start`.
inline std::size_t countlines(const std::string& text, const std::string& start) {
  std::size_t n = 0;
  for (const auto& line : lines(text))
    if (line.rfind(start, 0) == 0) ++n;
  return n;
}

inline std::vector<std::string> with(std::vector<std::string> args,
                                     const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// An ID3v1 field: the text cut or padded with zeros.
inline std::string v1field(const std::string& text, std::size_t size) {
  std::string field = text.substr(0, size);
  field.resize(size, '\0');
  return field;
}

// The fields of a test file's tags; an empty one is left out of the ID3v2 tag.
struct RMp3Tags {
  std::string artist = {};
  std::string album = {};
  std::string title = {};
  std::string track = {};  // ID3v1: the number in its track byte (0: none)
  std::string year = "2001";
};

// A small MP3 with an ID3v2.3 tag in front and an ID3v1.1 tag behind.
inline std::string mp3(const RMp3Tags& tags) {
  using tagbytes::frame;
  const auto text = [](const std::string& value) { return std::string(1, '\0') + value; };
  std::string frames;
  const std::pair<const char*, const std::string*> fields[] = {{"TPE1", &tags.artist},
                                                               {"TALB", &tags.album},
                                                               {"TIT2", &tags.title},
                                                               {"TRCK", &tags.track},
                                                               {"TYER", &tags.year}};
  for (const auto& [id, value] : fields)
    if (!value->empty()) frames += frame(3, id, text(*value));
  const int track = tags.track.empty() ? 0 : std::stoi(tags.track);
  const std::string v1 = "TAG" + v1field(tags.title, 30) + v1field(tags.artist, 30) +
                         v1field(tags.album, 30) + v1field(tags.year, 4) + v1field("", 28) +
                         std::string(1, '\0') + std::string(1, static_cast<char>(track)) +
                         std::string(1, '\x0C');
  return tagbytes::id3(3, frames) + mpegframes(3) + v1;
}

// A fixture with a media folder and its own data folder (APPDATA), so journals, settings and
// runs of one test never meet those of another.
class TOrganiseTree : public ::testing::Test {
 protected:
  // A file of the media folder with those bytes; the folders on its way are made.
  std::string put(const std::string& name, const std::string& bytes) {
    const std::string path = media.file(name);
    forcefolder(ordnervon(path));
    writefile(path, bytes);
    return path;
  }
  // Every folder and file below the media folder, with each file's bytes.
  std::map<std::string, std::string> tree() const {
    std::map<std::string, std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(media.path())) {
      const std::string name = std::filesystem::relative(entry.path(), media.path()).string();
      entries[name] =
          entry.is_directory() ? std::string("<folder>") : readfile(entry.path().string());
    }
    return entries;
  }
  // An invocation the command refuses with 2 and this message, before anything is changed:
  // nothing on stdout, the media folder as it was; with `nothingread` not even the data folder
  // made (the refusal came before the folders were read).
  struct RRefusal {
    std::vector<std::string> args;
    const char* message;
  };
  void refused(const std::vector<std::string>& command, const std::vector<RRefusal>& cases,
               bool nothingread) {
    const auto before = tree();
    for (const auto& c : cases) {
      SCOPED_TRACE(c.message);
      std::vector<std::string> args = command;
      args.insert(args.end(), c.args.begin(), c.args.end());
      const RCliRun run = runkbcli(args);
      EXPECT_EQ(run.code, 2) << run.err;
      EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(tree(), before);
      if (nothingread) {
        EXPECT_TRUE(std::filesystem::is_empty(data.path()));
      }
    }
  }
  // The names below the media folder, without the bytes.
  std::vector<std::string> names() const {
    std::vector<std::string> result;
    for (const auto& [name, bytes] : tree()) result.push_back(name);
    return result;
  }

  TTempDir data;
  TTempDir media;
  TEnvVar appdata{"APPDATA", data.path().c_str()};
};

}  // namespace kb::test::organise
