// The image decoder program opens a picture by the bytes of its name, whatever the encoding.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fingerprint/afpdecoder.h"
#include "support/testsupport.h"

namespace kb {
namespace {

#ifdef KB_IMGDECODER_DIR

// A 24-bit uncompressed bitmap of 40 x 30 pixels with a diagonal pattern.
std::string bitmap() {
  const int w = 40;
  const int h = 30;
  const int stride = (3 * w + 3) / 4 * 4;
  std::string pixels;
  for (int y = 0; y < h; ++y) {
    std::string row;
    for (int x = 0; x < w; ++x) {
      row += static_cast<char>((x * 6) & 0xFF);
      row += static_cast<char>((y * 8) & 0xFF);
      row += static_cast<char>(((x + y) % 10 < 5) ? 0xF0 : 0x10);
    }
    row.resize(static_cast<std::size_t>(stride), '\0');
    pixels += row;
  }
  std::string file = "BM" + test::le32(static_cast<std::uint32_t>(54 + pixels.size())) +
                     test::le32(0) + test::le32(54) + test::le32(40) +
                     test::le32(static_cast<std::uint32_t>(w)) +
                     test::le32(static_cast<std::uint32_t>(h)) + test::le16(1) + test::le16(24) +
                     test::le32(0) + test::le32(static_cast<std::uint32_t>(pixels.size())) +
                     test::le32(2835) + test::le32(2835) + test::le32(0) + test::le32(0);
  return file + pixels;
}

TEST(ImgDecoderNames, AnyByteNameIsOpened) {
  test::TTempDir dir;
  const std::string content = bitmap();
  // UTF-8, Latin-1 bytes (not UTF-8), and a Latin-1 name whose extension does not fit the content.
  const std::vector<std::string> names = {"plain.bmp", "caf\xC3\xA9.bmp", "caf\xE9 \xFC.bmp",
                                          "bild \xE4.png"};
  std::vector<RAFP> prints;
  for (const std::string& name : names) {
    const std::string path = dir.file(name);
    test::writefile(path, content);
    TAFPDecoder decoder;
    decoder.setImgDecoderDir(KB_IMGDECODER_DIR);
    RAFP afp;
    EXPECT_TRUE(decoder.AFPDecode(path, afp)) << name << ": " << decoder.LastError();
    EXPECT_EQ(afp.typ, u'I') << name;
    prints.push_back(afp);
  }
  for (std::size_t k = 1; k < prints.size(); ++k) {
    EXPECT_EQ(prints[k].p1, prints[0].p1) << names[k];
    EXPECT_EQ(prints[k].p2, prints[0].p2) << names[k];
  }
  EXPECT_FALSE(prints[0].p1.empty());
}

#endif

}  // namespace
}  // namespace kb
