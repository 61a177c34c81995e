#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/testsupport.h"
#include "tags/advancedtag.h"
#include "tags/simpletag.h"

// MP3 fixtures whose ID3v2 and ID3v1 tags are each present, absent or unreadable, and the title
// each tag holds afterwards: what the tests of loading and saving both tags of a file share.
namespace kb::test::tagstates {

enum class RTag { present, absent, unreadable };

// The title of a tag the file does not have.
inline const std::string none = "(no tag)";

// An MP3 of ten frames of `audio` at `path` with an ID3v2 tag titled `prefix`+"2" and an ID3v1
// tag titled `prefix`+"1", each as `v2` and `v1` say. An unreadable ID3v2 tag is a header whose
// size is 0; an unreadable ID3v1 tag is that of a file too short to hold one (which leaves the
// ID3v2 tag unreadable too).
inline std::string mp3withtags(const std::string& path, const std::string& prefix, RTag v2, RTag v1,
                               char audio) {
  const std::string emptyheader("ID3\x03\0\0\0\0\0\0", 10);
  if (v1 == RTag::unreadable) {
    writefile(path, emptyheader + std::string(120, audio));
    return path;
  }
  writefile(path, (v2 == RTag::unreadable ? emptyheader : "") + mpegframes(10, audio));
  if (v2 == RTag::present) {
    TAdvancedTag tag;
    EXPECT_TRUE(tag.loadfromfile(path, true));
    tag.supportedtags().Title = prefix + "2";
    EXPECT_TRUE(tag.savetofile(path, nullptr, true)) << tag.error();
  }
  if (v1 == RTag::present) {
    TSimpleTag tag;
    EXPECT_TRUE(tag.loadfromfile(path));
    tag.supportedtags().Title = prefix + "1";
    EXPECT_TRUE(tag.savetofile(path)) << tag.error();
  }
  return path;
}

// The title of the file's ID3v2 / ID3v1 tag, `none`, or "(unreadable)" with the reader's text.
inline std::string v2title(const std::string& path) {
  TAdvancedTag tag;
  if (!tag.loadfromfile(path, true)) return "(unreadable) " + tag.error();
  return tag.tagPresent() ? tag.supportedtags().Title : none;
}
inline std::string v1title(const std::string& path) {
  TSimpleTag tag;
  if (!tag.loadfromfile(path)) return "(unreadable) " + tag.error();
  return tag.tagPresent() ? tag.supportedtags().Title : none;
}

}  // namespace kb::test::tagstates
