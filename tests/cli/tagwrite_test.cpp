// `tag set` writes into the file itself: links, owner, permissions and extended attributes stay,
// and a write that is stopped halfway leaves no temporary file behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/fileprimitives.h"
#include "foundation/toolbox.h"
#include "platform/process.h"
#include "support/testsupport.h"
#include "tags/advancedtag.h"

namespace kb {
namespace {

using Args = std::vector<std::string>;

constexpr uid_t nobody = 65534;

struct RRun {
  bool ok;
  std::string err;
};

// The CLI, started through `prefix` (another user, a limit, a tracer) when given.
RRun runcli(const Args& prefix, const Args& args) {
  Args all = prefix;
  all.push_back(KB_CLI_PATH);
  all.insert(all.end(), args.begin(), args.end());
  RRun run;
  std::string out;
  run.ok = runprocesscaptured(all, out, run.err, 60000, 1 << 20);
  return run;
}

Args operator+(Args a, const Args& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The exit code the process runner reported (128 + the signal for a process a signal ended).
int exitcode(const RRun& run) {
  if (run.ok) return 0;
  const std::string marker = "process exit code ";
  const auto at = run.err.rfind(marker);
  return at == std::string::npos ? -1 : std::atoi(run.err.c_str() + at + marker.size());
}

bool works(const Args& args) {
  std::string out;
  std::string err;
  return runprocesscaptured(args, out, err, 10000, 1 << 16);
}

class TagWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    // Open to everyone, as a shared folder is: another user must reach the data folder too.
    ASSERT_EQ(::chmod(data.path().c_str(), 0777), 0);
    ASSERT_EQ(::chmod(media.path().c_str(), 0777), 0);
  }
  // An MP3 of `frames` audio frames with an ID3v2 title.
  std::string mp3(const std::string& name, const std::string& title, int frames = 20) {
    const std::string path = media.file(name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    test::writefile(path, test::mpegframes(frames));
    TAdvancedTag tag;
    EXPECT_TRUE(tag.loadfromfile(path, true));
    tag.supportedtags().Title = title;
    EXPECT_TRUE(tag.savetofile(path, nullptr, true)) << tag.error();
    return path;
  }
  static std::string title(const std::string& path) {
    TAdvancedTag tag;
    EXPECT_TRUE(tag.loadfromfile(path, true)) << tag.error();
    return tag.supportedtags().Title;
  }
  // Temporary files anywhere in the media folder; removed, so that each write is judged alone.
  std::vector<std::string> leftovers(std::vector<std::string>* contents = nullptr) const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(media.path()))
      if (entry.path().extension() == ".tmp") found.push_back(entry.path().string());
    for (const auto& name : found) {
      if (contents) contents->push_back(test::readfile(name));
      std::filesystem::remove(name);
    }
    return found;
  }
  static Args settitle(const std::string& path, const std::string& title) {
    return {"tag", "set", path, "--title", title};
  }
  test::TTempDir data;
  test::TTempDir media;
  test::TEnvVar appdata{"APPDATA", data.path().c_str()};
};

