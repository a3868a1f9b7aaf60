// The wallpaper families. Every family keeps its pattern soft (low contrast against its ground,
// smooth edges) so words set on top stay readable.
#include "resources/tools/wallpaper_families.h"

#include <cmath>
#include <vector>

namespace quorlith::art::wallpaper {
namespace {

constexpr float kPi = 3.14159265f;

// A colour along evenly spaced stops, eased between neighbours.
Rgb ramp(const std::vector<Rgb>& stops, float t) {
  // Scales t from 0–1 to the stop index space and eases within each span. For example, with three
  // stops and t = 0.75, t becomes 1.5, so i = 1 and f = 0.5, which eases to 0.5: halfway between
  // stops[1] and stops[2]. At t = 1, t becomes 2 and the min caps i at 1 with f = 1, so the top
  // end lands exactly on the last stop. It needs at least two stops.
  t = clamp01(t) * float(stops.size() - 1);
  const int i = std::min(int(t), int(stops.size()) - 2);
  const float f = t - float(i);
  return mix(stops[size_t(i)], stops[size_t(i) + 1], f * f * (3 - 2 * f));
}

// Two or three neighbouring colours of the scheme, in a random direction.
std::vector<Rgb> neighbours(Rng& rng, const Scheme& s, int count) {
  // With five scheme colours, below(6 - count) keeps the run inside the scheme. For count 3 the
  // first index is 0–2, so the last is at most 4. For count 2 it is 0–3.
  const int first = rng.below(6 - count);
  std::vector<Rgb> stops;
  for (int i = 0; i < count; ++i) stops.push_back(s[first + i]);
  if (rng.chance(0.5f)) std::reverse(stops.begin(), stops.end());
  return stops;
}

// Another colour of the scheme that stands apart from `ground` (by lightness), so a pattern in it
// shows, however softly it is mixed in.
Rgb contrasting(Rng& rng, const Scheme& s, Rgb ground) {
  const Rgb pick = s[rng.below(5)];
  // 45 is in luminance units on the 0–255 scale.
  if (std::abs(luminance(pick) - luminance(ground)) >= 45) return pick;
  // When the random pick is too close to the ground, this takes whichever end of the scheme,
  // lightest or deepest, lies further from the ground in lightness. That end is not checked
  // against the 45 threshold again.
  return std::abs(luminance(s[0]) - luminance(ground)) > std::abs(luminance(s[4]) - luminance(ground)) ? s[0] : s[4];
}

// A gentle linear wash across the canvas between two colours.
void wash(Canvas& canvas, Rng& rng, Rgb a, Rgb b) {
  const float angle = rng.uniform(0, 2 * kPi), n = float(canvas.size());
  const float dx = std::cos(angle), dy = std::sin(angle);
  canvas.paint([&](float x, float y) {
    // Projects the pixel, measured from the centre in canvas units, onto the random direction. A
    // corner projects to at most 0.707, and 0.707 × 0.72 ≈ 0.51, so t runs from about −0.01 to
    // 1.01. The wash therefore reaches almost fully from a to b across the canvas, and smoothstep
    // clamps the slight overshoot.
    const float t = ((x / n - 0.5f) * dx + (y / n - 0.5f) * dy) * 0.72f + 0.5f;
    return mix(a, b, smoothstep(0, 1, t));
  });
}

// Darkens the corners a little, framing whatever sits in the middle.
void vignette(Canvas& canvas, float strength) {
  const float n = float(canvas.size());
  for (int y = 0; y < canvas.size(); ++y) {
    for (int x = 0; x < canvas.size(); ++x) {
      const float dx = (float(x) + 0.5f) / n - 0.5f, dy = (float(y) + 0.5f) / n - 0.5f;
      // The distance is in canvas units from the centre. Up to 0.2 the pixel is left unchanged.
      // For example, with strength 0.25, a corner (d ≈ 0.707) gets k ≈ 1 − 0.25 × 0.98 ≈ 0.75, and
      // the middle of an edge (d = 0.5) gets k ≈ 0.86.
      const float k = 1 - strength * smoothstep(0.2f, 0.75f, std::sqrt(dx * dx + dy * dy));
      canvas.at(x, y) = scaled(canvas.at(x, y), k);
    }
  }
}

// A disc with an edge softened over `soft` pixels, blended at `alpha`.
void disc(Canvas& canvas, float cx, float cy, float r, Rgb color, float alpha, float soft) {
  const int n = canvas.size();
  // The disc's box, widened by the soft edge, is clipped to the canvas. Discs partly or wholly off
  // the canvas are therefore fine.
  const int x0 = std::max(0, int(cx - r - soft)), x1 = std::min(n - 1, int(cx + r + soft));
  const int y0 = std::max(0, int(cy - r - soft)), y1 = std::min(n - 1, int(cy + r + soft));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy);
      // Full cover inside r − soft, falling to zero at half a pixel beyond r. With soft = 1 the
      // edge fades over 1.5 pixels.
      const float cover = 1 - smoothstep(r - soft, r + 0.5f, d);
      if (cover > 0) canvas.blend(x, y, color, alpha * cover);
    }
  }
}

