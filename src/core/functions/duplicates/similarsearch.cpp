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

namespace {

constexpr std::int32_t unbounded = 2147483647;

}  // namespace

std::int32_t medienart(const std::string& path) {
  if (extinlist(path, filetypes().ftvideo)) return 2;
  if (extinlist(path, filetypes().ftaudio)) return 1;
  return 0;
}

bool TSimilarSearch::start(const RAehnlichOptionen& optionen, RSuchHooks hooks, bool fragen,
                           std::function<void(const RIgnoreWords&)> upcased) {
  if (!filelistready()) return false;
  if (optionen.prozent < 1 || optionen.mingroessekb <= 0) {
    messages().information(tr("Bitte Eingabe (Zusatzoptionen) vervollständigen"));
    return false;
  }
  if (!beginsearch(hooks, fragen)) return false;
  merkeergebnisart(RErgebnisart::aehnlich);
  optionen_ = optionen;
  hooks_ = std::move(hooks);
  upcased_ = std::move(upcased);
  try {
    if (!resetresult()) {
      if (hooks_.functionended) hooks_.functionended();
      return false;
    }
    TStatusModel& frame = statusframe();
    frame.setcaption(tr("Duplikatsuche (1/3 - Lese Dateien)"));
    frame.show();
    frame.setaktion(tr("Daten einlesen"));
    frame.pos(0, unbounded, "", false, true);
    running_ = true;
    if (startphase(1)) return true;
    running_ = false;
  } catch (const std::exception& e) {
    messages().warning("Exception: " + std::string(LFCR) + e.what());
  }
  if (hooks_.functionended) hooks_.functionended();
  return false;
}

bool TSimilarSearch::readtext(std::int32_t row, Rthreadrundata& data, bool& dosynexec) {
  TdynGrid& files = ar_Dateien();
  const std::string path(files.getcellRaw(dateien::pfad, row));
  try {
    if (ausgelassen(row) || !fileexists(path)) return true;
    std::string text;
    if (optionen_.tagsverwenden) {
      TFileTags& tags = data.Objects.get<TFileTags>();
      tags.loadfromfile(path, false);
      const std::string title = cleantagtext(tags.wert(RTagFeld::titel), false);
      const std::string artist = cleantagtext(tags.wert(RTagFeld::interpret), false);
      if (!title.empty() || !artist.empty()) text = trim(artist + " " + title);
    }
    if (trim(text).empty()) text = filenamenoext(path);
    files.setcell(dateien::info, row, text);
    files.setcell(dateien::groesse, row, std::to_string(dateigroesse(path)));
  } catch (const std::exception& e) {
    notiere(data, dosynexec, path, e.what());
  }
  return true;
}

