#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/uniquefd.h"

// The previous bytes of a file whose tags a run rewrites, kept beside the journal so that undo
// can rebuild the file byte for byte. Only what differs from the new file remains kept: the old
// head and tail around the middle the new file shares.
namespace kb::organise {

// What a write is known to change: at most the first `kopf` and the last `ende` bytes of the
// file, the rest comes again shifted as a whole (a tag in front rewritten, the block at the end
// changed in place). Zero: anything; the whole file is kept before the write.
struct RTagRahmen {
  std::int64_t kopf = 0;
  std::int64_t ende = 0;
};

class TTagSicherung {
 public:
  // Before the write: keeps the old file at `seitendatei`, the whole of it or, where `rahmen`
  // allows, its head and tail only (the old file stays open until `nachher`, so that the rest
  // can still be kept should the write change more). False with `fehler` when it cannot be
  // kept (the write must not happen then).
  bool vorher(const std::string& datei, const std::string& seitendatei, RTagRahmen rahmen,
              std::string& fehler);
  // After a successful write: settles what is kept and returns the journal's record of the new
  // file.
  std::string nachher(const std::string& datei);
  // After a failed write that left the file changed: makes the kept bytes sufficient for the
  // file as it is now; false when they are not.
  bool festmachen(const std::string& datei);
  // After a failed write (the file as before): nothing needs keeping.
  void verwerfen();
  const std::string& seite() const { return seite_; }

 private:
  using RGroesseCrc = std::pair<std::int64_t, std::uint32_t>;
  bool abschliessen(const std::string& datei, std::optional<RGroesseCrc>* neu);
  bool ganzbehalten();
  // Keeps only the old head and tail around the middle the new file shares; false (the whole
  // file stays kept) when no such middle is found or the parts do not give the old file again.
  bool verdichten(const std::string& datei);

  std::string seite_;
  TUniqueFd alt_;            // the old file while only its head and tail are kept
  bool vorlaeufig_ = false;  // head and tail kept, their offset in the new file not yet known
  bool ganz_ = false;        // the whole old file kept
};

// Whether `datei` is exactly what the write recorded in `extra` left.
bool tagsnochda(const std::string& datei, std::string_view extra);
// Rebuilds the file as it was before the write from the kept bytes at `seitendatei` and the
// current file, through a complete temporary file; false with `fehler` when it cannot.
bool tagszurueck(const std::string& datei, const std::string& seitendatei, std::string& fehler);

}  // namespace kb::organise
