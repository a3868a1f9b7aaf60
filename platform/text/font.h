#pragma once
// Font: a face name and a size in points, the value the app stores and archives. Whether the
// face is installed, and what stands in for it when it is not, is FontBook's business.
//
//   Font f{"Helvetica", 24};
//   Font bigger = f.withPointSize(48);

#include <string>

namespace quorlith {

struct Font {
  std::string name = "Helvetica";
  double pointSize = 17;

  Font withPointSize(double size) const { return {name, size}; }
  friend bool operator==(const Font&, const Font&) = default;
};

}  // namespace quorlith
