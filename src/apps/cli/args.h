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
  // An option that takes several arguments has its first one here and all of them in `lists`.
  std::vector<std::pair<std::string, std::string>> values;
  std::vector<std::pair<std::string, std::vector<std::string>>> lists;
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
  // The arguments of the option's last occurrence: several for an option that takes several,
  // else its one value.
  std::optional<std::vector<std::string>> arguments(std::string_view option) const {
    for (auto it = lists.rbegin(); it != lists.rend(); ++it)
      if (it->first == option) return it->second;
    if (auto one = value(option)) return std::vector<std::string>{std::move(*one)};
    return std::nullopt;
  }
  std::size_t count(std::string_view option) const {
    return static_cast<std::size_t>(std::count(given.begin(), given.end(), option));
  }
  std::vector<std::string> all(std::string_view option) const {
    std::vector<std::string> result;
    for (const auto& [name, v] : values)
      if (name == option) result.push_back(v);
    return result;
  }
};

// `withvalue` names the options that take the next argument as their value; `several` those
// among them that take more than one argument, with their number.
inline RArgs parseargs(const std::vector<std::string_view>& args,
                       const std::vector<std::string_view>& withvalue,
                       const std::vector<std::pair<std::string_view, std::size_t>>& several = {}) {
  RArgs result;
  bool onlypositional = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (!onlypositional && arg == "--") {
      onlypositional = true;
    } else if (!onlypositional && arg.size() > 1 && arg[0] == '-') {
      const auto many = std::find_if(several.begin(), several.end(),
                                     [&](const auto& option) { return option.first == arg; });
      if (many != several.end()) {
        result.given.emplace_back(arg);
        if (i + many->second < args.size()) {
          std::vector<std::string> list(args.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                        args.begin() + static_cast<std::ptrdiff_t>(i) + 1 +
                                            static_cast<std::ptrdiff_t>(many->second));
          result.values.emplace_back(std::string(arg), list.front());
          result.lists.emplace_back(std::string(arg), std::move(list));
          i += many->second;
        } else {
          result.missingvalue.emplace_back(arg);
          i = args.size();
        }
      } else if (std::find(withvalue.begin(), withvalue.end(), arg) != withvalue.end()) {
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