// A convex polygon (corners in order) with an edge one pixel wide, blended at `alpha`.
void polygon(Canvas& canvas, const std::vector<std::array<float, 2>>& p, Rgb color, float alpha) {
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f, area = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const auto& a = p[i];
    const auto& b = p[(i + 1) % p.size()];
    minX = std::min(minX, a[0]), maxX = std::max(maxX, a[0]);
    minY = std::min(minY, a[1]), maxY = std::max(maxY, a[1]);
    // Shoelace sum: its sign tells whether the corners run clockwise or counter-clockwise, and
    // `sign` uses it so the interior always comes out positive.
    area += a[0] * b[1] - b[0] * a[1];
  }
  const float sign = area < 0 ? -1.0f : 1.0f;
  const int n = canvas.size();
  // The box is padded by one pixel so the half-pixel antialiased fringe outside the corners is
  // drawn too.
  for (int y = std::max(0, int(minY) - 1); y <= std::min(n - 1, int(maxY) + 1); ++y) {
    for (int x = std::max(0, int(minX) - 1); x <= std::min(n - 1, int(maxX) + 1); ++x) {
      const float px = float(x) + 0.5f, py = float(y) + 0.5f;
      float inside = 1e9f;  // signed distance to the nearest edge, positive inside
      for (size_t i = 0; i < p.size(); ++i) {
        const auto& a = p[i];
        const auto& b = p[(i + 1) % p.size()];
        const float ex = b[0] - a[0], ey = b[1] - a[1], len = std::hypot(ex, ey);
        // Skips edges between repeated corners, whose direction is undefined and would divide by
        // zero.
        if (len < 1e-4f) continue;
        // For a convex polygon a pixel is inside only if it is on the inner side of every edge
        // line, so the minimum of the signed distances is the distance to the nearest edge.
        inside = std::min(inside, sign * (ex * (py - a[1]) - ey * (px - a[0])) / len);
      }
      // A pixel centre on an edge gets cover 0.5. One half a pixel inside gets 1, and one half a
      // pixel outside gets 0.
      const float cover = clamp01(inside + 0.5f);
      if (cover > 0) canvas.blend(x, y, color, alpha * cover);
    }
  }
}

// The fraction of a band [0, width) that a pixel at `phase` (pixels along a period) covers.
float bandCover(float phase, float width, float period) {
  // Wraps the phase into [0, period), including negative phases, because fmod keeps the sign of
  // its input.
  phase = std::fmod(phase, period);
  if (phase < 0) phase += period;
  // The pixel spans phase ± 0.5. For example, with period 20 and width 8, phase 4 gives cover 1.
  // Phase 0 gives 0.5, since its left half lies in the previous period's gap. Phase 19.8 gives 0
  // from the first term and 0.3 from the second.
  return clamp01(std::min(phase + 0.5f, width - phase + 0.5f)) +
         clamp01(phase - period + 0.5f);  // the band's start wrapping in from the next period
}

void linearGradient(Canvas& canvas, Rng& rng, const Scheme& s) {
  const std::vector<Rgb> stops = neighbours(rng, s, rng.chance(0.5f) ? 2 : 3);
  const float angle = rng.uniform(0, 2 * kPi), n = float(canvas.size());
  const float dx = std::cos(angle), dy = std::sin(angle);
  canvas.paint([&](float x, float y) {
    // The 1.2 stretch makes the projection run from about −0.35 to 1.35. Since ramp clamps, the
    // end colours stay flat near two opposite corners.
    return ramp(stops, ((x / n - 0.5f) * dx + (y / n - 0.5f) * dy) * 1.2f + 0.5f);
  });
  // A broad, faint light in the lightest colour. Its soft edge of 0.3 n nearly equals its radius,
  // so it has almost no hard core.
  disc(canvas, rng.uniform(0, n), rng.uniform(0, n), n * rng.uniform(0.3f, 0.5f), s[0], 0.22f, n * 0.3f);
}

