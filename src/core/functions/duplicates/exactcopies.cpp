/*
 * Finds identical files among the rows of the file list in three modes and records matching rows
 * as pairs through addfilepair. start builds the phases and hands them to the phase runner. The
 * size and content modes read every size on the user-interface thread and group rows of equal size
 * into classes: head_ maps each row to the first row of its class, and members_ lists each class.
 * The workers then compare each class. The mode without tags first checksums each row's audio
 * payload on the workers, then groups rows by checksum and compares payloads of equal length byte
 * for byte. freigeben drops the per-row tables once no run is active.
 */
#include "functions/duplicates/exactcopies.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <exception>
#include <thread>

#include "foundation/debuglog.h"
#include "foundation/fileprimitives.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"
#include "functions/duplicates/contentcompare.h"
#include "functions/duplicates/crc32file.h"
#include "functions/duplicates/phaserunner.h"
#include "functions/duplicates/searchsupport.h"
#include "mediainfo/mediainfo.h"
#include "platform/fileops.h"
#include "platform/sysinfo.h"
#include "processing/statusmodel.h"
#include "tables/workinglists.h"
#include "tags/simpletag.h"

namespace kb {

namespace {

// Records the sets of identical content among the class members.
void recordgroups(const std::vector<std::int32_t>& rows, const std::vector<RCompareFile>& ranges,
                  TContentComparer& comparer) {
  const RCompareResult result = comparer.compare(ranges, stoprequested);
  for (const auto& group : result.groups) {
    // A checksum of 0 counts as no checksum: such files never match.
    if (result.crc[group.front()] == 0) continue;
    // Group entries are indices into `ranges`, which line up with `rows`. The first member is
    // paired with every other, so a group of rows 4, 9 and 12 records the pairs 4–9 and 4–12.
    for (std::size_t k = 1; k < group.size(); ++k) addfilepair(rows[group.front()], rows[group[k]]);
  }
}

}  // namespace

bool TExactCopySearch::payload(const std::string& path, std::int64_t& start,
                               std::int64_t& endexclusion) {
  // Always returns true. The start comes from the frame header when it can be read: the first MPEG
  // frame (a negative position counts as 0), or the FLAC or WAV data position. Otherwise it stays
  // 0. A present simple tag excludes its 128-byte ID3v1 block from the end.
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
  // Each row reports progress, and a false result there aborts. While paused it sleeps 50 ms at a
  // time and lets the view handle pending messages. It stops on an abort.
  for (std::int32_t r = 0; r < rows; ++r) {
    const std::string path(files.getcellRaw(dateien::pfad, r));
    if (!frame.pos(r + 1, rows, path, false, true)) return false;
    while (frame.checkpaused() && !frame.checkabbruch()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (frame.view() != nullptr) frame.view()->processmessages();
    }
    if (frame.checkabbruch()) return false;
    // One stat for both questions: a regular file (or link to one), and its size.
    struct stat st {};
    const std::int64_t size = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)
                                  ? static_cast<std::int64_t>(st.st_size)
                                  : -1;
    // -1 keeps a row out of every class when it is missing, is not a regular file, or is left out.
    // The size column still shows the stat result for left-out rows.
    sizes_[static_cast<std::size_t>(r)] = ausgelassen(r) ? -1 : size;
    files.setcell(dateien::groesse, r, std::to_string(size));
  }
  return true;
}

// Rows of equal size form a class; only a class of two or more needs work, done by its first row.
void TExactCopySearch::buildsizeclasses() {
  // Example: sizes 10, -1, 20, 10, 10 give head_ 0, -1, 2, 0, 0 and members_ {0: [0, 3, 4], 2:
  // [2]}. The cleanup below removes class 2 and resets head_[2] to -1.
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
    // A class of one is dropped and its single row's head reset, so compareclass skips that row.
    if (it->second.size() < 2) {
      head_[static_cast<std::size_t>(it->first)] = -1;
      it = members_.erase(it);
    } else {
      ++it;
    }
  }
}

