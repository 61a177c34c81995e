/*
 * Checks pruefedecoderbefehl, which sorts an external decoder command into one RDecoderBefehl
 * result by its placeholders and its program. It also checks the ffmpeg preset built by
 * RDecoderEinstellungen::ffmpeg and ffmpegpreset.
 */
#include <gtest/gtest.h>

#include "fingerprint/decoderconfig.h"

namespace kb {
namespace {

TEST(DecoderCommandCheck, PlaceholdersAndProgram) {
  struct RCase {
    const char* cmd;
    bool pipe;
    RDecoderBefehl expected;
  };
  for (const RCase& c : {
           RCase{"", false, RDecoderBefehl::leer},
           RCase{"   ", true, RDecoderBefehl::leer},
           RCase{"cat", true, RDecoderBefehl::ohneeingabe},
           RCase{"cat %o", true, RDecoderBefehl::ohneeingabe},
           RCase{"%i", true, RDecoderBefehl::ohneeingabe},  // the program is not an argument
           RCase{"cat %i", true, RDecoderBefehl::ok},
           RCase{"cat \"%I\"", true, RDecoderBefehl::ok},
           RCase{"cp %i", false, RDecoderBefehl::ohneausgabe},
           RCase{"cp %i x%Oy", false, RDecoderBefehl::ok},
           RCase{"kb-no-such-decoder %i", true, RDecoderBefehl::programmfehlt},
           RCase{"/etc/passwd %i %o", false, RDecoderBefehl::programmfehlt},  // not executable
           RCase{"/bin/cp %i %o", false, RDecoderBefehl::ok},
           RCase{"\"/bin/cp\" %i %o", false, RDecoderBefehl::ok},
       })
    EXPECT_EQ(pruefedecoderbefehl(c.cmd, c.pipe), c.expected) << c.cmd;
}

// The preset of the decoder configuration is a usable pipe-mode decoder.
TEST(DecoderCommandCheck, FfmpegPresetIsUsableWhenFfmpegIsThere) {
  // The test skips when ffmpeg is not on PATH, since the preset needs its path.
  const std::string ffmpeg = programonpath("ffmpeg");
  if (ffmpeg.empty()) GTEST_SKIP() << "ffmpeg missing";
  const RDecoderEinstellungen decoder = RDecoderEinstellungen::ffmpeg(ffmpeg, "/work folder");
  EXPECT_TRUE(decoder.verwenden);
  EXPECT_TRUE(decoder.pipemodus);
  EXPECT_EQ(decoder.pipeoutparam, "pipe:1");
  EXPECT_EQ(decoder.tempdir, "/work folder");
  RSettings s;
  ffmpegpreset(s, ffmpeg);
  EXPECT_EQ(decoder.cmd, s.extdecodercmd);
  EXPECT_EQ(pruefedecoderbefehl(decoder.cmd, true), RDecoderBefehl::ok);
  // The preset command is accepted in file mode as well as in pipe mode.
  EXPECT_EQ(pruefedecoderbefehl(decoder.cmd, false), RDecoderBefehl::ok);
}

}  // namespace
}  // namespace kb
