// The journal of an organising run, read back for undo: it may have been cut off by a crash,
// filled up by a full disk or edited by hand.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "foundation/programvalues.h"
#include "functions/organise/journal.h"
#include "functions/organise/undo.h"
#include "fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kb::fuzz::silence();
  static const std::string daten = [] {
    std::string ordner =
        (access("/dev/shm", W_OK) == 0 ? std::string("/dev/shm") : std::string("/tmp")) +
        "/kb_fuzz_journal_" + std::to_string(getpid());
    ::mkdir(ordner.c_str(), 0700);
    kb::programvalues().datafolder = ordner;
    return ordner;
  }();
  const std::string ordner = kb::organise::journalordner(true);
  if (ordner.empty()) return 0;
  const std::string id = "20261214-000000-000000";
  const std::string datei = kb::organise::journaldatei(id);
  const int fd = ::open(datei.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) return 0;
  const bool geschrieben = ::write(fd, data, size) == static_cast<ssize_t>(size);
  ::close(fd);
  if (!geschrieben) return 0;

  kb::organise::RJournalInhalt inhalt;
  std::string fehler;
  if (kb::organise::journallesen(id, inhalt, fehler)) {
    // Every step the reader accepts names a change the run listed.
    if (inhalt.ablauf.size() < inhalt.schritte.size()) __builtin_trap();
  }
  (void)kb::organise::journalueberblick(id, inhalt);
  (void)kb::laeufe();
  return 0;
}