// After the payload phase of the mode without tags: rows with equal payload checksums.
void TExactCopySearch::buildcrcclasses() {
  // Classes of one stay here. compareclass passes over them, because any length group with fewer
  // than two rows is skipped.
  head_.assign(crcs_.size(), -1);
  members_.clear();
  std::unordered_map<std::int64_t, std::int32_t> first;
  for (std::size_t r = 0; r < crcs_.size(); ++r) {
    // crcs_ holds the unsigned CRC in a signed 64-bit slot, so -1 for "no checksum" cannot equal
    // any real checksum.
    if (crcs_[r] < 0) continue;
    const auto row = static_cast<std::int32_t>(r);
    const auto [it, inserted] = first.emplace(crcs_[r], row);
    head_[r] = it->second;
    members_[it->second].push_back(row);
  }
}

std::vector<RPhase> TExactCopySearch::phasen(RKopienModus modus) {
  // The size and full-content modes need a single phase over the size classes. The mode without
  // tags first checksums each payload, then compares within classes of equal checksum.
  if (modus != RKopienModus::ohnetags) {
    // The sizes are read in the user-interface thread, into the frame shown before.
    RPhase vergleich;
    vergleich.zeigenvorher = true;
    vergleich.vorbereiten = [this] {
      if (!readsizes()) return false;
      buildsizeclasses();
      return true;
    };
    vergleich.caption = modus == RKopienModus::groesse ? tr("Suche Dateien mit gleicher Größe")
                                                       : tr("Suche Kopien gleicher Dateien");
    vergleich.aktion =
        modus == RKopienModus::groesse ? tr("Dateigrößen vergleichen") : tr("Daten vergleichen");
    vergleich.zeile = [this, modus](std::int32_t row, Rthreadrundata& data, bool& dosynexec) {
      return compareclass(modus, row, data, dosynexec);
    };
    return {vergleich};
  }
  RPhase erfassung;
  erfassung.zeigenvorher = true;
  erfassung.vorbereiten = [this] {
    TdynGrid& files = ar_Dateien();
    const auto rows = static_cast<std::size_t>(std::max(files.rowcount(), 0));
    // Every row starts with no checksum and a cleared cell. A row that fails or is left out in the
    // first phase therefore stays out of the checksum classes.
    crcs_.assign(rows, -1);
    starts_.assign(rows, 0);
    lengths_.assign(rows, 0);
    for (std::int32_t r = 0; r < files.rowcount(); ++r) files.setcell(dateien::crc, r, "");
    return true;
  };
  erfassung.caption = tr("Suche Kopien gleicher Dateien (1/2 - Datenerfassung)");
  // The action line names the second phase already during the first.
  erfassung.aktion = tr("Suche Kopien gleicher Dateien (2/2 - Datenvergleich)");
  erfassung.zeile = [this](std::int32_t row, Rthreadrundata& data, bool& dosynexec) {
    return payloadchecksum(row, data, dosynexec);
  };
  RPhase vergleich;
  vergleich.vorbereiten = [this] {
    buildcrcclasses();
    return true;
  };
  vergleich.caption = tr("Suche Kopien gleicher Dateien (2/2 - Datenvergleich)");
  vergleich.aktion = tr("Daten vergleichen");
  vergleich.zeile = [this](std::int32_t row, Rthreadrundata& data, bool& dosynexec) {
    return compareclass(RKopienModus::ohnetags, row, data, dosynexec);
  };
  return {erfassung, vergleich};
}

bool TExactCopySearch::start(const RKopienOptionen& optionen, RSuchHooks hooks, bool fragen) {
  const RKopienModus modus = optionen.modus();
  RLauf lauf;
  lauf.hooks = std::move(hooks);
  lauf.fragen = fragen;
  // The work is mostly waiting for reads: two readers per processor keep the processors busy
  // (measured on a cold cache a fifth faster than one), few enough not to scatter a disk's reads.
  lauf.threads = optionen.threads > 0 ? optionen.threads : 2 * cpucount();
  lauf.ausnahmeprotokollieren = true;
  // The settings are copied and the result kind noted only in `anfang`, which runs after the
  // shared checks. A refused start therefore leaves the earlier settings as they were.
  lauf.anfang = [this, optionen, modus] {
    optionen_ = optionen;
    merkeergebnisart(modus == RKopienModus::groesse    ? RErgebnisart::groesse
                     : modus == RKopienModus::ohnetags ? RErgebnisart::ohnetags
                                                       : RErgebnisart::inhalt);
  };
  return lauf_.start(std::move(lauf), phasen(modus));
}

