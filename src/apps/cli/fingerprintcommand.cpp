/*
 * Prints a content fingerprint for each named file as one JSON object per line. The usage and the
 * external command are checked first. After that, one fingerprint decoder is set up once and
 * reused for every file, with the built-in codec path or an external command writing a file or to
 * standard output.
 */
#include "fingerprintcommand.h"

#include <string>

#include "clicommon.h"
#include "fingerprint/afpdecoder.h"
#include "fingerprint/decoderconfig.h"
#include "foundation/datafolder.h"
#include "foundation/toolbox.h"
#include "json.h"

namespace kb::cli {

namespace {

// Renders the values as a JSON array of integers. Example: {3,5} becomes "[3,5]", and no values
// give "[]".
std::string series(const RAFPValArray& values) {
  std::string text = "[";
  for (std::size_t k = 0; k < values.size(); ++k) {
    if (k > 0) text += ',';
    text += std::to_string(values[k]);
  }
  return text + "]";
}

// Type codes other than 'A' and 'I' give an empty string.
std::string typname(const RAFP& afp) {
  if (afp.typ == u'A') return "A";
  if (afp.typ == u'I') return "I";
  return "";
}

}  // namespace

int fingerprint(const RArgs& args, std::FILE* out, std::FILE* err) {
  const std::string decoder = args.value("--decoder").value_or("acm");
  // --json is required, at least one file is needed, and the decoder must be one of the three
  // names.
  if (!args.has("--json") || args.positional.empty() ||
      (decoder != "acm" && decoder != "file" && decoder != "pipe")) {
    std::fprintf(err, "kestrelbox-cli fingerprint: usage: %s\n",
                 synopsis(fingerprintcommand).c_str());
    return exitusage;
  }
  const std::string command = args.value("--cmd").value_or("ffmpeg -v error -y -i %i -f wav %o");
  // The command is checked only for the external decoders. The pipe mode passes true, so %o is not
  // needed there.
  if (decoder != "acm" && pruefedecoderbefehl(command, decoder == "pipe") != RDecoderBefehl::ok) {
    std::fputs(
        "kestrelbox-cli fingerprint: --cmd needs a program that exists, %i for the file and (with "
        "--decoder file) %o for the output\n",
        err);
    return exitusage;
  }
  TAFPDecoder afpdecoder;
  afpdecoder.setDecodertype(decoder == "acm"    ? RAfpDecodertype::dtACM
                            : decoder == "file" ? RAfpDecodertype::dtExtFile
                                                : RAfpDecodertype::dtExtPipe);
  afpdecoder.setExtDecodercmd(command);
  // Fixed to "pipe:1" here, unlike the settings-based decoder of `dupes content`.
  afpdecoder.setExtDecoderPipeOutParam("pipe:1");
  // The image decoder program sits beside this one.
  afpdecoder.setImgDecoderDir(getprogramfolder());
  int status = exitok;
  for (const auto& file : args.positional) {
    RAFP afp;
    const bool made = afpdecoder.AFPDecode(file, afp);
    // A file without a fingerprint fails the exit status only when the decoder gave an error text.
    if (!made && !afpdecoder.LastError().empty()) status = exitfailure;
    // A line is printed for every file. Without a fingerprint the type is empty, and p1 and p2
    // come from a fresh RAFP.
    std::fprintf(out, "{%s,\"type\":%s,\"p1\":%s,\"p2\":%s,\"error\":%s}\n",
                 TJson::quotepath("path", file).c_str(),
                 TJson::quote(made ? typname(afp) : "").c_str(), series(afp.p1).c_str(),
                 series(afp.p2).c_str(), TJson::quote(afpdecoder.LastError()).c_str());
  }
  return status;
}

namespace {

// --json is marked as required, and --cmd applies only when --decoder is `file` or `pipe`.
constexpr ROption fingerprintoptions[] = {
    {"--json", "", "one JSON object per file and line (needed)", RShown::required},
    {"--decoder", "acm|file|pipe",
     "how compressed audio is decoded: by the codec library (acm, the default) or by COMMAND "
     "writing a file (file) or to standard output (pipe)"},
    {"--cmd", "COMMAND",
     "the external decoder: %i stands for the file, %o for the output (default: ffmpeg)"},
};

}  // namespace

constinit const RCommand fingerprintcommand{
    .name = "fingerprint",
    .options = fingerprintoptions,
    .operands = "FILE...",
    .description =
        "content fingerprint of each file, one JSON object per line; compressed\n"
        "audio through the codec library or an external decoder (COMMAND with\n"
        "%i for the file and %o for the output, default ffmpeg)",
    .run = fingerprint,
};

}  // namespace kb::cli