void radialGradient(Canvas& canvas, Rng& rng, const Scheme& s) {
  std::vector<Rgb> stops = neighbours(rng, s, 3);
  // Orders the ramp so the lighter end sits at the centre of the radial gradient.
  if (luminance(stops.front()) < luminance(stops.back())) std::reverse(stops.begin(), stops.end());
  const float n = float(canvas.size()), cx = n * rng.uniform(0.25f, 0.75f), cy = n * rng.uniform(0.2f, 0.7f);
  const float radius = n * rng.uniform(0.75f, 1.2f);
  // Past `radius` (0.75–1.2 canvas sizes) the ramp clamps, so the corners far from the centre hold
  // the last, deepest stop.
  canvas.paint([&](float x, float y) { return ramp(stops, std::hypot(x - cx, y - cy) / radius); });
}

void conicGradient(Canvas& canvas, Rng& rng, const Scheme& s) {
  const std::vector<Rgb> stops = neighbours(rng, s, 3);
  const float n = float(canvas.size()), cx = n * rng.uniform(0.3f, 0.7f), cy = n * rng.uniform(0.3f, 0.7f);
  // The number of turns is an integer and cos is periodic, so the colour matches on both sides of
  // the ±π jump in atan2 and no seam shows.
  const float phase = rng.uniform(0, 2 * kPi), turns = float(1 + rng.below(2));
  const Rgb glow = s[0];
  canvas.paint([&](float x, float y) {
    const float a = std::atan2(y - cy, x - cx);
    const Rgb c = ramp(stops, 0.5f + 0.5f * std::cos(a * turns + phase));
    // A soft light where the sweep meets hides the point the colours run into.
    return mix(glow, c, smoothstep(0, n * 0.4f, std::hypot(x - cx, y - cy)) * 0.85f + 0.15f);
  });
}

void colourMesh(Canvas& canvas, Rng& rng, const Scheme& s) {
  struct Blob {
    float x, y, r;
    Rgb c;
  };
  const float n = float(canvas.size());
  std::vector<Blob> blobs;
  for (int i = 0; i < 5; ++i) {
    // Centres may lie up to 10% outside the canvas. Colour index (i + 0 or 1) % 4 only ever picks
    // s[0]–s[3], never the deepest colour.
    blobs.push_back({rng.uniform(-0.1f, 1.1f) * n, rng.uniform(-0.1f, 1.1f) * n, n * rng.uniform(0.45f, 0.8f),
                     s[(i + rng.below(2)) % 4]});
  }
  const Rgb ground = s[rng.below(2)];
  canvas.paint([&](float x, float y) {
    // The ground has a fixed weight of 0.15, which keeps the total above zero and pulls pixels far
    // from every blob toward the ground colour.
    float wr = 0.15f * ground.r, wg = 0.15f * ground.g, wb = 0.15f * ground.b, total = 0.15f;
    for (const Blob& b : blobs) {
      const float dx = (x - b.x) / b.r, dy = (y - b.y) / b.r;
      // A Gaussian in blob radii: one radius from a centre the weight is e^−2.5 ≈ 0.08, against
      // the ground's 0.15.
      const float w = std::exp(-2.5f * (dx * dx + dy * dy));
      wr += w * b.c.r, wg += w * b.c.g, wb += w * b.c.b, total += w;
    }
    return Rgb{wr / total, wg / total, wb / total};
  });
}