// The payload checksum of one row, written to its checksum cell as well.
bool TExactCopySearch::payloadchecksum(std::int32_t row, Rthreadrundata& data, bool& dosynexec) {
  TdynGrid& files = ar_Dateien();
  const std::string path(files.getcellRaw(dateien::pfad, row));
  // A left-out row keeps the -1 set when the phase was prepared.
  if (ausgelassen(row)) return true;
  try {
    TCRC32& crc = data.Objects.get<TCRC32>();
    // The TCRC32 comes from the run data's object store. Its stop check is set to stoprequested on
    // every call.
    crc.setstopcheck(stoprequested);
    debuglog("Inhalt ohne Tags vergelichen: offset ermitteln: " + path);
    std::int64_t start = 0;
    std::int64_t end = 0;
    payload(path, start, end);
    files.setcell(dateien::crc, row, "");
    debuglog("Inhalt ohne Tags vergelichen: inhalt ermitteln: " + path);
    std::uint32_t value = 0;
    if (crc.GetCRC32_pos2pos(path, start, end, value)) {
      const auto r = static_cast<std::size_t>(row);
      files.setcell(dateien::crc, row, std::to_string(value));
      crcs_[r] = value;
      starts_[r] = start;
      // The compared length leaves out both ends. For a 5,000,000-byte file whose audio starts at
      // 1,000 and that ends in an ID3v1 tag, it is 4,998,872 bytes.
      lengths_[r] = dateigroesse(path) - start - end;
    }
  } catch (const std::exception& e) {
    notiere(data, dosynexec, path, e.what());
  }
  return true;
}

// The class whose first row is `row`: equal sizes (size mode), equal content, or equal payload
// checksums whose payloads of equal length are compared byte for byte.
bool TExactCopySearch::compareclass(RKopienModus modus, std::int32_t i, Rthreadrundata& data,
                                    bool& dosynexec) {
  const auto row = static_cast<std::size_t>(i);
  // Rows that are not the head of a class return at once, so a class is handled only by the call
  // for its first row.
  if (head_[row] != i) return true;
  const std::vector<std::int32_t>& rows = members_[i];
  const TdynGrid& files = ar_Dateien();
  try {
    if (modus == RKopienModus::groesse) {
      // Size mode pairs the class members without reading any content.
      for (std::size_t k = 1; k < rows.size(); ++k) addfilepair(rows.front(), rows[k]);
    } else if (modus == RKopienModus::vollstaendig) {
      const std::int64_t size = sizes_[row];
      if (size <= 0) return true;  // empty files have no checksum
      std::vector<RCompareFile> ranges;
      for (const std::int32_t r : rows) {
        const std::string path(files.getcellRaw(dateien::pfad, r));
        debuglog("gleiche Dateien suchen: (Inhalt ermitteln)" + std::string(LFCR) + path);
        // Each member is compared as a whole file, from offset 0 over the class size.
        ranges.push_back({path, 0, size});
      }
      recordgroups(rows, ranges, data.Objects.get<TContentComparer>());
    } else {
      // Equal checksums with different payload lengths cannot be identical. The rows are split by
      // length, kept in first-seen row order, and each length held by two or more rows is compared
      // from each row's own payload start.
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
    // A failure is noted under the class's first path and the run goes on. The function returns
    // true in every case.
    notiere(data, dosynexec, std::string(files.getcellRaw(dateien::pfad, rows.front())), e.what());
  }
  return true;
}

void TExactCopySearch::freigeben() {
  if (running()) return;  // the workers read these
  head_ = {};
  members_ = {};
  sizes_ = {};
  crcs_ = {};
  starts_ = {};
  lengths_ = {};
}

TExactCopySearch& exactcopysearch() {
  static TExactCopySearch search;
  // The per-row data of a finished run would otherwise stay until the next run.
  static const bool registered = [] {
    registerspeicherfreigabe(RFreigabeStufe::speicher, [] { exactcopysearch().freigeben(); });
    return true;
  }();
  (void)registered;
  return search;
}

}  // namespace kb
