#include "functions/organise/tagsfromnames.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "foundation/fileprimitives.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"
#include "functions/organise/opsupport.h"
#include "tags/filetags.h"

namespace kb {

namespace {

std::string_view erstes(std::string_view text) {
  const auto z = zeichenliste(text);
  return z.empty() ? std::string_view() : z.front();
}

constexpr std::uint8_t vorderseite = 3;  // the picture type of a front cover

std::string meldungv1(const std::string& grund) {
  return tr("Es ist ein Fehler beim Speichern des Tags (V1/simple) aufgetreten:") +
         std::string(CR) + " (" + grund + ")";
}
std::string meldungv2(const std::string& grund) {
  return tr("Es ist ein Fehler beim Speichern des Tags (V2/advanced) aufgetreten:") +
         std::string(CR) + " (" + grund + ")";
}

// Sets the fields that have a value in both tags; the others keep what the tags hold.
void felderein(TFileTags& tags, const RFelder& felder) {
  RSimpleTags& s = tags.simple().supportedtags();
  RAdvancedTags& a = tags.advanced().supportedtags();
  const auto setze = [&](RSortFeld feld, std::string RSimpleTags::*sf,
                         std::string RAdvancedTags::*af) {
    const std::string& wert = felder[static_cast<std::size_t>(feld)];
    if (wert.empty()) return;
    s.*sf = wert;
    a.*af = wert;
  };
  setze(RSortFeld::track, &RSimpleTags::Track, &RAdvancedTags::Track);
  setze(RSortFeld::titel, &RSimpleTags::Title, &RAdvancedTags::Title);
  setze(RSortFeld::artist, &RSimpleTags::Artist, &RAdvancedTags::Artist);
  setze(RSortFeld::album, &RSimpleTags::Album, &RAdvancedTags::Album);
  setze(RSortFeld::jahr, &RSimpleTags::Year, &RAdvancedTags::Year);
  setze(RSortFeld::genre, &RSimpleTags::genre, &RAdvancedTags::genre);
  setze(RSortFeld::kommentar, &RSimpleTags::comment, &RAdvancedTags::comment);
}

// The picture file the cover source names for `pfad`; empty when there is none.
std::string coverdatei(const std::string& quelle, const std::string& pfad) {
  const std::string q = trim(quelle);
  if (q.empty()) return std::string();
  if (lowercasede(q) == erstesbildimordner) return findecoverzudatei(pfad, "");
  // A bare name means the picture beside the media file, whatever the current folder is.
  if (q.front() == pathdelim) return q;
  return pfadplus(organise::elternordner(pfad), q);
}

// Puts the picture in place of the front cover; the covers of other types stay. The old front
// cover goes only once the new one has been read. Throws when the picture cannot be read.
void vordercover(TAdvancedTag& tag, const std::string& datei) {
  // Only a file: a pipe would keep the run waiting, a folder reads as garbage.
  if (!fileexists(datei))
    throw std::runtime_error(datei + ": " + tr("Die Datei existiert nicht oder ist keine Datei"));
  tag.SetCoverFromFile(datei, vorderseite);
  RCovers& covers = tag.Covers();
  RCover neu = std::move(covers.back());
  covers.pop_back();
  std::erase_if(covers, [](const RCover& c) { return c.CoverType == vorderseite; });
  covers.push_back(std::move(neu));
  // A picture frame too small to count as a cover is kept as a frame of its own; a front cover
  // among those goes as well, or every run would add one more.
  std::erase_if(tag.moretags(), [](const RAdvancedRawTag& f) {
    if (f.frametype != RTagtyp::tt_id3v2 || f.frameiscompressedorencryped) return false;
    const Tbytes& b = f.framewertraw;
    std::size_t p = 0;
    if (f.framename == "PIC") {
      p = 4;  // encoding, three letters of the image format
    } else if (f.framename == "APIC") {
      p = 1;
      while (p < b.size() && b[p] != 0) ++p;  // the MIME type
      ++p;
    } else {
      return false;
    }
    return p < b.size() && b[p] == vorderseite;
  });
}

// What a write puts into the file, for the list of the run: the fields set, rating and group,
// the cover, the removal of the advanced tag.
std::string inhaltstext(const RFelder& felder, const RTagsAusNamenOptionen& optionen,
                        const std::string& cover, bool wegerweitert) {
  std::string text;
  const auto dazu = [&](const std::string& name, const std::string& wert) {
    text += (text.empty() ? "" : "; ") + name + (wert.empty() ? "" : ": " + wert);
  };
  for (std::size_t k = 1; k < felder.size(); ++k)
    if (!felder[k].empty()) dazu(feldanzeige(static_cast<RSortFeld>(k)), felder[k]);
  if (optionen.erweitert && optionen.wertung) {
    dazu(tr("Wertung"), std::to_string(*optionen.wertung));
    if (!optionen.gruppe.empty()) dazu(tr("Gruppe"), optionen.gruppe);
  }
  if (!cover.empty()) dazu(tr("Cover"), dateinamevon(cover));
  if (wegerweitert) dazu(tr("ID3v2-Tag entfernen"), "");
  return text;
}

bool gleich(const std::vector<RTagFehler>& a, const std::vector<RTagFehler>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k)
    if (a[k].art != b[k].art || a[k].text != b[k].text) return false;
  return true;
}

}  // namespace

