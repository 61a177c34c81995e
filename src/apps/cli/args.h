#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The arguments after the command: flags, options with a value, and positional arguments.
namespace kb::cli {

struct RArgs {
  std::vector<std::string> positional;
  std::vector<std::string> flags;
  std::vector<std::pair<std::string, std::string>> values;
  std::vector<std::string> missingvalue;
  // Every option given, in the order given: flags, options with their value, and one whose value
  // is missing.
  std::vector<std::string> given;

  bool has(std::string_view flag) const {
    return std::find(flags.begin(), flags.end(), flag) != flags.end();
  }
  std::optional<std::string> value(std::string_view option) const {
    for (auto it = values.rbegin(); it != values.rend(); ++it)
      if (it->first == option) return it->second;
    return std::nullopt;
  }
  std::vector<std::string> all(std::string_view option) const {
    std::vector<std::string> result;
    for (const auto& [name, v] : values)
      if (name == option) result.push_back(v);
    return result;
  }
};

// `withvalue` names the options that take the next argument as their value.
inline RArgs parseargs(const std::vector<std::string_view>& args,
                       const std::vector<std::string_view>& withvalue) {
  RArgs result;
  bool onlypositional = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (!onlypositional && arg == "--") {
      onlypositional = true;
    } else if (!onlypositional && arg.size() > 1 && arg[0] == '-') {
      if (std::find(withvalue.begin(), withvalue.end(), arg) != withvalue.end()) {
        if (i + 1 < args.size()) {
          result.values.emplace_back(std::string(arg), std::string(args[++i]));
          result.given.emplace_back(arg);
        } else {
          result.missingvalue.emplace_back(arg);
          result.given.emplace_back(arg);
        }
      } else {
        result.flags.emplace_back(arg);
        result.given.emplace_back(arg);
      }
    } else {
      result.positional.emplace_back(arg);
    }
  }
  return result;
}

}  // namespace kb::cli
