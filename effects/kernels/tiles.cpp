// Tiles and kaleidoscopes: each output pixel is folded back into one tile of the picture (a
// square, rhombus, triangle or hexagon of the given width at the centre, turned by the angle),
// so the tile repeats over the whole frame with the pattern's symmetry.
#include <algorithm>
#include <cmath>

#include "effects/kernels/kernels.h"
#include "effects/kernels/shared.h"

namespace quorlith::kernels {
namespace {

constexpr double kPi = 3.141592653589793;
using XY = std::pair<double, double>;

// The tile's frame: pixel offsets from the centre turned into tile coordinates (u along the
// tile's side, v across, y up as the platform measures angles) and back.
struct Frame {
  double cx, cy, c, s;
  Frame(Point centre, double angle) : cx(centre.x), cy(centre.y) {
    if (!std::isfinite(angle)) angle = 0;
    c = std::cos(angle), s = std::sin(angle);
  }
  XY toTile(int x, int y) const {
    double dx = x - cx, dy = cy - y;
    return {c * dx + s * dy, -s * dx + c * dy};
  }
  XY toPixel(double u, double v) const {
    double dx = c * u - s * v, dy = s * u + c * v;
    return {cx + dx, cy - dy};
  }
};

double widthOf(In in, const char* key = "inputWidth") {
  double w = in.number(key);
  return std::isfinite(w) ? std::clamp(w, 1.0, 1.0e6) : 1.0;
}

// Offset of t from the nearest multiple of 1: −0.5…0.5.
double wrapCentred(double t) { return t - std::floor(t + 0.5); }
// A triangle wave of period 2 mapping onto −0.5…0.5: mirror images side by side.
double reflectCentred(double t) {
  double m = t + 0.5;
  m -= 2 * std::floor(m / 2);
  return (m > 1 ? 2 - m : m) - 0.5;
}

template <typename Fold>
Image tiled(const WarpSource& p, In in, Fold fold) {
  Frame frame(in.point("inputCenter"), in.number("inputAngle"));
  return warp(p, Outside::Clamp, [&](int x, int y) -> XY {
    auto [u, v] = frame.toTile(x, y);
    auto [fu, fv] = fold(u, v);
    return frame.toPixel(fu, fv);
  });
}

// The lattice with sides w along u and w at the acute angle: coordinates (a, b) in cells.
struct Lattice {
  double w, ex, ey;  // second side's direction
  Lattice(double width, double acute) : w(width) {
    if (!std::isfinite(acute)) acute = kPi / 2;
    // A flat rhombus would fold the whole plane onto a line; keep it at least a little open.
    double sine = std::sin(acute);
    if (std::fabs(sine) < 0.05) acute = sine < 0 ? -0.05 : 0.05;
    ex = std::cos(acute), ey = std::sin(acute);
  }
  std::pair<double, double> cells(double u, double v) const {
    double b = v / (ey * w);
    double a = (u - b * ex * w) / w;
    return {a, b};
  }
  XY point(double a, double b) const { return {(a + b * ex) * w, b * ey * w}; }
};

// Folds a point of a hexagonal lattice cell (side w) by its angle about the cell's centre:
// `foldAngle` maps the angle (0…2π) to the angle within the tile's wedge.
template <typename FoldAngle>
XY hexFold(double u, double v, double w, FoldAngle foldAngle) {
  // Triangular lattice of cell centres: e1 = (w, 0), e2 = (w/2, w√3/2).
  const double root3 = std::sqrt(3.0);
  double b = v / (w * root3 / 2), a = u / w - b / 2;
  double best = 1e300, lu = u, lv = v;
  for (double da : {0.0, 1.0})
    for (double db : {0.0, 1.0}) {
      double ca = std::floor(a) + da, cb = std::floor(b) + db;
      double pu = (ca + cb / 2) * w, pv = cb * w * root3 / 2;
      double d = (u - pu) * (u - pu) + (v - pv) * (v - pv);
      if (d < best) best = d, lu = u - pu, lv = v - pv;
    }
  double r = std::hypot(lu, lv), phi = std::atan2(lv, lu);
  if (phi < 0) phi += 2 * kPi;
  double folded = foldAngle(phi);
  return {r * std::cos(folded), r * std::sin(folded)};
}

}  // namespace

// Plain repeats on the lattice: period w along the tile's side and w along the acute angle.
Direct fourfoldTranslatedTile(WarpSource p, In in) {
  Lattice lattice(widthOf(in), in.number("inputAcuteAngle"));
  return tiled(std::move(p), in, [&](double u, double v) {
    auto [a, b] = lattice.cells(u, v);
    return lattice.point(wrapCentred(a), wrapCentred(b));
  });
}

// Mirror images across both sides of the rhombic tile: the pattern repeats every 2w.
Direct fourfoldReflectedTile(WarpSource p, In in) {
  Lattice lattice(widthOf(in), in.number("inputAcuteAngle"));
  return tiled(std::move(p), in, [&](double u, double v) {
    auto [a, b] = lattice.cells(u, v);
    return lattice.point(reflectCentred(a), reflectCentred(b));
  });
}

// Mirrored along the tile's side, repeated along the acute angle.
Direct parallelogramTile(WarpSource p, In in) {
  Lattice lattice(widthOf(in), in.number("inputAcuteAngle"));
  return tiled(std::move(p), in, [&](double u, double v) {
    auto [a, b] = lattice.cells(u, v);
    return lattice.point(reflectCentred(a), wrapCentred(b));
  });
}

// Square tiles turned by a quarter more in each neighbouring cell around each 2 × 2 block.
Direct fourfoldRotatedTile(WarpSource p, In in) {
  double w = widthOf(in);
  return tiled(std::move(p), in, [&](double u, double v) -> XY {
    double i = std::floor(u / w + 0.5), j = std::floor(v / w + 0.5);
    double lu = u - i * w, lv = v - j * w;
    int quarter[4] = {0, 1, 3, 2};
    int turn = quarter[static_cast<int>((static_cast<int64_t>(i) & 1) + 2 * (static_cast<int64_t>(j) & 1))];
    for (int t = 0; t < turn; ++t) std::tie(lu, lv) = std::pair{-lv, lu};
    return {lu, lv};
  });
}

// Square tiles with eight-way mirror symmetry: each tile is one eighth of a square mirrored.
Direct eightfoldReflectedTile(WarpSource p, In in) {
  double w = widthOf(in);
  return tiled(std::move(p), in, [&](double u, double v) -> XY {
    double lu = std::fabs(wrapCentred(u / w)) * w, lv = std::fabs(wrapCentred(v / w)) * w;
    if (lv > lu) std::swap(lu, lv);
    return {lu, lv};
  });
}

// Rows of tiles, every other row mirrored and shifted by half a tile.
Direct glideReflectedTile(WarpSource p, In in) {
  double w = widthOf(in);
  return tiled(std::move(p), in, [&](double u, double v) -> XY {
    double j = std::floor(v / w + 0.5);
    bool odd = static_cast<int64_t>(j) & 1;
    double lu = wrapCentred(u / w - (odd ? 0.5 : 0)) * w;
    return {odd ? -lu : lu, v - j * w};
  });
}

// A wedge of π/count at the centre, mirrored into 2 × count copies round it: each copy is the
// mirror image of its neighbours, so the pattern turns into itself by a count-th of a turn and
// meets itself without a seam for every count, odd ones included.
Direct kaleidoscope(WarpSource p, In in) {
  double count = std::clamp(std::round(std::isfinite(in.number("inputCount")) ? in.number("inputCount") : 1), 1.0, 1000.0);
  double wedge = kPi / count;
  return tiled(std::move(p), in, [&](double u, double v) -> XY {
    double r = std::hypot(u, v), phi = std::atan2(v, u);
    if (phi < 0) phi += 2 * kPi;
    double local = phi - std::floor(phi / (2 * wedge)) * 2 * wedge;
    if (local > wedge) local = 2 * wedge - local;
    return {r * std::cos(local), r * std::sin(local)};
  });
}

// Op art: the frame cut into square tiles of the width, each showing the picture around its own
// place, scaled by the scale and turned by the angle about the tile's middle.
Direct opTile(WarpSource p, In in) {
  double w = widthOf(in);
  double scale = std::clamp(std::isfinite(in.number("inputScale")) ? in.number("inputScale") : 1, 0.001, 1000.0);
  Frame frame(in.point("inputCenter"), 0);
  double angle = std::isfinite(in.number("inputAngle")) ? in.number("inputAngle") : 0;
  double c = std::cos(angle), s = std::sin(angle);
  return warp(p, Outside::Clamp, [&](int x, int y) -> XY {
    auto [u, v] = frame.toTile(x, y);
    double i = std::floor(u / w + 0.5), j = std::floor(v / w + 0.5);
    double lu = (u - i * w) * scale, lv = (v - j * w) * scale;
    return frame.toPixel(i * w + c * lu - s * lv, j * w + s * lu + c * lv);
  });
}

// Equilateral triangles of side w: every triangle shows the same triangle of the picture, the
// downward ones turned half round.
Direct triangleTile(WarpSource p, In in) {
  double w = widthOf(in);
  const double root3 = std::sqrt(3.0);
  return tiled(std::move(p), in, [&](double u, double v) -> XY {
    double b = v / (w * root3 / 2), a = u / w - b / 2;
    double fa = a - std::floor(a), fb = b - std::floor(b);
    if (fa + fb > 1) fa = 1 - fa, fb = 1 - fb;
    fa -= 1.0 / 3, fb -= 1.0 / 3;  // about the triangle's centroid
    return {(fa + fb / 2) * w, fb * w * root3 / 2};
  });
}

// Hexagonal tiles: six turned copies of a sixth of the hexagon.
Direct sixfoldRotatedTile(WarpSource p, In in) {
  double w = widthOf(in);
  double sixth = kPi / 3;
  return tiled(std::move(p), in, [&](double u, double v) {
    return hexFold(u, v, w, [&](double phi) { return phi - std::floor(phi / sixth) * sixth; });
  });
}

// Hexagonal tiles of six mirrored triangles: the lines from the centre to the corners are mirror
// lines, and so is every edge, so each hexagon is its neighbour's mirror image and the tiles meet
// without a seam (the equilateral triangle's reflection pattern).
Direct sixfoldReflectedTile(WarpSource p, In in) {
  double w = widthOf(in);
  double wedge = kPi / 3, corner = kPi / 6;  // the first corner lies 30° round from the side's middle
  return tiled(std::move(p), in, [&](double u, double v) {
    return hexFold(u, v, w, [&](double phi) {
      double m = phi - corner;
      m -= std::floor(m / (2 * wedge)) * 2 * wedge;
      return corner + (m > wedge ? 2 * wedge - m : m);
    });
  });
}

// Hexagonal tiles: a twelfth of the hexagon mirrored into twelve copies.
Direct twelvefoldReflectedTile(WarpSource p, In in) {
  double w = widthOf(in);
  double wedge = kPi / 6;
  return tiled(std::move(p), in, [&](double u, double v) {
    return hexFold(u, v, w, [&](double phi) {
      double m = phi - std::floor(phi / (2 * wedge)) * 2 * wedge;
      return m > wedge ? 2 * wedge - m : m;
    });
  });
}

// A triangle of the picture (side `size`, centred on the point, turned by the rotation) mirrored
// across its edges again and again; each mirroring dims the copy by the decay.
Direct triangleKaleidoscope(WarpSource p, In in) {
  Point centre = in.point("inputPoint");
  double size = std::clamp(std::isfinite(in.number("inputSize")) ? in.number("inputSize") : 1, 1.0, 1.0e6);
  double decay = std::clamp(in.number("inputDecay"), 0.0, 1.0);
  double rotation = std::isfinite(in.number("inputRotation")) ? in.number("inputRotation") : 0;
  // Inward normals and offsets of the triangle's three edges (y up, about the centre).
  double inradius = size / (2 * std::sqrt(3.0));
  double nx[3], ny[3];
  for (int k = 0; k < 3; ++k) {
    double a = rotation + kPi / 2 + k * 2 * kPi / 3;
    nx[k] = -std::cos(a), ny[k] = -std::sin(a);
  }
  return remapImage(p, ShadedRowMap([&](int y, float* xy, float* fade) {
    for (int x = 0; x < p.width; ++x) {
      double u = x - centre.x, v = centre.y - y;
      int flips = 0;
      for (bool changed = true; changed && flips < 64;) {
        changed = false;
        for (int k = 0; k < 3; ++k) {
          double d = u * nx[k] + v * ny[k] + inradius;  // < 0: beyond edge k
          if (d < 0) {
            u -= 2 * d * nx[k], v -= 2 * d * ny[k];
            ++flips, changed = true;
          }
        }
      }
      fade[x] = static_cast<float>(std::pow(decay, flips / 3.0));
      xy[2 * x] = static_cast<float>(centre.x + u);
      xy[2 * x + 1] = static_cast<float>(centre.y - v);
    }
  }), Outside::Clamp);
}

}  // namespace quorlith::kernels