void bokeh(Canvas& canvas, Rng& rng, const Scheme& s) {
  const float n = float(canvas.size());
  const bool dark = rng.chance(0.6f);
  // 60% of the time the wash uses the two deepest colours, otherwise the two middle ones, so the
  // lighter discs show over it.
  wash(canvas, rng, dark ? s[3] : s[1], dark ? s[4] : s[2]);
  const int count = 40 + rng.below(50);
  for (int i = 0; i < count; ++i) {
    const float r = n * rng.uniform(0.015f, 0.11f);
    const float soft = r * rng.uniform(0.08f, 0.6f);
    // 40–89 discs, in the three lightest colours at 8–30% opacity. Their soft edges span 8–60% of
    // their radius, so some look sharp and some out of focus.
    disc(canvas, rng.uniform(0, n), rng.uniform(0, n), r, s[rng.below(3)], rng.uniform(0.08f, 0.3f), soft);
  }
  vignette(canvas, 0.25f);
}

void stripes(Canvas& canvas, Rng& rng, const Scheme& s) {
  const float n = float(canvas.size());
  const Rgb ground = s[rng.below(4)];
  const Rgb band = mix(ground, contrasting(rng, s, ground), rng.uniform(0.25f, 0.45f));
  // 60% of the time the stripes run at 45° or 135°, otherwise at any angle.
  const float angle = kPi * (rng.chance(0.6f) ? (rng.chance(0.5f) ? 0.25f : 0.75f) : rng.uniform(0, 1));
  const float period = n * rng.uniform(0.04f, 0.14f), width = period * rng.uniform(0.3f, 0.6f);
  const float dx = std::cos(angle), dy = std::sin(angle);
  const bool pinstripe = rng.chance(0.4f);
  const Rgb fine = mix(ground, s[0], 0.5f);
  canvas.paint([&](float x, float y) {
    // dx and dy form a unit vector, so `along` is in pixels, matching `period` and `width`.
    const float along = x * dx + y * dy;
    Rgb c = mix(ground, band, bandCover(along, width, period));
    // A two-pixel line starts 0.2 periods after each band ends, wrapping within the period like
    // the band itself.
    if (pinstripe) c = mix(c, fine, 0.6f * bandCover(along - width - period * 0.2f, 2.0f, period));
    return c;
  });
  vignette(canvas, 0.12f);
}

void dots(Canvas& canvas, Rng& rng, const Scheme& s) {
  const float n = float(canvas.size());
  const Rgb ground = s[rng.below(5)];
  const Rgb dot = mix(ground, contrasting(rng, s, ground), rng.uniform(0.3f, 0.55f));
  const float spacing = n * rng.uniform(0.035f, 0.1f), radius = spacing * rng.uniform(0.12f, 0.3f);
  const bool halftone = rng.chance(0.4f);
  wash(canvas, rng, ground, mix(ground, s[0], 0.3f));
  // Starting at −1 and running two past n / spacing lets partly visible dots appear at the top and
  // left edges.
  const int rows = int(n / spacing) + 2;
  for (int row = -1; row < rows; ++row) {
    // Odd rows, including row −1 since −1 % 2 is nonzero, shift by half a spacing. With rows 0.866
    // spacings apart, this staggers the dots into a triangular lattice.
    const float offset = (row % 2) ? spacing * 0.5f : 0;
    for (int col = -1; col < rows; ++col) {
      const float x = float(col) * spacing + offset, y = float(row) * spacing * 0.866f;
      // In halftone mode the radius grows down the canvas, from 0.3× at the top to 1.7× at y = n.
      const float r = halftone ? radius * (0.3f + 1.4f * y / n) : radius;
      disc(canvas, x, y, r, dot, 1, 1);
    }
  }
}

void chevrons(Canvas& canvas, Rng& rng, const Scheme& s) {
  const float n = float(canvas.size());
  const int count = 2 + rng.below(2);
  std::vector<Rgb> colours;
  const Rgb ground = s[rng.below(3)];
  // Colour i moves 0%, 18% or 36% of the way from the ground toward a scheme colour, so
  // neighbouring bands differ only slightly.
  for (int i = 0; i < count; ++i) colours.push_back(mix(ground, s[(i * 2 + 1 + rng.below(2)) % 5], 0.18f * float(i)));
  const float period = n * rng.uniform(0.08f, 0.18f), amplitude = period * rng.uniform(0.25f, 0.5f);
  const float height = n * rng.uniform(0.04f, 0.08f);
  canvas.paint([&](float x, float y) {
    const float u = std::fmod(x, period) / period;
    // |2u − 1| is 1 at each period's edges and 0 in its middle. Shifting y by up to twice the
    // amplitude bends the horizontal bands into V shapes.
    const float yy = y + amplitude * std::abs(2 * u - 1) * 2;
    const float band = yy / height;
    const int i = int(std::floor(band));
    const float f = band - float(i), edge = height * std::min(f, 1 - f);
    // ((i % count) + count) % count maps any band index, negative or not, onto 0..count−1.
    const Rgb c = colours[size_t(((i % count) + count) % count)];
    const Rgb next = colours[size_t((((i + (f > 0.5f ? 1 : -1)) % count) + count) % count)];
    // `next` is the band across the nearer boundary. A pixel on a boundary is 75% its own colour,
    // and from half a pixel in it is fully its own colour.
    return mix(next, c, clamp01(edge + 0.5f) * 0.5f + 0.5f);
  });
  vignette(canvas, 0.15f);
}

