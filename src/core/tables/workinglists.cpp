#include "tables/workinglists.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/debuglog.h"
#include "foundation/fileprimitives.h"
#include "foundation/programvalues.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"
#include "platform/fileops.h"

namespace kb {

namespace {

struct RLists {
  std::mutex create;
  std::unique_ptr<TdynGrid> dateien;
  std::unique_ptr<TdynGrid> doppelt;
  std::unique_ptr<TdynGrid> sortlist;
  std::unique_ptr<TdynGrid> dateien2_1;
  std::unique_ptr<TdynGrid> dateien2_2;
  std::unique_ptr<TdynGrid> dateien_copy;
  std::mutex doppeltlock;
  std::mutex sortlistlock;
  std::mutex hooklock;
  std::vector<std::pair<RFreigabeStufe, PcbFreigabe>> hooks;
};

RLists& lists() {
  static RLists instance;
  return instance;
}

void shape(TdynGrid& grid, std::int32_t columns) {
  grid.setcolcount(columns);
  grid.clearlikestringgrid();
}

// A list exists with its columns from its first use on.
TdynGrid& ensure(std::unique_ptr<TdynGrid>& grid, const char* debugname, std::int32_t columns) {
  std::lock_guard guard(lists().create);
  if (!grid) {
    grid = std::make_unique<TdynGrid>(debugname);
    shape(*grid, columns);
  }
  return *grid;
}

// Path -> group of the first row that names the path with a readable group number, and the
// largest group number: what a scan of the whole list would find, kept between calls. Rebuilt
// whenever the list changed other than through `ar_doppelt_addpair`.
//
// Groups joined by a pair are merged in a union-find over their numbers; the cells keep the
// numbers they were written with until `nummerieren` writes the final ones in one pass. Joining
// in place would rewrite a whole group per join, which makes long runs quadratic.
struct RDoppeltIndex {
  const TdynGrid* grid = nullptr;
  std::uint64_t seen = 0;
  bool valid = false;
  // Open addressing over the rows of the list, so that a path costs eight bytes here rather
  // than a second copy of it: a slot holds the path's hash in the upper half and row + 1 in the
  // lower (0: free). The path and group number are read from the row's cells.
  std::vector<std::uint64_t> slots;
  std::size_t belegt = 0;
  std::int64_t maximum = 0;
  // Group -> the group it was joined to; the lowest number of a joined set is its root.
  std::unordered_map<std::int32_t, std::int32_t> verbunden;

  static std::uint32_t hash(std::string_view pfad) {
    return static_cast<std::uint32_t>(std::hash<std::string_view>{}(pfad));
  }

  // The row recorded for the path, -1 when none; `slot` is where it is or would go.
  std::int32_t finde(std::string_view pfad, std::uint32_t h, std::size_t& slot) const {
    const std::size_t mask = slots.size() - 1;
    for (slot = h & mask;; slot = (slot + 1) & mask) {
      const std::uint64_t value = slots[slot];
      if (value == 0) return -1;
      if (value >> 32 != h) continue;
      const auto row = static_cast<std::int32_t>((value & 0xFFFFFFFFu) - 1);
      if (grid->getcellRaw(doppelt::pfad, row) == pfad) return row;
    }
  }

  void wachsen() {
    std::vector<std::uint64_t> alt(std::max<std::size_t>(slots.size() * 2, 1024), 0);
    alt.swap(slots);
    const std::size_t mask = slots.size() - 1;
    for (const std::uint64_t value : alt) {
      if (value == 0) continue;
      std::size_t slot = (value >> 32) & mask;
      while (slots[slot] != 0) slot = (slot + 1) & mask;
      slots[slot] = value;
    }
  }

  // Row `row` names `pfad` in group `gruppe`: the first row of a path with a readable number is
  // the one that counts.
  void note(std::int32_t row, std::string_view pfad, std::string_view gruppe) {
    const std::string trimmed = trim(gruppe);
    if (!trimmed.empty()) {
      if (const auto value = parseint32(trimmed); value && *value > maximum) maximum = *value;
    }
    if (pfad.empty() || !parseint32(gruppe)) return;
    if ((belegt + 1) * 10 > slots.size() * 7) wachsen();
    const std::uint32_t h = hash(pfad);
    std::size_t slot = 0;
    if (finde(pfad, h, slot) >= 0) return;
    slots[slot] = (std::uint64_t{h} << 32) | (static_cast<std::uint32_t>(row) + 1u);
    ++belegt;
  }

