// Rotated and shifted copies of meshes.
#include "transform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace zylr3d_tool {

// Takes in all points, including those no triangle uses. An empty mesh gives the origin.
std::array<double, 3> BoxCentre(const Mesh& mesh) {
  if (mesh.points.empty()) {
    return {0, 0, 0};
  }
  // Starting from the first point rather than from zero keeps the origin out of the box: x values
  // from 5 to 7 must give 6, not 3.5.
  std::array<double, 3> lo = mesh.points[0], hi = mesh.points[0];
  for (const auto& p : mesh.points) {
    for (int c = 0; c < 3; ++c) {
      lo[c] = std::min(lo[c], p[c]);
      hi[c] = std::max(hi[c], p[c]);
    }
  }
  // Each bound is halved before the addition, because the sum of two large bounds could overflow:
  // 1e308 + 1e308 is infinite, while the halves add up to 1e308.
  return {lo[0] * 0.5 + hi[0] * 0.5, lo[1] * 0.5 + hi[1] * 0.5, lo[2] * 0.5 + hi[2] * 0.5};
}

// The components are extents along the axes, so a single point gives three zeros; an empty mesh
// does too.
std::array<double, 3> BoxDiagonal(const Mesh& mesh) {
  if (mesh.points.empty()) {
    return {0, 0, 0};
  }
  std::array<double, 3> lo = mesh.points[0], hi = mesh.points[0];
  for (const auto& p : mesh.points) {
    for (int c = 0; c < 3; ++c) {
      lo[c] = std::min(lo[c], p[c]);
      hi[c] = std::max(hi[c], p[c]);
    }
  }
  return {hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]};
}

// Positive angles follow the right-hand rule: 90 degrees about z takes (1, 0, 0) to (0, 1, 0) when
// centre is the origin. The triangles keep their indices and orientation. Results are rounded, so
// points that lay exactly in one plane may no longer do so.
Mesh Rotated(const Mesh& mesh, const std::array<double, 3>& axis, double degrees, const std::array<double, 3>& centre,
             const std::string& name) {
  // The matrix below needs a unit axis. A zero axis would divide zero by zero and turn the
  // coordinates into NaN.
  const double length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
  const double x = axis[0] / length, y = axis[1] / length, z = axis[2] / length;
  const double angle = degrees * std::acos(-1.0) / 180.0;
  const double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
  // Rodrigues' rotation matrix.
  const double m[3][3] = {{t * x * x + c, t * x * y - s * z, t * x * z + s * y},
                          {t * x * y + s * z, t * y * y + c, t * y * z - s * x},
                          {t * x * z - s * y, t * y * z + s * x, t * z * z + c}};
  Mesh out = mesh;
  out.name = name;
  // The notes tell what happened while the source file was read, so the copy starts without them.
  out.notes.clear();
  for (auto& p : out.points) {
    // All three differences are saved before p is overwritten; otherwise the second and third rows
    // would work with coordinates already rotated.
    const double d[3] = {p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]};
    for (int r = 0; r < 3; ++r) {
      p[r] = centre[r] + (m[r][0] * d[0] + m[r][1] * d[1] + m[r][2] * d[2]);
    }
  }
  return out;
}

// Each sum is rounded to a double, so a very large offset can merge points: adding 1e17 to 1 and
// to 2 gives the same value.
Mesh Shifted(const Mesh& mesh, const std::array<double, 3>& offset, const std::string& name) {
  Mesh out = mesh;
  out.name = name;
  out.notes.clear();
  for (auto& p : out.points) {
    for (int c = 0; c < 3; ++c) {
      p[c] += offset[c];
    }
  }
  return out;
}

namespace {

// Puts the smaller index in the upper 32 bits, so both directions of an edge share one key: (3, 7)
// and (7, 3) give 3 * 2^32 + 7. Widening before the shift is required, since shifting a 32-bit
// value by 32 is undefined.
uint64_t EdgeKey(uint32_t v, uint32_t w) { return v < w ? (uint64_t{v} << 32) | w : (uint64_t{w} << 32) | v; }

}  // namespace

