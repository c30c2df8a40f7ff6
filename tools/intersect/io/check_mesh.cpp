// The mesh check: what the intersection needs of an input mesh. Errors: non-finite coordinates, indices
// out of range, zero-area triangles (decided exactly), duplicate triangles, non-manifold edges, and
// boundary edges unless open meshes are allowed. Notes: unreferenced points, points sharing coordinates.
//
// Zero area, exactly: with N = (q - p) x (r - p), the library's orientation sign of (p, q, r, s) is the
// sign of N . (s - p) for the exact input points. Taking s = p with coordinate k replaced by another
// double makes s - p a non-zero multiple of the k-th axis, so the sign is that of N_k (up to a constant
// sign). The triangle has zero area exactly when N = 0, that is when all three signs are 0.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <tuple>

#include "ZYLR3DPredicates2Imp2Inter.h"
#include "io/text_input.h"
#include "mesh.h"

namespace zylr3d_tool {
namespace {

constexpr size_t kExamples = 3;

std::string FormatDouble(double x) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.17g", x);
  return buffer;
}

std::string FormatPoint(const std::array<double, 3>& p) {
  return "(" + FormatDouble(p[0]) + ", " + FormatDouble(p[1]) + ", " + FormatDouble(p[2]) + ")";
}

// Collects up to kExamples example texts for one kind of finding and counts them all.
struct Finding {
  uint64_t count = 0;
  std::vector<std::string> examples;
  void Add(const std::string& example) {
    if (count < kExamples) {
      examples.push_back(example);
    }
    ++count;
  }
  std::string Examples() const {
    std::string out = count > examples.size() ? " (first: " : " (";
    for (size_t i = 0; i < examples.size(); ++i) {
      out += (i > 0 ? "; " : "") + examples[i];
    }
    return out + ")";
  }
};

bool IsFinite(const std::array<double, 3>& p) {
  return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

// True when p, q, r are collinear (or coincide), exactly.
bool ZeroArea(ZYLIR3DPredicates2* predicates, const std::array<double, 3>& p, const std::array<double, 3>& q,
              const std::array<double, 3>& r) {
  for (int k = 0; k < 3; ++k) {
    std::array<double, 3> s = p;
    s[k] = p[k] != 0.0 ? 0.0 : 1.0;
    if (predicates->SignOfOrientation3D(p.data(), q.data(), r.data(), s.data()) != 0) {
      return false;
    }
  }
  return true;
}

struct HalfEdge {
  uint32_t low;
  uint32_t high;
  uint32_t triangle;
  bool forward;  // the triangle runs from low to high
};

void CheckPoints(const Mesh& mesh, std::vector<char>* finite, MeshReport* report) {
  Finding nonFinite;
  finite->assign(mesh.points.size(), 1);
  for (size_t i = 0; i < mesh.points.size(); ++i) {
    if (!IsFinite(mesh.points[i])) {
      (*finite)[i] = 0;
      nonFinite.Add("point " + std::to_string(i) + " " + FormatPoint(mesh.points[i]));
    }
  }
  if (nonFinite.count > 0) {
    report->errors.push_back(
        io::Message(mesh.name, 0,
                    std::to_string(nonFinite.count) + " point(s) with a non-finite coordinate" + nonFinite.Examples()));
  }
}

// Points with the same coordinates as another point: not an error (they are kept apart), but the
// usual reason why a mesh that looks closed has boundary edges.
void NoteSharedCoordinates(const Mesh& mesh, const std::vector<char>& finite, MeshReport* report) {
  std::vector<uint32_t> order;
  for (size_t i = 0; i < mesh.points.size(); ++i) {
    if (finite[i]) {
      order.push_back(static_cast<uint32_t>(i));
    }
  }
  std::sort(order.begin(), order.end(),
            [&](uint32_t a, uint32_t b) { return std::tie(mesh.points[a], a) < std::tie(mesh.points[b], b); });
  Finding shared;
  for (size_t i = 1; i < order.size(); ++i) {
    if (mesh.points[order[i]] == mesh.points[order[i - 1]]) {
      size_t first = i - 1;
      while (first > 0 && mesh.points[order[first - 1]] == mesh.points[order[i]]) {
        --first;
      }
      shared.Add("point " + std::to_string(order[i]) + " = point " + std::to_string(order[first]));
    }
  }
  if (shared.count > 0) {
    report->notes.push_back(io::Message(mesh.name, 0,
                                        std::to_string(shared.count) +
                                            " point(s) with the coordinates of another point, kept apart" +
                                            shared.Examples()));
  }
}

void CheckTriangles(const Mesh& mesh, const std::vector<char>& finite, bool allowOpen, MeshReport* report) {
  const size_t n = mesh.points.size();
  Finding outOfRange;
  Finding zeroArea;
  std::vector<char> usable(mesh.triangles.size(), 0);  // indices in range: part of the topology
  std::vector<char> referenced(n, 0);
  std::unique_ptr<ZYLIR3DPredicates2> predicates(
      ZYLR3DPredicates2Imp2Inter::CreateZYLR3DPredicates2FromIntervalCoordinates());
  if (predicates == nullptr) {
    report->errors.push_back(io::Message(mesh.name, 0, "cannot create the predicates to check the triangles"));
    return;
  }
  for (size_t t = 0; t < mesh.triangles.size(); ++t) {
    const std::array<uint32_t, 3>& tri = mesh.triangles[t];
    bool inRange = true;
    for (uint32_t index : tri) {
      if (index >= n) {
        inRange = false;
        outOfRange.Add("triangle " + std::to_string(t) + " refers to point " + std::to_string(index));
        break;
      }
    }
    if (!inRange) {
      continue;
    }
    for (uint32_t index : tri) {
      referenced[index] = 1;
    }
    usable[t] = 1;
    if (!finite[tri[0]] || !finite[tri[1]] || !finite[tri[2]]) {
      continue;
    }
    if (ZeroArea(predicates.get(), mesh.points[tri[0]], mesh.points[tri[1]], mesh.points[tri[2]])) {
      zeroArea.Add("triangle " + std::to_string(t) + " on points " + std::to_string(tri[0]) + " " +
                   std::to_string(tri[1]) + " " + std::to_string(tri[2]));
    }
  }
  if (outOfRange.count > 0) {
    report->errors.push_back(io::Message(mesh.name, 0,
                                         std::to_string(outOfRange.count) +
                                             " triangle(s) with an index out of range (" + std::to_string(n) +
                                             " points)" + outOfRange.Examples()));
  }
  if (zeroArea.count > 0) {
    report->errors.push_back(
        io::Message(mesh.name, 0, std::to_string(zeroArea.count) + " zero-area triangle(s)" + zeroArea.Examples()));
  }

  uint64_t unreferenced = 0;
  for (size_t i = 0; i < n; ++i) {
    unreferenced += referenced[i] ? 0 : 1;
  }
  if (unreferenced > 0 && !mesh.triangles.empty()) {
    report->notes.push_back(io::Message(mesh.name, 0, std::to_string(unreferenced) + " point(s) used by no triangle"));
  }

  // Duplicate triangles: the same three points, in any order.
  std::vector<std::pair<std::array<uint32_t, 3>, uint32_t>> keys;
  for (size_t t = 0; t < mesh.triangles.size(); ++t) {
    if (usable[t]) {
      std::array<uint32_t, 3> key = mesh.triangles[t];
      std::sort(key.begin(), key.end());
      keys.emplace_back(key, static_cast<uint32_t>(t));
    }
  }
  std::sort(keys.begin(), keys.end());
  Finding duplicates;
  for (size_t i = 1; i < keys.size(); ++i) {
    if (keys[i].first == keys[i - 1].first) {
      size_t first = i - 1;
      while (first > 0 && keys[first - 1].first == keys[i].first) {
        --first;
      }
      duplicates.Add("triangle " + std::to_string(keys[i].second) + " repeats triangle " +
                     std::to_string(keys[first].second));
    }
  }
  if (duplicates.count > 0) {
    report->errors.push_back(
        io::Message(mesh.name, 0, std::to_string(duplicates.count) + " duplicate triangle(s)" + duplicates.Examples()));
  }

  // Edges: each undirected edge of a closed, consistently oriented manifold mesh has exactly two
  // triangles, which run along it in opposite directions.
  std::vector<HalfEdge> halfEdges;
  halfEdges.reserve(keys.size() * 3);
  for (size_t t = 0; t < mesh.triangles.size(); ++t) {
    if (!usable[t]) {
      continue;
    }
    const std::array<uint32_t, 3>& tri = mesh.triangles[t];
    for (int k = 0; k < 3; ++k) {
      const uint32_t a = tri[k];
      const uint32_t b = tri[(k + 1) % 3];
      if (a == b) {
        continue;
      }
      halfEdges.push_back({std::min(a, b), std::max(a, b), static_cast<uint32_t>(t), a < b});
    }
  }
  std::sort(halfEdges.begin(), halfEdges.end(), [](const HalfEdge& x, const HalfEdge& y) {
    return std::tie(x.low, x.high, x.triangle) < std::tie(y.low, y.high, y.triangle);
  });
  Finding boundary;
  Finding crowded;
  Finding sameDirection;
  for (size_t i = 0; i < halfEdges.size();) {
    size_t j = i;
    while (j < halfEdges.size() && halfEdges[j].low == halfEdges[i].low && halfEdges[j].high == halfEdges[i].high) {
      ++j;
    }
    const std::string edge = "edge " + std::to_string(halfEdges[i].low) + "-" + std::to_string(halfEdges[i].high);
    if (j - i == 1) {
      boundary.Add(edge);
    } else if (j - i > 2) {
      // Sides along the edge; a triangle with a repeated corner may run along it twice.
      size_t triangles = 1;
      for (size_t k = i + 1; k < j; ++k) {
        triangles += halfEdges[k].triangle != halfEdges[k - 1].triangle ? 1 : 0;
      }
      crowded.Add(edge + " in " + std::to_string(triangles) + " triangles");
    } else if (halfEdges[i].forward == halfEdges[i + 1].forward) {
      sameDirection.Add(edge + " in triangles " + std::to_string(halfEdges[i].triangle) + " and " +
                        std::to_string(halfEdges[i + 1].triangle));
    }
    i = j;
  }
  report->boundaryEdges = boundary.count;
  report->nonManifoldEdges = crowded.count + sameDirection.count;
  if (crowded.count > 0) {
    report->errors.push_back(io::Message(mesh.name, 0,
                                         "non-manifold mesh: " + std::to_string(crowded.count) +
                                             " edge(s) shared by more than two triangles" + crowded.Examples()));
  }
  if (sameDirection.count > 0) {
    report->errors.push_back(
        io::Message(mesh.name, 0,
                    "non-manifold mesh: " + std::to_string(sameDirection.count) +
                        " edge(s) that two triangles run along in the same direction (inconsistent orientation)" +
                        sameDirection.Examples()));
  }
  if (boundary.count > 0) {
    const std::string text = "open mesh: " + std::to_string(boundary.count) + " boundary edge(s)" + boundary.Examples();
    if (allowOpen) {
      report->notes.push_back(io::Message(mesh.name, 0, text + ", accepted"));
    } else {
      report->errors.push_back(io::Message(mesh.name, 0, text + "; --allow-open accepts open meshes"));
    }
  }
}

}  // namespace

MeshReport CheckMesh(const Mesh& mesh, bool allowOpen) {
  MeshReport report;
  try {
    if (mesh.triangles.empty()) {
      report.errors.push_back(io::Message(mesh.name, 0, "no triangles"));
    }
    std::vector<char> finite;
    CheckPoints(mesh, &finite, &report);
    NoteSharedCoordinates(mesh, finite, &report);
    CheckTriangles(mesh, finite, allowOpen, &report);
  } catch (const std::bad_alloc&) {
    report.errors.push_back(io::Message(mesh.name, 0, "out of memory while checking the mesh"));
  } catch (const std::exception& e) {
    report.errors.push_back(io::Message(mesh.name, 0, std::string("cannot check the mesh (") + e.what() + ")"));
  }
  report.ok = report.errors.empty();
  return report;
}

}  // namespace zylr3d_tool
