#pragma once
// ShareTool: the small dispatcher that hands a picture to a social app. The content types are
// plain values (strings copied on assignment); sharePhoto wraps a photo with the app's caption and
// dispatches it, shareToPlatform sends content to one platform. Only Instagram goes through here:
// it gets the library link "instagram://library?AssetPath=…&InstagramCaption=…", both values
// percent-encoded, opened through the URL opener (the app takes over from there).
//
//   SharePhoto photo{.image = picture, .imageAssetLibraryURL = fileUrl(savedPath)};
//   ShareTool::sharePhoto(photo, presenters.urls, SharePlatform::Instagram);

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/image/image.h"
#include "platform/ui/url_opener.h"

namespace quorlith {

// Platform codes as the share dispatch numbers them; Instagram is the only one routed here.
enum class SharePlatform : int { Instagram = 3 };

struct ShareContent {
  std::string contentURL{};              // a link to share; the screens leave it empty
  std::vector<std::string> peopleIDs{};  // people to tag (left empty)
  std::string placeID{};                 // a place to tag (left empty)
  std::string ref{};                     // reference text (left empty)
  std::string comment{};                 // the caption
};

struct SharePhoto {
  Image image{};
  std::string imageURL{};              // file URL of the picture, if any
  std::string imageAssetLibraryURL{};  // where the photo album keeps it, if known
  std::string imageWebURL{};           // web URL of the picture, if any
};

struct SharePhotoContent : ShareContent {
  SharePhoto photo{};
};

class ShareTool {
 public:
  // The caption every shared photo carries: a full-width number sign, then the word.
  static constexpr std::string_view kCaption = "\xEF\xBC\x83Lumavex";
  static constexpr std::string_view kInstagramFormat =
      "instagram://library?AssetPath=%@&InstagramCaption=%@";

  // Wraps the photo in content captioned kCaption and dispatches it to `platform`.
  static void sharePhoto(const SharePhoto& photo, UrlOpener& urls, SharePlatform platform);
  // Sends the content to `platform`; a code without a target does nothing.
  static void shareToPlatform(SharePlatform platform, UrlOpener& urls, const SharePhotoContent& content);

  // The Instagram library link for the content. An absent album URL gives an empty AssetPath:
  // the app then opens on its library without a preselected picture.
  static std::string instagramUrl(const SharePhotoContent& content);
};

// Percent-encodes every byte outside the unreserved set (letters, digits, "-", ".", "_", "~"),
// the UTF-8 bytes of the text taken one by one, with upper-case hexadecimal digits.
std::string urlEncoded(std::string_view text);
// "file://" and the absolute path, each byte outside the unreserved set and "/" percent-encoded.
std::string fileUrl(const std::filesystem::path& path);

}  // namespace quorlith
