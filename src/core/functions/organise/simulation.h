#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "processing/operations.h"

// The dry run: answers from the real disk overlaid with the changes planned so far, refuses
// what the real run would refuse with the same text, and changes nothing on disk.
namespace kb {

class TSimulation final : public iDateioperationen {
 public:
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
  // Anything at the path, file or folder, as it would stand.
  bool eintragda(const std::string& pfad);
  // Checks the source and the target of a move (`wegnehmen`) or copy; the failure's errno, or 0.
  int pruefe(const std::string& von, const std::string& nach, bool wegnehmen);
  bool scheitern(ROperation op, int error, std::string& fehler);
  // Whether a new entry named `name` can be made in folder `ordner`: the errno the real call
  // would give for its length or the folder's write permission, or 0.
  int eintragbar(const std::string& ordner, const std::string& name);

  std::unordered_set<std::string> neueordner_;   // folders created (without trailing separator)
  std::unordered_set<std::string> neuedateien_;  // files moved or copied to
  std::unordered_set<std::string> weg_;          // files moved away
  std::unordered_map<std::string, std::vector<std::string>> kinder_;  // created folders by parent
};

}  // namespace kb
