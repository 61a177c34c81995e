#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "functions/organise/opsupport.h"
#include "processing/operations.h"

// The operations on the real disk. With a journal each change is written to it before it is
// done and its outcome after it; without one (tests, tools) the changes are only listed.
namespace kb {

namespace organise {
class TJournal;
}

class TEchteOperationen final : public iDateioperationen {
 public:
  explicit TEchteOperationen(organise::TJournal* journal = nullptr) : journal_(journal) {}

  bool dateiexistiert(const std::string& pfad) override;
  bool ordnerexistiert(const std::string& pfad) override;
  std::vector<std::string> unterordner(const std::string& ordner) override;
  bool ordneranlegen(const std::string& ordner, bool alleebenen, std::string& fehler) override;
  bool verschieben(const std::string& von, const std::string& nach, std::string& fehler) override;
  bool kopieren(const std::string& von, const std::string& nach, std::string& fehler) override;
  bool dateianlegen(const std::string& quelle, const std::string& datei, const Tbytes& inhalt,
                    const std::string& grund, std::string& fehler) override;
  bool tagsschreiben(const std::string& datei, TFileTags& tags, const RTagRegel& regel,
                     bool writeunicode, const std::string& inhalt, std::string& fehler) override;
  bool loeschen(const std::string& datei, bool papierkorb, std::string& fehler) override;
  void vermerken(ROpArt art, const std::string& von, const std::string& nach,
                 const std::string& grund) override;

 private:
  // The journal's line before a change; false (the change refused and listed) when it cannot
  // be written. `nummer` names the change in its outcome line.
  bool beginnen(ROperation& op, const std::optional<organise::RDateistand>& vorher,
                std::int64_t& nummer, std::string& fehler);
  // A change that failed: its outcome line (when it has one) and the list. Returns false.
  bool gescheitert(ROperation op, std::int64_t nummer, const std::string& fehler);

  organise::TJournal* journal_;
};

// The names of the subfolders of a real folder (links to folders included).
std::vector<std::string> echteunterordner(const std::string& ordner);

}  // namespace kb
