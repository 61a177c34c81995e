/*
 * Reads, writes and strips the rich tag of a media file through one object, choosing the reader or
 * writer from the file's extension alone. All five format readers are built on the same data
 * handler, so whichever one runs fills the single store that the header's accessors return. Each
 * entry point first clears the store or its error, then checks that the file exists, then
 * dispatches on the format. Saving and killing also clear the read-only state and check the write
 * permission before any writer is called.
 */
#include "tags/advancedtag.h"

#include "foundation/fileprimitives.h"
#include "foundation/texts.h"
#include "mediainfo/filetypes.h"
#include "platform/fileops.h"

namespace kb {

namespace {

// One value per reader; several extension lists can map to the same value.
enum class RFormat { none, id3v2, wma, flac, ogg, midi, wav };

// The lists are checked in order and the first one that holds the extension wins; an extension in
// no list gives none.
RFormat formatof(const std::string& filename) {
  const RFileTypes& t = filetypes();
  // The ftmp3, ftmp2 and ftaac lists all share the id3v2 reader and writer.
  if (extinlist(filename, t.ftmp3) || extinlist(filename, t.ftmp2) || extinlist(filename, t.ftaac))
    return RFormat::id3v2;
  if (extinlist(filename, t.ftwma) || extinlist(filename, t.ftwmv)) return RFormat::wma;
  if (extinlist(filename, t.ftflac)) return RFormat::flac;
  if (extinlist(filename, t.ftogg)) return RFormat::ogg;
  if (extinlist(filename, t.ftmid)) return RFormat::midi;
  if (extinlist(filename, t.ftwav)) return RFormat::wav;
  return RFormat::none;
}

// Shared by load, save and kill so that a missing file always gives the same error text.
std::string notfound(const std::string& filename) {
  return filename + " " + tr("Datei wurde nicht gefunden");
}

// Someone else's file is refused before anything is written (the read-only state of one's own
// file has been cleared by then); a file no writer handles gets its usual result.
std::string schreibfehler(const std::string& filename) {
  // Only id3v2, flac and wma files reach schreibverbot; for every other format the result is empty
  // and the caller's switch decides instead.
  const RFormat format = formatof(filename);
  const bool writer = format == RFormat::id3v2 || format == RFormat::flac || format == RFormat::wma;
  return writer ? schreibverbot(filename) : std::string();
}

}  // namespace

// Each reader is given the one data handler, so a load by any of them lands in the same fields,
// covers and extra tags.
TAdvancedTag::TAdvancedTag()
    : fID3(fDataHandler),
      fVORBIS(fDataHandler),
      fMIDI(fDataHandler),
      fWAV(fDataHandler),
      fWMA(fDataHandler) {
  // Puts the store into its empty state (unsupported type, no tag, no covers, no extra tags)
  // before any load.
  cleanup(false);
}

TAdvancedTag::~TAdvancedTag() {
  cleanup(false);
  ClearCovers();
}

void TAdvancedTag::tagsupport(const std::string& filename, bool& supportread, bool& supportwrite,
                              bool& supportcover, bool& supportrating) {
  // Resets all four flags first, so a format that is not listed below reports no support at all.
  supportread = supportwrite = supportcover = supportrating = false;
  // id3v2 supports all four features; wma has no cover; flac has no rating; ogg, midi and wav are
  // read only.
  switch (formatof(filename)) {
    case RFormat::id3v2:
      supportread = supportwrite = supportcover = supportrating = true;
      break;
    case RFormat::wma:
      supportread = supportwrite = supportrating = true;
      break;
    case RFormat::flac:
      supportread = supportwrite = supportcover = true;
      break;
    case RFormat::ogg:
    case RFormat::midi:
    case RFormat::wav:
      supportread = true;
      break;
    case RFormat::none:
      break;
  }
}

bool TAdvancedTag::tagvorne(const std::string& filename) {
  return formatof(filename) == RFormat::id3v2;
}

// keepmoretags leaves fMoreTags in place while every other field, including the covers, is reset.
void TAdvancedTag::cleanup(bool keepmoretags) {
  TAdvancedDatahandler& h = fDataHandler;
  h.fError.clear();
  h.ftagtyp = RTagtyp::tt_unsupported;
  h.ftagvers = 0;
  h.ftagsize = 0;
  h.ftagpresent = false;
  h.fincomplete.clear();
  h.fTags = RAdvancedTags{};
  h.ClearCovers();
  if (!keepmoretags) h.fMoreTags.clear();
  // The work buffer is overwritten by every parse and build; clearing its 5 MB here would only
  // cost time.
}

bool TAdvancedTag::loadfromfile(const std::string& filename, bool readbinaryobjects) {
  // Clears the previous file's values so that a failed or unsupported load never leaves old data
  // behind.
  cleanup(false);
  if (!fileexists(filename)) {
    fDataHandler.fError = notfound(filename);
    return false;
  }
  switch (formatof(filename)) {
    case RFormat::id3v2:
      return fID3.loadfromfile_id3v2(filename, RTagtyp::tt_id3v2, readbinaryobjects);
    case RFormat::ogg:
      return fVORBIS.loadfromfile_vorbis(filename, RTagtyp::tt_vorbis);
    case RFormat::flac:
      return fVORBIS.loadfromfile_vorbis(filename, RTagtyp::tt_flac);
    case RFormat::wma:
      return fWMA.loadfromfile_wma(filename, RTagtyp::tt_wma);
    case RFormat::midi:
      return fMIDI.loadfromfile_midi(filename, RTagtyp::tt_midi);
    case RFormat::wav:
      return fWAV.loadfromfile_wav(filename, RTagtyp::tt_wav);
    // An unknown extension is not an error: it returns true with the store left empty and the type
    // set to tt_unsupported.
    default:
      return true;
  }
}

bool TAdvancedTag::savetofile(const std::string& filename,
                              const PcbTagUserProcess& userprocesspointer, bool writeunicode) {
  // Unlike load, save does not call cleanup, because the fields the caller has set are what gets
  // written; only the old error is dropped.
  fDataHandler.fError.clear();
  if (!fileexists(filename)) {
    fDataHandler.fError = notfound(filename);
    return false;
  }
  removereadonly(filename);
  // Must run after removereadonly, otherwise one's own read-only file would be refused.
  fDataHandler.fError = schreibfehler(filename);
  if (!fDataHandler.fError.empty()) return false;
  switch (formatof(filename)) {
    case RFormat::id3v2:
      return fID3.savetofile_id3v2(filename, false, userprocesspointer, writeunicode);
    case RFormat::flac:
      return fVORBIS.savetofile_vorbis(filename, false, RTagtyp::tt_flac, userprocesspointer);
    case RFormat::wma:
      return fWMA.savetofile_wma(filename, false);
    // ogg, midi, wav and unknown formats have no writer, so they return false with an empty error.
    default:
      return false;
  }
}

bool TAdvancedTag::kill(const std::string& filename, const PcbTagUserProcess& userprocesspointer) {
  fDataHandler.fError.clear();
  if (!fileexists(filename)) {
    fDataHandler.fError = notfound(filename);
    return false;
  }
  removereadonly(filename);
  fDataHandler.fError = schreibfehler(filename);
  if (!fDataHandler.fError.empty()) return false;
  switch (formatof(filename)) {
    case RFormat::id3v2:
      // The store is emptied before the writer runs with its kill flag set, so no field of the old
      // tag is carried into the result.
      cleanup(false);
      return fID3.savetofile_id3v2(filename, true, userprocesspointer, true);
    case RFormat::flac:
      cleanup(false);
      return fVORBIS.savetofile_vorbis(filename, true, RTagtyp::tt_flac, userprocesspointer);
    case RFormat::wma:
      cleanup(false);
      return fWMA.savetofile_wma(filename, true);
    default:
      return false;
  }
}

}  // namespace kb
