#include "tagcommand.h"

#include <initializer_list>
#include <string_view>

#include "clicommon.h"
#include "foundation/fileprimitives.h"
#include "foundation/settings.h"
#include "foundation/texts.h"
#include "processing/programstart.h"
#include "tags/filetags.h"

namespace kb::cli {

namespace {

struct RField {
  std::string_view option;
  std::string RAdvancedTags::*field;
};

constexpr RField fields[] = {
    {"--title", &RAdvancedTags::Title},
    {"--artist", &RAdvancedTags::Artist},
    {"--album", &RAdvancedTags::Album},
    {"--year", &RAdvancedTags::Year},
    {"--genre", &RAdvancedTags::genre},
    {"--comment", &RAdvancedTags::comment},
    {"--track", &RAdvancedTags::Track},
    {"--composer", &RAdvancedTags::composer},
    {"--orgartist", &RAdvancedTags::orgartist},
    {"--url", &RAdvancedTags::url},
    {"--copyright", &RAdvancedTags::copyright},
    {"--encoder", &RAdvancedTags::encoder},
    {"--bpm", &RAdvancedTags::bpm},
    {"--groups", &RAdvancedTags::v_groups},
};

const std::initializer_list<std::string_view> setoptions = {
    "--title", "--artist",   "--album",     "--year",  "--genre",        "--comment",
    "--track", "--composer", "--orgartist", "--url",   "--copyright",    "--encoder",
    "--bpm",   "--rating",   "--groups",    "--cover", "--clear-covers", "--no-unicode"};

// Whether the command line changes anything of the tag; --no-unicode alone only says how.
bool changesfields(const RArgs& args) {
  for (const auto& f : fields)
    if (args.value(f.option)) return true;
  return args.value("--rating") || !args.all("--cover").empty() || args.has("--clear-covers");
}

int set(const RArgs& args, const std::string& file, std::FILE* err) {
  if (!changesfields(args)) {
    std::fputs("kestrelbox-cli tag set: no field to set (see --help); the file is left as it is\n",
               err);
    return exitusage;
  }
  if (!programstart()) return exitfailure;
  if (args.has("--clear-covers") || !args.all("--cover").empty()) {
    bool read = false;
    bool write = false;
    bool cover = false;
    bool rating = false;
    TAdvancedTag::tagsupport(file, read, write, cover, rating);
    if (!cover) {
      std::fprintf(err, "%s: %s\n", file.c_str(),
                   tr("Bilder können in diesem Dateityp nicht gespeichert werden").c_str());
      return exitfailure;
    }
  }
  TFileTags tags;
  if (!tags.loadfromfile(file, true, tagregel::nurerweitert)) {
    std::fprintf(err, "%s\n", tags.fehler().front().text.c_str());
    return exitfailure;
  }
  TAdvancedTag& tag = tags.advanced();
  RAdvancedTags& t = tag.supportedtags();
  for (const auto& f : fields)
    if (const auto value = args.value(f.option)) t.*f.field = *value;
  if (const auto rating = args.value("--rating")) {
    const auto value = parseint32(*rating);
    if (!value || *value < 0 || *value > 5) {
      std::fputs("kestrelbox-cli tag set: --rating takes 0 to 5\n", err);
      return exitusage;
    }
    t.v_rating = *value;
  }
  if (args.has("--clear-covers")) tag.ClearCovers();
  for (const auto& cover : args.all("--cover")) {
    // IMG[:TYPE]; a trailing ":n" is the picture type.
    std::string image = cover;
    int type = 3;
    const auto colon = cover.rfind(':');
    if (colon != std::string::npos) {
      if (const auto value = parseint32(cover.substr(colon + 1))) {
        image = cover.substr(0, colon);
        type = *value;
      }
    }
    if (!fileexists(image) || type < 0 || type > 255) {
      std::fprintf(err, "kestrelbox-cli tag set: cannot use cover '%s'\n", cover.c_str());
      return exitfailure;
    }
    tag.SetCoverFromFile(image, static_cast<std::uint8_t>(type));
  }
  const bool unicode = settings().unicodetagserzeugen && !args.has("--no-unicode");
  if (!tags.savetofile(file, tagregel::nurerweitert, unicode)) {
    const std::string& error = tags.fehler().front().text;
    std::fprintf(
        err, "%s\n",
        error.empty() ? "kestrelbox-cli tag set: this file type is read only" : error.c_str());
    return exitfailure;
  }
  return exitok;
}

}  // namespace

int tag(const RArgs& args, std::FILE* out, std::FILE* err) {
  (void)out;
  // A misspelt option is named as such, also when its value then looks like a third argument.
  const bool kill = !args.positional.empty() && args.positional.front() == "kill";
  if (unknownflags(args, kill ? std::initializer_list<std::string_view>{} : setoptions, err))
    return exitusage;
  if (args.positional.size() != 2) {
    std::fputs("kestrelbox-cli tag: usage: tag set FILE [fields...] | tag kill FILE\n", err);
    return exitusage;
  }
  const std::string& action = args.positional[0];
  const std::string& file = args.positional[1];
  if (action == "set") return set(args, file, err);
  if (action == "kill") {
    if (!programstart()) return exitfailure;
    TAdvancedTag tag;
    if (!tag.kill(file, nullptr)) {
      std::fprintf(err, "%s\n",
                   tag.Error().empty() ? "kestrelbox-cli tag kill: this file type is read only"
                                       : tag.Error().c_str());
      return exitfailure;
    }
    return exitok;
  }
  std::fprintf(err, "kestrelbox-cli tag: unknown action '%s'\n", action.c_str());
  return exitusage;
}

}  // namespace kb::cli