  void rebuild(const TdynGrid& table) {
    grid = &table;
    slots.clear();
    belegt = 0;
    verbunden.clear();  // joins not yet written belong to a list that is gone
    maximum = 0;
    const std::int32_t rows = table.rowcount();
    for (std::int32_t r = 0; r < rows; ++r)
      note(r, table.getcellRaw(doppelt::pfad, r), table.getcellRaw(doppelt::gruppe, r));
    valid = true;
    seen = table.changecount();
  }

  void ensurecurrent(const TdynGrid& table) {
    if (!valid || grid != &table || seen != table.changecount()) rebuild(table);
  }

  std::int32_t wurzel(std::int32_t gruppe) {
    std::int32_t root = gruppe;
    for (auto it = verbunden.find(root); it != verbunden.end(); it = verbunden.find(root))
      root = it->second;
    // Shorten the path for the next lookups.
    while (gruppe != root) {
      auto it = verbunden.find(gruppe);
      gruppe = it->second;
      it->second = root;
    }
    return root;
  }

  // The group of a recorded path (the lowest number of its joined set); false when unknown.
  bool gruppe(std::string_view pfad, std::int32_t& result) {
    if (pfad.empty() || slots.empty()) return false;
    std::size_t slot = 0;
    const std::int32_t row = finde(pfad, hash(pfad), slot);
    if (row < 0) return false;
    result = wurzel(parseint32(grid->getcellRaw(doppelt::gruppe, row)).value_or(0));
    return true;
  }

  void verbinden(std::int32_t a, std::int32_t b) {
    const std::int32_t ra = wurzel(a);
    const std::int32_t rb = wurzel(b);
    if (ra != rb) verbunden[std::max(ra, rb)] = std::min(ra, rb);
  }

  // After joins: every joined set takes the number of its lowest group, then the numbers are
  // closed up to 1..n in their order, as the browser and the automatic selection walk them.
  void nummerieren(TdynGrid& table) {
    if (verbunden.empty() || !valid || grid != &table || seen != table.changecount()) return;
    const std::int32_t rows = table.rowcount();
    std::vector<std::pair<std::int32_t, std::int32_t>> zeilen;  // row, root
    std::vector<std::int32_t> wurzeln;
    for (std::int32_t r = 0; r < rows; ++r) {
      const std::string trimmed = trim(table.getcellRaw(doppelt::gruppe, r));
      if (trimmed.empty()) continue;
      const auto value = parseint32(trimmed);
      if (!value) continue;
      const std::int32_t root = wurzel(*value);
      zeilen.emplace_back(r, root);
      wurzeln.push_back(root);
    }
    std::sort(wurzeln.begin(), wurzeln.end());
    wurzeln.erase(std::unique(wurzeln.begin(), wurzeln.end()), wurzeln.end());
    for (const auto& [r, root] : zeilen) {
      const auto rank = std::lower_bound(wurzeln.begin(), wurzeln.end(), root) - wurzeln.begin();
      const std::string text = std::to_string(rank + 1);
      if (table.getcellRaw(doppelt::gruppe, r) != text) table.setcell(doppelt::gruppe, r, text);
    }
    rebuild(table);
  }
};

RDoppeltIndex& doppeltindex() {
  static RDoppeltIndex index;
  return index;
}

// One file of a pair: its texts, and the file-list row they come from (none: texts only).
struct RPaardatei {
  std::string_view pfad;
  std::string_view info;
  std::string_view groesse;
  const TdynGrid* liste = nullptr;
  std::int32_t zeile = -1;
};

RPaardatei paardatei(const TdynGrid& files, std::int32_t row) {
  return {files.getcellRaw(dateien::pfad, row), files.getcellRaw(dateien::info, row),
          files.getcellRaw(dateien::groesse, row), &files, row};
}

void appenddoppelt(TdynGrid& grid, RDoppeltIndex& index, const RPaardatei& datei,
                   std::int64_t gruppe, std::string_view detail) {
  const std::int32_t row = grid.rowcount() - 1;
  // The last row should be the empty spare row; when it is not, its old content is overwritten
  // and the index must forget it.
  if (row >= 0 && (!grid.getcellRaw(doppelt::pfad, row).empty() ||
                   !grid.getcellRaw(doppelt::gruppe, row).empty()))
    index.valid = false;
  const std::string gruppetext = std::to_string(gruppe);
  if (datei.liste != nullptr) {
    // From the file list: the texts are shared with it, not copied.
    grid.setcellfrom(doppelt::pfad, row, *datei.liste, dateien::pfad, datei.zeile);
    grid.setcellfrom(doppelt::info, row, *datei.liste, dateien::info, datei.zeile);
    grid.setcellfrom(doppelt::groesse, row, *datei.liste, dateien::groesse, datei.zeile);
  } else {
    grid.setcell(doppelt::pfad, row, datei.pfad);
    grid.setcell(doppelt::info, row, datei.info);
    grid.setcell(doppelt::groesse, row, datei.groesse);
  }
  grid.setcell(doppelt::gruppe, row, gruppetext);
  grid.setcell(doppelt::markierung, row, doppelt::markiert);
  grid.setcell(doppelt::detail, row, detail);
  grid.setrowcount(grid.rowcount() + 1);
  index.note(row, datei.pfad, gruppetext);
}

// Folder key -> the rows recorded for it whose moves are still to be done. A key stays known
// when its last move is done, as the scan over the rows found it. Rebuilt whenever the list
// changed other than through the sort-list operations.
struct RSortIndex {
  const TdynGrid* grid = nullptr;
  std::uint64_t seen = 0;
  bool valid = false;
  std::unordered_map<std::string, std::vector<std::int32_t>> offen;

