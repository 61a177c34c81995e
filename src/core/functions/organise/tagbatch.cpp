#include "functions/organise/tagbatch.h"

#include <array>
#include <cstring>
#include <exception>

#include "foundation/texts.h"
#include "foundation/toolbox.h"
#include "functions/organise/opsupport.h"
#include "tags/filetags.h"

namespace kb {

namespace {

// The seven fields of the lists in both tags' stores, by list index.
struct RFeldzeiger {
  std::string RSimpleTags::*einfach;
  std::string RAdvancedTags::*erweitert;
};
constexpr std::array<RFeldzeiger, batchfelder> feldzeiger{{
    {&RSimpleTags::Track, &RAdvancedTags::Track},
    {&RSimpleTags::Title, &RAdvancedTags::Title},
    {&RSimpleTags::Artist, &RAdvancedTags::Artist},
    {&RSimpleTags::Album, &RAdvancedTags::Album},
    {&RSimpleTags::Year, &RAdvancedTags::Year},
    {&RSimpleTags::genre, &RAdvancedTags::genre},
    {&RSimpleTags::comment, &RAdvancedTags::comment},
}};

constexpr std::array<const char*, batchfelder> feldnamen{"Track", "Titel", "Artist",   "Album",
                                                         "Jahr",  "Genre", "Kommentar"};
constexpr std::array<const char*, 4> vorgangsnamen{"loeschen", "kopieren", "verschieben",
                                                   "tauschen"};

std::size_t index(RBatchFeld feld) {
  return static_cast<std::size_t>(feld);
}

// The single-field operation as the lists name it ("Titel tauschen mit Artist").
std::string vorgangstext(RBatchFeld quelle, RBatchVorgang vorgang,
                         const std::optional<RBatchFeld>& ziel) {
  // The lists of the fields are those of the other organising pages, in the same order.
  const auto feld = [](RBatchFeld f) { return feldanzeige(static_cast<RSortFeld>(index(f) + 1)); };
  switch (vorgang) {
    case RBatchVorgang::loeschen:
      return feld(quelle) + " " + tr("löschen");
    case RBatchVorgang::kopieren:
      return feld(quelle) + " " + tr("kopieren in") + " " + feld(*ziel);
    case RBatchVorgang::verschieben:
      return feld(quelle) + " " + tr("verschieben in") + " " + feld(*ziel);
    case RBatchVorgang::tauschen:
      return feld(quelle) + " " + tr("tauschen mit") + " " + feld(*ziel);
  }
  return std::string();
}

// Title, artist or album has a value: only then is a tag worth copying into the other.
template <typename Felder>
bool hatinhalt(const Felder& f) {
  return !trim(f.Title).empty() || !trim(f.Artist).empty() || !trim(f.Album).empty();
}

template <typename Von, typename Nach>
void allefelder(const Von& von, Nach& nach) {
  nach.Track = von.Track;
  nach.Title = von.Title;
  nach.Artist = von.Artist;
  nach.Album = von.Album;
  nach.Year = von.Year;
  nach.genre = von.genre;
  nach.comment = von.comment;
}

// The single-field operation on one tag's store; true when a value changed.
template <typename Felder>
bool feldvorgang(Felder& f, std::string Felder::*quelle, std::string Felder::*ziel,
                 RBatchVorgang vorgang) {
  const Felder vorher = f;
  switch (vorgang) {
    case RBatchVorgang::loeschen:
      (f.*quelle).clear();
      break;
    case RBatchVorgang::kopieren:
      f.*ziel = f.*quelle;
      break;
    case RBatchVorgang::verschieben:
      f.*ziel = f.*quelle;
      (f.*quelle).clear();
      break;
    case RBatchVorgang::tauschen:
      std::swap(f.*quelle, f.*ziel);
      break;
  }
  return f.*quelle != vorher.*quelle || f.*ziel != vorher.*ziel;
}

class TBatchlauf {
 public:
  TBatchlauf(const RTagsBatchOptionen& o, iDateioperationen& ops, TStatusModel& status)
      : o_(o), ops_(ops), status_(status) {}

  void datei(const std::string& pfad);

 private:
  // False when a cover could not be saved.
  bool coverexportieren(const std::string& pfad);
  bool einzeltag(RTagArt art);
  void schreiben(const std::string& pfad);
  void log(const std::string& pfad, const std::string& text) { status_.addlog(pfad, text); }