std::optional<RStartfehler> pruefetagsausnamen(const TdynGrid& dateien,
                                               const RTagsAusNamenOptionen& optionen) {
  if (auto fehler = pruefedateiliste(dateien)) return fehler;
  for (std::size_t k = 1; k < optionen.felder.size(); ++k)
    if (optionen.felder[k] != RSortFeld::keins && optionen.trenner[k - 1].empty())
      return RStartfehler{tr("Einer der benötigten Separatoren wurde nicht angegeben !"), true};
  return std::nullopt;
}

RFelder dateinamezerlegen(std::string_view name, const RTagsAusNamenOptionen& optionen) {
  RFelder felder;
  const std::string getrimmt = trim(name);
  const std::vector<std::string_view> z = zeichenliste(getrimmt);
  std::size_t k = 1;
  std::string puffer;
  for (std::size_t p = 0; p < z.size(); ++p) {
    const std::string_view trenner =
        k <= optionen.trenner.size() ? erstes(optionen.trenner[k - 1]) : std::string_view();
    const std::string_view c = z[p];
    const bool letztes = p + 1 == z.size();
    const bool istrenner = !trenner.empty() && c == trenner;
    const bool mitleerzeichen = p > 0 && !letztes && z[p - 1] == " " && z[p + 1] == " ";
    if (letztes || (istrenner && (!optionen.nurmitleerzeichen || mitleerzeichen))) {
      // The last character belongs to the segment, also when it is the separator.
      if (letztes) puffer += c;
      const RSortFeld ziel = optionen.felder[k - 1];
      if (ziel != RSortFeld::keins) felder[static_cast<std::size_t>(ziel)] = trim(puffer);
      if (istrenner) ++k;
      puffer.clear();
    } else {
      puffer += c;
    }
  }
  if (k == 1) {
    felder = RFelder{};
    if (optionen.sonst != RSortFeld::keins)
      felder[static_cast<std::size_t>(optionen.sonst)] = getrimmt;
  }
  for (auto& f : felder) f = trim(f);
  return felder;
}

