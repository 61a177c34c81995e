// The editing steps of a naming scheme on outside text: file names and tag values of any bytes,
// with any choice of steps and parameters taken from the first bytes.
#include <string>

#include "functions/organise/schema.h"
#include "fuzzsupport.h"

namespace {

// Takes the bytes of the input from the front, one parameter after the other.
class TLeser {
 public:
  TLeser(const std::uint8_t* data, std::size_t size) : p_(data), n_(size) {}
  std::uint8_t byte() {
    if (n_ == 0) return 0;
    --n_;
    return *p_++;
  }
  bool an() { return (byte() & 1) != 0; }
  kb::RWelche welche() { return static_cast<kb::RWelche>(byte() % 3); }
  // A short text: its length first.
  std::string text() {
    std::string t;
    for (std::size_t k = byte() % 5; k > 0 && n_ > 0; --k) t += static_cast<char>(byte());
    return t;
  }
  std::int32_t zahl() {
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v = (v << 8) | byte();
    return static_cast<std::int32_t>(v);
  }
  std::string rest() { return std::string(reinterpret_cast<const char*>(p_), n_); }

 private:
  const std::uint8_t* p_;
  std::size_t n_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kb::fuzz::silence();
  TLeser l(data, size);
  using S = kb::RSchema;
  S s;
  if (l.an()) s.zeichenersetzen = S::RZeichenersetzen{l.welche(), l.text(), l.text(), l.an()};
  if (l.an()) s.textersetzen = S::RTextersetzen{l.text(), l.text(), l.an()};
  if (l.an()) s.trennerersetzen = l.text();
  if (l.an()) s.vonbis = S::RVonbis{l.text(), l.text()};
  if (l.an()) s.nummerteil = l.an() ? S::RNummerteil::bis : S::RNummerteil::ab;
  if (l.an()) s.rechnen = S::RRechnen{l.welche(), l.an(), l.zahl()};
  if (l.an()) s.stellen = S::RStellen{l.welche(), l.zahl()};
  if (l.an()) s.nummerweg = l.welche();
  if (l.an()) s.klammern = S::RKlammern{static_cast<S::RKlammerart>(l.byte() % 3), l.an()};
  s.leerzeichen = l.an();
  if (l.an()) s.vorgrossbuchstaben = l.text();
  if (l.an()) s.schreibung = static_cast<S::RSchreibung>(l.byte() % 4);
  if (l.an()) s.hinzu = S::RHinzu{l.an(), l.text()};
  if (l.an()) s.einfuegen = S::REinfuegen{l.zahl(), l.text()};
  if (l.an()) s.loeschen = S::RLoeschen{l.zahl(), l.text()};
  s.tauschen = l.an();
  s.werbung = l.an();
  (void)kb::schemaanwenden(l.rest(), s);
  return 0;
}