void TSimilarSearch::prepare(std::int32_t prozent, const RIgnoreWords& woerter) {
  prozent_ = prozent;
  RIgnoreWords words;
  for (std::size_t k = 0; k < words.size(); ++k) words[k] = toansi255(woerter[k]);
  const TdynGrid& files = ar_Dateien();
  const auto rows = static_cast<std::size_t>(std::max(files.rowcount(), 0));
  ansi_.assign(rows, std::string());
  std::vector<TSimilarityIndex::RText> texts(rows);
  for (std::size_t r = 0; r < rows; ++r) {
    const auto row = static_cast<std::int32_t>(r);
    ansi_[r] = toansi255(files.getcellRaw(dateien::info, row));
    texts[r].ansi = ansi_[r];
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
  std::erase_if(out, [&](std::int32_t j) {
    const std::string& other = ansi_[static_cast<std::size_t>(j)];
    return !ansi::vglzeichenpaare(text, other) || !ansi::vglnummerierung(text, other);
  });
}

bool TSimilarSearch::startphase(int phase) {
  PcbExec step;
  if (phase == 1) {
    step = [this](std::int32_t i, std::mutex&, Rthreadrundata& data, bool& dosynexec) {
      if (abortedorwait()) return false;
      return readtext(i - 1, data, dosynexec);
    };
  } else if (phase == 2) {
    const std::int64_t limit = static_cast<std::int64_t>(optionen_.mingroessekb) * 1024;
    step = [limit](std::int32_t i, std::mutex&, Rthreadrundata&, bool&) {
      if (abortedorwait()) return false;
      const TdynGrid& files = ar_Dateien();
      const std::int32_t row = i - 1;
      const auto size = parseint64(files.getcellRaw(dateien::groesse, row));
      if (size && *size >= 0 && *size <= limit)
        ar_doppelt_addpair(files.getcellRaw(dateien::pfad, row),
                           files.getcellRaw(dateien::info, row), std::to_string(*size), "", "", "",
                           "", "");
      return true;
    };
  } else {
    step = [this](std::int32_t i, std::mutex&, Rthreadrundata& data, bool& dosynexec) {
      if (abortedorwait()) return false;
      const std::int32_t row = i - 1;
      const TdynGrid& files = ar_Dateien();
      const std::string path(files.getcellRaw(dateien::pfad, row));
      std::int32_t j = row;
      try {
        std::vector<std::int32_t>& partners = data.Objects.get<std::vector<std::int32_t>>();
        pairsof(row, partners);
        for (const std::int32_t partner : partners) {
          j = partner;
          if (fileexists(path) && fileexists(std::string(files.getcellRaw(dateien::pfad, j))))
            addfilepair(row, j);
        }
      } catch (const std::exception& e) {
        notiere(data, dosynexec, path + " / " + std::string(files.getcellRaw(dateien::pfad, j)),
                e.what());
      }
      return true;
    };
  }
  PcbSynstat status = [this, phase](std::int32_t pos, std::int32_t max, const std::string&,
                                    bool finished, bool failed, const std::string&) {
    if (phase == 3) {
      if (finished || failed) {
        running_ = false;
        debuglog("doppelte suchen (fertig) ");
      }
      finishsearch(pos, max, finished, failed, hooks_);
      return;
    }
    phasechange(phase + 1, pos, max, finished, failed);
  };
  return startmulticore(optionen_.threads, Rthreadinitdata{}, 1, ar_Dateien().rowcount(),
                        std::move(step), meldungen, std::move(status), "");
}

void TSimilarSearch::phasechange(int next, std::int32_t pos, std::int32_t max, bool finished,
                                 bool failed) {
  TStatusModel& frame = statusframe();
  frame.pos(pos, max, "-", false, false);
  if (!finished && !failed) return;
  if (failed) {
    frame.setaktion(tr("Abgebrochen"));
    running_ = false;
    if (hooks_.functionended) hooks_.functionended();
    if (hooks_.ende) hooks_.ende(false);
    return;
  }
  if (hooks_.functionended) hooks_.functionended();
  if (hooks_.functionstarted) hooks_.functionstarted();
  if (next == 2) {
    frame.setaktion(tr("Abgeschlossen"));
    frame.closeframe();
    frame.setcaption(tr("Duplikatsuche (2/3 - Überprüfe Dateigrößen)"));
    frame.show();
    frame.setaktion(tr("Dateigrößen prüfen"));
    frame.setaktion(tr("Dateigrößen prüfen"));
  } else {
    frame.setaktion(tr("Abgeschlossen, einen Moment bitte"));
    for (std::string& word : optionen_.woerter) word = uppercasede(word);
    if (upcased_) upcased_(optionen_.woerter);
    TdynGrid& files = ar_Dateien();
    for (std::int32_t r = 0; r < files.rowcount(); ++r)
      files.setcell(dateien::info, r, trim(uppercasede(files.getcellRaw(dateien::info, r))));
    prepare(optionen_.prozent, optionen_.woerter);
    frame.setaktion(tr("Abgeschlossen"));
    frame.closeframe();
    frame.setcaption(tr("Duplikatsuche (3/3 - Suche Duplikate)"));
    frame.show();
    frame.setaktion(tr("Duplikate suchen"));
    debuglog("Duplikatsuche Dateiinformationen (3/3)");
  }
  frame.pos(0, unbounded, "", false, true);
  if (!startphase(next)) {
    running_ = false;
    if (hooks_.functionended) hooks_.functionended();
    if (hooks_.ende) hooks_.ende(false);
  }
}

TSimilarSearch& similarsearch() {
  static TSimilarSearch search;
  return search;
}

}  // namespace kb