void tiles(Canvas& canvas, Rng& rng, const Scheme& s) {
  const float n = float(canvas.size()), cell = n * rng.uniform(0.06f, 0.14f);
  const float angle = rng.chance(0.5f) ? kPi / 4 : 0, cs = std::cos(angle), sn = std::sin(angle);
  const Rgb ground = s[rng.below(4)];
  const Rgb accent = contrasting(rng, s, ground);
  const std::array<Rgb, 3> shades{ground, mix(ground, accent, 0.2f), mix(ground, accent, 0.38f)};
  const Rgb grout = mix(ground, s[0], 0.6f);
  const bool triangles = rng.chance(0.5f);
  const uint32_t seed = uint32_t(rng.next());
  canvas.paint([&](float x, float y) {
    // Rotates by 0° or 45° and measures in cells, so (iu, iv) names a tile and (fu, fv) a position
    // inside it.
    const float u = (x * cs + y * sn) / cell, v = (-x * sn + y * cs) / cell;
    const int iu = int(std::floor(u)), iv = int(std::floor(v));
    const float fu = u - float(iu), fv = v - float(iv);
    // In triangle mode each square splits along the diagonal fu = fv. The halves get separate hash
    // keys, iu*2 and iu*2+1, so each can take its own shade.
    const int half = triangles && fu > fv ? 1 : 0;
    // hash01 is below 1, so the index is 0–2.
    const Rgb c = shades[size_t(hash01(iu * 2 + half, iv, seed) * 3)];
    float edge = std::min({fu, 1 - fu, fv, 1 - fv});
    // |fu − fv| × 0.7071 is the perpendicular distance to the diagonal, in cells like the other
    // edge distances.
    if (triangles) edge = std::min(edge, std::abs(fu - fv) * 0.7071f);
    // edge × cell is the distance in pixels. Pixels within 0.8 px of a tile edge are pure grout,
    // and from 1.8 px they are pure tile.
    return mix(grout, c, clamp01(edge * cell - 0.8f));
  });
}

void lowPoly(Canvas& canvas, Rng& rng, const Scheme& s) {
  const float n = float(canvas.size());
  const int grid = 7 + rng.below(7);
  const float step = n / float(grid);
  std::vector<std::array<float, 2>> points;
  for (int j = 0; j <= grid; ++j) {
    for (int i = 0; i <= grid; ++i) {
      const bool edgeX = i == 0 || i == grid, edgeY = j == 0 || j == grid;
      // Border points stay on the canvas edge so the mesh covers it fully. Interior points move at
      // most 0.35 step, so each stays closer to its own lattice spot than to a neighbour's.
      points.push_back({float(i) * step + (edgeX ? 0 : rng.uniform(-0.35f, 0.35f) * step),
                        float(j) * step + (edgeY ? 0 : rng.uniform(-0.35f, 0.35f) * step)});
    }
  }
  const std::vector<Rgb> stops = neighbours(rng, s, 3);
  const float angle = rng.uniform(0, 2 * kPi), dx = std::cos(angle), dy = std::sin(angle);
  auto tri = [&](std::array<float, 2> a, std::array<float, 2> b, std::array<float, 2> c) {
    const float mx = (a[0] + b[0] + c[0]) / 3 / n - 0.5f, my = (a[1] + b[1] + c[1]) / 3 / n - 0.5f;
    const Rgb base = ramp(stops, (mx * dx + my * dy) * 1.3f + 0.5f);
    // Each triangle's colour comes from its centroid's position along the gradient, with a random
    // 0.93–1.06 brightness so the facets show. rng is called here in drawing order, which keeps
    // the result reproducible.
    polygon(canvas, {a, b, c}, scaled(base, rng.uniform(0.93f, 1.06f)), 1);
  };
  // Fills the canvas with the middle stop first, so any gap left by the antialiased triangle edges
  // shows a colour close to its neighbours.
  canvas.paint([&](float, float) { return stops[1]; });
  for (int j = 0; j < grid; ++j) {
    for (int i = 0; i < grid; ++i) {
      // p(a, b) is the point at column i + a, row j + b, so each cell is cut into two triangles
      // along its (0,0)–(1,1) diagonal.
      const auto p = [&](int a, int b) { return points[size_t((j + b) * (grid + 1) + i + a)]; };
      tri(p(0, 0), p(1, 0), p(1, 1));
      tri(p(0, 0), p(1, 1), p(0, 1));
    }
  }
}

