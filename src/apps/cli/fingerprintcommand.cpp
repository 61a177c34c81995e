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

std::string series(const RAFPValArray& values) {
  std::string text = "[";
  for (std::size_t k = 0; k < values.size(); ++k) {
    if (k > 0) text += ',';
    text += std::to_string(values[k]);
  }
  return text + "]";
}

std::string typname(const RAFP& afp) {
  if (afp.typ == u'A') return "A";
  if (afp.typ == u'I') return "I";
  return "";
}

}  // namespace

int fingerprint(const RArgs& args, std::FILE* out, std::FILE* err) {
  if (unknownflags(args, {"--json", "--decoder", "--cmd"}, err)) return exitusage;
  const std::string decoder = args.value("--decoder").value_or("acm");
  if (!args.has("--json") || args.positional.empty() ||
      (decoder != "acm" && decoder != "file" && decoder != "pipe")) {
    std::fputs(
        "kestrelbox-cli fingerprint: usage: fingerprint --json [--decoder acm|file|pipe] "
        "[--cmd COMMAND] FILE...\n",
        err);
    return exitusage;
  }
  const std::string command = args.value("--cmd").value_or("ffmpeg -v error -y -i %i -f wav %o");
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
  afpdecoder.setExtDecoderPipeOutParam("pipe:1");
  // The image decoder program sits beside this one.
  afpdecoder.setImgDecoderDir(getprogramfolder());
  int status = exitok;
  for (const auto& file : args.positional) {
    RAFP afp;
    const bool made = afpdecoder.AFPDecode(file, afp);
    if (!made && !afpdecoder.LastError().empty()) status = exitfailure;
    std::fprintf(out, "{%s,\"type\":%s,\"p1\":%s,\"p2\":%s,\"error\":%s}\n",
                 TJson::quotepath("path", file).c_str(),
                 TJson::quote(made ? typname(afp) : "").c_str(), series(afp.p1).c_str(),
                 series(afp.p2).c_str(), TJson::quote(afpdecoder.LastError()).c_str());
  }
  return status;
}

}  // namespace kb::cli
