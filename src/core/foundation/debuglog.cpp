/*
 * Keeps a crash trail in one file that every message overwrites from offset zero: the start text,
 * the latest action and a ring of the five latest time-stamped messages. All state sits in one
 * function-local static guarded by one mutex, so any thread may log. debugstart must run first.
 * Before it, or after debugstop, debuglog does nothing, and debugdump reads the file back.
 */
#include "foundation/debuglog.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <ctime>
#include <limits>
#include <mutex>

#include "foundation/constants.h"
#include "foundation/fileprimitives.h"
#include "foundation/messages.h"
#include "foundation/texts.h"
#include "foundation/toolbox.h"

namespace kb {

namespace {

// Upper bound of each rewrite of the file and of what debugdump reads back.
constexpr std::size_t maxbytes = 10240;
constexpr int slots = 5;

struct RDebugState {
  std::mutex lock;
  bool active = false;
  int fd = -1;
  std::string folder;
  std::string starttext;
  std::int32_t counter = 0;
  std::array<std::string, slots> ring;
  // Starts at -1 so that the first message lands in slot 0.
  int position = -1;
};

RDebugState& state() {
  static RDebugState s;
  return s;
}

std::string datumzeit() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%d.%m.%Y %H:%M:%S", &local);
  return buffer;
}

// Cuts at a character boundary so that the file stays valid UTF-8.
std::string_view cututf8(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text;
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

bool stoplocked(RDebugState& s, bool loeschen) {
  if (s.fd >= 0) {
    if (::close(s.fd) != 0)
      messages().warning(tr("Debug_Done Fehler!") + std::string(CR) + errortext(errno));
    s.fd = -1;
  }
  if (loeschen && !s.folder.empty()) {
    const std::string file = s.folder + std::string(konst::debugdatei);
    if (fileexists(file) && ::unlink(file.c_str()) != 0)
      messages().warning(tr("Debug_Done Fehler beim Löschen der Debugdatei!"));
  }
  return true;
}

}  // namespace

bool debugstart(std::string_view starttext, std::string_view ordner) {
  RDebugState& s = state();
  std::lock_guard guard(s.lock);
  stoplocked(s, false);
  if (ordner.empty()) return true;
  s.active = false;
  s.counter = 0;
  s.position = -1;
  // Unused slots show '-' until five messages have been logged.
  s.ring.fill("-");
  s.starttext = std::string(starttext);
  s.folder = includetrailingdelim(ordner);
  const std::string file = s.folder + std::string(konst::debugdatei);
  // There is no O_TRUNC, so an older, longer file keeps its tail. The zero bytes that end each
  // rewrite let debugdump stop before that tail.
  s.fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (s.fd < 0) messages().warning(tr("Debug_Init Fehler!") + std::string(CR) + errortext(errno));
  // The trail is marked active even when the open failed; debuglog also checks the descriptor, so
  // it then writes nothing.
  s.active = true;
  return true;
}

bool debugstop(bool loeschen) {
  RDebugState& s = state();
  std::lock_guard guard(s.lock);
  return stoplocked(s, loeschen);
}

bool debugactive() {
  RDebugState& s = state();
  std::lock_guard guard(s.lock);
  return s.fd >= 0;
}

void debuglog(std::string_view text) {
  RDebugState& s = state();
  std::lock_guard guard(s.lock);
  if (!s.active || s.fd < 0) return;

  // Wraps to 0 one short of the int32 maximum, so the increment never overflows.
  s.counter = s.counter >= std::numeric_limits<std::int32_t>::max() - 1 ? 0 : s.counter + 1;
  // Cycles 0..4: the sixth message overwrites slot 0, the oldest.
  s.position = s.position >= slots - 1 ? 0 : s.position + 1;
  s.ring[static_cast<std::size_t>(s.position)] =
      datumzeit() + " (" + std::to_string(s.counter) + ")> " + std::string(text);

  std::string content = s.starttext + "\r\n";
  content += "letzte aktion: " + std::string(text) + "\r\n";
  content += "->letzte Aktionen\r\n";
  for (const auto& slot : s.ring) content += slot + "\r\n";
  content += "<-letzte Aktionen\r\n(EOF)";
  content.append(2, '\0');
  // The two closing zero bytes must survive the cut; a cut text ends at the limit.
  const std::string_view written =
      content.size() <= maxbytes ? std::string_view(content) : cututf8(content, maxbytes);
  [[maybe_unused]] const auto ignored = ::pwrite(s.fd, written.data(), written.size(), 0);
}

std::string debugdump() {
  RDebugState& s = state();
  std::lock_guard guard(s.lock);
  if (!s.active) return "debugdump fehler: debug nicht aktiv!";
  if (s.fd < 0) return "debugdump fehler: debugdatei nicht offen!";
  const std::string file = s.folder + std::string(konst::debugdatei);
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "debug_dump exception: " + errortext(errno);
  std::string buffer(maxbytes + 1, '\0');
  const ssize_t n = ::pread(fd, buffer.data(), buffer.size(), 0);
  const int saved = errno;
  ::close(fd);
  if (n < 0) return "debug_dump exception: " + errortext(saved);
  buffer.resize(static_cast<std::size_t>(n));
  const auto zero = buffer.find('\0');
  // Cuts at the first zero byte, dropping the closing zeros and any older content behind them.
  if (zero != std::string::npos) buffer.resize(zero);
  return buffer;
}

}  // namespace kb
