/*
 * Runs the similar-file search as three phases handed to `lauf_`. Phase 1 writes a comparison text
 * and a size into each row of the file list. Phase 2 records every file at or below the size limit
 * as a group of its own. Before phase 3, `upcase` upper-cases the words and texts and calls
 * `prepare`, which fills `ansi_`, `prozent_` and `index_`. Phase 3 then reads those shared members
 * through `pairsof`, row by row, and adds each surviving pair. `prepare` must therefore finish
 * before any call to `pairsof`.
 */
#include "functions/duplicates/similarsearch.h"

#include <exception>

#include "foundation/debuglog.h"
#include "foundation/fileprimitives.h"
#include "foundation/messages.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"
#include "mediainfo/filetypes.h"
#include "mediainfo/tagtoolbox.h"
#include "platform/fileops.h"
#include "processing/statusmodel.h"
#include "tables/workinglists.h"
#include "tags/filetags.h"

namespace kb {

std::int32_t medienart(const std::string& path) {
  // Video is tested first, so an extension listed in both lists counts as video.
  if (extinlist(path, filetypes().ftvideo)) return 2;
  if (extinlist(path, filetypes().ftaudio)) return 1;
  return 0;
}

bool TSimilarSearch::start(const RAehnlichOptionen& optionen, RSuchHooks hooks, bool fragen,
                           std::function<void(const RIgnoreWords&)> upcased) {
  if (!filelistready()) return false;
  // Bad options are reported before anything is reset or started.
  if (optionen.prozent < 1 || optionen.mingroessekb <= 0) {
    messages().information(tr("Bitte Eingabe (Zusatzoptionen) vervollständigen"));
    return false;
  }
  RLauf lauf;
  lauf.hooks = std::move(hooks);
  lauf.fragen = fragen;
  lauf.threads = optionen.threads;
  // The options and callback are copied into this step. The members are only overwritten when the
  // run executes it.
  lauf.anfang = [this, optionen, upcased = std::move(upcased)] {
    merkeergebnisart(RErgebnisart::aehnlich);
    optionen_ = optionen;
    upcased_ = upcased;
  };
  return lauf_.start(std::move(lauf), phasen());
}

// Reading the texts, the small files in groups of their own, then the pairs of similar texts;
// each phase change closes the frame and opens it again with the next caption.
std::vector<RPhase> TSimilarSearch::phasen() {
  RPhase lesen;
  lesen.caption = tr("Duplikatsuche (1/3 - Lese Dateien)");
  lesen.aktion = tr("Daten einlesen");
  lesen.zeile = [this](std::int32_t row, Rthreadrundata& data, bool& dosynexec) {
    return readtext(row, data, dosynexec);
  };
  RPhase groessen;
  groessen.abschliessen = true;
  groessen.caption = tr("Duplikatsuche (2/3 - Überprüfe Dateigrößen)");
  groessen.aktion = tr("Dateigrößen prüfen");
  // Only reads the size phase 1 stored, so it never touches the disk.
  groessen.zeile = [this](std::int32_t row, Rthreadrundata&, bool&) { return smallfile(row); };
  RPhase suchen;
  // Runs once before the comparison rows, so the index exists before any `pairs` call.
  suchen.vorbereiten = [this] {
    upcase();
    return true;
  };
  suchen.abschliessen = true;
  suchen.caption = tr("Duplikatsuche (3/3 - Suche Duplikate)");
  suchen.aktion = tr("Duplikate suchen");
  suchen.zeile = [this](std::int32_t row, Rthreadrundata& data, bool& dosynexec) {
    return pairs(row, data, dosynexec);
  };
  suchen.danach = [] { debuglog("doppelte suchen (fertig) "); };
  return {lesen, groessen, suchen};
}

std::string vergleichstext(const std::string& pfad, bool tags, TFileTags& leser) {
  std::string text;
  if (tags) {
    leser.loadfromfile(pfad, false);
    const std::string title = cleantagtext(leser.wert(RTagFeld::titel), false);
    const std::string artist = cleantagtext(leser.wert(RTagFeld::interpret), false);
    // With only one of the two tags set, the trim removes the leftover blank.
    if (!title.empty() || !artist.empty()) text = trim(artist + " " + title);
  }
  // Empty or all-blank tag text falls back to the file name.
  if (trim(text).empty()) text = filenamenoext(pfad);
  return text;
}

bool TSimilarSearch::readtext(std::int32_t row, Rthreadrundata& data, bool& dosynexec) {
  TdynGrid& files = ar_Dateien();
  const std::string path(files.getcellRaw(dateien::pfad, row));
  try {
    // Skipped rows and files that no longer exist keep whatever the list already holds. A read
    // failure goes to `notiere` with the path instead of ending the phase.
    if (ausgelassen(row) || !fileexists(path)) return true;
    files.setcell(dateien::info, row,
                  vergleichstext(path, optionen_.tagsverwenden, data.Objects.get<TFileTags>()));
    files.setcell(dateien::groesse, row, std::to_string(dateigroesse(path)));
  } catch (const std::exception& e) {
    notiere(data, dosynexec, path, e.what());
  }
  return true;
}

void TSimilarSearch::prepare(std::int32_t prozent, const RIgnoreWords& woerter) {
  prozent_ = prozent;
  RIgnoreWords words;
  // The exclusion words are converted to the same Windows-1252 bytes as the texts. The `false`
  // below relies on both having been upper-cased already.
  for (std::size_t k = 0; k < words.size(); ++k) words[k] = toansi255(woerter[k]);
  const TdynGrid& files = ar_Dateien();
  // A negative row count is treated as an empty list.
  const auto rows = static_cast<std::size_t>(std::max(files.rowcount(), 0));
  ansi_.assign(rows, std::string());
  std::vector<TSimilarityIndex::RText> texts(rows);
  for (std::size_t r = 0; r < rows; ++r) {
    const auto row = static_cast<std::int32_t>(r);
    ansi_[r] = toansi255(files.getcellRaw(dateien::info, row));
    texts[r].ansi = ansi_[r];
    // Texts of different media kinds never pair. Kind 0, anything other than audio or video, is
    // left out entirely.
    texts[r].group = medienart(std::string(files.getcellRaw(dateien::pfad, row)));
    // A text holding an ignored word scores 0 with every other one; other kinds never pair.
    texts[r].usable =
        texts[r].group != 0 && !ausgelassen(row) && !ansi::vglignoriert(ansi_[r], words, false);
  }
  index_.build(texts);
}

void TSimilarSearch::pairsof(std::int32_t row, std::vector<std::int32_t>& out) const {
  index_.partners(row, prozent_, out);
  const std::string& text = ansi_[static_cast<std::size_t>(row)];
  // The index only checks the shared-letter percentage. The character-pair and numbering checks
  // then drop candidates. `erase_if` keeps the remaining partners in ascending order.
  std::erase_if(out, [&](std::int32_t j) {
    const std::string& other = ansi_[static_cast<std::size_t>(j)];
    return !ansi::vglzeichenpaare(text, other) || !ansi::vglnummerierung(text, other);
  });
}

// A file at or below the size limit opens a group of its own.
bool TSimilarSearch::smallfile(std::int32_t row) const {
  // For example, 3 KiB gives 3072: a size of 3072 makes a group of its own, and 3073 does not. A
  // size cell that is empty or cannot be parsed is ignored.
  const std::int64_t limit = static_cast<std::int64_t>(optionen_.mingroessekb) * 1024;
  const TdynGrid& files = ar_Dateien();
  const auto size = parseint64(files.getcellRaw(dateien::groesse, row));
  if (size && *size >= 0 && *size <= limit)
    ar_doppelt_addpair(files.getcellRaw(dateien::pfad, row), files.getcellRaw(dateien::info, row),
                       std::to_string(*size), "", "", "", "", "");
  return true;
}

bool TSimilarSearch::pairs(std::int32_t row, Rthreadrundata& data, bool& dosynexec) const {
  const TdynGrid& files = ar_Dateien();
  const std::string path(files.getcellRaw(dateien::pfad, row));
  // Starts at the row itself, so an error before any partner is reached names this file twice.
  std::int32_t j = row;
  try {
    // The partner buffer lives in the thread's data and is reused from row to row.
    std::vector<std::int32_t>& partners = data.Objects.get<std::vector<std::int32_t>>();
    pairsof(row, partners);
    for (const std::int32_t partner : partners) {
      j = partner;
      // Both files are checked again because they may have vanished since phase 1.
      if (fileexists(path) && fileexists(std::string(files.getcellRaw(dateien::pfad, j))))
        addfilepair(row, j);
    }
  } catch (const std::exception& e) {
    notiere(data, dosynexec, path + " / " + std::string(files.getcellRaw(dateien::pfad, j)),
            e.what());
  }
  return true;
}

// Before the comparison: the exclusion words and the texts of the file list upper-cased (the
// texts stay so in the list and in the result), and the index built on them.
void TSimilarSearch::upcase() {
  TStatusModel& frame = statusframe();
  frame.setaktion(tr("Abgeschlossen, einen Moment bitte"));
  // The words are upper-cased in place in the stored options, and the callback receives that
  // upper-cased set.
  for (std::string& word : optionen_.woerter) word = uppercasede(word);
  if (upcased_) upcased_(optionen_.woerter);
  TdynGrid& files = ar_Dateien();
  // Trimming and upper-casing here make the list, the result and the index all see the same text.
  for (std::int32_t r = 0; r < files.rowcount(); ++r)
    files.setcell(dateien::info, r, trim(uppercasede(files.getcellRaw(dateien::info, r))));
  // Must come after the upper-casing, since `prepare` reads the texts from the list.
  prepare(optionen_.prozent, optionen_.woerter);
  debuglog("Duplikatsuche Dateiinformationen (3/3)");
}

// One search object for the whole program, created on first use.
TSimilarSearch& similarsearch() {
  static TSimilarSearch search;
  return search;
}

}  // namespace kb