  static std::string key(std::string_view ordner) { return trim(uppercasede(ordner)); }

  static bool pending(const TdynGrid& table, std::int32_t row) {
    return !table.getcellRaw(sortlist::quelle, row).empty() &&
           !table.getcellRaw(sortlist::ziel, row).empty();
  }

  // A blank folder names no folder: such a row (the open last row) is no key.
  void note(const TdynGrid& table, std::int32_t row) {
    std::string k = key(table.getcellRaw(sortlist::ordner, row));
    if (k.empty()) return;
    auto& rows = offen[std::move(k)];
    if (pending(table, row)) rows.push_back(row);
  }

  void ensurecurrent(const TdynGrid& table) {
    if (valid && grid == &table && seen == table.changecount()) return;
    grid = &table;
    offen.clear();
    const std::int32_t rows = table.rowcount();
    for (std::int32_t r = 0; r < rows; ++r) note(table, r);
    valid = true;
    seen = table.changecount();
  }
};

RSortIndex& sortindex() {
  static RSortIndex index;
  return index;
}

}  // namespace

TdynGrid& ar_Dateien() {
  return ensure(lists().dateien, "ar_Dateien", dateien::spalten);
}
TdynGrid& ar_doppelt() {
  return ensure(lists().doppelt, "ar_doppelt", doppelt::spalten);
}
TdynGrid& ar_sortlist() {
  return ensure(lists().sortlist, "ar_sortlist", sortlist::spalten);
}
TdynGrid& ar_Dateien2_1() {
  return ensure(lists().dateien2_1, "ar_Dateien2", dateien2spalten);
}
TdynGrid& ar_Dateien2_2() {
  return ensure(lists().dateien2_2, "ar_Dateien2", dateien2spalten);
}
TdynGrid& ar_Dateien_copy() {
  return ensure(lists().dateien_copy, "ar_Dateien_copy", dateien2spalten);
}
std::mutex& cs_doppelt() {
  return lists().doppeltlock;
}
std::mutex& cs_sortlist() {
  return lists().sortlistlock;
}

void ar_Dateien_init() {
  shape(ar_Dateien(), dateien::spalten);
}
void ar_Dateien_clear() {
  ar_Dateien().clearlikestringgrid();
}

void ar_Dateien_clearinfo() {
  TdynGrid& grid = ar_Dateien();
  const std::int32_t rows = grid.rowcount();
  const std::int32_t columns = grid.colcount();
  for (std::int32_t r = 0; r < rows; ++r)
    for (std::int32_t c = 1; c < columns; ++c) grid.setcell(c, r, "");
}

void ar_doppelt_init() {
  shape(ar_doppelt(), doppelt::spalten);
}
void ar_doppelt_clear() {
  ar_doppelt().clearlikestringgrid();
  // The index of the list that is gone would be rebuilt on the next pair anyway; free it now.
  std::lock_guard guard(cs_doppelt());
  doppeltindex() = RDoppeltIndex{};
}

namespace {

void addpair(const RPaardatei& datei1, const RPaardatei& datei2, std::string_view detail1,
             std::string_view detail2) {
  TdynGrid& grid = ar_doppelt();
  std::lock_guard guard(cs_doppelt());
  RDoppeltIndex& index = doppeltindex();
  index.ensurecurrent(grid);

  std::int32_t gruppe1 = 0;
  std::int32_t gruppe2 = 0;
  const bool bekannt1 = index.gruppe(datei1.pfad, gruppe1);
  const bool bekannt2 = index.gruppe(datei2.pfad, gruppe2);
  if (bekannt1 && !bekannt2) {
    appenddoppelt(grid, index, datei2, gruppe1, detail2);
  } else if (bekannt2 && !bekannt1) {
    appenddoppelt(grid, index, datei1, gruppe2, detail1);
  } else if (!bekannt1 && !bekannt2) {
    const std::int64_t neu = index.maximum + 1;
    if (!trim(datei1.pfad).empty()) appenddoppelt(grid, index, datei1, neu, detail1);
    if (!trim(datei2.pfad).empty()) appenddoppelt(grid, index, datei2, neu, detail2);
  } else {
    index.verbinden(gruppe1, gruppe2);
  }
  index.seen = grid.changecount();
}

}  // namespace

void ar_doppelt_addpair(std::string_view datei1, std::string_view info1, std::string_view groesse1,
                        std::string_view datei2, std::string_view info2, std::string_view groesse2,
                        std::string_view detail1, std::string_view detail2) {
  addpair({datei1, info1, groesse1}, {datei2, info2, groesse2}, detail1, detail2);
}

void ar_doppelt_addpair(const TdynGrid& files, std::int32_t a, std::int32_t b,
                        std::string_view detail1, std::string_view detail2) {
  addpair(paardatei(files, a), paardatei(files, b), detail1, detail2);
}

void ar_doppelt_nummerieren() {
  TdynGrid& grid = ar_doppelt();
  std::lock_guard guard(cs_doppelt());
  doppeltindex().nummerieren(grid);
}

void ar_doppelt_removesparerow() {
  TdynGrid& grid = ar_doppelt();
  std::lock_guard guard(cs_doppelt());
  doppeltindex().nummerieren(grid);
  const std::int32_t rows = grid.rowcount();
  if (rows > 0 && grid.getcellRaw(doppelt::pfad, rows - 1).empty()) grid.setrowcount(rows - 1);
}

void ar_sortlist_init() {
  shape(ar_sortlist(), sortlist::spalten);
}
void ar_sortlist_clear() {
  ar_sortlist().clearlikestringgrid();
}

void appendopenlastrow(TdynGrid& grid, std::string_view value) {
  if (grid.rowcount() == 0) grid.setrowcount(1);
  const std::int32_t last = grid.rowcount() - 1;
  const std::string_view cell = grid.getcellRaw(0, last);
  const bool blank = std::all_of(cell.begin(), cell.end(),
                                 [](char c) { return static_cast<unsigned char>(c) <= 0x20; });
  if (!blank) grid.setrowcount(last + 2);
  grid.setcell(0, grid.rowcount() - 1, value);
}

void ar_sortlist_add(std::string_view ordner, std::string_view quelle, std::string_view ziel) {
  TdynGrid& grid = ar_sortlist();
  std::lock_guard guard(cs_sortlist());
  RSortIndex& index = sortindex();
  index.ensurecurrent(grid);
  appendopenlastrow(grid, ordner);
  const std::int32_t row = grid.rowcount() - 1;
  grid.setcell(sortlist::quelle, row, quelle);
  grid.setcell(sortlist::ziel, row, ziel);
  index.note(grid, row);
  index.seen = grid.changecount();
}

bool ar_sortlist_contains(std::string_view ordner) {
  const TdynGrid& grid = ar_sortlist();
  std::lock_guard guard(cs_sortlist());
  RSortIndex& index = sortindex();
  index.ensurecurrent(grid);
  return index.offen.contains(RSortIndex::key(ordner));
}

bool ar_sortlist_execute(std::string_view ordner, std::string& fehlertext,
                         const RSortlistAktionen& aktionen) {
  fehlertext.clear();
  TdynGrid& grid = ar_sortlist();
  std::lock_guard guard(cs_sortlist());
  RSortIndex& index = sortindex();
  index.ensurecurrent(grid);
  const auto it = index.offen.find(RSortIndex::key(ordner));
  if (it == index.offen.end()) return true;
  // Every pending row is tried once: one that failed (its target exists, say) would otherwise
  // fail again for each later file of the folder, and must not keep the rows after it back.
  const std::vector<std::int32_t> rows = std::exchange(it->second, {});
  bool ok = true;
  for (const std::int32_t r : rows) {
    if (!RSortIndex::pending(grid, r)) continue;
    const std::string quelle = grid.getcell(sortlist::quelle, r);
    const std::string ziel = grid.getcell(sortlist::ziel, r);
    const std::string zielordner = ordnervon(ziel);
    std::string fehler;
    if (!aktionen.ordnerexistiert(zielordner) && !aktionen.ordneranlegen(zielordner, fehler)) {
      fehlertext += "Pfad anlegen:" + includetrailingdelim(zielordner) + "; ";
      ok = false;
      continue;
    }
    if (!aktionen.verschieben(quelle, ziel, fehler)) {
      fehlertext += "Verschieben:" + ordnervon(quelle) + "; ";
      ok = false;
      continue;
    }
    grid.setcell(sortlist::quelle, r, "");
    grid.setcell(sortlist::ziel, r, "");
  }
  index.seen = grid.changecount();
  return ok;
}

bool ar_sortlist_execute(std::string_view ordner, std::string& fehlertext) {
  const RSortlistAktionen disk{
      .ordnerexistiert = [](const std::string& o) { return directoryexists(o); },
      .ordneranlegen = [](const std::string& o, std::string&) { return forcefolder(o); },
      .verschieben = [](const std::string& q, const std::string& z,
                        std::string&) { return dateiverschieben(q, z, true); },
  };
  return ar_sortlist_execute(ordner, fehlertext, disk);
}

void ar_Dateien2_init() {
  shape(ar_Dateien2_1(), dateien2spalten);
  shape(ar_Dateien2_2(), dateien2spalten);
  shape(ar_Dateien_copy(), dateien2spalten);
}

void ar_Dateien2_clear() {
  ar_Dateien2_1().clearlikestringgrid();
  ar_Dateien2_2().clearlikestringgrid();
  ar_Dateien_copy().clearlikestringgrid();
}

void registerspeicherfreigabe(RFreigabeStufe stufe, PcbFreigabe hook) {
  std::lock_guard guard(lists().hooklock);
  lists().hooks.emplace_back(stufe, std::move(hook));
}

void speicherfreigabe(bool alles, std::string_view quelle) {
  debuglog("Speicherfreigabe: " + std::string(quelle));
  ar_Dateien2_clear();
  ar_doppelt_clear();
  ar_sortlist_clear();
  ar_Dateien_clearinfo();

  std::vector<std::pair<RFreigabeStufe, PcbFreigabe>> hooks;
  {
    std::lock_guard guard(lists().hooklock);
    hooks = lists().hooks;
  }
  auto run = [&](RFreigabeStufe stufe) {
    for (const auto& [s, hook] : hooks)
      if (s == stufe) hook();
  };
  run(RFreigabeStufe::speicher);
  if (alles) {
    ar_Dateien_clear();
    verzeichnisauswahl().clear();
    run(RFreigabeStufe::alles);
  }
  run(RFreigabeStufe::anzeige);
}

}  // namespace kb