TEST_F(TagWrite, ALinkedFileIsWrittenItselfAndTheLinksStay) {
  // A symbolic link in another folder, and a second name of the same file.
  const std::string file = mp3("album/song.mp3", "Old");
  const std::string symlink = media.file("lists/song.mp3");
  std::filesystem::create_directories(media.file("lists"));
  ASSERT_EQ(::symlink("../album/song.mp3", symlink.c_str()), 0);
  const std::string hardlink = media.file("album/same.mp3");
  ASSERT_EQ(::link(file.c_str(), hardlink.c_str()), 0);
  struct stat before {};
  ASSERT_EQ(::stat(file.c_str(), &before), 0);

  const struct {
    std::string through;
    std::string title;
  } writes[] = {{symlink, "Through the symbolic link"}, {hardlink, "Through the second name"}};
  for (const auto& w : writes) {
    SCOPED_TRACE(w.through);
    const RRun run = runcli({}, settitle(w.through, w.title));
    ASSERT_TRUE(run.ok) << run.err;
    struct stat link {};
    ASSERT_EQ(::lstat(symlink.c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
    struct stat now {};
    ASSERT_EQ(::stat(file.c_str(), &now), 0);
    EXPECT_EQ(now.st_ino, before.st_ino);
    EXPECT_EQ(now.st_nlink, 2u);
    for (const auto& name : {file, symlink, hardlink}) EXPECT_EQ(title(name), w.title) << name;
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
  }
}

TEST_F(TagWrite, AFileTheUserMayNotWriteIsRefused) {
  Args asnobody = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  if (::geteuid() != 0 || !works(asnobody + Args{"true"})) {
    asnobody = {"runuser", "-u", "nobody", "--"};
    if (::geteuid() != 0 || !works(asnobody + Args{"true"}))
      GTEST_SKIP() << "cannot run the program as another user here";
  }
  // Someone else's file in a folder everyone may write, and the user's own read-only file.
  const std::string foreign = mp3("foreign.mp3", "Theirs");
  ASSERT_EQ(::chmod(foreign.c_str(), 0644), 0);
  const std::string own = mp3("own.mp3", "Mine");
  ASSERT_EQ(::chown(own.c_str(), nobody, nobody), 0);
  ASSERT_EQ(::chmod(own.c_str(), 0444), 0);
  const std::string foreignbytes = test::readfile(foreign);

  const RRun refused = runcli(asnobody, settitle(foreign, "Taken over"));
  EXPECT_FALSE(refused.ok);
  EXPECT_NE(refused.err.find(foreign), std::string::npos) << refused.err;
  EXPECT_TRUE(test::readfile(foreign) == foreignbytes);
  struct stat st {};
  ASSERT_EQ(::stat(foreign.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 0u);
  EXPECT_EQ(st.st_mode & 07777, 0644u);

  const RRun written = runcli(asnobody, settitle(own, "Still mine"));
  EXPECT_TRUE(written.ok) << written.err;
  EXPECT_EQ(title(own), "Still mine");
  ASSERT_EQ(::stat(own.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, nobody);
  EXPECT_EQ(st.st_mode & 07777, 0644u);  // the read-only state is cleared

  // Someone else's file that everyone may write is written, and stays theirs.
  const std::string shared = mp3("shared.mp3", "Ours");
  ASSERT_EQ(::chmod(shared.c_str(), 0666), 0);
  const RRun sharedrun = runcli(asnobody, settitle(shared, "Still ours"));
  EXPECT_TRUE(sharedrun.ok) << sharedrun.err;
  EXPECT_EQ(title(shared), "Still ours");
  ASSERT_EQ(::stat(shared.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 0u);
  EXPECT_EQ(st.st_mode & 07777, 0666u);
  EXPECT_EQ(leftovers(), std::vector<std::string>{});
}

TEST_F(TagWrite, ExtendedAttributesAndAclsStay) {
  const std::string file = mp3("song.mp3", "Old");
  const std::string note = "keep me";
  if (::setxattr(file.c_str(), "user.kestrelbox.note", note.data(), note.size(), 0) != 0)
    GTEST_SKIP() << "the file system of " << media.path() << " refuses user attributes";
  // An access list granting "nobody" reading: owner rw-, nobody r--, group r--, mask r--,
  // others ---.
  auto entry = [](std::uint16_t tag, std::uint16_t perm, std::uint32_t id) {
    std::string e;
    for (const std::uint32_t v : {std::uint32_t{tag}, std::uint32_t{perm}})
      e += {static_cast<char>(v), static_cast<char>(v >> 8)};
    e += {static_cast<char>(id), static_cast<char>(id >> 8), static_cast<char>(id >> 16),
          static_cast<char>(id >> 24)};
    return e;
  };
  const std::string acl = std::string("\x02\0\0\0", 4) + entry(0x01, 6, ~0u) +
                          entry(0x02, 4, nobody) + entry(0x04, 4, ~0u) + entry(0x10, 4, ~0u) +
                          entry(0x20, 0, ~0u);
  const bool withacl =
      ::setxattr(file.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) == 0;
  auto attribute = [&](const char* name) {
    std::string value(256, '\0');
    const ssize_t n = ::getxattr(file.c_str(), name, value.data(), value.size());
    value.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
    return value;
  };
  const std::string aclbefore = attribute("system.posix_acl_access");

  const RRun run = runcli({}, settitle(file, "New"));
  ASSERT_TRUE(run.ok) << run.err;
  EXPECT_EQ(title(file), "New");
  EXPECT_EQ(attribute("user.kestrelbox.note"), note);
  if (withacl) {
    EXPECT_EQ(attribute("system.posix_acl_access"), aclbefore);
  }
}

TEST_F(TagWrite, AStoppedWriteLeavesNoTemporaryFile) {
  // Big enough that the temporary file passes the file-size limit below.
  const std::string file = mp3("big.mp3", "Old", 5000);
  const std::string bytes = test::readfile(file);
  ASSERT_GT(bytes.size(), 2000000u);

  // Past a file-size limit the write fails and says so.
  const RRun limited = runcli({"prlimit", "--fsize=1000000"}, settitle(file, "New"));
  EXPECT_EQ(exitcode(limited), 1) << limited.err;
  EXPECT_EQ(leftovers(), std::vector<std::string>{});
  EXPECT_TRUE(test::readfile(file) == bytes);

  // Interrupted or terminated while the audio is being copied.
  const Args tracer = {"strace", "-f", "-qq", "-o", "/dev/null"};
  if (!works(tracer + Args{"true"})) GTEST_SKIP() << "strace cannot trace here";
  const struct {
    std::string name;
    int number;
  } signals[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};
  for (const auto& [signal, number] : signals) {
    SCOPED_TRACE(signal);
    const RRun stopped =
        runcli(tracer + Args{"-e", "trace=copy_file_range", "-e",
                             "inject=copy_file_range:signal=" + signal + ":when=1"},
               settitle(file, "New"));
    EXPECT_EQ(exitcode(stopped), 128 + number) << stopped.err;
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
    EXPECT_TRUE(test::readfile(file) == bytes);
  }
}

TEST_F(TagWrite, AFileWithSeveralNamesIsCompleteSomewhereWhenTheCopyBackFails) {
  const Args tracer = {"strace", "-f", "-qq", "-o", "/dev/null"};
  if (!works(tracer + Args{"true"})) GTEST_SKIP() << "strace cannot trace here";
  // The first in-kernel copy fills the temporary file; the second puts it back into the file.
  const struct {
    std::string inject;
    int exitcode;
    bool originalchanged;
  } failures[] = {
      {"inject=copy_file_range:error=EIO:when=2", 1, false},
      {"inject=copy_file_range:signal=SIGTERM:when=2", 128 + SIGTERM, true},
  };
  int number = 0;
  for (const auto& f : failures) {
    SCOPED_TRACE(f.inject);
    const std::string file = mp3("song" + std::to_string(number) + ".mp3", "Old");
    const std::string other = media.file("other" + std::to_string(number++) + ".mp3");
    ASSERT_EQ(::link(file.c_str(), other.c_str()), 0);
    const std::string bytes = test::readfile(file);
    const RRun run =
        runcli(tracer + Args{"-e", "trace=copy_file_range", "-e", f.inject}, settitle(file, "New"));
    EXPECT_EQ(exitcode(run), f.exitcode) << run.err;
    // The temporary file stays, complete, until the file holds the new version.
    std::vector<std::string> contents;
    const std::vector<std::string> kept = leftovers(&contents);
    ASSERT_EQ(kept.size(), 1u);
    const std::string& copy = contents[0];
    test::writefile(media.file("kept.mp3"), copy);
    EXPECT_EQ(title(media.file("kept.mp3")), "New");
    EXPECT_NE(copy.find(test::mpegframes(20)), std::string::npos);
    if (!f.originalchanged) {
      EXPECT_TRUE(test::readfile(file) == bytes);
      EXPECT_NE(run.err.find(dateinamevon(kept[0])), std::string::npos) << run.err;
    }
    struct stat a {};
    struct stat b {};
    ASSERT_EQ(::stat(file.c_str(), &a), 0);
    ASSERT_EQ(::stat(other.c_str(), &b), 0);
    EXPECT_EQ(a.st_ino, b.st_ino);
  }
}

}  // namespace
}  // namespace kb
