#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The state of the assistant behind the main window: the chosen function, whether a function
// runs, the page values that outlive a page, and the five step statuses of the step menu.
namespace kb::assistant {

// Page class names of the assistant's own pages.
inline constexpr std::string_view seite_aktionsauswahl = "TDI_aktionsauswahl";
inline constexpr std::string_view seite_verzeichniswahl = "TDI_Verzeichniswahl";
inline constexpr std::string_view seite_dpauswerten = "TDI_dpAuswerten";
inline constexpr std::string_view seite_menue = "TDI_Menue";

void setchosenfunction(std::string_view pageclass);
const std::string& chosenfunction();
void functionstarted();
void functionended();
bool functionactive();

void setpagevalue(std::string_view pageclass, std::string_view name, std::string_view value);
std::string getpagevalue(std::string_view pageclass, std::string_view name);
void clearpagevalues();

// Step statuses: 0 not reached, 1 active, 2 done, 3 done and closed for good.
struct RStepInput {
  bool functionchosen = false;
  std::string contentpage;  // page class shown in the page area, empty for none
  bool contentisfunction = false;
  bool filesselected = false;  // row 0 of the file list is not empty
  bool functionactive = false;
};

class TStepStatus {
 public:
  void dynrefresh(const RStepInput& input);
  void reset() { status_.fill(0); }
  std::uint8_t status(int step) const { return status_[static_cast<std::size_t>(step - 1)]; }
  const std::array<std::uint8_t, 5>& all() const { return status_; }

 private:
  std::array<std::uint8_t, 5> status_{};
};

}  // namespace kb::assistant
