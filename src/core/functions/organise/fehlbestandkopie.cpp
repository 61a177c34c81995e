#include "functions/organise/fehlbestandkopie.h"

namespace kb {

// Being written: the lead fills these in.
bool naechsteebene(std::string_view, std::string_view, bool, std::string&, std::string&) {
  return false;
}
std::string ebenehoch(std::string_view) {
  return {};
}
std::vector<REbeneneintrag> ebenezeigen(const TdynGrid&, std::string_view) {
  return {};
}
std::string mbtext(std::int64_t) {
  return {};
}
std::int64_t listenbytes(const TdynGrid&) {
  return 0;
}
void pfadeeinlesen(TdynGrid&) {}
bool abbildunglesen(std::string_view, RPfadabbildung&) {
  return false;
}
std::string abbilden(std::string_view, const std::vector<RPfadabbildung>&) {
  return {};
}
void abbilden(TdynGrid&, const std::vector<RPfadabbildung>&) {}
std::vector<RKopierPosten> kopierplan(const TdynGrid&, const RKopierOptionen&) {
  return {};
}
RKopierStand fehlbestandkopieren(const TdynGrid&, const RKopierOptionen&,
                                 const std::function<void(const std::string&)>&,
                                 const std::function<bool(std::int32_t)>&) {
  return {};
}

}  // namespace kb