bool tagsausdateinamen(const TdynGrid& dateien, const RTagsAusNamenOptionen& optionen,
                       iDateioperationen& ops, TStatusModel& status) {
  status.setcaption(tr("Tags nachtragen"));
  status.show();
  status.setaktion(tr("Verarbeitung"));
  TFileTags tags;
  const bool erweitert = optionen.erweitert || optionen.erweiterteweg;
  const bool wegerweitert = optionen.erweiterteweg && !optionen.erweitert;
  return jededatei(dateien, status, "ID3 automatisch eintragen: ", [&](const std::string& pfad) {
    status.setaktion(tr("Verarbeitung"));

    // Whatever goes wrong with one file is told for that file; the others are still done.
    try {
      RFelder felder;
      if (optionen.zerlegen) felder = dateinamezerlegen(filenamenoext(pfad), optionen);
      auto& album = felder[static_cast<std::size_t>(RSortFeld::album)];
      if (optionen.albumausordner) album = albumordner(pfad);
      if (optionen.album && !optionen.album->empty()) album = *optionen.album;
      if (optionen.jahr && !optionen.jahr->empty())
        felder[static_cast<std::size_t>(RSortFeld::jahr)] = *optionen.jahr;
      if (optionen.genre && !optionen.genre->empty())
        felder[static_cast<std::size_t>(RSortFeld::genre)] = *optionen.genre;

      // The simple tag holds a track number only: a text that is none would fail the write after
      // the advanced tag was written, and the preview could not tell.
      const std::string& track = felder[static_cast<std::size_t>(RSortFeld::track)];
      if (!track.empty() && !parseint32(trim(track.substr(0, track.find('/'))))) {
        ops.vermerken(ROpArt::skip, pfad, "",
                      formattext(tr("Die Tracknummer \"%s\" ist keine Zahl"), {track}));
        return;
      }

      std::vector<RTagFehler> ladefehler;
      if (optionen.zusammenfuehren) {
        status.setaktion(erweitert ? tr("Lese Tag (V2/advanced)") : tr("Lese Tag (V1/simple)"));
        // The covers are read too: the advanced tag is written back with them.
        if (!tags.loadfromfile(pfad, true)) {
          ladefehler = tags.fehler();
          // A tag that could not be read is not written: what of it was not read would be lost.
          for (const RTagFehler& f : ladefehler)
            status.addlog(pfad, tr("Fehler beim Laden des Tag ") + f.text);
        }
      } else {
        tags.neu(pfad);
      }
      if (wegerweitert) tags.wegnehmen(RTagArt::erweitert);

      felderein(tags, felder);
      // Rating, group and cover exist in the advanced tag alone: without it a cover is not
      // even read.
      if (optionen.erweitert && optionen.wertung) {
        tags.advanced().supportedtags().v_rating = std::clamp(*optionen.wertung, 1, 5);
        tags.advanced().supportedtags().v_groups = optionen.gruppe;
      }
      std::string gesetztescover;
      if (optionen.erweitert && !optionen.cover.empty()) {
        const std::string cover = coverdatei(optionen.cover, pfad);
        if (!cover.empty()) {
          try {
            vordercover(tags.advanced(), cover);
            gesetztescover = cover;
          } catch (const std::exception& e) {
            status.addlog(pfad, tr("Das Cover konnte nicht gelesen werden:") + " " + e.what());
          }
        }
      }

      // What this write can do to the file: a tag not read is not written, one its type
      // cannot carry neither.
      const bool einfachgeht =
          tags.stand(RTagArt::einfach) != RTagStand::unlesbar && tags.schreibbar(RTagArt::einfach);
      const bool erweitertgeht =
          erweitert && tags.schreibbar(RTagArt::erweitert) &&
          (wegerweitert || tags.stand(RTagArt::erweitert) != RTagStand::unlesbar);
      if (!einfachgeht && !erweitertgeht) {
        const bool ungelesen = tags.stand(RTagArt::einfach) == RTagStand::unlesbar ||
                               (erweitert && tags.stand(RTagArt::erweitert) == RTagStand::unlesbar);
        ops.vermerken(ROpArt::skip, pfad, "",
                      ungelesen ? tr("Die Tags der Datei konnten nicht gelesen werden")
                                : tr("Dieser Dateityp kann die gewählten Tags nicht aufnehmen"));
        return;
      }

      if (wegerweitert)
        status.setaktion(tr("Tag (V2/advanced) löschen"));
      else if (optionen.erweitert)
        status.setaktion(tr("Schreibe Tag (V2/advanced)"));
      else
        status.setaktion(tr("Schreibe Tag (V1/simple)"));
      // One write per file: one rewrite, one entry in the journal, one step to undo. All or
      // nothing: the advanced tag is rewritten first, and when that fails the simple tag is not
      // written either, so a failed write leaves the file as it was.
      const RTagRegel regel{.einfach = einfachgeht,
                            .erweitert = erweitertgeht,
                            .nurschreibbare = true,
                            .abbruch = true};
      std::string fehler;
      const bool ok =
          ops.tagsschreiben(pfad, tags, regel, optionen.unicode,
                            inhaltstext(felder, optionen, gesetztescover, wegerweitert), fehler);
      if (!tags.schreibbar(RTagArt::einfach))
        status.addlog(pfad, meldungv1(tr("Dieser Dateityp kann kein ID3v1-Tag aufnehmen")));
      if (!ok) {
        // The tags' own failures when the save ran, else the reason it did not run.
        if (!tags.fehler().empty() && !gleich(tags.fehler(), ladefehler)) {
          for (const RTagFehler& f : tags.fehler()) {
            const std::string grund = f.text.empty() ? fehler : f.text;
            status.addlog(pfad, f.art == RTagArt::einfach ? meldungv1(grund) : meldungv2(grund));
          }
        } else {
          status.addlog(pfad, erweitert ? meldungv2(fehler) : meldungv1(fehler));
        }
      }
    } catch (const std::exception& e) {
      status.addlog(pfad, e.what());
    }
  });
}

std::vector<RLaufeinstellung> einstellungen(const RTagsAusNamenOptionen& optionen) {
  std::vector<RLaufeinstellung> result;
  result.emplace_back("zerlegen", optionen.zerlegen ? "1" : "0");
  for (std::size_t k = 0; k < optionen.felder.size(); ++k) {
    result.emplace_back("feld" + std::to_string(k + 1), feldname(optionen.felder[k]));
    if (k < optionen.trenner.size())
      result.emplace_back("trenner" + std::to_string(k + 1), optionen.trenner[k]);
  }
  result.emplace_back("nurmitleerzeichen", optionen.nurmitleerzeichen ? "1" : "0");
  result.emplace_back("sonst", feldname(optionen.sonst));
  result.emplace_back("albumausordner", optionen.albumausordner ? "1" : "0");
  result.emplace_back("album", optionen.album.value_or(""));
  result.emplace_back("jahr", optionen.jahr.value_or(""));
  result.emplace_back("genre", optionen.genre.value_or(""));
  result.emplace_back("wertung", optionen.wertung ? std::to_string(*optionen.wertung) : "");
  result.emplace_back("gruppe", optionen.gruppe);
  result.emplace_back("cover", optionen.cover);
  result.emplace_back("zusammenfuehren", optionen.zusammenfuehren ? "1" : "0");
  result.emplace_back("erweitert", optionen.erweitert ? "1" : "0");
  result.emplace_back("erweiterteweg", optionen.erweiterteweg ? "1" : "0");
  result.emplace_back("unicode", optionen.unicode ? "1" : "0");
  return result;
}

}  // namespace kb
