#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fingerprint/afp.h"
#include "fingerprint/decoderconfig.h"

namespace kb {

class TAFPComp;

// Finding a file's recording in the fingerprint store: the file is fingerprinted with the
// decoder settings of the settings file, then compared with every stored fingerprint, coarsely
// first and in full for the ones that pass (85 % for audio, 95 % for pictures).
class TTitelsuche {
 public:
  TTitelsuche();
  ~TTitelsuche();

  // The file's fingerprint. False with the user's message ("Datei konnte nicht gelesen werden,
  // ..." or "Es konnte kein gültiger Fingerabdruck erstellt werden").
  bool analysiere(const std::string& file, const RDecoderEinstellungen& decoder,
                  const std::string& imgdir, std::string& meldung);
  // Loads the store of `dbpath` once per search object.
  bool ladedaten(const std::string& dbpath);
  // The stored files whose fingerprint matches the analysed one, other than the file itself.
  std::vector<std::string> durchsuche(const std::string& file);

  static constexpr std::int32_t prozentaudio = 85;
  static constexpr std::int32_t prozentimage = 95;

 private:
  RAFP afp_;
  std::unique_ptr<TAFPComp> comp_;
};

}  // namespace kb
