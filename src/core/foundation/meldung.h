#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The rules of the program's own message dialog: title and icon by kind, buttons in fixed order,
// size from the text, and the per-run memory of answers whose question was suppressed.
namespace kb {

struct RMeldungDialog {
  int art = 0;
  std::string title;         // "Warnung", "Fehler", "Information", "Bestätigung", "Meldung"
  std::string text;          // cleaned; line breaks as LF
  std::vector<int> buttons;  // button bits in their order (mb::ja ...)
  bool checkboxvisible = false;
  std::string checkboxtext;
  int width = 350;
  int height = 200;
};

// Characters from 32 up are kept, CR becomes a line break, other control characters (LF among
// them) are dropped, so "a" LF CR "b" breaks the line once.
std::string meldungtext(std::string_view text);
// The result a button gives (mr::yes for mb::ja ...).
int meldungresult(int button);

class TMeldungMemory {
 public:
  static constexpr int size = 5120;
  int remembered(int nummer) const;
  void remember(int nummer, int result);
  void clear() { answers_.fill(0); }

 private:
  std::array<std::uint8_t, size> answers_{};
};

TMeldungMemory& meldungmemory();

// Shows the dialog; returns the pressed button's result (mr::cancel when closed otherwise) and
// whether the check box was ticked.
using PcbMeldungZeigen = std::function<int(const RMeldungDialog& dialog, bool& checked)>;

// The whole `meldung`: builds the dialog, answers from the memory without showing anything when a
// "Ja" or "OK" was remembered, and remembers the answer when the check box was ticked.
int meldungablauf(std::string_view text, int art, int schaltflaechen, int nummer,
                  TMeldungMemory& memory, const PcbMeldungZeigen& zeigen);

}  // namespace kb