void waves(Canvas& canvas, Rng& rng, const Scheme& s) {
  const float n = float(canvas.size());
  const int layers = 4 + rng.below(3);
  const bool lightToDeep = rng.chance(0.7f);
  struct Layer {
    float base, a1, f1, p1, a2, f2, p2;
    Rgb c;
  };
  std::vector<Layer> list;
  for (int i = 0; i < layers; ++i) {
    // t spreads the layers evenly. For example, with four layers t is 0.2–0.8 and the base lines
    // run from 0.39 n to 0.81 n down the canvas.
    const float t = float(i + 1) / float(layers + 1);
    // Each curve is a broad swell of 1–3 cycles across the canvas, 2–5% of n high, plus a ripple
    // of 3–6 cycles, 0.5–2% of n high.
    list.push_back({n * (0.25f + 0.7f * t), n * rng.uniform(0.02f, 0.05f), rng.uniform(1, 3) * 2 * kPi / n,
                    rng.uniform(0, 6.3f), n * rng.uniform(0.005f, 0.02f), rng.uniform(3, 6) * 2 * kPi / n,
                    rng.uniform(0, 6.3f), ramp({s[0], s[2], s[4]}, lightToDeep ? t : 1 - t)});
  }
  const Rgb skyTop = lightToDeep ? s[0] : s[4], skyBottom = lightToDeep ? s[1] : s[3];
  canvas.paint([&](float x, float y) {
    Rgb c = mix(skyTop, skyBottom, y / n);
    for (const Layer& l : list) {
      const float curve = l.base + l.a1 * std::sin(x * l.f1 + l.p1) + l.a2 * std::sin(x * l.f2 + l.p2);
      // shade runs from 1 at the curve to 0.94 at 5% of n below it.
      const float shade = 1 - 0.06f * smoothstep(0, n * 0.05f, y - curve);  // each crest a touch lighter
      // Layers are applied in order, lowest last, and each fully covers everything below its
      // curve. This stacks the hills, with the deeper ones in front.
      c = mix(c, scaled(l.c, shade), clamp01(y - curve + 0.5f));
    }
    return c;
  });
}

void confetti(Canvas& canvas, Rng& rng, const Scheme& s) {
  const float n = float(canvas.size());
  // The ground is the lightest colour moved 30% toward white.
  const Rgb ground = mix(s[0], Rgb{255, 255, 255}, 0.3f);
  wash(canvas, rng, ground, mix(ground, s[1], 0.5f));
  const int count = 120 + rng.below(120);
  for (int i = 0; i < count; ++i) {
    const float x = rng.uniform(0, n), y = rng.uniform(0, n);
    const float middle = std::hypot(x / n - 0.5f, y / n - 0.5f);
    if (middle < 0.28f && rng.chance(0.75f)) continue;  // keep the middle airy for words
    // Pieces use s[1]–s[4], so they always differ from the lightened s[0] ground.
    const Rgb c = s[1 + rng.below(4)];
    if (rng.chance(0.35f)) {
      disc(canvas, x, y, n * rng.uniform(0.005f, 0.011f), c, 0.85f, 1);
      continue;
    }
    // w and h are half the length and half the thickness. The four corners are the centre ± w
    // along the piece's axis ± h across it, listed in order round the rectangle as polygon
    // requires.
    const float w = n * rng.uniform(0.008f, 0.02f), h = w * rng.uniform(0.35f, 0.6f), a = rng.uniform(0, kPi);
    const float cx = std::cos(a), sx = std::sin(a);
    polygon(canvas,
            {{x - cx * w + sx * h, y - sx * w - cx * h}, {x + cx * w + sx * h, y + sx * w - cx * h},
             {x + cx * w - sx * h, y + sx * w + cx * h}, {x - cx * w - sx * h, y - sx * w + cx * h}},
            c, 0.85f);
  }
}

