/*
 * Defines the `tag set` and `tag kill` subcommands and the option table of `tag set`, built from
 * one row per text field. `tag set` rejects a call that changes nothing and then starts the
 * program. When covers are involved, it checks that the file type can hold pictures. It then loads
 * the advanced tag, writes each given field, the rating and the covers into it in memory, and
 * saves once at the end, so every early return leaves the file as it was. `tag kill` removes the
 * advanced tag. Both commands take exactly one file operand and print the first error text of the
 * tags object on failure.
 */
#include "tagcommand.h"

#include <array>
#include <string_view>

#include "clicommon.h"
#include "foundation/fileprimitives.h"
#include "foundation/settings.h"
#include "foundation/texts.h"
#include "processing/programstart.h"
#include "tags/filetags.h"

namespace kb::cli {

namespace {

// The options that set a text field of the tag, with the field each one sets.
struct RField {
  std::string_view option;
  std::string_view value;  // the placeholder of the help
  std::string_view help;
  // The string member of RAdvancedTags this option writes; set() assigns through it with
  // t.*f.field.
  std::string RAdvancedTags::*field;
};

constexpr RField fields[] = {
    {"--title", "T", "the title", &RAdvancedTags::Title},
    {"--artist", "A", "the artist", &RAdvancedTags::Artist},
    {"--album", "X", "the album", &RAdvancedTags::Album},
    {"--year", "Y", "the year", &RAdvancedTags::Year},
    {"--genre", "G", "the genre", &RAdvancedTags::genre},
    {"--comment", "C", "the comment", &RAdvancedTags::comment},
    {"--track", "N", "the track number", &RAdvancedTags::Track},
    {"--composer", "C", "the composer", &RAdvancedTags::composer},
    {"--orgartist", "A", "the original artist", &RAdvancedTags::orgartist},
    {"--url", "U", "the web address", &RAdvancedTags::url},
    {"--copyright", "C", "the copyright", &RAdvancedTags::copyright},
    {"--encoder", "E", "the encoder", &RAdvancedTags::encoder},
    {"--bpm", "B", "the beats per minute", &RAdvancedTags::bpm},
    {"--groups", "G", "the groups", &RAdvancedTags::v_groups},
};

// The options of `tag set`: the text fields, the rating after the beats per minute, then the
// pictures and how the tag is written.
constexpr auto setoptions = [] {
  // The four extra slots are --rating, --cover, --clear-covers and --no-unicode. With 14 rows that
  // makes 18, and every slot is filled only because exactly one row is named --bpm.
  std::array<ROption, std::size(fields) + 4> options{};
  std::size_t k = 0;
  for (std::size_t f = 0; f < std::size(fields); ++f) {
    options[k++] = {fields[f].option, fields[f].value, fields[f].help};
    // The rating is placed right after --bpm, so the help lists it among the fields.
    if (fields[f].option == "--bpm") options[k++] = {"--rating", "0-5", "the rating, 0 to 5"};
  }
  options[k++] = {
      "--cover", "IMG[:TYPE]",
      "add the picture in the file IMG as picture type TYPE (0 to 20, default 3, the front "
      "cover); may be given more than once"};
  options[k++] = {"--clear-covers", "", "remove the pictures (before adding those given)"};
  options[k++] = {"--no-unicode", "",
                  "write the texts without Unicode even when the settings ask for it"};
  return options;
}();

// Whether the command line changes anything of the tag; --no-unicode alone only says how.
bool changesfields(const RArgs& args) {
  for (const auto& f : fields)
    if (args.value(f.option)) return true;
  // --no-unicode is not checked, so a call with it alone counts as changing nothing.
  return args.value("--rating") || !args.all("--cover").empty() || args.has("--clear-covers");
}

int set(const RArgs& args, const std::string& file, std::FILE* err) {
  // This runs before programstart(), so a call without a field never starts the program or opens
  // the file.
  if (!changesfields(args)) {
    std::fputs("kestrelbox-cli tag set: no field to set (see --help); the file is left as it is\n",
               err);
    return exitusage;
  }
  if (!programstart()) return exitfailure;
  // Picture support is checked before loading, so a type without pictures fails before anything is
  // changed. Only the cover flag of the four is used.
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
  // Only options that were given overwrite their field; the others keep the loaded value. A given
  // empty value writes an empty text.
  for (const auto& f : fields)
    if (const auto value = args.value(f.option)) t.*f.field = *value;
  if (const auto rating = args.value("--rating")) {
    // An invalid rating returns before the save, so the fields already assigned in memory never
    // reach the file.
    const auto value = parseint32(*rating);
    if (!value || *value < 0 || *value > 5) {
      std::fputs("kestrelbox-cli tag set: --rating takes 0 to 5\n", err);
      return exitusage;
    }
    t.v_rating = *value;
  }
  // Clearing comes before adding, so --clear-covers together with --cover replaces the pictures.
  if (args.has("--clear-covers")) tag.ClearCovers();
  for (const auto& cover : args.all("--cover")) {
    // IMG[:TYPE]; a trailing ":n" is the picture type.
    std::string image = cover;
    int type = 3;
    // Example: "front.jpg:4" gives image "front.jpg" and type 4. With "a:b.jpg", the text after
    // the colon is not a number, so the whole string is the image and the type stays 3.
    const auto colon = cover.rfind(':');
    if (colon != std::string::npos) {
      if (const auto value = parseint32(cover.substr(colon + 1))) {
        image = cover.substr(0, colon);
        type = *value;
      }
    }
    // The picture types a tag knows; other numbers would be written as they are and read back
    // as no known type.
    if (type < 0 || type >= static_cast<int>(covertypetexts.size())) {
      std::fprintf(err, "kestrelbox-cli tag set: the picture type of --cover takes 0 to %d\n",
                   static_cast<int>(covertypetexts.size()) - 1);
      return exitusage;
    }
    // A cover that is missing stops the command before the save, so covers added earlier in the
    // loop are dropped as well.
    if (!fileexists(image)) {
      std::fprintf(err, "kestrelbox-cli tag set: cannot use cover '%s'\n", cover.c_str());
      return exitfailure;
    }
    tag.SetCoverFromFile(image, static_cast<std::uint8_t>(type));
  }
  // Unicode is written only when the settings ask for it and --no-unicode is absent.
  const bool unicode = settings().unicodetagserzeugen && !args.has("--no-unicode");
  if (!tags.savetofile(file, tagregel::nurerweitert, unicode)) {
    // An empty error text from the save is reported as a read-only file type.
    const std::string& error = tags.fehler().front().text;
    std::fprintf(
        err, "%s\n",
        error.empty() ? "kestrelbox-cli tag set: this file type is read only" : error.c_str());
    return exitfailure;
  }
  return exitok;
}

// Shared by the group and by both commands' operand-count errors.
constexpr const char* tagusage =
    "usage: tag set FILE [fields...] | tag kill FILE | tag from-names [options] PATH... | tag "
    "batch [options] PATH...";

int tagset(const RArgs& args, std::FILE* out, std::FILE* err) {
  (void)out;
  if (args.positional.size() != 1) {
    std::fprintf(err, "kestrelbox-cli tag: %s\n", tagusage);
    return exitusage;
  }
  return set(args, args.positional.front(), err);
}

int tagkill(const RArgs& args, std::FILE* out, std::FILE* err) {
  (void)out;
  if (args.positional.size() != 1) {
    std::fprintf(err, "kestrelbox-cli tag: %s\n", tagusage);
    return exitusage;
  }
  const std::string& file = args.positional.front();
  if (!programstart()) return exitfailure;
  TFileTags tags;
  // Removes only the advanced tag kind. An empty error text is read as a read-only type, as in
  // set().
  if (!tags.entferne(RTagArt::erweitert, file)) {
    const std::string& error = tags.fehler().front().text;
    std::fprintf(
        err, "%s\n",
        error.empty() ? "kestrelbox-cli tag kill: this file type is read only" : error.c_str());
    return exitfailure;
  }
  return exitok;
}

}  // namespace

constinit const RCommandGroup taggroup{"tag", tagusage, "unknown action"};

constinit const RCommand tagsetcommand{
    .name = "tag set",
    .options = setoptions,
    .operands = "FILE",
    .operandsfirst = true,
    .description = "change the tag of a file (MP3, FLAC and WMA are written)",
    .run = tagset,
};

constinit const RCommand tagkillcommand{
    .name = "tag kill",
    .operands = "FILE",
    .operandsfirst = true,
    .description = "remove the tag of a file (MP3, FLAC and WMA files)",
    .run = tagkill,
};

}  // namespace kb::cli