  const RTagsBatchOptionen& o_;
  iDateioperationen& ops_;
  TStatusModel& status_;
  TFileTags tags_;
  // What the save of the current file does.
  bool einfach_ = false;
  bool erweitert_ = false;
  bool einfachweg_ = false;
  bool erweitertweg_ = false;
  std::vector<std::string> inhalt_;
};

void TBatchlauf::datei(const std::string& pfad) {
  einfach_ = erweitert_ = einfachweg_ = erweitertweg_ = false;
  inhalt_.clear();
  tags_.cleanup();
  status_.setaktion(tr("Tag laden (V2/advanced)"));
  if (!tags_.loadfromfile(pfad, true))
    for (const RTagFehler& f : tags_.fehler()) log(pfad, tr("Fehler beim Laden des Tag ") + f.text);
  // A tag that could not be read is never written back: its fields would replace what the file
  // holds with what little was read.
  const bool v1 = tags_.stand(RTagArt::einfach) != RTagStand::unlesbar;
  const bool v2 = tags_.stand(RTagArt::erweitert) != RTagStand::unlesbar;
  RSimpleTags& s = tags_.simple().supportedtags();
  RAdvancedTags& a = tags_.advanced().supportedtags();

  // The covers as the file holds them now, before anything below removes them. Covers that
  // could not all be saved are not removed either.
  const bool exportiert = !(o_.coverexport && v2) || coverexportieren(pfad);

  // A tag is removed after its fields went into the other one only when they could go there.
  bool v1bleibt = false;
  bool v2bleibt = false;
  if (o_.v1nachv2 && v1 && hatinhalt(s)) {
    if (v2 && tags_.schreibbar(RTagArt::erweitert)) {
      allefelder(s, a);
      erweitert_ = true;
      inhalt_.push_back(tr("ID3v1 in ID3v2 kopiert"));
    } else {
      v1bleibt = true;
    }
  }
  if (o_.v2nachv1 && v2 && hatinhalt(a)) {
    if (v1 && tags_.schreibbar(RTagArt::einfach)) {
      allefelder(a, s);
      einfach_ = true;
      inhalt_.push_back(tr("ID3v2 in ID3v1 kopiert"));
    } else {
      if (!tags_.schreibbar(RTagArt::einfach))
        log(pfad, tr("Dieser Dateityp kann keinen ID3v1 Tag speichern"));
      v2bleibt = true;
    }
  }
  // Only a tag the file has (and that was read) is removed, and only where its type lets it be
  // written: elsewhere nothing would change.
  const auto entfernen = [&](RTagArt art, bool bleibt, const std::string& warum, bool& weg,
                             const std::string& text) {
    if (!tags_.present(art)) return;
    if (!bleibt && tags_.schreibbar(art)) {
      weg = true;
      inhalt_.push_back(text);
      return;
    }
    const std::string grund =
        bleibt ? warum : tr("Dieser Dateityp erlaubt das Löschen des Tags nicht");
    log(pfad, grund);
    ops_.vermerken(ROpArt::skip, pfad, "", grund);
  };
  if (o_.v1weg)
    entfernen(RTagArt::einfach, v1bleibt,
              tr("Der ID3v1 Tag bleibt, weil er nicht in den ID3v2 Tag kopiert werden konnte"),
              einfachweg_, tr("ID3v1 Tag gelöscht"));
  if (o_.v2weg)
    entfernen(RTagArt::erweitert, v2bleibt || !exportiert,
              v2bleibt ? tr("Der ID3v2 Tag bleibt, weil er nicht in den ID3v1 Tag kopiert werden "
                            "konnte")
                       : tr("Der ID3v2 Tag bleibt, weil nicht alle Cover exportiert werden "
                            "konnten"),
              erweitertweg_, tr("ID3v2 Tag gelöscht"));
  if (o_.einzeltag || o_.coverexport || o_.coverweg) {
    if (o_.coverweg && v2 && !tags_.advanced().Covers().empty() && !exportiert) {
      const std::string grund = tr("Die Cover bleiben, weil nicht alle exportiert werden konnten");
      log(pfad, grund);
      ops_.vermerken(ROpArt::skip, pfad, "", grund);
    } else if (o_.coverweg && v2 && !tags_.advanced().Covers().empty()) {
      tags_.advanced().ClearCovers();
      erweitert_ = true;
      inhalt_.push_back(tr("Cover gelöscht"));
    }
    // The lists are checked before the start; without a choice there is nothing to do.
    if (o_.einzeltag && o_.quelle && o_.vorgang &&
        (o_.ziel || *o_.vorgang == RBatchVorgang::loeschen)) {
      const bool e1 = v1 && einzeltag(RTagArt::einfach);
      const bool e2 = v2 && einzeltag(RTagArt::erweitert);
      erweitert_ = erweitert_ || e2;
      if (e1 || e2) inhalt_.push_back(vorgangstext(*o_.quelle, *o_.vorgang, o_.ziel));
    }
    // The simple tag is written back here whatever changed: a file of a type that carries one
    // and had none gains an (empty) ID3v1 block.
    einfach_ = einfach_ || v1;
  }
  schreiben(pfad);
}

bool TBatchlauf::einzeltag(RTagArt art) {
  const RFeldzeiger& q = feldzeiger[index(*o_.quelle)];
  // "löschen" has no target: the source stands in for it.
  const RFeldzeiger& z = *o_.vorgang != RBatchVorgang::loeschen ? feldzeiger[index(*o_.ziel)] : q;
  if (art == RTagArt::einfach)
    return feldvorgang(tags_.simple().supportedtags(), q.einfach, z.einfach, *o_.vorgang);
  return feldvorgang(tags_.advanced().supportedtags(), q.erweitert, z.erweitert, *o_.vorgang);
}

bool TBatchlauf::coverexportieren(const std::string& pfad) {
  const RCovers covers = tags_.advanced().Covers();
  bool alle = true;
  for (std::size_t k = 0; k < covers.size(); ++k) {
    const RCover& cover = covers[k];
    const std::string endung = cover.CoverStream ? coverendung(*cover.CoverStream) : std::string();
    if (endung.empty()) {
      log(pfad, formattext(tr("Cover %s ist kein bekanntes Bildformat und wird nicht exportiert"),
                           {std::to_string(k + 1)}));
      alle = false;
      continue;
    }
    // Never over another file: a name that is taken gets " (n)" before its extension.
    const std::string name = covername(pfad, cover.CoverType, k, endung, o_.ersatz);
    std::string ziel = name;
    const std::string stamm = name.substr(0, name.size() - endung.size());
    for (int n = 1; ops_.dateiexistiert(ziel) || ops_.ordnerexistiert(ziel); ++n)
      ziel = stamm + " (" + std::to_string(n) + ")" + endung;
    status_.setaktion(tr("Cover exportieren"));
    std::string fehler;
    if (!ops_.dateianlegen(pfad, ziel, *cover.CoverStream, covertypetext(cover.CoverType),
                           fehler)) {
      log(pfad, formattext(tr("Fehler beim Exportieren des Covers nach %s"), {ziel}) + " (" +
                    fehler + ")");
      alle = false;
    }
  }
  return alle;
}

void TBatchlauf::schreiben(const std::string& pfad) {
  if (einfachweg_) tags_.wegnehmen(RTagArt::einfach);
  if (erweitertweg_) tags_.wegnehmen(RTagArt::erweitert);
  // Only what the file's type can carry is written; a removal needs nothing written.
  const bool einfach = einfachweg_ || (einfach_ && tags_.schreibbar(RTagArt::einfach));
  const bool erweitert = erweitertweg_ || (erweitert_ && tags_.schreibbar(RTagArt::erweitert));
  if (!einfach && !erweitert) return;
  // The simple tag holds a track number only: a text that is none (a field copied or moved
  // there) would fail the write after the advanced tag was written, and the preview could not
  // tell.
  const std::string& track = tags_.simple().supportedtags().Track;
  if (einfach && !einfachweg_ && tags_.schreibbar(RTagArt::einfach) && !tags_.simple().writable()) {
    const std::string grund = formattext(tr("Die Tracknummer \"%s\" ist keine Zahl"), {track});
    log(pfad, grund);
    ops_.vermerken(ROpArt::skip, pfad, "", grund);
    return;
  }
  if (!einfachweg_ && einfach && inhalt_.empty()) inhalt_.push_back(tr("ID3v1 rückgeschrieben"));
  status_.setaktion(erweitert ? tr("Tag schreiben (V2/advanced)")
                              : tr("Tag schreiben (V1/simple)"));
  const RTagRegel regel{
      .einfach = einfach, .erweitert = erweitert, .nurschreibbare = true, .abbruch = true};
  std::string inhalt;
  for (const std::string& teil : inhalt_) inhalt += (inhalt.empty() ? "" : ", ") + teil;
  std::string fehler;
  if (ops_.tagsschreiben(pfad, tags_, regel, o_.unicode, inhalt, fehler)) return;
  const bool v1 = !tags_.fehler().empty() && tags_.fehler().front().art == RTagArt::einfach;
  std::string meldung;
  if (v1)
    meldung = einfachweg_ ? tr("Es ist ein Fehler beim Löschen des Tags V1/simple aufgetreten:")
                          : tr("Es ist ein Fehler beim Speichern des Tags V1/simple aufgetreten:");
  else
    meldung = erweitertweg_
                  ? tr("Es ist ein Fehler beim Löschen des Tags V2/advanced aufgetreten:")
                  : tr("Es ist ein Fehler beim Speichern des Tags V2/advanced aufgetreten:");
  log(pfad, meldung + std::string(CR) + " (" + fehler + ")");
}

bool beginnt(const Tbytes& b, std::initializer_list<std::uint8_t> kopf) {
  return b.size() >= kopf.size() && std::equal(kopf.begin(), kopf.end(), b.begin());
}

}  // namespace

std::optional<RStartfehler> pruefetagsbatch(const TdynGrid& dateien, const RTagsBatchOptionen& o) {
  if (auto fehler = pruefedateiliste(dateien)) return fehler;
  if (o.v1nachv2 && o.v2nachv1)
    return RStartfehler{
        tr("Fehlerhafte Einstellung: ID3v1 zu ID3v2 kopieren + ID3v2 zu ID3v1 kopieren!"), true};
  if (o.v1nachv2 && o.v2weg)
    return RStartfehler{tr("Fehlerhafte Einstellung: ID3v1 zu ID3v2 kopieren + ID3v2 löschen!"),
                        true};
  if (o.v2nachv1 && o.v1weg)
    return RStartfehler{tr("Fehlerhafte Einstellung: ID3v2 zu ID3v1 kopieren + ID3v1 löschen!"),
                        true};
  if (o.einzeltag) {
    // Two lists without a choice name the same (no) field.
    if (o.quelle == o.ziel)
      return RStartfehler{tr("Einzeltag kopieren falsch ausgefüllt (quelle=ziel)!"), true};
    if (!o.quelle || !o.vorgang || (*o.vorgang != RBatchVorgang::loeschen && !o.ziel))
      return RStartfehler{tr("Einzeltag kopieren unvollständig ausgefüllt!"), true};
  }
  return std::nullopt;
}

std::string coverendung(const Tbytes& b) {
  if (beginnt(b, {0xFF, 0xD8, 0xFF})) return ".jpg";
  if (beginnt(b, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) return ".png";
  if (beginnt(b, {'B', 'M'}) && b.size() >= 26) return ".bmp";
  if (beginnt(b, {'G', 'I', 'F', '8'})) return ".gif";
  if (beginnt(b, {'I', 'I', 0x2A, 0x00}) || beginnt(b, {'M', 'M', 0x00, 0x2A})) return ".tiff";
  if (beginnt(b, {'I', 'I', 0xBC})) return ".wdp";
  return std::string();
}

std::string covername(const std::string& pfad, std::uint8_t covertyp, std::size_t k,
                      std::string_view endung, std::string_view ersatz) {
  // The extension of the file name only: a folder "Vol.2" keeps its name.
  const std::string ordner = organise::elternordner(pfad);
  const std::string eigen = organise::eintragname(pfad);
  const auto punkt = eigen.rfind('.');
  const std::string stamm = punkt == std::string::npos ? eigen : eigen.substr(0, punkt);
  // Type texts hold "/" ("Band/artist logotype"), which would point into a folder.
  std::string typ = dateinamenteil(covertypetext(covertyp), ersatz);
  if (k > 0) typ += " " + std::to_string(k);
  return pfadplus(ordner, stamm + "_Cover" + typ + std::string(endung));
}

bool tagsbatch(const TdynGrid& dateien, const RTagsBatchOptionen& optionen, iDateioperationen& ops,
               TStatusModel& status) {
  status.setcaption(tr("Lese Dateien - Bitte warten"));
  status.show();
  status.setaktion(tr("Tag-Bearbeitung"));
  TBatchlauf lauf(optionen, ops, status);
  return jededatei(dateien, status, "Tag-Bearbeitung: ", [&](const std::string& pfad) {
    // One file's failure is that file's: the run goes on with the next.
    try {
      lauf.datei(pfad);
    } catch (const std::exception& e) {
      status.addlog(pfad, "Exception: \"" + std::string(e.what()) + "\" ");
    }
  });
}

std::vector<RLaufeinstellung> einstellungen(const RTagsBatchOptionen& o) {
  const auto ja = [](bool b) { return std::string(b ? "1" : "0"); };
  std::vector<RLaufeinstellung> e = {{"v1nachv2", ja(o.v1nachv2)},
                                     {"v2nachv1", ja(o.v2nachv1)},
                                     {"v1weg", ja(o.v1weg)},
                                     {"v2weg", ja(o.v2weg)},
                                     {"coverexport", ja(o.coverexport)},
                                     {"coverweg", ja(o.coverweg)},
                                     {"einzeltag", ja(o.einzeltag)}};
  if (o.einzeltag) {
    e.emplace_back("quelle", o.quelle ? feldnamen[index(*o.quelle)] : "");
    e.emplace_back("vorgang", o.vorgang ? vorgangsnamen[static_cast<std::size_t>(*o.vorgang)] : "");
    e.emplace_back("ziel", o.ziel ? feldnamen[index(*o.ziel)] : "");
  }
  e.emplace_back("unicode", ja(o.unicode));
  e.emplace_back("ersatz", o.ersatz);
  return e;
}

}  // namespace kb