// Works on a unit sphere at the origin and applies radius and centre at the end. Level 0 has 12
// points and 20 triangles, level 1 has 42 and 80. The radius should be positive, as a negative one
// mirrors the points and turns the triangles inside out.
Mesh Icosphere(int levels, const std::array<double, 3>& centre, double radius, const std::string& name) {
  // With the golden ratio the twelve corners form a regular icosahedron. The face table refers to
  // them by position, so their order must not change.
  const double g = (1.0 + std::sqrt(5.0)) / 2.0;
  std::vector<std::array<double, 3>> unit = {{-1, g, 0},  {1, g, 0},  {-1, -g, 0}, {1, -g, 0}, {0, -1, g},  {0, 1, g},
                                             {0, -1, -g}, {0, 1, -g}, {g, 0, -1},  {g, 0, 1},  {-g, 0, -1}, {-g, 0, 1}};
  std::vector<std::array<uint32_t, 3>> faces = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                                {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                                {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                                {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
  auto normalise = [](std::array<double, 3> p) {
    const double l = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    return std::array<double, 3>{p[0] / l, p[1] / l, p[2] / l};
  };
  for (auto& p : unit) {
    p = normalise(p);
  }
  for (int level = 0; level < levels; ++level) {
    // Remembers the midpoint of each edge within one level, so the two triangles at an edge share
    // one point. With separate points the surface would come apart along its edges.
    std::unordered_map<uint64_t, uint32_t> middle;
    auto mid = [&](uint32_t v, uint32_t w) {
      const uint64_t key = EdgeKey(v, w);
      auto found = middle.find(key);
      if (found != middle.end()) {
        return found->second;
      }
      const uint32_t index = static_cast<uint32_t>(unit.size());
      // The sum is not halved, because normalising discards the length anyway. The index was taken
      // before this push, so it is the position the new point receives.
      unit.push_back(normalise({unit[v][0] + unit[w][0], unit[v][1] + unit[w][1], unit[v][2] + unit[w][2]}));
      middle.emplace(key, index);
      return index;
    };
    std::vector<std::array<uint32_t, 3>> next;
    next.reserve(4 * faces.size());
    for (const auto& f : faces) {
      // Here a, b and c lie on the edges leaving corners 0, 1 and 2. The three corner triangles
      // and the middle one keep the winding of f. At the first level {0, 11, 5} gets points 12, 13
      // and 14 and becomes {0, 12, 14}, {11, 13, 12}, {5, 14, 13} and {12, 13, 14}.
      const uint32_t a = mid(f[0], f[1]), b = mid(f[1], f[2]), c = mid(f[2], f[0]);
      next.push_back({f[0], a, c});
      next.push_back({f[1], b, a});
      next.push_back({f[2], c, b});
      next.push_back({a, b, c});
    }
    faces.swap(next);
  }
  Mesh out;
  out.name = name;
  out.triangles = faces;
  for (const auto& p : unit) {
    out.points.push_back({centre[0] + radius * p[0], centre[1] + radius * p[1], centre[2] + radius * p[2]});
  }
  return out;
}

// Each level collects edges and neighbours, moves the old points, adds a point per edge and splits
// the triangles. The mesh should be closed with two triangles at each edge, since an edge entry
// has room for two opposite corners.
Mesh LoopSubdivided(const Mesh& mesh, int levels, const std::string& name) {
  Mesh current = mesh;
  for (int level = 0; level < levels; ++level) {
    const size_t n = current.points.size();
    // Opposite corners of every edge, and the neighbours of every vertex.
    std::unordered_map<uint64_t, std::array<uint32_t, 3>> edges;  // key -> (opposite, opposite, new index)
    // In a closed mesh each triangle has three edges and each edge two triangles, which gives 3/2
    // edges per triangle.
    edges.reserve(3 * current.triangles.size() / 2);
    std::vector<std::vector<uint32_t>> neighbours(n);
    for (const auto& t : current.triangles) {
      for (int k = 0; k < 3; ++k) {
        const uint32_t v = t[k], w = t[(k + 1) % 3], o = t[(k + 2) % 3];
        auto it = edges.find(EdgeKey(v, w));
        if (it == edges.end()) {
          // The first opposite corner fills both slots until a second triangle replaces the second
          // one. Neighbours are recorded at this first meeting alone; adding them again from the
          // other triangle would count them twice in the sum below.
          edges.emplace(EdgeKey(v, w), std::array<uint32_t, 3>{o, o, 0});
          neighbours[v].push_back(w);
          neighbours[w].push_back(v);
        } else {
          it->second[1] = o;
        }
      }
    }
    Mesh next;
    next.name = name;
    // Old points keep their indices and the edge points follow from n on.
    next.points.resize(n);
    for (size_t v = 0; v < n; ++v) {
      const size_t k = neighbours[v].size();
      // With six neighbours beta is 3/48 = 1/16 and the old point keeps 1 - 6/16 = 5/8; with
      // three, beta is 3/16 and it keeps 7/16. A point without neighbours keeps its full weight
      // and stays where it is.
      const double beta = k > 3 ? 3.0 / (8.0 * static_cast<double>(k)) : 3.0 / 16.0;
      std::array<double, 3> sum = {0, 0, 0};
      for (uint32_t w : neighbours[v]) {
        for (int c = 0; c < 3; ++c) {
          sum[c] += current.points[w][c];
        }
      }
      for (int c = 0; c < 3; ++c) {
        // Reads from current and writes to next, so the result does not depend on the order in
        // which vertices are visited.
        next.points[v][c] = (1.0 - static_cast<double>(k) * beta) * current.points[v][c] + beta * sum[c];
      }
    }
    // Edge points numbered in the order the triangles first meet their edges (index 0 is a vertex, so
    // 0 marks an edge not numbered yet).
    for (const auto& t : current.triangles) {
      for (int k = 0; k < 3; ++k) {
        const uint32_t v = t[k], w = t[(k + 1) % 3];
        std::array<uint32_t, 3>& entry = edges[EdgeKey(v, w)];
        // The other triangle at this edge has already placed the point. Walking the triangles
        // instead of the hash map keeps the numbering independent of the map's iteration order.
        if (entry[2] != 0) {
          continue;
        }
        const uint32_t o1 = entry[0], o2 = entry[1];
        std::array<double, 3> p;
        for (int c = 0; c < 3; ++c) {
          // The weights 3/8, 3/8, 1/8 and 1/8 add up to one. With ends at 0 and 8 and opposite
          // corners at 4 and 12, the new coordinate is 3 + 2 = 5.
          p[c] = 0.375 * (current.points[v][c] + current.points[w][c]) +
                 0.125 * (current.points[o1][c] + current.points[o2][c]);
        }
        entry[2] = static_cast<uint32_t>(next.points.size());
        next.points.push_back(p);
      }
    }
    next.triangles.reserve(4 * current.triangles.size());
    for (const auto& t : current.triangles) {
      // Each edge was numbered in the pass above, so these lookups find existing entries with a
      // nonzero index.
      const uint32_t a = edges[EdgeKey(t[0], t[1])][2], b = edges[EdgeKey(t[1], t[2])][2],
                     c = edges[EdgeKey(t[2], t[0])][2];
      next.triangles.push_back({t[0], a, c});
      next.triangles.push_back({t[1], b, a});
      next.triangles.push_back({t[2], c, b});
      next.triangles.push_back({a, b, c});
    }
    current = std::move(next);
  }
  // Needed for zero levels, where the loop does not run and the copy still has the source's name.
  current.name = name;
  return current;
}

// Centre and diagonal are both measured on the unrotated bunny, so the shift does not depend on
// the box of the rotated copy.
std::pair<Mesh, Mesh> DefaultPair() {
  Mesh bunny = EmbeddedBunny();
  const std::array<double, 3> diagonal = BoxDiagonal(bunny);
  // The empty name is temporary, as Shifted sets the final one. That text repeats the angle, axis
  // and percentage, so change it together with the numbers.
  Mesh copy = Rotated(bunny, {1, 2, 3}, 20.0, BoxCentre(bunny), "");
  copy = Shifted(copy, {0.05 * diagonal[0], 0.05 * diagonal[1], 0.05 * diagonal[2]},
                 "bunny (built-in) rotated by 20 degrees about (1, 2, 3) and shifted by 5% of its box diagonal");
  return {std::move(bunny), std::move(copy)};
}

}  // namespace zylr3d_tool
