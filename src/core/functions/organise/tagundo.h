#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The previous bytes of a file whose tags a run rewrites, kept beside the journal so that undo
// can rebuild the file byte for byte. Before the write the whole file is kept; after it only
// what differs from the new file (the old head and tail around the common middle) remains.
namespace kb::organise {

class TTagSicherung {
 public:
  // Before the write: keeps the whole file at `seitendatei`. False with `fehler` when it
  // cannot be kept (the write must not happen then).
  bool vorher(const std::string& datei, const std::string& seitendatei, std::string& fehler);
  // After a successful write: reduces what is kept and returns the journal's record of it.
  std::string nachher(const std::string& datei);
  // After a failed write (the file as before): nothing needs keeping.
  void verwerfen();
  const std::string& seite() const { return seite_; }

 private:
  // Keeps only the old head and tail around the middle the new file shares; false (the whole
  // file stays kept) when no such middle is found or the parts do not give the old file again.
  bool verdichten(const std::string& datei);

  std::string seite_;
};

// Whether `datei` is exactly what the write recorded in `extra` left.
bool tagsnochda(const std::string& datei, std::string_view extra);
// Rebuilds the file as it was before the write from the kept bytes at `seitendatei` and the
// current file, through a complete temporary file; false with `fehler` when it cannot.
bool tagszurueck(const std::string& datei, const std::string& seitendatei, std::string& fehler);

}  // namespace kb::organise
