/*
 * Builds the percent-encoded strings for share links and hands a captioned photo to Instagram
 * through the URL opener. encodedExcept does the byte-wise encoding behind urlEncoded and fileUrl.
 * filled puts the encoded album URL and caption into kInstagramFormat's two %@ slots, in order.
 */
#include "export/share_tool.h"

#include "platform/log/log.h"

namespace quorlith {
namespace {

bool isUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

std::string encodedExcept(std::string_view text, std::string_view alsoKept) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Three output bytes per input byte is the most any encoding needs, so the string never grows
  // again.
  out.reserve(text.size() * 3);
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (isUnreserved(c) || alsoKept.find(ch) != std::string_view::npos) {
      out += ch;
    } else {
      out += '%';
      // The high nibble comes first, then the low one: a space (0x20) becomes "%20" and byte 0xC3
      // becomes "%C3".
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

// Fills the "%@" slots of a format in order.
std::string filled(std::string_view format, const std::vector<std::string>& values) {
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    // A %@ left over once the values have run out is copied as it stands.
    if (format.substr(i, 2) == "%@" && next < values.size()) {
      out += values[next++];
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

}  // namespace

std::string urlEncoded(std::string_view text) { return encodedExcept(text, ""); }

std::string fileUrl(const std::filesystem::path& path) {
  return "file://" + encodedExcept(std::filesystem::absolute(path).string(), "/");
}

std::string ShareTool::instagramUrl(const SharePhotoContent& content) {
  return filled(kInstagramFormat,
                {urlEncoded(content.photo.imageAssetLibraryURL), urlEncoded(content.comment)});
}

void ShareTool::sharePhoto(const SharePhoto& photo, UrlOpener& urls, SharePlatform platform) {
  SharePhotoContent content;
  content.photo = photo;
  content.comment = std::string(kCaption);
  shareToPlatform(platform, urls, content);
}

void ShareTool::shareToPlatform(SharePlatform platform, UrlOpener& urls, const SharePhotoContent& content) {
  if (platform != SharePlatform::Instagram) return;
  // Only a failed open is logged; nothing is reported back to the caller.
  urls.open(instagramUrl(content), [](bool opened) {
    if (!opened) diagnostic("Instagram is not installed");
  });
}

}  // namespace quorlith
