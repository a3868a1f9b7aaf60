/*
 * Checks the project inspector against a stored fixture and against folders that are not projects.
 * inspectProject reads a folder into a ProjectReport, and reportJson and reportText render it, so
 * each test parses the JSON back with Qt and checks fields by key. A failure comes back as an
 * error whose message says why the folder was rejected. A "_bak" sibling that carries the save
 * marker sets backupLeftOver.
 */
#include "core/project_report.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "core/project_folders.h"
#include "tests/core/project_test_support.h"
#include "tests/support/temp_dir.h"

namespace quorlith {
namespace {

namespace fs = std::filesystem;

TEST(ProjectReport, ListsLayersRecordsPicturesTitleAndFlatSizeAsJson) {
  const fs::path project = testing::fixture("projects/phone-project");
  Result<ProjectReport> found = inspectProject(project);
  ASSERT_TRUE(found) << found.error().message;
  const std::string json = reportJson(*found);
  QJsonParseError error;
  QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(json), &error);
  // Streaming the whole JSON on failure shows exactly what could not be parsed.
  ASSERT_EQ(error.error, QJsonParseError::NoError) << json;
  QJsonObject root = document.object();
  EXPECT_EQ(root["title"].toString().toStdString(), "Caf\xC3\xA9 Flyer");
  EXPECT_EQ(root["flat"].toObject()["width"].toInt(), 720);
  EXPECT_FALSE(root["backupLeftOver"].toBool());
  QJsonArray layers = root["layers"].toArray();
  // The fixture holds four layers listed front to back, so index 0 is the text layer and index 3
  // is the one whose picture is a JPEG file.
  ASSERT_EQ(layers.size(), 4);
  QJsonObject text = layers[0].toObject();
  EXPECT_EQ(text["kind"].toString(), "Text");
  // A text layer has no picture, so the key is present with a JSON null rather than missing; a
  // missing key would not count as null.
  EXPECT_TRUE(text["picture"].isNull());
  EXPECT_EQ(text["label"].toObject()["fontName"].toString(), "Futura-Medium");
  EXPECT_EQ(text["state"].toObject()["backgroundColor"].toString(), "#336699");
  EXPECT_EQ(text["state"].toObject()["center"].toArray()[1].toDouble(), 90.5);
  QJsonObject sticker = layers[1].toObject();
  EXPECT_EQ(sticker["transparency"].toInt(), 20);
  EXPECT_EQ(sticker["picture"].toObject()["height"].toInt(), 12);
  EXPECT_FALSE(layers[2].toObject()["visible"].toBool());
  EXPECT_EQ(layers[3].toObject()["picture"].toObject()["file"].toString().toStdString(),
            "0B1C2D3E-4F50-4617-8293-A4B5C6D7E8F9.jpg");

  const std::string listing = reportText(*found);
  EXPECT_NE(listing.find("Layers   4, front to back"), std::string::npos) << listing;
  EXPECT_NE(listing.find("32 x 24 pixels"), std::string::npos) << listing;
}

TEST(ProjectReport, SaysWhyAFolderIsNotAProjectAndNoticesALeftoverBackup) {
  testing::TempDir home;
  // A path that does not exist fails with a different message from an existing folder that holds
  // no project.
  Result<ProjectReport> missing = inspectProject(home.path() / "nothing");
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().message.find("is not a folder"), std::string::npos);
  Result<ProjectReport> empty = inspectProject(home.path());
  ASSERT_FALSE(empty);
  EXPECT_NE(empty.error().message.find("not a project folder"), std::string::npos);

  fs::copy(testing::fixture("projects/phone-project"), home.path() / "P");
  fs::create_directories(home.path() / "P_bak");
  // A title with quotes, a newline and a control byte, which the JSON output must escape for the
  // parse further down to succeed.
  testing::writeText(home.path() / "P" / "title.txt", "\"quoted\"\n\x01");
  // A "_bak" folder without our save's mark is a project of its own, not a leftover; with the mark
  // it is what an unfinished save left.
  EXPECT_FALSE(saveBackupOf(home.path() / "P"));
  testing::writeText(home.path() / "P_bak" / std::string(kSaveBackupMarker), "P");
  Result<ProjectReport> found = inspectProject(home.path() / "P");
  ASSERT_TRUE(found);
  EXPECT_TRUE(found->backupLeftOver);
  QJsonParseError error;
  QJsonDocument::fromJson(QByteArray::fromStdString(reportJson(*found)), &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError);
}

}  // namespace
}  // namespace quorlith
