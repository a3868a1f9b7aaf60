/*
 * Keeps a screen's actions in a sorted map keyed by name, with one trailing colon removed. Adding,
 * checking and calling all go through key, so they agree on the name. Argument-free actions are
 * wrapped into the same Result-returning form as the others.
 */
#include "editor/action_table.h"

namespace quorlith {

std::string ActionTable::key(std::string_view name) {
  // Only one colon is removed, so "a::" is stored and looked up as "a:".
  if (!name.empty() && name.back() == ':') name.remove_suffix(1);
  return std::string(name);
}

void ActionTable::add(std::string name, std::function<void()> action) {
  const std::string shown = key(name);
  // Adding a name that is already present replaces the earlier action. The wrapper checks for
  // arguments before running anything, so an action called with arguments does nothing.
  actions_[shown] = Entry{"", [shown, action = std::move(action)](const ActionArgs& args) -> Result<void> {
                            if (!args.empty()) return Error{"the action \"" + shown + "\" takes no arguments"};
                            action();
                            return {};
                          }};
}

void ActionTable::addWithArguments(std::string name, std::string usage, Action action) {
  actions_[key(name)] = Entry{std::move(usage), std::move(action)};
}

bool ActionTable::has(std::string_view name) const { return actions_.find(key(name)) != actions_.end(); }

Result<void> ActionTable::call(std::string_view name, const ActionArgs& args) const {
  auto it = actions_.find(key(name));
  if (it == actions_.end()) return Error{"there is no action \"" + std::string(name) + "\""};
  Result<void> result = it->second.action(args);
  // Only actions added with a usage get it appended, e.g. "bad colour (usage:
  // setSelectedProjectColor COLOUR)". The name shown is the stored key, without the colon.
  if (!result && !it->second.usage.empty())
    return Error{result.error().message + " (usage: " + it->first + " " + it->second.usage + ")"};
  return result;
}

std::vector<std::string> ActionTable::names() const {
  std::vector<std::string> all;
  for (const auto& [name, entry] : actions_) all.push_back(name);
  return all;
}

}  // namespace quorlith
