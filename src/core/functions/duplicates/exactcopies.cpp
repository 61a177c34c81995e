#include "functions/duplicates/exactcopies.h"

#include <unistd.h>

#include <chrono>
#include <exception>
#include <thread>

#include "foundation/constants.h"
#include "foundation/debuglog.h"
#include "foundation/fileprimitives.h"
#include "foundation/messages.h"
#include "foundation/programvalues.h"
#include "foundation/settings.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"
#include "functions/duplicates/contentcompare.h"
#include "functions/duplicates/crc32file.h"
#include "functions/duplicates/searchsupport.h"
#include "mediainfo/mediainfo.h"
#include "platform/fileops.h"
#include "processing/executer.h"
#include "processing/statusmodel.h"
#include "tables/workinglists.h"
#include "tags/simpletag.h"

namespace kb {

namespace {

constexpr std::int32_t unbounded = 2147483647;

// Records the sets of identical content among the class members.
void recordgroups(const std::vector<std::int32_t>& rows, const std::vector<RCompareFile>& ranges,
                  TContentComparer& comparer) {
  const RCompareResult result = comparer.compare(ranges, stoprequested);
  for (const auto& group : result.groups) {
    // A checksum of 0 counts as no checksum: such files never match.
    if (result.crc[group.front()] == 0) continue;
    for (std::size_t k = 1; k < group.size(); ++k) addfilepair(rows[group.front()], rows[group[k]]);
  }
}

}  // namespace

bool TExactCopySearch::payload(const std::string& path, std::int64_t& start,
                               std::int64_t& endexclusion) {
  start = 0;
  endexclusion = 0;
  RHeaderinf h;
  if (TMediaInfo::ReadFrameHeader(path, false, true, nullptr, h)) {
    switch (h.Format) {
      case RHeaderInfFormat::HIF_MPEG:
        start = std::max<std::int64_t>(0, h.Mpeg.headerposfirst);
        break;
      case RHeaderInfFormat::HIF_FLAC:
        start = h.Flac.datapos;
        break;
      case RHeaderInfFormat::HIF_WAV:
        start = h.Wave.datapos;
        break;
      default:
        break;
    }
  }
  TSimpleTag tag;
  if (tag.loadfromfile(path) && tag.tagPresent()) endexclusion = 128;
  return true;
}

bool TExactCopySearch::readsizes() {
  TStatusModel& frame = statusframe();
  frame.setcaption(tr("Dateigrößen einlesen"));
  frame.setaktion(tr("Dateigrößen einlesen"));
  TdynGrid& files = ar_Dateien();
  const std::int32_t rows = files.rowcount();
  sizes_.assign(static_cast<std::size_t>(rows), -1);
  for (std::int32_t r = 0; r < rows; ++r) {
    const std::string path(files.getcellRaw(dateien::pfad, r));
    if (!frame.pos(r + 1, rows, path, false, true)) return false;
    while (frame.checkpaused() && !frame.checkabbruch()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (frame.view() != nullptr) frame.view()->processmessages();
    }
    if (frame.checkabbruch()) return false;
    const std::int64_t size = fileexists(path) ? dateigroesse(path) : -1;
    sizes_[static_cast<std::size_t>(r)] = ausgelassen(r) ? -1 : size;
    files.setcell(dateien::groesse, r, std::to_string(size));
  }
  return true;
}

// Rows of equal size form a class; only a class of two or more needs work, done by its first row.
void TExactCopySearch::buildsizeclasses() {
  const auto rows = static_cast<std::int32_t>(sizes_.size());
  head_.assign(sizes_.size(), -1);
  members_.clear();
  std::unordered_map<std::int64_t, std::int32_t> first;
  for (std::int32_t r = 0; r < rows; ++r) {
    const std::int64_t size = sizes_[static_cast<std::size_t>(r)];
    if (size < 0) continue;
    const auto [it, inserted] = first.emplace(size, r);
    head_[static_cast<std::size_t>(r)] = it->second;
    members_[it->second].push_back(r);
  }
  for (auto it = members_.begin(); it != members_.end();) {
    if (it->second.size() < 2) {
      head_[static_cast<std::size_t>(it->first)] = -1;
      it = members_.erase(it);
    } else {
      ++it;
    }
  }
}

// After phase 1 of the mode without tags: rows with equal payload checksum texts.
void TExactCopySearch::buildcrcclasses() {
  const TdynGrid& files = ar_Dateien();
  const std::int32_t rows = files.rowcount();
  head_.assign(static_cast<std::size_t>(rows), -1);
  members_.clear();
  std::unordered_map<std::string, std::int32_t> first;
  for (std::int32_t r = 0; r < rows; ++r) {
    const std::string_view crc = files.getcellRaw(dateien::crc, r);
    if (crc.empty()) continue;
    const auto [it, inserted] = first.emplace(std::string(crc), r);
    head_[static_cast<std::size_t>(r)] = it->second;
    members_[it->second].push_back(r);
  }
}

bool TExactCopySearch::start(const RKopienOptionen& optionen, RSuchHooks hooks, bool fragen) {
  if (!beginsearch(hooks, fragen)) return false;
  optionen_ = optionen;
  hooks_ = std::move(hooks);
  auto ended = [this] {
    if (hooks_.functionended) hooks_.functionended();
  };
  TdynGrid& files = ar_Dateien();
  try {
    if (!resetresult()) {
      ended();
      return false;
    }
    TStatusModel& frame = statusframe();
    frame.show();
    const RKopienModus modus = optionen_.modus();
    merkeergebnisart(modus == RKopienModus::groesse    ? RErgebnisart::groesse
                     : modus == RKopienModus::ohnetags ? RErgebnisart::ohnetags
                                                       : RErgebnisart::inhalt);
    if (modus != RKopienModus::ohnetags) {
      if (!readsizes()) {
        ended();
        return false;
      }
      buildsizeclasses();
      frame.setcaption(modus == RKopienModus::groesse ? tr("Suche Dateien mit gleicher Größe")
                                                      : tr("Suche Kopien gleicher Dateien"));
      frame.setaktion(modus == RKopienModus::groesse ? tr("Dateigrößen vergleichen")
                                                     : tr("Daten vergleichen"));
    } else {
      frame.setcaption(tr("Suche Kopien gleicher Dateien (1/2 - Datenerfassung)"));
      frame.setaktion(tr("Suche Kopien gleicher Dateien (2/2 - Datenvergleich)"));
      const auto rows = static_cast<std::size_t>(files.rowcount());
      starts_.assign(rows, 0);
      lengths_.assign(rows, 0);
      for (std::int32_t r = 0; r < files.rowcount(); ++r) files.setcell(dateien::crc, r, "");
    }
    frame.pos(0, unbounded, "", false, true);
    running_ = true;
    if (!startphase(modus == RKopienModus::ohnetags ? 1 : 0)) {
      running_ = false;
      ended();
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    statusframe().addlog("-", e.what());
    messages().warning("Exception: " + std::string(LFCR) + e.what());
    ended();
    return false;
  }
}

bool TExactCopySearch::startphase(int phase) {
  const RKopienModus modus = optionen_.modus();
  const std::int32_t rows = ar_Dateien().rowcount();
  PcbExec step;
  if (phase == 1) {
    step = [this](std::int32_t i, std::mutex&, Rthreadrundata& data, bool& dosynexec) {
      if (abortedorwait()) return false;
      const std::int32_t row = i - 1;
      TdynGrid& files = ar_Dateien();
      const std::string path(files.getcellRaw(dateien::pfad, row));
      if (ausgelassen(row)) return true;
      try {
        TCRC32& crc = data.Objects.get<TCRC32>();
        crc.setstopcheck(stoprequested);
        debuglog("Inhalt ohne Tags vergelichen: offset ermitteln: " + path);
        std::int64_t start = 0;
        std::int64_t end = 0;
        payload(path, start, end);
        files.setcell(dateien::crc, row, "");
        debuglog("Inhalt ohne Tags vergelichen: inhalt ermitteln: " + path);
        std::uint32_t value = 0;
        if (crc.GetCRC32_pos2pos(path, start, end, value)) {
          files.setcell(dateien::crc, row, std::to_string(value));
          starts_[static_cast<std::size_t>(row)] = start;
          lengths_[static_cast<std::size_t>(row)] = dateigroesse(path) - start - end;
        }
      } catch (const std::exception& e) {
        notiere(data, dosynexec, path, e.what());
      }
      return true;
    };
  } else {
    step = [this, modus, phase](std::int32_t i, std::mutex&, Rthreadrundata& data,
                                bool& dosynexec) {
      if (abortedorwait()) return false;
      const auto row = static_cast<std::size_t>(i - 1);
      if (head_[row] != static_cast<std::int32_t>(row)) return true;
      const std::vector<std::int32_t>& rows = members_[static_cast<std::int32_t>(row)];
      const TdynGrid& files = ar_Dateien();
      try {
        if (modus == RKopienModus::groesse) {
          for (std::size_t k = 1; k < rows.size(); ++k) addfilepair(rows.front(), rows[k]);
        } else if (phase == 0) {
          const std::int64_t size = sizes_[row];
          if (size <= 0) return true;  // empty files have no checksum
          std::vector<RCompareFile> ranges;
          for (const std::int32_t r : rows) {
            const std::string path(files.getcellRaw(dateien::pfad, r));
            debuglog("gleiche Dateien suchen: (Inhalt ermitteln)" + std::string(LFCR) + path);
            ranges.push_back({path, 0, size});
          }
          recordgroups(rows, ranges, data.Objects.get<TContentComparer>());
        } else {
          // Equal payload checksums: compare the payloads of equal length byte for byte.
          std::unordered_map<std::int64_t, std::vector<std::int32_t>> bylength;
          std::vector<std::int64_t> order;
          for (const std::int32_t r : rows) {
            const std::int64_t length = lengths_[static_cast<std::size_t>(r)];
            if (bylength.find(length) == bylength.end()) order.push_back(length);
            bylength[length].push_back(r);
          }
          for (const std::int64_t length : order) {
            const auto& same = bylength[length];
            if (same.size() < 2 || length <= 0) continue;
            std::vector<RCompareFile> ranges;
            for (const std::int32_t r : same)
              ranges.push_back({std::string(files.getcellRaw(dateien::pfad, r)),
                                starts_[static_cast<std::size_t>(r)], length});
            recordgroups(same, ranges, data.Objects.get<TContentComparer>());
          }
        }
      } catch (const std::exception& e) {
        notiere(data, dosynexec, std::string(files.getcellRaw(dateien::pfad, rows.front())),
                e.what());
      }
      return true;
    };
  }

  PcbSynstat status;
  if (phase == 1) {
    status = [this](std::int32_t pos, std::int32_t max, const std::string&, bool finished,
                    bool failed, const std::string&) {
      statusframe().pos(pos, max, "-", false, false);
      if (!finished && !failed) return;
      if (hooks_.functionended) hooks_.functionended();
      if (failed) {
        statusframe().setaktion(tr("Abgebrochen"));
        running_ = false;
        if (hooks_.ende) hooks_.ende(false);
        return;
      }
      if (hooks_.functionstarted) hooks_.functionstarted();
      TStatusModel& frame = statusframe();
      frame.setcaption(tr("Suche Kopien gleicher Dateien (2/2 - Datenvergleich)"));
      frame.show();
      frame.setaktion(tr("Daten vergleichen"));
      frame.pos(0, unbounded, "", false, true);
      frame.setaktion(tr("Daten vergleichen"));
      buildcrcclasses();
      if (!startphase(2)) running_ = false;
    };
  } else {
    status = [this](std::int32_t pos, std::int32_t max, const std::string&, bool finished,
                    bool failed, const std::string&) { finishing(pos, max, finished, failed); };
  }
  const int threads = optionen_.threads;
  return startmulticore(threads, Rthreadinitdata{}, 1, rows, std::move(step), meldungen,
                        std::move(status), "");
}

void TExactCopySearch::finishing(std::int32_t pos, std::int32_t max, bool finished, bool failed) {
  if (finished || failed) running_ = false;
  finishsearch(pos, max, finished, failed, hooks_);
}

TExactCopySearch& exactcopysearch() {
  static TExactCopySearch search;
  return search;
}

}  // namespace kb
