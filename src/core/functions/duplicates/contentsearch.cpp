#include "functions/duplicates/contentsearch.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "fingerprint/afpdecoder.h"
#include "foundation/debuglog.h"
#include "foundation/fileprimitives.h"
#include "foundation/messages.h"
#include "foundation/programvalues.h"
#include "foundation/settings.h"
#include "foundation/texts.h"
#include "mediainfo/filetypes.h"
#include "platform/sysinfo.h"
#include "processing/statusmodel.h"
#include "tables/workinglists.h"

namespace kb {

namespace {

constexpr std::int32_t unbounded = 2147483647;

// A worker's decoder, configured once from the run's decoder settings.
struct RWorkerDecoder {
  TAFPDecoder decoder;
  bool configured = false;
};

// The length test of the quick comparison: the longer coarse series may exceed the shorter one
// by at most 1 / 0.7.
bool lengthsfit(std::size_t a, std::size_t b) {
  const std::size_t longer = std::max(a, b);
  const std::size_t shorter = std::min(a, b);
  return !(static_cast<double>(longer - 1) * TAFPComp::ratio_sliding >
           static_cast<double>(shorter - 1));
}

}  // namespace

void TLengthIndex::clear() {
  bytype_.clear();
  typeof_.clear();
}

void TLengthIndex::build(const TAFPComp& comp) {
  clear();
  const std::int32_t rows = comp.datacount();
  typeof_.assign(static_cast<std::size_t>(std::max(rows, 0)), -1);
  std::vector<char16_t> types;
  for (std::int32_t r = 0; r < rows; ++r) {
    if (!comp.afpcheck(r)) continue;
    const RAFP& quick = comp.quickrow(r);
    if (quick.p1.empty() || quick.p2.empty()) continue;  // such rows never pass
    auto it = std::find(types.begin(), types.end(), quick.typ);
    if (it == types.end()) {
      types.push_back(quick.typ);
      bytype_.emplace_back();
      it = types.end() - 1;
    }
    const auto t = static_cast<std::int32_t>(it - types.begin());
    typeof_[static_cast<std::size_t>(r)] = t;
    bytype_[static_cast<std::size_t>(t)].rows.push_back(r);
  }
  for (RLengthOrder& order : bytype_) {
    std::stable_sort(order.rows.begin(), order.rows.end(), [&comp](std::int32_t a, std::int32_t b) {
      return comp.quickrow(a).p1.size() < comp.quickrow(b).p1.size();
    });
    for (const std::int32_t r : order.rows) order.lengths.push_back(comp.quickrow(r).p1.size());
  }
}

void TLengthIndex::candidates(const TAFPComp& comp, std::int32_t r1,
                              std::vector<std::int32_t>& out) const {
  out.clear();
  if (r1 < 0 || static_cast<std::size_t>(r1) >= typeof_.size()) return;
  const std::int32_t type = typeof_[static_cast<std::size_t>(r1)];
  if (type < 0) return;
  const RLengthOrder& order = bytype_[static_cast<std::size_t>(type)];
  // A window a little wider than the length test allows, then the test itself.
  const std::size_t length = comp.quickrow(r1).p1.size();
  const auto lowest = static_cast<std::size_t>(
      std::max(0.0, std::floor(static_cast<double>(length - 1) * TAFPComp::ratio_sliding)));
  const auto highest = static_cast<std::size_t>(
      std::ceil(static_cast<double>(length - 1) / TAFPComp::ratio_sliding) + 2);
  const auto first = std::lower_bound(order.lengths.begin(), order.lengths.end(), lowest);
  const auto last = std::upper_bound(first, order.lengths.end(), highest);
  for (auto it = first; it != last; ++it) {
    const std::int32_t r2 = order.rows[static_cast<std::size_t>(it - order.lengths.begin())];
    if (r2 > r1 && lengthsfit(length, *it)) out.push_back(r2);
  }
  std::sort(out.begin(), out.end());
}

void TContentSearch::release() {
  store_.reset();
  comp_.reset();
  lengths_.clear();
}

bool TContentSearch::start(const RInhaltOptionen& optionen, const RDecoderEinstellungen& decoder,
                           RSuchHooks hooks, bool fragen) {
  release();
  RLauf lauf;
  lauf.hooks = std::move(hooks);
  lauf.fragen = fragen;
  lauf.threads = optionen.threads;
  lauf.anfang = [this, optionen, decoder] {
    optionen_ = optionen;
    decoder_ = decoder;
    decoded_ = 0;
  };
  lauf.nichtgestartet = [] { speicherfreigabe(false, "Funktionsende"); };
  return lauf_.start(std::move(lauf), phasen());
}

// Decoding every file into the comparison table (or taking its fingerprint from the store), then
// comparing the fingerprints pair by pair.
std::vector<RPhase> TContentSearch::phasen() {
  RPhase decodieren;
  decodieren.vorbereiten = [this] { return afpdecodestarten(); };
  decodieren.caption = tr("Decoden/Analysieren");
  decodieren.aktion = tr("Decoden/Analysiere Dateien");
  decodieren.posdatei = "-";
  decodieren.posmeldungen = false;
  decodieren.zeile = [this](std::int32_t row, Rthreadrundata& data, bool& dosynexec) {
    return decodeitem(row, data, dosynexec);
  };
  // The store is needed only while decoding; its file stays.
  decodieren.danach = [this] { store_.reset(); };
  decodieren.nachabbruch = [] {
    return messages().confirmation(
        tr("Das Einlesen wurde abgebrochen, möchten Sie den Vergleich mit den bereits "
           "eingelesenen Daten starten?"));
  };
  RPhase vergleichen;
  vergleichen.vorbereiten = [this] { return weiterzuafpcomp(); };
  vergleichen.caption = tr("Suche Doppelte über Inhaltsanalyse");
  vergleichen.aktion = tr("Vergleiche Daten");
  vergleichen.posdatei = "-";
  vergleichen.posmeldungen = false;
  vergleichen.zeile = [this](std::int32_t row, Rthreadrundata& data, bool& dosynexec) {
    return compareitem(row, data, dosynexec);
  };
  vergleichen.nichtgestartet = [] {
    messages().warning(tr("interner Fehler bei weiterzuafpcomp()"));
  };
  vergleichen.danach = [this] {
    comp_.reset();
    lengths_.clear();
    if (optionen_.nichtanalysiertprotokollieren) protokolliere();
  };
  return {decodieren, vergleichen};
}

// The step into the decoding: the checks of the decoder, the comparison table, and the store
// opened in a frame of its own.
bool TContentSearch::afpdecodestarten() {
  if (iswine() && !decoder_.verwenden &&
      !messages().confirmation(
          tr("Es wurde eine Windows Nachbildung erkannt, ACM funktioniert möglicherweise nicht, es "
             "wird empfohlen einen externen Decoder zu verwenden. Wollen Sie trotzdem "
             "fortsetzen?")))
    return false;
  if (decoder_.verwenden &&
      pruefedecoderbefehl(decoder_.cmd, decoder_.pipemodus) != RDecoderBefehl::ok) {
    messages().warning(
        tr("Der Decoder wurde nicht richtig konfiguriert, bitte prüfen Sie die Einstellungen"));
    return false;
  }
  if (!comp_) comp_ = std::make_unique<TAFPComp>();
  comp_->afploadsetup(ar_Dateien().rowcount());
  gruende_.assign(static_cast<std::size_t>(std::max(ar_Dateien().rowcount(), 0)), std::string());
  store_.reset();
  if (optionen_.gespeicherteverwenden) {
    TStatusModel& frame = statusframe();
    store_ = std::make_unique<TAFPmemory>();
    frame.setcaption(tr("Suche Doppelte über Inhaltsanalyse"));
    frame.show();
    frame.setaktion(tr("Vorbereitung"));
    frame.pos(0, unbounded, "--", false, false);
    if (!store_->Init(programvalues().datafolder)) {
      store_.reset();
      messages().warning(tr("interner Fehler bei afpdatamemoryvorbereiten()"));
    }
    frame.closeframe();
  }
  debuglog("AFP Einlesen gestartet");
  return true;
}

bool TContentSearch::decodeitem(std::int32_t row, Rthreadrundata& data, bool& dosynexec) {
  TdynGrid& files = ar_Dateien();
  const std::string path(files.getcellRaw(dateien::pfad, row));
  try {
    RWorkerDecoder& worker = data.Objects.get<RWorkerDecoder>();
    if (!worker.configured) {
      decoder_.configure(worker.decoder, programvalues().programfolder);
      worker.configured = true;
    }
    if (ausgelassen(row)) {
      files.setcell(dateien::groesse, row, "");
      return true;
    }
    RAFP afp = RAFP::blank();
    bool decode = true;
    if (store_ && store_->Get(path, afp)) decode = false;
    std::string& grund = gruende_[static_cast<std::size_t>(row)];
    if (extinlist(path, filetypes().ftmidi)) {
      decode = false;
      afp.typ = u' ';
      files.setcell(dateien::groesse, row, "");
      grund = tr("MIDI-Dateien werden nicht nach Inhalt verglichen");
    }
    if (decode) {
      debuglog("Dateianalyse " + path);
      if (fileexists(path)) {
        ++decoded_;
        if (!worker.decoder.AFPDecode(path, afp)) {
          afp.typ = u' ';
          grund = worker.decoder.LastError().empty() ? tr("kein Fingerabdruck")
                                                     : worker.decoder.LastError();
        }
      } else {
        afp.typ = u' ';
        files.setcell(dateien::groesse, row, "");
        grund = tr("Datei existiert nicht");
      }
      if (store_ && afp.typ != u' ') store_->Add(path, afp);
    }
    if (afp.typ != u' ') comp_->afpload(row, afp);
  } catch (const std::exception& e) {
    gruende_[static_cast<std::size_t>(row)] = e.what();
    notiere(data, dosynexec, path, e.what());
  }
  return true;
}

// The step into the comparison: only with fingerprints to compare.
bool TContentSearch::weiterzuafpcomp() {
  if (!comp_ || comp_->datacount() < 1) {
    messages().warning(tr("interner Fehler: Es liegen keine Daten zum Vergleichen vor!"));
    return false;
  }
  lengths_.build(*comp_);
  return true;
}

bool TContentSearch::compareitem(std::int32_t r1, Rthreadrundata& data, bool& dosynexec) {
  if (r1 >= comp_->datacount() || !comp_->afpcheck(r1)) return true;
  std::vector<std::int32_t>& partners = data.Objects.get<std::vector<std::int32_t>>();
  lengths_.candidates(*comp_, r1, partners);
  std::string info1;
  std::string info2;
  std::int32_t ofs = 0;
  std::int32_t proz = 0;
  std::int32_t r2 = r1;
  try {
    for (const std::int32_t partner : partners) {
      r2 = partner;
      if (!comp_->afpquicktest(r1, r2, optionen_.prozentaudio, optionen_.prozentimage)) continue;
      if (comp_->afpcomp(r1, r2, false, true, optionen_.prozentaudio, optionen_.prozentimage, info1,
                         info2, ofs, proz))
        addfilepair(r1, r2, info1, info2);
    }
  } catch (const std::exception& e) {
    const TdynGrid& files = ar_Dateien();
    notiere(data, dosynexec,
            std::string(files.getcellRaw(dateien::pfad, r1)) + " / " +
                std::string(files.getcellRaw(dateien::pfad, r2)),
            e.what());
  }
  return true;
}

std::vector<RNichtAnalysiert> TContentSearch::nichtanalysiert() const {
  std::vector<RNichtAnalysiert> list;
  const TdynGrid& files = ar_Dateien();
  const auto rows = std::min<std::size_t>(gruende_.size(), std::max(files.rowcount(), 0));
  for (std::size_t r = 0; r < rows; ++r)
    if (!gruende_[r].empty())
      list.push_back({std::string(files.getcellRaw(dateien::pfad, static_cast<std::int32_t>(r))),
                      gruende_[r]});
  return list;
}

// Every file without a fingerprint and their count go into the status log, which keeps the frame
// open at the end so that the user sees what the search left out.
void TContentSearch::protokolliere() const {
  const std::vector<RNichtAnalysiert> list = nichtanalysiert();
  if (list.empty()) return;
  TStatusModel& frame = statusframe();
  for (const auto& entry : list) frame.addlog(entry.datei, entry.grund);
  frame.addlog(formattext(tr("%s von %s Dateien konnten nicht analysiert werden"),
                          {std::to_string(list.size()), std::to_string(dateienanzahl())}),
               tr("Sie wurden mit keiner anderen Datei verglichen."));
}

TContentSearch& contentsearch() {
  static TContentSearch search;
  return search;
}

}  // namespace kb