void paper(Canvas& canvas, Rng& rng, const Scheme& s) {
  const float n = float(canvas.size());
  // The ground is one of the two lightest colours pulled 20–60% toward a warm off-white.
  const Rgb ground = mix(s[rng.below(2)], Rgb{250, 246, 238}, rng.uniform(0.2f, 0.6f));
  const uint32_t seed = uint32_t(rng.next());
  const float tone = rng.uniform(0.04f, 0.08f);
  canvas.paint([&](float x, float y) {
    const float cloud = fbm(x / 180, y / 180, 3, seed) - 0.5f;
    const float grain = hash01(int(x), int(y), seed) - 0.5f;
    // The cloud changes brightness by at most ± tone (4–8%), and the per-pixel grain by at most ±
    // 0.6%.
    return scaled(ground, 1 + cloud * tone * 2 + grain * 0.012f);
  });
  const int fibres = 2500 + rng.below(1500);
  for (int i = 0; i < fibres; ++i) {
    float x = rng.uniform(0, n), y = rng.uniform(0, n), a = rng.uniform(0, 2 * kPi);
    // Each fibre is a random walk of 8–37 one-pixel steps whose heading drifts up to 0.25 rad per
    // step. Steps off the canvas are skipped, but the walk goes on and may come back.
    const int length = 8 + rng.below(30);
    const Rgb c = rng.chance(0.5f) ? Rgb{255, 255, 255} : scaled(ground, 0.8f);
    const float alpha = rng.uniform(0.05f, 0.12f);
    for (int k = 0; k < length; ++k) {
      if (x >= 0 && y >= 0 && x < n && y < n) canvas.blend(int(x), int(y), c, alpha);
      a += rng.uniform(-0.25f, 0.25f);
      x += std::cos(a), y += std::sin(a);
    }
  }
  vignette(canvas, 0.08f);
}

void marble(Canvas& canvas, Rng& rng, const Scheme& s) {
  const bool dark = rng.chance(0.3f);
  const Rgb ground = dark ? s[4] : mix(s[0], Rgb{250, 250, 248}, 0.5f);
  const Rgb vein = dark ? mix(s[1], s[4], 0.2f) : mix(s[2 + rng.below(3)], ground, 0.15f);
  const uint32_t seed = uint32_t(rng.next());
  const float angle = rng.uniform(0, kPi), dx = std::cos(angle), dy = std::sin(angle);
  const float period = rng.uniform(110, 200), twist = rng.uniform(2.5f, 4.0f), sharp = rng.uniform(14, 30);
  canvas.paint([&](float x, float y) {
    // Veins run across the slab in one direction, bent by turbulence and fading in and out.
    const float turbulence = fbm(x / 300, y / 300, 5, seed);
    // Main veins sit where the sine crosses zero, so v is near 0. Along the chosen direction they
    // recur every π × period pixels, about 350–630 px, bent sideways by the turbulence.
    const float v = std::abs(std::sin((x * dx + y * dy) / period + turbulence * twist));
    const float strength = smoothstep(0.35f, 0.65f, valueNoise(x / 230, y / 230, seed + 3));
    // A second, finer vein set at 45° to the first. Its exponent of 40 keeps only thin lines.
    const float fine = std::abs(std::sin((x * (dx + dy) + y * (dy - dx)) / (period * 0.9f) + turbulence * twist * 1.7f));
    const float cloud = valueNoise(x / 170, y / 170, seed + 7);
    // A broad, faint shadow around each main vein, at most 14% and only where `strength` is high.
    Rgb c = mix(scaled(ground, 0.965f + 0.06f * cloud), vein, std::pow(1 - v, 3.0f) * 0.14f * strength);
    c = mix(c, vein, std::pow(1 - fine, 40.0f) * 0.12f);
    // `sharp` (14–30) sets how thin the main veins are. Their peak opacity is 20% where strength
    // is 0 and 65% where it is 1.
    return mix(c, vein, std::pow(1 - v, sharp) * (0.2f + 0.45f * strength));
  });
}

