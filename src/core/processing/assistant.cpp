/*
 * Holds the assistant's state in one static RState: the chosen page class, the active flag and the
 * page values keyed by page class and name. TStepStatus advances the five step statuses from a
 * snapshot of the window.
 */
#include "processing/assistant.h"

#include <algorithm>
#include <mutex>

namespace kb::assistant {

namespace {

struct RState {
  std::mutex lock;
  std::string chosen;
  bool active = false;
  std::vector<std::pair<std::string, std::string>> values;
};

RState& state() {
  static RState s;
  return s;
}

std::string valuename(std::string_view pageclass, std::string_view name) {
  std::string key = std::string(pageclass) + "_" + std::string(name);
  // Page "A" with name "x=y" gives the key "A_x_y".
  std::replace(key.begin(), key.end(), '=', '_');
  return key;
}

}  // namespace

void setchosenfunction(std::string_view pageclass) {
  std::lock_guard guard(state().lock);
  state().chosen = std::string(pageclass);
}

const std::string& chosenfunction() {
  return state().chosen;
}

void functionstarted() {
  state().active = true;
}
void functionended() {
  state().active = false;
}
bool functionactive() {
  return state().active;
}

void setpagevalue(std::string_view pageclass, std::string_view name, std::string_view value) {
  std::lock_guard guard(state().lock);
  const std::string key = valuename(pageclass, name);
  auto& values = state().values;
  // A linear search keeps one entry per key: setting it again overwrites in place and keeps the
  // insertion order.
  for (auto& [k, v] : values) {
    if (k == key) {
      v = std::string(value);
      return;
    }
  }
  values.emplace_back(key, std::string(value));
}

std::string getpagevalue(std::string_view pageclass, std::string_view name) {
  std::lock_guard guard(state().lock);
  const std::string key = valuename(pageclass, name);
  for (const auto& [k, v] : state().values)
    if (k == key) return v;
  // An unset value reads as an empty string, the same as a stored empty value.
  return std::string();
}

void clearpagevalues() {
  std::lock_guard guard(state().lock);
  state().values.clear();
}

void TStepStatus::dynrefresh(const RStepInput& input) {
  auto& s = status_;
  // Step 1 is left alone once at 3; otherwise a chosen function makes it done, else it is active
  // only while the action choice page shows.
  if (s[0] != 3) {
    if (input.functionchosen)
      s[0] = 2;
    else
      s[0] = input.contentpage == seite_aktionsauswahl ? 1 : 0;
  }
  if (input.filesselected)
    s[1] = 2;
  else
    s[1] = input.contentpage == seite_verzeichniswahl ? 1 : 0;
  if (s[2] != 3) {
    if (input.contentpage.empty())
      s[2] = 0;
    else if (input.contentisfunction && s[2] == 0)
      s[2] = 1;
  }
  if (s[3] != 3) {
    // A function's start closes step 3 and makes step 4 active; its end moves step 4 from 1 to 3.
    if (input.functionactive && s[3] == 0) {
      s[2] = 3;
      s[3] = 1;
    } else if (!input.functionactive && s[3] == 1) {
      s[3] = 3;
    }
  }
  // Step 5 turns active on the evaluation page and becomes done once another page follows.
  if (input.contentpage == seite_dpauswerten) {
    if (s[4] == 0) s[4] = 1;
  } else if (s[4] == 1) {
    s[4] = 2;
  }
}

}  // namespace kb::assistant
