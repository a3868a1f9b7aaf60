#pragma once
// Shared pieces of the project folder tests: a sample project built through the stack, a
// snapshot of a folder's bytes, and pictures with known pixels.
//
//   SampleProject sample(canvas);   saveDrawingToDirectory(canvas.stack, folder, FlatCopy::Yes, sample.title);
//   EXPECT_EQ(snapshot(folder), before);

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/layer_stack.h"
#include "tests/core/stand_ins.h"

namespace quorlith::testing {

// Every file under a folder (by relative path) with its bytes; links by their target.
inline std::map<std::string, std::string> snapshot(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
    const std::string name = std::filesystem::relative(entry.path(), folder).string();
    if (entry.is_symlink()) {
      files[name] = "-> " + std::filesystem::read_symlink(entry.path()).string();
    } else if (entry.is_regular_file()) {
      std::ifstream in(entry.path(), std::ios::binary);
      files[name] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } else {
      files[name + "/"] = "";
    }
  }
  return files;
}

inline void writeText(const std::filesystem::path& file, std::string_view text) {
  std::ofstream(file, std::ios::binary) << text;
}

// A smooth picture with an alpha ramp, so that both PNG and JPEG keep it recognisable.
inline Image gradientPicture(int width, int height, bool withAlpha) {
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      double alpha = withAlpha ? 0.25 + 0.75 * x / (width - 1) : 1;
      Color c = Color::rgba(x / double(width - 1), y / double(height - 1), 0.5, alpha);
      pixels[static_cast<size_t>(y) * width + x] = c.premultipliedArgb();
    }
  return Image::fromPixels(width, height, std::move(pixels));
}

// Front to back: a text layer with its label, a hidden brand picture, a parked picture, a
// half-transparent "Extra" picture with a rotation, a wallpaper; a background colour and a title.
struct SampleProject {
  std::string title = "Grand Opening \xE2\x9C\x93";
  std::shared_ptr<StandInLabel> label;

  explicit SampleProject(CanvasFixture& canvas) {
    LayerStack& stack = canvas.stack;
    stack.activeTabName = "Wallpaper";
    stack.addNewLayer();
    stack.activeImageView()->setImage(gradientPicture(64, 48, false));
    stack.activeImageView()->setFrame(Rect::make(0, 0, 540, 405));

    stack.activeTabName = "";
    stack.addNewLayer();
    stack.activeImageView()->setImage(gradientPicture(40, 30, true));
    stack.activeImageView()->setFrame(Rect::make(100.25, 50.5, 200, 150));
    stack.activeImageView()->setTransform(AffineTransform::rotation(0.3).scaledBy(1.5, 1.5));
    stack.activeLayer()->transparency = 30;
    stack.setupLayerVisibility(*stack.activeLayer());

    stack.addNewLayer();
    stack.activeImageView()->setImage(gradientPicture(10, 10, true));
    stack.activeImageView()->setCenter(LayerStack::kParkingPoint);

    stack.activeTabName = "Brand";
    stack.addNewLayer();
    stack.activeImageView()->setImage(gradientPicture(20, 20, true));
    stack.activeLayer()->visible = false;
    stack.setupLayerVisibility(*stack.activeLayer());

    stack.activeTabName = "Text";
    label = std::make_shared<StandInLabel>(Rect::make(0, 0, 180, 68));
    label->setText("Summer Sale");
    label->setFontName("Futura-Medium");
    label->setFontSize(31.5);
    label->setFont(Font{"Futura-Medium", 31.5});
    label->setTextColor(Color::fromRGB(0x212121));
    label->setStrokeColor(Color::fromRGB(0xFFFFFF, 0.4));
    label->setStrokeWidth(-3);
    label->setUnderlineStyle(9);
    label->setTextAlignment(2);
    label->setTextViewAlpha(0.85);
    label->setTextShadow(Shadow{{2, 3}, 1.5, Color::fromRGB(0x00FF00, 0.5)});
    label->setTextViewBounds(Rect::make(0, 0, 142, 30));
    label->setShadow(LayerShadow{Color::fromRGB(0x0000FF), {1.5, -2}, 0.35, 4});
    stack.addTextLayer(label);
    label->setTransform(AffineTransform::rotation(-0.2));
    label->setCenter({300.5, 120.25});
    auto picture = stack.activeImageView();
    picture->setBounds(label->textViewBounds());
    picture->setCenter(label->center());
    picture->setTransform(label->transform());
    stack.currentlyEditingLabel = nullptr;

    canvas.main->setBackgroundColor(Color::fromRGB(0x336699));
  }
};

}  // namespace quorlith::testing
