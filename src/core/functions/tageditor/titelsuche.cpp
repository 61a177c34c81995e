/*
 * Finds other files holding the same recording by fingerprint. analysiere fingerprints the file
 * into afp_, ladedaten loads the store into comp_, and durchsuche appends afp_ to the store's
 * table, compares it with every stored entry, then trims the table back. Both analysiere and
 * ladedaten must succeed before durchsuche, which otherwise returns nothing.
 */
#include "functions/tageditor/titelsuche.h"

#include "fingerprint/afpcomp.h"
#include "fingerprint/afpdecoder.h"
#include "foundation/texts.h"

namespace kb {

TTitelsuche::TTitelsuche() = default;
TTitelsuche::~TTitelsuche() = default;

bool TTitelsuche::analysiere(const std::string& file, const RDecoderEinstellungen& decoder,
                             const std::string& imgdir, std::string& meldung) {
  TAFPDecoder fingerprinter;
  decoder.configure(fingerprinter, imgdir);
  // Cleared first, so a failed decode never leaves the previous file's fingerprint behind.
  afp_ = RAFP::blank();
  if (!fingerprinter.AFPDecode(file, afp_)) {
    meldung = tr("Datei konnte nicht gelesen werden, bitte prüfen Sie die Decodereinstellungen");
    return false;
  }
  if (afp_.typ == u' ' || afp_.p1.empty() || afp_.p2.empty()) {
    meldung = tr("Es konnte kein gültiger Fingerabdruck erstellt werden");
    return false;
  }
  return true;
}

bool TTitelsuche::ladedaten(const std::string& dbpath) {
  // comp_ is set only after a successful load, so a failed load can be retried and a loaded store
  // is reused.
  if (comp_) return true;
  auto comp = std::make_unique<TAFPComp>();
  if (!comp->loadfromafpmemory(dbpath, true)) return false;
  comp_ = std::move(comp);
  return true;
}

std::vector<std::string> TTitelsuche::durchsuche(const std::string& file) {
  std::vector<std::string> found;
  if (!comp_) return found;
  const std::int32_t stored = comp_->datacount();
  // stored is read before the own entry is added, so the loop below never compares the file with
  // itself.
  const std::int32_t own = comp_->afpstoreentry(-1, afp_, true);
  std::string info1;
  std::string info2;
  std::int32_t ofs = 0;
  std::int32_t proz = 0;
  for (std::int32_t r = 0; r < stored; ++r) {
    // The cheap quick test filters entries before the full comparison. Both use the 85 % audio and
    // 95 % image thresholds.
    if (!comp_->afpcheck(r) || !comp_->afpquicktest(own, r, prozentaudio, prozentimage)) continue;
    if (!comp_->afpcomp(own, r, false, true, prozentaudio, prozentimage, info1, info2, ofs, proz))
      continue;
    std::string name;
    if (comp_->getReference(r, name) && name != file) found.push_back(name);
  }
  comp_->afpresize(stored);  // the analysed file leaves the table again
  return found;
}

}  // namespace kb
