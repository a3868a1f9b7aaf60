#pragma once
// AppConfiguration: the values the app is given rather than built with — its bundle identifier
// (the prefix of the quick-action types), the feedback address, the store page, the social kit's
// consumer key and secret, and the layout used on tablets that have no variant of their own.
// Nothing secret ships: the key and secret are empty unless the user's own file supplies them,
// and they are never written to the log (describe() shows only whether they are set).
//
//   AppConfiguration config = AppConfiguration::standard();
//   if (!config.feedbackAddress.empty()) mail.present({.recipients = {config.feedbackAddress}});
//
// The file is plain "key = value" lines; blank lines and lines starting with '#' or ';' are
// skipped, a "[section]" header is accepted and ignored, values may be wrapped in double quotes.
// A line without '=' or with an empty key is an error naming the file and the line number; an
// unknown key is ignored with a diagnostic. Keys not in the file keep the built-in values.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result/result.h"

namespace quorlith {

struct AppConfiguration {
  static constexpr std::string_view kDefaultBundleIdentifier = "org.quorlith.Quorlith";
  static constexpr std::string_view kDefaultMainInterface = "MVMivora_iPadPRO";
  static constexpr std::string_view kFileName = "quorlith.conf";

  std::string bundleIdentifier{kDefaultBundleIdentifier};
  std::string feedbackAddress;
  std::string storePage;
  std::string twitterConsumerKey;
  std::string twitterConsumerSecret;
  std::string defaultMainInterface{kDefaultMainInterface};

  // The file the values came from; empty for the built-in values.
  std::filesystem::path source;
  // One line per key the file named that this app does not know (already sent to the log).
  std::vector<std::string> warnings;

  // Reads one file over the built-in values.
  static Result<AppConfiguration> load(const std::filesystem::path& file);
  // Parses text as if it were the file `origin` (used in messages).
  static Result<AppConfiguration> parse(std::string_view text, const std::filesystem::path& origin);

  // The first file that exists of: $QUORLITH_CONFIG, the user's own
  // ($XDG_CONFIG_HOME or ~/.config)/quorlith/quorlith.conf, and the default installed with the app
  // (quorlith.conf beside the executable, or share/quorlith/quorlith.conf above its folder);
  // empty when none exists.
  static std::filesystem::path locate();
  // locate() then load(); a missing file gives the built-in values, a malformed one gives them
  // too with the reason in the log (callers that want to tell the user use locate() and load()).
  static AppConfiguration standard();

  bool hasTwitterKeys() const { return !twitterConsumerKey.empty() && !twitterConsumerSecret.empty(); }
  // Every value as "key = value" lines, with the key and secret shown only as "(set)" or "(not set)".
  std::string describe() const;
};

}  // namespace quorlith
