// Tiles the pictures of a folder whose names start with a prefix into one PNG, each thumbnail with
// its name under it, so a person can look over a whole generated set at once:
//   quorlith_contact_sheet <folder> <prefix> <out.png> [columns] [thumbnail pixels]
// Pictures are ordered by the number in their name ("wp_3" before "wp_10"), then by name. Only
// regular files are read (no links) and files over 64 MiB are skipped; a file that does not decode
// gets a red cell instead of a thumbnail.
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtGui/QPainter>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "resources/tools/paint_kit.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{64} << 20;

struct Entry {
  long number = -1;  // the first run of digits after the prefix, -1 if none
  std::string name;
  fs::path path;
};

long numberIn(const std::string& text) {
  const auto first = std::find_if(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
  if (first == text.end()) return -1;
  long value = 0;
  for (auto it = first; it != text.end() && std::isdigit(static_cast<unsigned char>(*it)) && value < 100000000; ++it) {
    value = value * 10 + (*it - '0');
  }
  return value;
}

std::vector<Entry> listPictures(const fs::path& folder, const std::string& prefix) {
  std::vector<Entry> entries;
  std::error_code error;
  for (const auto& item : fs::directory_iterator(folder, error)) {
    const std::string name = item.path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    const fs::file_status status = item.symlink_status(error);
    if (error || !fs::is_regular_file(status)) continue;  // links and folders are not followed
    const auto bytes = item.file_size(error);
    if (error || bytes > kMaxFileBytes) continue;
    entries.push_back({numberIn(name.substr(prefix.size())), name, item.path()});
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.number != b.number ? a.number < b.number : a.name < b.name;
  });
  return entries;
}

// The picture fitted into a square of `side` pixels; the reader decodes JPEGs at a reduced size.
QImage thumbnail(const fs::path& path, int side) {
  QImageReader reader(QString::fromStdString(path.string()));
  const QSize full = reader.size();
  if (full.isValid() && !full.isEmpty()) reader.setScaledSize(full.scaled(side, side, Qt::KeepAspectRatio));
  QImage image = reader.read();
  if (image.isNull()) return image;
  return image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QImage sheet(const std::vector<Entry>& entries, int columns, int side) {
  const int gap = 8, label = 18;
  const int rows = (static_cast<int>(entries.size()) + columns - 1) / columns;
  QImage out(gap + columns * (side + gap), gap + rows * (side + label + gap), QImage::Format_RGB32);
  out.fill(QColor(0x2A, 0x2A, 0x2E));
  QPainter painter(&out);
  QFont font = painter.font();
  font.setPixelSize(12);
  painter.setFont(font);
  // A checkerboard under each cell shows where a picture is see-through.
  QImage checker(16, 16, QImage::Format_RGB32);
  checker.fill(QColor(0xC8, 0xC8, 0xC8));
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      checker.setPixel(x, y, 0xFFEFEFEF);
      checker.setPixel(x + 8, y + 8, 0xFFEFEFEF);
    }
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    const int x = gap + static_cast<int>(i % columns) * (side + gap);
    const int y = gap + static_cast<int>(i / columns) * (side + label + gap);
    const QImage picture = thumbnail(entries[i].path, side);
    if (picture.isNull()) {
      painter.fillRect(x, y, side, side, QColor(0xD0, 0x30, 0x30));
    } else {
      const int px = x + (side - picture.width()) / 2, py = y + (side - picture.height()) / 2;
      painter.fillRect(px, py, picture.width(), picture.height(), QBrush(checker));
      painter.drawImage(px, py, picture);
    }
    painter.setPen(QColor(0xE8, 0xE8, 0xE8));
    painter.drawText(QRect(x, y + side, side, label), Qt::AlignCenter,
                     QString::fromStdString(entries[i].name));
  }
  painter.end();
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  quorlith::art::GraphicsSession session(argc, argv);
  if (argc < 4 || argc > 6) {
    std::fprintf(stderr, "usage: %s <folder> <prefix> <out.png> [columns] [thumbnail pixels]\n", argv[0]);
    return 2;
  }
  const int columns = argc > 4 ? std::clamp(std::atoi(argv[4]), 1, 100) : 20;
  const int side = argc > 5 ? std::clamp(std::atoi(argv[5]), 16, 1024) : 120;
  const std::vector<Entry> entries = listPictures(argv[1], argv[2]);
  if (entries.empty()) {
    std::fprintf(stderr, "no pictures starting with \"%s\" in %s\n", argv[2], argv[1]);
    return 1;
  }
  const QImage out = sheet(entries, std::min<int>(columns, static_cast<int>(entries.size())), side);
  if (!out.save(QString::fromUtf8(argv[3]), "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", argv[3]);
    return 1;
  }
  std::printf("%zu pictures on %s (%d x %d)\n", entries.size(), argv[3], out.width(), out.height());
  return 0;
}