void rays(Canvas& canvas, Rng& rng, const Scheme& s) {
  // The centre may lie above the top of the canvas (cy down to −0.2 n), so the rays can fan down
  // from outside.
  const float n = float(canvas.size()), cx = n * rng.uniform(0.2f, 0.8f), cy = n * rng.uniform(-0.2f, 0.6f);
  const int count = 12 + 2 * rng.below(10);
  const Rgb a = s[rng.below(4)], b = mix(a, contrasting(rng, s, a), 0.14f), glow = s[0];
  const float turn = rng.uniform(0, kPi);
  canvas.paint([&](float x, float y) {
    const float r = std::hypot(x - cx, y - cy);
    // `along` counts the count × 2 alternating sectors around the centre. One full turn adds an
    // even number of sectors, so parity stays alternating across the ±π jump in atan2.
    const float along = (std::atan2(y - cy, x - cx) + turn) / (2 * kPi) * float(count) * 2;
    const float f = along - std::floor(along);
    // Turns the fraction of a sector into pixels by arc length at radius r, so the antialiased
    // edge stays about one pixel wide at any distance.
    const float edge = std::min(f, 1 - f) * (2 * kPi * r / float(count * 2));
    const int parity = int(std::floor(along)) & 1;
    // A pixel on a sector boundary is 75% its own colour, and from half a pixel in it is fully its
    // own.
    const Rgb c = mix(parity ? a : b, parity ? b : a, 0.5f - 0.5f * clamp01(edge + 0.5f));
    // 70% glow at the centre, fading to none by half a canvas away.
    return mix(glow, c, smoothstep(0, n * 0.5f, r) * 0.7f + 0.3f);
  });
  vignette(canvas, 0.18f);
}

void aurora(Canvas& canvas, Rng& rng, const Scheme& s) {
  const float n = float(canvas.size());
  wash(canvas, rng, s[4], mix(s[4], s[3], 0.6f));
  struct Ribbon {
    float base, amp, freq, phase, width;
    Rgb c;
  };
  std::vector<Ribbon> ribbons;
  for (int i = 0, count = 2 + rng.below(2); i < count; ++i) {
    ribbons.push_back({n * rng.uniform(0.25f, 0.75f), n * rng.uniform(0.06f, 0.16f), rng.uniform(1, 2.5f) * 2 * kPi / n,
                       rng.uniform(0, 6.3f), n * rng.uniform(0.08f, 0.17f), s[rng.below(3)]});
  }
  for (int y = 0; y < canvas.size(); ++y) {
    for (int x = 0; x < canvas.size(); ++x) {
      for (const Ribbon& r : ribbons) {
        const float centre = r.base + r.amp * std::sin(float(x) * r.freq + r.phase);
        const float d = (float(y) - centre) / r.width;
        // A Gaussian across the ribbon in widths. It peaks at 42% opacity on the side above its
        // centre line (d < 0) and 30% below.
        const float glow = std::exp(-d * d) * (d < 0 ? 0.42f : 0.3f);
        canvas.blend(x, y, r.c, glow);
      }
    }
  }
  // 120 small stars, 0.8–1.8 px, in the lightest colour at 40%.
  for (int i = 0; i < 120; ++i) disc(canvas, rng.uniform(0, n), rng.uniform(0, n), rng.uniform(0.8f, 1.8f), s[0], 0.4f, 1);
}

// The order here sets each family's index in wallpaperFamilies(), so reordering changes what a
// given index paints.
constexpr std::array<WallpaperFamily, 16> kFamilies{{
    {"linear gradient", linearGradient},
    {"bokeh", bokeh},
    {"stripes", stripes},
    {"radial gradient", radialGradient},
    {"dots", dots},
    {"waves", waves},
    {"chevrons", chevrons},
    {"conic gradient", conicGradient},
    {"confetti", confetti},
    {"low-poly", lowPoly},
    {"marble", marble},
    {"tiles", tiles},
    {"colour mesh", colourMesh},
    {"paper", paper},
    {"rays", rays},
    {"aurora", aurora},
}};

}  // namespace

// A view of the static table, valid for the whole run of the program.
std::span<const WallpaperFamily> wallpaperFamilies() { return kFamilies; }

}  // namespace quorlith::art::wallpaper
