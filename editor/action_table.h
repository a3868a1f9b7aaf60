#pragma once
// ActionTable: a screen's user actions by name, so that the window, session scripts and tests
// reach the same operations. Names are the operations' own ("saveMenuActionSave"); a trailing
// colon is optional when calling ("showSaveMenu:" and "showSaveMenu" are the same action).
// Actions that take arguments get them as text and answer a bad one with an error.
//
//   table.add("saveMenuActionSave", [this] { saveMenuActionSave(); });
//   Result<void> r = table.call("setSelectedProjectColor:", {"#FF0000"});

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result/result.h"

namespace quorlith {

using ActionArgs = std::vector<std::string>;

class ActionTable {
 public:
  using Action = std::function<Result<void>(const ActionArgs&)>;

  // An action without arguments; calling it with any is an error.
  void add(std::string name, std::function<void()> action);
  // `usage` names the arguments for error messages, e.g. "COLOUR".
  void addWithArguments(std::string name, std::string usage, Action action);

  bool has(std::string_view name) const;
  // An error for a name that is not in the table or for arguments the action does not take.
  Result<void> call(std::string_view name, const ActionArgs& args = {}) const;
  std::vector<std::string> names() const;  // sorted

 private:
  struct Entry {
    std::string usage;
    Action action;
  };
  static std::string key(std::string_view name);
  std::map<std::string, Entry, std::less<>> actions_;
};

}  // namespace quorlith
