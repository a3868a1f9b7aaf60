/*
 * Tests how AppConfiguration parses "key = value" text, its error and warning messages, which file
 * locate and standard choose from the environment, and that describe and the log leave secret
 * values out. Tests that change environment variables do it through ScopedEnv, so each variable is
 * restored when the scope ends.
 */
#include "app/app_configuration.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "platform/log/log.h"
#include "tests/support/temp_dir.h"

namespace quorlith {
namespace {
namespace fs = std::filesystem;
using testing::TempDir;

// Parent folders are made first. Binary mode writes the text byte for byte, with no newline
// translation.
void writeText(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// Sets an environment variable for a scope and restores what was there.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // The old value is copied into a string before setenv runs, because the pointer getenv returns
    // need not survive a later setenv. name_ keeps only the pointer, so the name must outlive the
    // guard, as the string literals used here do.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(AppConfiguration, ReadsKeysCommentsSectionsAndQuotesOverTheBuiltInValues) {
  // The input covers both comment styles, a section header, padding and a CRLF around a value, a
  // quoted value holding '?' and '&', a blank line, and a value that itself holds '='.
  Result<AppConfiguration> config = AppConfiguration::parse(
      "# comment\n"
      "; another\n"
      "[quorlith]\n"
      "  feedbackAddress =  feedback@example.org  \r\n"
      "storePage=\"https://example.org/app?id=1&x=2\"\n"
      "\n"
      "twitterConsumerKey = abc = def\n",
      "test.conf");
  ASSERT_TRUE(config) << config.error().message;
  EXPECT_EQ(config->feedbackAddress, "feedback@example.org");
  EXPECT_EQ(config->storePage, "https://example.org/app?id=1&x=2");
  EXPECT_EQ(config->twitterConsumerKey, "abc = def") << "only the first '=' separates";
  // Keys the text leaves out keep the built-in values.
  EXPECT_EQ(config->bundleIdentifier, "org.quorlith.Quorlith") << "keys left out keep the built-in value";
  EXPECT_EQ(config->defaultMainInterface, "MVMivora_iPadPRO");
  // Setting only the consumer key is not enough for hasTwitterKeys.
  EXPECT_FALSE(config->hasTwitterKeys());
  EXPECT_TRUE(config->warnings.empty());
}

TEST(AppConfiguration, MalformedLinesAreErrorsNamingTheLine) {
  struct Case {
    std::string text;
    std::string expected;
  };
  for (const Case& c : std::vector<Case>{
           {"feedbackAddress = a@b.c\n\njust words\n", "bad.conf, line 3: expected \"key = value\""},
           {"= value\n", "bad.conf, line 1: the key is missing"},
           {"storePage = a\x1b[2Jb\n", "bad.conf, line 1: the value of \"storePage\" holds a control character"},
       }) {
    Result<AppConfiguration> config = AppConfiguration::parse(c.text, "bad.conf");
    ASSERT_FALSE(config) << c.text;
    // The test searches for the expected text rather than comparing for equality, so the message
    // may carry more.
    EXPECT_NE(config.error().message.find(c.expected), std::string::npos) << config.error().message;
  }
}

TEST(AppConfiguration, UnknownKeysAreIgnoredWithTheirNameOnly) {
  LogCapture log;
  // The key is close to a known one but unknown to the parser. The warning and the log must name
  // the key and never show its value.
  Result<AppConfiguration> config =
      AppConfiguration::parse("twiterConsumerSecret = s3cr3tValue\nfeedbackAddress = x@y.z\n", "a.conf");
  ASSERT_TRUE(config);
  EXPECT_EQ(config->feedbackAddress, "x@y.z");
  ASSERT_EQ(config->warnings.size(), 1u);
  EXPECT_EQ(config->warnings[0], "a.conf, line 1: unknown key \"twiterConsumerSecret\" ignored");
  EXPECT_TRUE(log.contains("twiterConsumerSecret"));
  EXPECT_FALSE(log.contains("s3cr3tValue"));
}

TEST(AppConfiguration, DescribeNeverShowsTheKeyOrSecret) {
  // describe marks a filled key as "(set)". The checks look for a prefix of each value, so no part
  // of either may appear.
  AppConfiguration config;
  config.twitterConsumerKey = "KEY1234567890123456789012";
  config.twitterConsumerSecret = "SECRET";
  const std::string text = config.describe();
  EXPECT_NE(text.find("twitterConsumerKey = (set)"), std::string::npos) << text;
  EXPECT_NE(text.find("bundleIdentifier = org.quorlith.Quorlith"), std::string::npos) << text;
  EXPECT_EQ(text.find("KEY123"), std::string::npos);
  EXPECT_EQ(text.find("SECRET"), std::string::npos);
}

TEST(AppConfiguration, TheExplicitFileComesFirstThenTheUsersOwn) {
  TempDir dir;
  const fs::path own = dir.path() / "own.conf";
  const fs::path user = dir.path() / "config" / "quorlith" / "quorlith.conf";
  writeText(own, "feedbackAddress = own@example.org\n");
  writeText(user, "feedbackAddress = user@example.org\n");
  // With the config home in the temp folder, the user's file resolves to
  // config/quorlith/quorlith.conf under it.
  ScopedEnv configHome("XDG_CONFIG_HOME", (dir.path() / "config").string());
  {
    // In this inner scope the explicit variable takes precedence over the user's file. It is
    // restored before the next check.
    ScopedEnv explicitFile("QUORLITH_CONFIG", own.string());
    EXPECT_EQ(AppConfiguration::locate(), own);
    EXPECT_EQ(AppConfiguration::standard().feedbackAddress, "own@example.org");
  }
  // With the explicit variable unset, locate falls back to the user's file.
  ScopedEnv noExplicitFile("QUORLITH_CONFIG", std::nullopt);
  EXPECT_EQ(AppConfiguration::locate(), user);
  writeText(user, "feedbackAddress = x\nbroken line\n");
  LogCapture log;
  // The second line has no '=', so standard falls back to the built-in values, whose feedback
  // address is empty, and it logs the line at fault.
  EXPECT_EQ(AppConfiguration::standard().feedbackAddress, "") << "a malformed file gives the built-in values";
  EXPECT_TRUE(log.contains("line 2"));
}

TEST(AppConfiguration, AMissingExplicitFileIsAnError) {
  TempDir dir;
  // Unlike the silent fallback above, an explicit path that does not exist fails, and the message
  // names the path.
  Result<AppConfiguration> config = AppConfiguration::load(dir.path() / "absent.conf");
  ASSERT_FALSE(config);
  EXPECT_NE(config.error().message.find("absent.conf"), std::string::npos);
}

TEST(AppConfiguration, TheShippedFileParsesCleanlyAndCarriesNoSecret) {
  // The fixtures folder is given at build time, and the shipped file is two levels above it, under
  // app.
  const fs::path shipped = fs::path(QUORLITH_TEST_FIXTURES_DIR) / ".." / ".." / "app" / "quorlith.conf";
  Result<AppConfiguration> config = AppConfiguration::load(shipped);
  ASSERT_TRUE(config) << config.error().message;
  EXPECT_TRUE(config->warnings.empty());
  EXPECT_EQ(config->bundleIdentifier, "org.quorlith.Quorlith");
  EXPECT_TRUE(config->twitterConsumerKey.empty());
  EXPECT_TRUE(config->twitterConsumerSecret.empty());
}

}  // namespace
}  // namespace quorlith
