// Small closed meshes.
#include "shapes.h"

#include <cmath>

#include "transform.h"

namespace zylr3d_test {

using zylr3d_tool::Mesh;

Mesh Tetrahedron(const P3& p0, const P3& p1, const P3& p2, const P3& p3, const std::string& name) {
  Mesh m;
  m.name = name;
  m.points = {p0, p1, p2, p3};
  // Orientation of p3 against (p0, p1, p2), in long double as the sign is clear for test shapes.
  const long double ux = p1[0] - p0[0], uy = p1[1] - p0[1], uz = p1[2] - p0[2];
  const long double vx = p2[0] - p0[0], vy = p2[1] - p0[1], vz = p2[2] - p0[2];
  const long double wx = p3[0] - p0[0], wy = p3[1] - p0[1], wz = p3[2] - p0[2];
  const long double det = ux * (vy * wz - vz * wy) - uy * (vx * wz - vz * wx) + uz * (vx * wy - vy * wx);
  // A positive determinant puts p3 on the side the normal of (p0, p1, p2) points to, so that face
  // must be listed as 0, 2, 1 to look outwards; a negative one needs the mirrored list.
  if (det < 0) {
    m.triangles = {{0, 1, 2}, {0, 3, 1}, {1, 3, 2}, {2, 3, 0}};
  } else {
    m.triangles = {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {2, 0, 3}};
  }
  return m;
}

Mesh Box(const P3& lo, const P3& hi, const std::string& name) {
  Mesh m;
  m.name = name;
  for (int k = 0; k < 8; ++k) {
    // Bits 0, 1 and 2 of k choose hi in x, y and z, so corner 5 is (hi, lo, hi). The triangle list
    // depends on this numbering, and its outward winding on lo being below hi on each axis.
    m.points.push_back({(k & 1) ? hi[0] : lo[0], (k & 2) ? hi[1] : lo[1], (k & 4) ? hi[2] : lo[2]});
  }
  m.triangles = {{0, 2, 1}, {1, 2, 3},   // z = lo
                 {4, 5, 6}, {5, 7, 6},   // z = hi
                 {0, 1, 4}, {1, 5, 4},   // y = lo
                 {2, 6, 3}, {3, 6, 7},   // y = hi
                 {0, 4, 2}, {2, 4, 6},   // x = lo
                 {1, 3, 5}, {3, 7, 5}};  // x = hi
  return m;
}

Mesh Octahedron(const P3& c, double r, const std::string& name) {
  Mesh m;
  m.name = name;
  m.points = {{c[0] + r, c[1], c[2]}, {c[0] - r, c[1], c[2]}, {c[0], c[1] + r, c[2]},
              {c[0], c[1] - r, c[2]}, {c[0], c[1], c[2] + r}, {c[0], c[1], c[2] - r}};
  // The first four faces go round the +z corner 4, the last four round the -z corner 5 with the
  // ring reversed, which keeps them facing outwards.
  m.triangles = {{0, 2, 4}, {2, 1, 4}, {1, 3, 4}, {3, 0, 4}, {2, 0, 5}, {1, 2, 5}, {3, 1, 5}, {0, 3, 5}};
  return m;
}

Mesh Joined(const Mesh& a, const Mesh& b, const std::string& name) {
  Mesh m = a;
  m.name = name;
  // b's points follow a's, so its indices move up by a's point count: after 4 points, {0, 2, 1}
  // becomes {4, 6, 5}.
  const uint32_t offset = static_cast<uint32_t>(a.points.size());
  m.points.insert(m.points.end(), b.points.begin(), b.points.end());
  for (const auto& t : b.triangles) {
    m.triangles.push_back({t[0] + offset, t[1] + offset, t[2] + offset});
  }
  return m;
}

Mesh RandomMotion(const Mesh& mesh, const P3& centre, double shift, std::mt19937_64& rng, const std::string& name) {
  std::normal_distribution<double> normal(0.0, 1.0);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  // Three normal draws give a direction with no preferred axis. Braced lists are evaluated left to
  // right, so a given generator state fixes which draw goes to which coordinate.
  const P3 axis = {normal(rng), normal(rng), normal(rng)};
  const double degrees = 360.0 * unit(rng);
  Mesh moved = zylr3d_tool::Rotated(mesh, axis, degrees, centre, name);
  // shift is the standard deviation of each coordinate's move, not a limit on it.
  return zylr3d_tool::Shifted(moved, {shift * normal(rng), shift * normal(rng), shift * normal(rng)}, name);
}

}  // namespace zylr3d_test
