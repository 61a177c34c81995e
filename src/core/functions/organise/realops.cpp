#include "functions/organise/realops.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "foundation/fileprimitives.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"
#include "functions/organise/journal.h"
#include "functions/organise/opsupport.h"
#include "functions/organise/tagundo.h"
#include "platform/fileops.h"
#include "platform/papierkorb.h"
#include "tags/advancedtag.h"
#include "tags/filetags.h"

namespace kb {

using organise::RDateistand;

std::vector<std::string> echteunterordner(const std::string& ordner) {
  std::vector<std::string> namen;
  DIR* dir = ::opendir(ordner.c_str());
  if (dir == nullptr) return namen;
  while (const dirent* eintrag = ::readdir(dir)) {
    const std::string_view name = eintrag->d_name;
    if (name == "." || name == "..") continue;
    bool istordner = eintrag->d_type == DT_DIR;
    if (eintrag->d_type == DT_LNK || eintrag->d_type == DT_UNKNOWN)
      istordner = directoryexists(pfadplus(ordner, name));
    if (istordner) namen.emplace_back(name);
  }
  ::closedir(dir);
  return namen;
}

bool TEchteOperationen::dateiexistiert(const std::string& pfad) {
  return fileexists(pfad);
}

bool TEchteOperationen::ordnerexistiert(const std::string& pfad) {
  return directoryexists(pfad);
}

std::vector<std::string> TEchteOperationen::unterordner(const std::string& ordner) {
  return echteunterordner(ordner);
}

bool TEchteOperationen::ordneranlegen(const std::string& ordner, bool alleebenen,
                                      std::string& fehler) {
  fehler.clear();
  std::vector<std::string> ebenen =
      organise::fehlendeebenen(ordner, [](const std::string& p) { return directoryexists(p); });
  if (!alleebenen && ebenen.size() > 1) ebenen.erase(ebenen.begin(), ebenen.end() - 1);
  for (const std::string& ebene : ebenen) {
    ROperation op = organise::operation(ROpArt::mkdir, ebene);
    std::int64_t nummer = 0;
    if (!beginnen(op, std::nullopt, nummer, fehler)) return false;
    if (::mkdir(ebene.c_str(), 0777) != 0) {
      const int error = errno;
      fehler = errortext(error);
      // Made by someone else meanwhile: it is there, but not ours to remove on undo.
      if (error == EEXIST && directoryexists(ebene)) {
        if (journal_ != nullptr) journal_->fehlgeschlagen(nummer, fehler);
        fehler.clear();
        continue;
      }
      return gescheitert(std::move(op), nummer, fehler);
    }
    if (journal_ != nullptr) journal_->erledigt(nummer, organise::dateistand(ebene));
    aufnehmen(std::move(op));
  }
  return true;
}

bool TEchteOperationen::verschieben(const std::string& von, const std::string& nach,
                                    std::string& fehler) {
  fehler.clear();
  ROperation op = organise::operation(organise::verschiebeart(von, nach), von, nach);
  const std::optional<RDateistand> vorher = organise::dateistand(von);
  std::int64_t nummer = 0;
  if (!beginnen(op, vorher, nummer, fehler)) return false;
  int error = ENOENT;
  if (vorher) {
    // Renamed within its file system the file keeps device, inode, size and time: the state
    // before is the state after. Only a copy across file systems needs a new look.
    const bool umbenannt = renamenoreplace(von, nach);
    if (umbenannt || (errno == EXDEV && dateiverschieben(von, nach, true))) {
      if (journal_ != nullptr)
        journal_->erledigt(nummer, umbenannt ? vorher : organise::dateistand(nach));
      aufnehmen(std::move(op));
      return true;
    }
    error = errno;
  }
  fehler = errortext(error);
  return gescheitert(std::move(op), nummer, fehler);
}

bool TEchteOperationen::kopieren(const std::string& von, const std::string& nach,
                                 std::string& fehler) {
  fehler.clear();
  ROperation op = organise::operation(ROpArt::copy, von, nach);
  const std::optional<RDateistand> vorher = organise::dateistand(von);
  std::int64_t nummer = 0;
  if (!beginnen(op, vorher, nummer, fehler)) return false;
  int error = ENOENT;
  if (vorher) {
    // An existing target is refused before a whole file is copied for nothing.
    if (organise::eintragda(nach)) {
      error = EEXIST;
    } else if (dateikopieren(von, nach, true)) {
      if (journal_ != nullptr) journal_->erledigt(nummer, organise::dateistand(nach));
      aufnehmen(std::move(op));
      return true;
    } else {
      error = errno;
    }
  }
  fehler = errortext(error);
  return gescheitert(std::move(op), nummer, fehler);
}

bool TEchteOperationen::dateianlegen(const std::string& quelle, const std::string& datei,
                                     const Tbytes& inhalt, const std::string& grund,
                                     std::string& fehler) {
  fehler.clear();
  ROperation op = organise::operation(ROpArt::copy, quelle, datei, grund);
  std::int64_t nummer = 0;
  if (!beginnen(op, organise::dateistand(quelle), nummer, fehler)) return false;
  if (!kb::dateianlegen(datei, inhalt.data(), inhalt.size())) {
    fehler = errortext(errno);
    return gescheitert(std::move(op), nummer, fehler);
  }
  if (journal_ != nullptr) journal_->erledigt(nummer, organise::dateistand(datei));
  aufnehmen(std::move(op));
  return true;
}

bool TEchteOperationen::loeschen(const std::string& datei, bool papierkorb, std::string& fehler) {
  fehler.clear();
  const std::optional<RDateistand> vorher = organise::dateistand(datei);
  if (!papierkorb) {
    ROperation op = organise::operation(ROpArt::del, datei);
    std::int64_t nummer = 0;
    if (!beginnen(op, vorher, nummer, fehler)) return false;
    if (!organise::eintragda(datei) || ::unlink(datei.c_str()) != 0) {
      fehler = errortext(organise::eintragda(datei) ? errno : ENOENT);
      return gescheitert(std::move(op), nummer, fehler);
    }
    if (journal_ != nullptr) journal_->erledigt(nummer, std::nullopt);
    aufnehmen(std::move(op));
    return true;
  }
  // The place in the trash is taken (its info file written) before the journal's line, so the
  // line names where the file goes and undo finds it even after a run killed half-way.
  RPapierkorbEintrag eintrag;
  if (!organise::eintragda(datei) || !papierkorbreservieren(datei, eintrag, fehler)) {
    if (fehler.empty()) fehler = errortext(ENOENT);
    return gescheitert(organise::operation(ROpArt::trash, datei), 0, fehler);
  }
  ROperation op = organise::operation(ROpArt::trash, datei, eintrag.dateipfad());
  std::int64_t nummer = 0;
  if (!beginnen(op, vorher, nummer, fehler)) {
    papierkorbfreigeben(eintrag);
    return false;
  }
  if (!papierkorbeinlegen(datei, eintrag, fehler))
    return gescheitert(std::move(op), nummer, fehler);
  // Renamed within its file system: the state is the one it had.
  if (journal_ != nullptr) journal_->erledigt(nummer, vorher);
  aufnehmen(std::move(op));
  return true;
}

namespace {

// What a tag write can change of the file: a writer that puts its tag in front rewrites the old
// tag and changes the 128-byte block at the end in place; any other writer anything. The
// margins are kept bytes written for every file, so they stay small: a tag reaching beyond
// (a 2.4 footer, a tag that was not read) only makes the old file be kept whole after the write.
organise::RTagRahmen tagrahmen(const std::string& datei, TFileTags& tags) {
  if (!TAdvancedTag::tagvorne(datei)) return {};
  constexpr std::int64_t rand = 1 << 13;
  return {std::max<std::int64_t>(0, tags.advanced().tagSize()) + rand, rand};
}

}  // namespace

bool TEchteOperationen::tagsschreiben(const std::string& datei, TFileTags& tags,
                                      const RTagRegel& regel, bool writeunicode,
                                      const std::string& inhalt, std::string& fehler) {
  fehler.clear();
  ROperation op = organise::operation(ROpArt::tags, datei, "", inhalt);
  const std::optional<RDateistand> vorher = organise::dateistand(datei);
  std::int64_t nummer = 0;
  if (!beginnen(op, vorher, nummer, fehler)) return false;
  bool ok = false;
  if (!vorher || !fileexists(datei)) {
    fehler = errortext(ENOENT);
  } else {
    // The old bytes are kept before the write, so that even a run killed during it can be
    // taken back; what of them undo needs is settled after it.
    organise::TTagSicherung sicherung;
    const bool gesichert =
        journal_ == nullptr || sicherung.vorher(datei, journal_->seitendatei(nummer, "alt"),
                                                tagrahmen(datei, tags), fehler);
    if (gesichert) {
      ok = tags.savetofile(datei, regel, writeunicode);
      if (!ok) {
        for (const RTagFehler& f : tags.fehler())
          if (!f.text.empty()) fehler += (fehler.empty() ? "" : "; ") + f.text;
        if (fehler.empty()) fehler = tr("Die Tags konnten nicht geschrieben werden.");
      }
      if (journal_ != nullptr && ok) {
        journal_->erledigt(nummer, organise::dateistand(datei), sicherung.nachher(datei));
      } else if (journal_ != nullptr) {
        // A save that failed half-way (one tag written, the other not) is taken back at once:
        // a failed change leaves the disk as it was. Should that fail too, the old bytes stay
        // kept beside the journal.
        std::string rest;
        if (organise::dateistand(datei) == vorher) {
          sicherung.verwerfen();
        } else {
          sicherung.festmachen(datei);
          if (organise::tagszurueck(datei, sicherung.seite(), rest)) sicherung.verwerfen();
        }
      }
    }
  }
  if (!ok) return gescheitert(std::move(op), nummer, fehler);
  aufnehmen(std::move(op));
  return true;
}

bool TEchteOperationen::beginnen(ROperation& op, const std::optional<RDateistand>& vorher,
                                 std::int64_t& nummer, std::string& fehler) {
  if (journal_ == nullptr || journal_->geplant(op.art, op.von, op.nach, vorher, nummer, fehler))
    return true;
  // Without its line in the journal a change is not done: it could not be taken back.
  gescheitert(std::move(op), 0, fehler);
  return false;
}

bool TEchteOperationen::gescheitert(ROperation op, std::int64_t nummer, const std::string& fehler) {
  if (journal_ != nullptr && nummer > 0) journal_->fehlgeschlagen(nummer, fehler);
  op.ok = false;
  op.grund = fehler;
  aufnehmen(std::move(op));
  return false;
}

void TEchteOperationen::vermerken(ROpArt art, const std::string& von, const std::string& nach,
                                  const std::string& grund) {
  if (journal_ != nullptr) journal_->vermerk(art, von, nach, grund);
  aufnehmen(organise::operation(art, von, nach, grund));
}

}  // namespace kb
