#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli/organisetree.h"
#include "foundation/fileprimitives.h"
#include "platform/process.h"
#include "support/testsupport.h"
#include "tags/tagbytes.h"

// Whole-tag work through the command line: copying either tag into the other and removing them,
// one field deleted, moved or swapped in both tags (read back by mutagen), covers exported as
// stored and never over another file, the audio left as it was, dry run against real run, undo
// byte for byte, and the invocations refused.
namespace kb {
namespace {

using RRun = test::RCliRun;
using test::organise::contains;
using test::organise::countlines;
using test::organise::lines;
using test::organise::v1field;
using test::organise::with;
using test::tagbytes::frame;

// The seven fields of the batch, in both tags; `v1genre` is the ID3v1 genre byte (255: none).
struct RFields {
  std::string track = {}, title = {}, artist = {}, album = {}, year = {}, genre = {}, comment = {};
  int v1genre = 255;
};

// A picture frame's content: type, MIME type and the picture's bytes.
struct RPicture {
  int type = 3;
  std::string mime;
  std::string data;
};

// Pictures as a tag holds them (the reader passes over picture frames below 100 bytes).
const std::string jpeg = std::string("\xFF\xD8\xFF\xE0", 4) + std::string(300, 'j');
const std::string png = std::string("\x89PNG\r\n\x1A\n", 8) + std::string(200, 'p');

std::string id3v1(const RFields& f) {
  return "TAG" + v1field(f.title, 30) + v1field(f.artist, 30) + v1field(f.album, 30) +
         v1field(f.year, 4) + v1field(f.comment, 28) + std::string(1, '\0') +
         std::string(1, static_cast<char>(f.track.empty() ? 0 : std::stoi(f.track))) +
         std::string(1, static_cast<char>(f.v1genre));
}

// An ID3v2.3 tag with the fields that have a value and the pictures.
std::string id3v2(const RFields& f, const std::vector<RPicture>& pictures = {}) {
  const std::string latin1(1, '\0');
  std::string frames;
  const std::pair<const char*, const std::string*> texts[] = {
      {"TRCK", &f.track}, {"TIT2", &f.title}, {"TPE1", &f.artist},
      {"TALB", &f.album}, {"TYER", &f.year},  {"TCON", &f.genre}};
  for (const auto& [id, value] : texts)
    if (!value->empty()) frames += frame(3, id, latin1 + *value);
  if (!f.comment.empty())
    frames += frame(3, "COMM", latin1 + "eng" + std::string(1, '\0') + f.comment);
  for (const RPicture& p : pictures)
    frames += frame(3, "APIC",
                    latin1 + p.mime + std::string(1, '\0') +
                        std::string(1, static_cast<char>(p.type)) + std::string(1, '\0') + p.data);
  return test::tagbytes::id3(3, frames);
}

const std::string audio = test::mpegframes(3);

// An MP3: the ID3v2 tag (or none), the audio, the ID3v1 tag (or none).
std::string mp3(const std::string& v2, const std::string& v1) {
  return v2 + audio + v1;
}

// What lies between the ID3v2 tag and the ID3v1 tag of an MP3.
std::string mp3audio(const std::string& bytes) {
  std::size_t start = 0;
  if (bytes.rfind("ID3", 0) == 0 && bytes.size() >= 10) {
    std::size_t size = 0;
    for (int k = 6; k < 10; ++k) size = (size << 7) | (static_cast<unsigned char>(bytes[k]) & 0x7F);
    start = 10 + size;
  }
  std::size_t end = bytes.size();
  if (end >= start + 128 && bytes.compare(end - 128, 3, "TAG") == 0) end -= 128;
  return bytes.substr(start, end - start);
}

// A FLAC file with a title and the pictures as PICTURE blocks; what follows the blocks is its
// audio.
const std::string flacaudio = std::string("\xFF\xF8\x69\x08", 4) + std::string(1000, 'a');
std::string flac(const std::string& title, const std::vector<RPicture>& pictures) {
  using test::be32;
  using test::tagbytes::block;
  std::string info(34, '\0');
  info[0] = 0x10;
  info[2] = 0x10;
  info[10] = 0x0A;
  info[11] = static_cast<char>(0xC4);
  info[12] = 0x42;
  info[13] = static_cast<char>(0xF0);
  std::string blocks = block(0, info);
  for (const RPicture& p : pictures)
    blocks += block(6, be32(p.type) + be32(static_cast<std::uint32_t>(p.mime.size())) + p.mime +
                           be32(0) + be32(1) + be32(1) + be32(24) + be32(0) +
                           be32(static_cast<std::uint32_t>(p.data.size())) + p.data);
  blocks += block(4, test::tagbytes::comments({"TITLE=" + title}), true);
  return "fLaC" + blocks + flacaudio;
}

// The part of a FLAC file after its metadata blocks.
std::string flacaudiopart(const std::string& bytes) {
  std::size_t at = 4;
  while (at + 4 <= bytes.size()) {
    const auto header = static_cast<unsigned char>(bytes[at]);
    const std::size_t length =
        (static_cast<std::size_t>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
        (static_cast<std::size_t>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
        static_cast<unsigned char>(bytes[at + 3]);
    at += 4 + length;
    if ((header & 0x80) != 0) break;
  }
  return bytes.substr(std::min(at, bytes.size()));
}

bool hasmutagen() {
  std::string unused;
  return runprocess(std::vector<std::string>{"/usr/bin/python3", "-c", "import mutagen"}, unused,
                    10000);
}

// The two tags of an MP3 as mutagen reads them, one line each: "v2 " or "v1 " and the seven
// fields track|title|artist|album|year|genre|comment, or "none" for a tag the file lacks.
std::string mutagentags(const std::string& file) {
  return test::runtool(
      {"/usr/bin/python3", "-c",
       "import sys, mutagen.id3 as m\n"
       "def line(name, frames):\n"
       "    if frames is None:\n"
       "        return name + ' none'\n"
       "    def get(k):\n"
       "        for key, f in frames.items():\n"
       "            if key.split(':')[0] == k:\n"
       "                if k == 'TCON':\n"
       "                    return f.genres[0] if f.genres else ''\n"
       "                return str(f.text[0]) if f.text else ''\n"
       "        return ''\n"
       "    return name + ' ' + '|'.join(get(k) for k in\n"
       "        ('TRCK', 'TIT2', 'TPE1', 'TALB', 'TDRC', 'TCON', 'COMM'))\n"
       "try:\n"
       "    v2 = dict(m.ID3(sys.argv[1], load_v1=False).items())\n"
       "except m.ID3NoHeaderError:\n"
       "    v2 = None\n"
       "data = open(sys.argv[1], 'rb').read()\n"
       "print(line('v2', v2))\n"
       "print(line('v1', m.ParseID3v1(data[-128:]) if len(data) >= 128 else None))\n",
       file});
}

class TagBatchCli : public test::organise::TOrganiseTree {
 protected:
  RRun run(const std::vector<std::string>& args, const char* mode = "--yes") {
    return test::runkbcli(with(with({"tag", "batch"}, args), {mode, media.path()}));
  }
  // A fresh media folder for the next case.
  void clear() {
    std::filesystem::remove_all(media.path());
    forcefolder(media.path());
  }
};

const RFields full{.track = "5",
                   .title = "Waterloo",
                   .artist = "ABBA",
                   .album = "Arrival",
                   .year = "1974",
                   .genre = "Pop",
                   .comment = "Note",
                   .v1genre = 13};

// Copying either tag into the other and removing either, read back by mutagen: the fields
// arrive, the removed tag is gone, the audio is untouched. A tag whose title, artist and album
// are empty is not copied, and the file is then left byte for byte without a journal.
TEST_F(TagBatchCli, WholeTagsAreCopiedAndRemoved) {
  if (!hasmutagen()) GTEST_SKIP() << "mutagen is not installed";
  const RFields yearandcomment{.year = "1999", .comment = "only this"};
  struct RCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> args;
    std::string tags;  // mutagen's lines; empty: the file is not written at all
    std::string out;   // the operation's reason
  } const cases[] = {
      {"ID3v1 alone into the advanced tag, ID3v1 removed",
       mp3("", id3v1(full)),
       {"--v1-to-adv", "--kill-v1"},
       "v2 5|Waterloo|ABBA|Arrival|1974|Pop|Note\nv1 none\n",
       "ID3v1 in ID3v2 kopiert, ID3v1 Tag gelöscht"},
      {"the advanced tag alone into ID3v1, the advanced tag removed",
       mp3(id3v2(full), ""),
       {"--adv-to-v1", "--kill-adv"},
       "v2 none\nv1 5|Waterloo|ABBA|Arrival|1974|Pop|Note\n",
       "ID3v2 in ID3v1 kopiert, ID3v2 Tag gelöscht"},
      {"the advanced tag over an older ID3v1",
       mp3(id3v2(full), id3v1({.title = "Old", .artist = "Old", .v1genre = 17})),
       {"--adv-to-v1"},
       "v2 5|Waterloo|ABBA|Arrival|1974|Pop|Note\nv1 5|Waterloo|ABBA|Arrival|1974|Pop|Note\n",
       "ID3v2 in ID3v1 kopiert"},
      {"an ID3v1 with only a year and a comment",
       mp3("", id3v1(yearandcomment)),
       {"--v1-to-adv"},
       "",
       ""},
      {"an advanced tag with only a year and a comment",
       mp3(id3v2(yearandcomment), ""),
       {"--adv-to-v1"},
       "",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clear();
    const std::string file = put("a.mp3", c.bytes);
    const std::string runs = test::runkbcli({"undo", "--list"}).out;
    const RRun result = run(c.args);
    ASSERT_EQ(result.code, 0) << result.err;
    const std::string after = test::readfile(file);
    if (c.tags.empty()) {
      EXPECT_EQ(result.out, "");
      EXPECT_EQ(after, c.bytes);
      EXPECT_FALSE(contains(result.err, "journal")) << result.err;
      EXPECT_EQ(test::runkbcli({"undo", "--list"}).out, runs);
      continue;
    }
    EXPECT_EQ(result.out, "tags " + file + " (" + c.out + ")\n");
    EXPECT_EQ(mutagentags(file), c.tags);
    EXPECT_EQ(mp3audio(after), audio);
  }
}

// One field in both tags, each tag on its own: swapped, moved, copied, deleted; the line names
// the operation with the page's words.
TEST_F(TagBatchCli, OneFieldIsSwappedMovedOrDeletedInBothTags) {
  if (!hasmutagen()) GTEST_SKIP() << "mutagen is not installed";
  // The two tags differ, so a field taken from the wrong tag would show.
  const RFields v1{.track = "3",
                   .title = "T1",
                   .artist = "A1",
                   .album = "L1",
                   .year = "1991",
                   .comment = "C1",
                   .v1genre = 17};
  struct RCase {
    const char* field;
    std::string tags;
    const char* reason;
  } const cases[] = {
      {"title:swap:artist",
       "v2 5|ABBA|Waterloo|Arrival|1974|Pop|Note\nv1 3|A1|T1|L1|1991|Rock|C1\n",
       "Titel tauschen mit Artist"},
      {"album:move:comment", "v2 5|Waterloo|ABBA||1974|Pop|Arrival\nv1 3|T1|A1||1991|Rock|L1\n",
       "Album verschieben in Kommentar"},
      {"artist:copy:comment",
       "v2 5|Waterloo|ABBA|Arrival|1974|Pop|ABBA\nv1 3|T1|A1|L1|1991|Rock|A1\n",
       "Artist kopieren in Kommentar"},
      {"year:move:comment", "v2 5|Waterloo|ABBA|Arrival||Pop|1974\nv1 3|T1|A1|L1||Rock|1991\n",
       "Jahr verschieben in Kommentar"},
      {"track:copy:album", "v2 5|Waterloo|ABBA|5|1974|Pop|Note\nv1 3|T1|A1|3|1991|Rock|C1\n",
       "Track kopieren in Album"},
      {"genre:delete", "v2 5|Waterloo|ABBA|Arrival|1974||Note\nv1 3|T1|A1|L1|1991||C1\n",
       "Genre löschen"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    clear();
    const std::string file = put("a.mp3", mp3(id3v2(full), id3v1(v1)));
    const RRun result = run({"--field", c.field});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.out, "tags " + file + " (" + c.reason + ")\n");
    EXPECT_EQ(mutagentags(file), c.tags);
    EXPECT_EQ(mp3audio(test::readfile(file)), audio);
  }
}

// The covers are saved beside their file as they are stored, named after the file, the type
// (above 20: "Other") and their place; a second file of the same name in the folder (files are
// taken in the order of their names: a.flac before a.mp3) gets " (1)" names, and a later run
// " (2)": no file is ever replaced. A FLAC file has no ID3v1 tag and stays as it was; an MP3
// gets its ID3v1 tag written back, an MP3 without one gains an empty one, the audio untouched.
TEST_F(TagBatchCli, CoversAreExportedAsStoredAndNeverOverAnotherFile) {
  const std::string flacjpeg = jpeg + "flac";
  const std::string flacpng = png + "flac";
  const std::string a =
      put("a.mp3", mp3(id3v2(full, {{3, "image/jpeg", jpeg}, {4, "image/png", png}}), id3v1(full)));
  const std::string aflac =
      put("a.flac", flac("F", {{3, "image/jpeg", flacjpeg}, {4, "image/png", flacpng}}));
  const std::string b = put("b.mp3", mp3(id3v2(full, {{25, "image/png", png + "b"}}), ""));
  const auto before = tree();

  RRun result = run({"--export-covers"});
  ASSERT_EQ(result.code, 0) << result.err;
  const std::map<std::string, std::string> exported = {
      {"a_CoverCover (front).jpg", flacjpeg}, {"a_CoverCover (back) 1.png", flacpng},
      {"a_CoverCover (front) (1).jpg", jpeg}, {"a_CoverCover (back) 1 (1).png", png},
      {"b_CoverOther.png", png + "b"},
  };
  auto now = tree();
  for (const auto& [name, bytes] : exported) {
    SCOPED_TRACE(name);
    ASSERT_EQ(now.count(name), 1u);
    EXPECT_EQ(now.at(name), bytes);
  }
  EXPECT_EQ(now.size(), before.size() + exported.size());
  EXPECT_EQ(now.at("a.flac"), before.at("a.flac"));
  EXPECT_EQ(mp3audio(now.at("a.mp3")), audio);
  EXPECT_EQ(mp3audio(now.at("b.mp3")), audio);
  EXPECT_EQ(now.at("a.mp3").substr(now.at("a.mp3").size() - 128), id3v1(full));
  // The empty ID3v1 block: empty texts, track 0, no genre.
  EXPECT_EQ(now.at("b.mp3").substr(now.at("b.mp3").size() - 128), id3v1({}));
  EXPECT_EQ(
      lines(result.out),
      (std::vector<std::string>{
          "copy " + aflac + " -> " + media.file("a_CoverCover (front).jpg") + " (Cover (front))",
          "copy " + aflac + " -> " + media.file("a_CoverCover (back) 1.png") + " (Cover (back))",
          "copy " + a + " -> " + media.file("a_CoverCover (front) (1).jpg") + " (Cover (front))",
          "copy " + a + " -> " + media.file("a_CoverCover (back) 1 (1).png") + " (Cover (back))",
          "tags " + a + " (ID3v1 rückgeschrieben)",
          "copy " + b + " -> " + media.file("b_CoverOther.png") + " (Other)",
          "tags " + b + " (ID3v1 rückgeschrieben)",
      }))
      << result.out;
  // The FLAC file's missing ID3v1 tag is no failure of the run: nothing is written to it.
  EXPECT_FALSE(contains(result.out, "tags " + aflac));

  const auto first = tree();
  result = run({"--export-covers"});
  ASSERT_EQ(result.code, 0) << result.err;
  now = tree();
  EXPECT_EQ(now.size(), first.size() + exported.size());
  EXPECT_EQ(now.at("a_CoverCover (front) (2).jpg"), flacjpeg);
  EXPECT_EQ(now.at("a_CoverCover (front) (3).jpg"), jpeg);
  EXPECT_EQ(now.at("b_CoverOther (1).png"), png + "b");
  for (const auto& [name, bytes] : exported) EXPECT_EQ(now.at(name), bytes) << name;
}

// With the advanced tag removed in the same run, its covers are exported from the tag as it was
// read, before the removal; the dry run lists the same operations and changes nothing.
TEST_F(TagBatchCli, CoversAreExportedBeforeTheTagIsRemoved) {
  const std::string a =
      put("a.mp3", mp3(id3v2(full, {{3, "image/jpeg", jpeg}, {4, "image/png", png}}), ""));
  const auto before = tree();
  const RRun dry = run({"--export-covers", "--kill-adv"}, "--dry-run");
  ASSERT_EQ(dry.code, 0) << dry.err;
  EXPECT_EQ(tree(), before);
  const RRun result = run({"--export-covers", "--kill-adv"});
  ASSERT_EQ(result.code, 0) << result.err;
  EXPECT_EQ(result.out, dry.out);
  EXPECT_EQ(lines(result.out),
            (std::vector<std::string>{
                "copy " + a + " -> " + media.file("a_CoverCover (front).jpg") + " (Cover (front))",
                "copy " + a + " -> " + media.file("a_CoverCover (back) 1.png") + " (Cover (back))",
                "tags " + a + " (ID3v2 Tag gelöscht)",
            }))
      << result.out;
  EXPECT_EQ(test::readfile(media.file("a_CoverCover (front).jpg")), jpeg);
  EXPECT_EQ(test::readfile(media.file("a_CoverCover (back) 1.png")), png);
  const std::string after = test::readfile(a);
  EXPECT_NE(after.substr(0, 3), "ID3");
  EXPECT_EQ(mp3audio(after), audio);
  // The simple tag is written back: the file had none and gains an empty one.
  EXPECT_EQ(after, audio + id3v1({}));
}

// The dry run prints what the real run does and changes nothing; without --yes the plan is the
// same and the exit status 2; --json gives the same operations as objects. Undo names the run,
// removes the exported covers and gives every file back byte for byte.
TEST_F(TagBatchCli, DryRunEqualsTheRunAndUndoRestoresTheBytes) {
  put("a.mp3", mp3(id3v2(full, {{3, "image/jpeg", jpeg}}), id3v1(full)));
  put("sub/b.mp3", mp3(id3v2({.title = "B", .artist = "Band"}), ""));
  put("sub/c.flac", flac("C", {{4, "image/png", png}}));
  put("sub/notes.txt", "not a media file");
  const auto before = tree();
  const std::vector<std::string> args = {"--export-covers", "--clear-covers", "--field",
                                         "title:swap:artist"};
  const RRun dry = run(args, "--dry-run");
  ASSERT_EQ(dry.code, 0) << dry.err;
  EXPECT_EQ(tree(), before);
  EXPECT_EQ(countlines(dry.out, "copy "), 2u) << dry.out;
  EXPECT_EQ(countlines(dry.out, "tags "), 3u) << dry.out;
  const RRun plan = test::runkbcli(with(with({"tag", "batch"}, args), {media.path()}));
  EXPECT_EQ(plan.code, 2);
  EXPECT_EQ(plan.out, dry.out);
  EXPECT_TRUE(contains(plan.err, "--yes")) << plan.err;
  EXPECT_EQ(tree(), before);
  const RRun json = run(with(args, {"--json"}), "--dry-run");
  ASSERT_EQ(json.code, 0) << json.err;
  EXPECT_TRUE(contains(json.out, "{\"op\":\"copy\",\"from\":\"" + media.file("a.mp3") +
                                     "\",\"to\":\"" + media.file("a_CoverCover (front).jpg") +
                                     "\",\"reason\":\"Cover (front)\"}\n"))
      << json.out;
  EXPECT_EQ(countlines(json.out, "{\"op\":\"tags\""), 3u) << json.out;

  const RRun real = run(args);
  ASSERT_EQ(real.code, 0) << real.err;
  EXPECT_EQ(real.out, dry.out);
  EXPECT_TRUE(contains(real.err, "kestrelbox-cli tag batch: journal ")) << real.err;
  const auto after = tree();
  EXPECT_EQ(after.size(), before.size() + 2);
  for (const auto& [name, bytes] : before) {
    if (name.ends_with(".mp3") || name.ends_with(".flac")) {
      EXPECT_NE(after.at(name), bytes) << name;
    }
  }
  EXPECT_EQ(flacaudiopart(after.at("sub/c.flac")), flacaudio);

  const RRun list = test::runkbcli({"undo", "--list"});
  EXPECT_TRUE(contains(list.out, "tag batch  5 operations")) << list.out;
  const RRun undo = test::runkbcli({"undo", "--yes"});
  ASSERT_EQ(undo.code, 0) << undo.err;
  EXPECT_TRUE(contains(undo.err, "tag batch")) << undo.err;
  EXPECT_EQ(countlines(undo.out, "undo restore tags "), 3u) << undo.out;
  EXPECT_EQ(countlines(undo.out, "undo remove "), 2u) << undo.out;
  EXPECT_EQ(tree(), before);
}

// What the run could not do reaches stderr with the file: an advanced tag that could not be
// read (that tag is left as it is, the ID3v1 tag still gets the field operation) and a FLAC
// file, which carries no ID3v1 tag to copy into.
TEST_F(TagBatchCli, TheStatusLogReachesStderr) {
  const std::string unreadable(std::string("ID3\x03\0\0\0\0\0\0", 10));
  const std::string u = put("u.mp3", unreadable + audio + id3v1(full));
  const std::string f = put("f.flac", flac("Song", {}));
  const RRun result = run({"--adv-to-v1", "--field", "title:swap:album"});
  ASSERT_EQ(result.code, 0) << result.err;
  EXPECT_TRUE(contains(result.err, u + "\n>Fehler beim Laden des Tag")) << result.err;
  EXPECT_TRUE(contains(result.err, f + "\n>Dieser Dateityp kann keinen ID3v1 Tag speichern"))
      << result.err;
  // The FLAC file's comments get the field operation (what its line says beside it is the
  // engine's).
  const auto out = lines(result.out);
  ASSERT_EQ(out.size(), 2u) << result.out;
  EXPECT_EQ(out[0].rfind("tags " + f + " (", 0), 0u) << result.out;
  EXPECT_TRUE(out[0].ends_with("Titel tauschen mit Album)")) << result.out;
  EXPECT_EQ(out[1], "tags " + u + " (Titel tauschen mit Album)");
  const std::string after = test::readfile(u);
  EXPECT_EQ(after.substr(0, 10 + audio.size()), unreadable + audio);
  RFields swapped = full;
  std::swap(swapped.title, swapped.album);
  EXPECT_EQ(after.substr(10 + audio.size()), id3v1(swapped));
  const std::string flacafter = test::readfile(f);
  EXPECT_TRUE(contains(flacafter, "ALBUM=Song"));
  EXPECT_FALSE(contains(flacafter, "TITLE=Song"));
  EXPECT_EQ(flacaudiopart(flacafter), flacaudio);
}

// What a user can get wrong in the options is refused with 2 before a folder is read: nothing
// printed on stdout, nothing changed, not even the data folder made.
TEST_F(TagBatchCli, WrongUsageExitsWith2AndReadsNothing) {
  const std::string file = put("a.mp3", mp3(id3v2(full), id3v1(full)));
  const std::string m = media.path();
  refused({"tag", "batch"},
          {
              {{"--yes", m}, "nothing to do"},
              {{"--dry-run", m}, "nothing to do"},
              {{"--field", "composer:delete", "--yes", m}, "unknown field 'composer'"},
              {{"--field", "title:copy:Artist", "--yes", m}, "unknown field 'Artist'"},
              {{"--field", "title:copy:", "--yes", m}, "unknown field ''"},
              {{"--field", "title", "--yes", m}, "--field takes SRC:delete"},
              {{"--field", "", "--yes", m}, "--field takes SRC:delete"},
              {{"--field", "title:copy", "--yes", m}, "--field takes SRC:delete"},
              {{"--field", "title:rename:artist", "--yes", m}, "--field takes SRC:delete"},
              {{"--field", "title:swap:artist:album", "--yes", m}, "--field takes SRC:delete"},
              {{"--field", "title:delete:artist", "--yes", m}, "delete takes no target"},
              {{"--field", "title:delete", "--field", "genre:delete", "--yes", m},
               "--field is given once"},
              {{"--kill-v1", "--dry-run", "--yes", m}, "not both"},
              {{"--kill-v1", "--yes"}, "at least one folder"},
              {{"--kill-v1", "--yes", file}, "not a folder: "},
              {{"--title", "T", "--kill-v1", "--yes", m}, "unknown option: --title"},
          },
          true);
}

// The start checks refuse with the page's texts and exit 2, in their order: no files, the
// contradicting pairs, a field operation onto its own source.
TEST_F(TagBatchCli, TheStartChecksRefuseWithTheirTexts) {
  test::TTempDir empty;
  put("a.mp3", mp3(id3v2(full), id3v1(full)));
  const std::string m = media.path();
  refused({"tag", "batch"},
          {
              {{"--kill-v1", "--yes", empty.path()},
               "Es muß mindestens ein zu bearbeitendes Laufwerk angegeben werden!"},
              {{"--v1-to-adv", "--adv-to-v1", "--kill-adv", "--yes", m},
               "Fehlerhafte Einstellung: ID3v1 zu ID3v2 kopieren + ID3v2 zu ID3v1 kopieren!"},
              {{"--v1-to-adv", "--kill-adv", "--yes", m},
               "Fehlerhafte Einstellung: ID3v1 zu ID3v2 kopieren + ID3v2 löschen!"},
              {{"--adv-to-v1", "--kill-v1", "--dry-run", m},
               "Fehlerhafte Einstellung: ID3v2 zu ID3v1 kopieren + ID3v1 löschen!"},
              {{"--field", "title:copy:title", "--yes", m},
               "Einzeltag kopieren falsch ausgefüllt (quelle=ziel)!"},
              {{"--field", "year:swap:year", "--kill-v1", "--yes", m},
               "Einzeltag kopieren falsch ausgefüllt (quelle=ziel)!"},
          },
          false);
}

}  // namespace
}  // namespace kb
