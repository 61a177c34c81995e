#include "tags/filetags.h"

#include "foundation/texts.h"
#include "platform/fileops.h"

namespace kb {

namespace {

// Whether the type of `filename` can carry the tag (for writing or removing it).
bool kannschreiben(RTagArt art, const std::string& filename) {
  bool read = false;
  bool write = false;
  bool cover = false;
  bool rating = false;
  if (art == RTagArt::einfach)
    TSimpleTag::tagsupport(filename, read, write);
  else
    TAdvancedTag::tagsupport(filename, read, write, cover, rating);
  return write;
}

RTagStand gelesen(bool read, bool present) {
  if (!read) return RTagStand::unlesbar;
  return present ? RTagStand::da : RTagStand::fehlt;
}

}  // namespace

void TFileTags::cleanup() {
  simple_.cleanup();
  advanced_.cleanup(false);
  standeinfach_ = standerweitert_ = RTagStand::unlesbar;
  binaer_ = false;
  liesteinfach_ = schreibteinfach_ = liest_ = schreibt_ = cover_ = wertung_ = false;
  wegeinfach_ = wegerweitert_ = false;
  fehler_.clear();
}

void TFileTags::neu(const std::string& filename) {
  cleanup();
  TSimpleTag::tagsupport(filename, liesteinfach_, schreibteinfach_);
  TAdvancedTag::tagsupport(filename, liest_, schreibt_, cover_, wertung_);
  // Nothing of the file is kept, so nothing is missing that a save could lose: the store counts
  // as complete, covers included.
  standeinfach_ = standerweitert_ = RTagStand::fehlt;
  binaer_ = true;
}

void TFileTags::wegnehmen(RTagArt art) {
  (art == RTagArt::einfach ? wegeinfach_ : wegerweitert_) = true;
}

bool TFileTags::loadfromfile(const std::string& filename, bool readbinaryobjects,
                             const RTagRegel& regel) {
  cleanup();
  TSimpleTag::tagsupport(filename, liesteinfach_, schreibteinfach_);
  TAdvancedTag::tagsupport(filename, liest_, schreibt_, cover_, wertung_);
  // The readers are asked also for a type without such a tag: they report it absent, and a
  // missing file as their error.
  if (regel.einfach) {
    const bool read = simple_.loadfromfile(filename);
    standeinfach_ = gelesen(read, simple_.tagPresent());
    if (standeinfach_ == RTagStand::unlesbar) fehlschlag(RTagArt::einfach);
  }
  if (regel.erweitert) {
    const bool read = advanced_.loadfromfile(filename, readbinaryobjects);
    standerweitert_ = gelesen(read, advanced_.tagPresent());
    if (standerweitert_ == RTagStand::unlesbar) fehlschlag(RTagArt::erweitert);
    binaer_ = readbinaryobjects;
  }
  return fehler_.empty();
}

bool TFileTags::entferne(RTagArt art, const std::string& filename) {
  fehler_.clear();
  if (art == RTagArt::einfach) {
    if (!simple_.kill(filename)) {
      fehlschlag(art);
      return false;
    }
    const bool read = simple_.loadfromfile(filename);
    standeinfach_ = gelesen(read, simple_.tagPresent());
  } else {
    if (!advanced_.kill(filename, nullptr)) {
      fehlschlag(art);
      return false;
    }
    const bool read = advanced_.loadfromfile(filename, binaer_);
    standerweitert_ = gelesen(read, advanced_.tagPresent());
  }
  if (stand(art) == RTagStand::unlesbar) fehlschlag(art);
  return true;
}

void TFileTags::fehlschlag(RTagArt art) {
  fehler_.push_back({art, art == RTagArt::einfach ? simple_.error() : advanced_.error()});
}

bool TFileTags::savetofile(const std::string& filename, const RTagRegel& regel, bool writeunicode,
                           const PcbTagUserProcess& userprocess,
                           const std::function<void(RTagArt)>& schritt) {
  fehler_.clear();
  if (regel.schreibschutzweg) removereadonly(filename);
  const auto teil = [&](RTagArt art) {
    return art == RTagArt::einfach ? regel.einfach : regel.erweitert;
  };
  // An advanced tag read without its covers counts as not read.
  const auto ganz = [&](RTagArt art) {
    return stand(art) != RTagStand::unlesbar && (art == RTagArt::einfach || binaer_);
  };
  const auto weg = [&](RTagArt art) {
    return art == RTagArt::einfach ? wegeinfach_ : wegerweitert_;
  };
  if (regel.abbruch) {
    for (const RTagArt art : {RTagArt::einfach, RTagArt::erweitert})
      if (teil(art) && !weg(art) && !ganz(art)) {
        fehlschlag(art);
        return false;
      }
  }
  // Fields the simple tag cannot hold fail before anything is written (in a file that takes the
  // simple tag at all).
  bool einfachfehlt = false;
  if (kannschreiben(RTagArt::einfach, filename) && teil(RTagArt::einfach) &&
      !weg(RTagArt::einfach) && stand(RTagArt::einfach) != RTagStand::unlesbar &&
      !simple_.writable()) {
    fehlschlag(RTagArt::einfach);
    if (regel.abbruch) return false;
    einfachfehlt = true;
  }
  // The advanced tag first: its writer rewrites the file through a complete temporary file, so
  // when it fails nothing has changed yet. The simple tag is written in place afterwards, into
  // the new file.
  for (const RTagArt art : {RTagArt::erweitert, RTagArt::einfach}) {
    if (art == RTagArt::einfach && einfachfehlt) continue;
    // A removal loses nothing the user did not ask to lose: whether the tag could be read does
    // not matter for it.
    if (weg(art)) {
      if (!nimmweg(art, filename, userprocess, schritt)) {
        fehlschlag(art);
        if (regel.abbruch) return false;
      }
      continue;
    }
    if (!teil(art)) continue;
    if (stand(art) == RTagStand::unlesbar) continue;
    if (!schreibe(art, filename, regel, writeunicode, userprocess, schritt)) {
      fehlschlag(art);
      if (regel.abbruch) return false;
    }
  }
  return fehler_.empty();
}

bool TFileTags::schreibe(RTagArt art, const std::string& filename, const RTagRegel& regel,
                         bool writeunicode, const PcbTagUserProcess& userprocess,
                         const std::function<void(RTagArt)>& schritt) {
  // The support of the file written to: it may be another file than the one read.
  const bool write = kannschreiben(art, filename);
  if (stand(art) == RTagStand::fehlt && regel.wiegelesen)
    return nimmweg(art, filename, userprocess, schritt);
  if (!write && regel.nurschreibbare) return true;
  if (art == RTagArt::einfach) {
    if (schritt) schritt(art);
    return simple_.savetofile(filename);
  }
  // Written without the covers that were not read, they would be gone.
  if (!binaer_) return false;
  if (schritt) schritt(art);
  return advanced_.savetofile(filename, userprocess, writeunicode);
}

bool TFileTags::nimmweg(RTagArt art, const std::string& filename,
                        const PcbTagUserProcess& userprocess,
                        const std::function<void(RTagArt)>& schritt) {
  // A type that cannot carry the tag has none to remove.
  if (!kannschreiben(art, filename)) return true;
  if (schritt) schritt(art);
  return art == RTagArt::einfach ? simple_.remove(filename) : advanced_.kill(filename, userprocess);
}

std::string TFileTags::wert(RTagFeld feld) const {
  const RSimpleTags& s = simple_.supportedtags();
  const RAdvancedTags& a = advanced_.supportedtags();
  const auto waehle = [&](const std::string& simplevalue, const std::string& advancedvalue) {
    if (present(RTagArt::erweitert) && !trim(advancedvalue).empty()) return advancedvalue;
    if (present(RTagArt::einfach) && !trim(simplevalue).empty()) return simplevalue;
    return std::string();
  };
  switch (feld) {
    case RTagFeld::titel:
      return waehle(s.Title, a.Title);
    case RTagFeld::interpret:
      return waehle(s.Artist, a.Artist);
    case RTagFeld::album:
      return waehle(s.Album, a.Album);
    case RTagFeld::track:
      return waehle(s.Track, a.Track);
    case RTagFeld::jahr:
      return waehle(s.Year, a.Year);
    case RTagFeld::genre:
      return waehle(s.genre, a.genre);
    case RTagFeld::kommentar:
      return waehle(s.comment, a.comment);
  }
  return std::string();
}

}  // namespace kb
