#include "functions/organise/bestand.h"

namespace kb {

// Being written: the lead fills these in.
std::string bestandspfad(std::string_view) {
  return {};
}
std::string fehlbestandspfad(std::string_view) {
  return {};
}
std::string bestandsname(std::string_view, std::string_view) {
  return {};
}
std::string fehlbestandsname(std::string_view, std::string_view, int) {
  return {};
}
bool tabellesichern(TdynGrid&, const std::string&, std::string_view, bool) {
  return false;
}
bool leerenbestandsichern(const std::string&, bool) {
  return false;
}
std::string vergleichstext(const std::string&, bool, TFileTags&) {
  return {};
}
void bestandvorbereiten(TdynGrid&) {}
std::vector<std::int32_t> fehlendezeilen(const TdynGrid&, const TdynGrid&, const RBestandOptionen&,
                                         const std::function<bool(std::int32_t)>&) {
  return {};
}
bool TBestandLauf::bestanderstellen(const std::string&, const RBestandOptionen&, bool,
                                    const RBestandHooks&) {
  return false;
}
bool TBestandLauf::fehlbestanderstellen(const std::string&, const std::string&, int,
                                        const std::string&, const RBestandOptionen&, bool,
                                        const RBestandHooks&) {
  return false;
}
TBestandLauf& bestandlauf() {
  static TBestandLauf instance;
  return instance;
}

}  // namespace kb
