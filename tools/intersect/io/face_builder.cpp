/*
 * Splits faces into triangles that go straight into the mesh, and counts on the way what was split
 * or dropped. Finish turns those counts into notes without resetting them, so it belongs once,
 * after the last face.
 */
#include "io/formats.h"

namespace zylr3d_tool {
namespace io {

void FaceBuilder::Add(const uint32_t* corners, size_t count) {
  if (count < 3) {
    ++shortFaces_;
    return;
  }
  if (count > 3) {
    ++polygons_;
    fanTriangles_ += count - 2;
  }
  // Corners 5 6 7 8 give (5, 6, 7) and (5, 7, 8), which is count - 2 triangles; a triangle passes
  // through once, unchanged.
  for (size_t i = 1; i + 1 < count; ++i) {
    mesh_->triangles.push_back({corners[0], corners[i], corners[i + 1]});
  }
}

void FaceBuilder::Ignore(const std::string& what, uint64_t count) {
  // Repeated kinds add up in one entry, so each gets a single note, in order of first appearance.
  for (auto& entry : ignored_) {
    if (entry.first == what) {
      entry.second += count;
      return;
    }
  }
  ignored_.emplace_back(what, count);
}

void FaceBuilder::Finish() {
  if (polygons_ > 0) {
    mesh_->notes.push_back(Message(mesh_->name, 0,
                                   std::to_string(polygons_) +
                                       " polygon(s) of more than 3 corners fan-triangulated into " +
                                       std::to_string(fanTriangles_) + " triangles"));
  }
  if (shortFaces_ > 0) {
    mesh_->notes.push_back(
        Message(mesh_->name, 0, std::to_string(shortFaces_) + " face(s) of fewer than 3 corners left out"));
  }
  for (const auto& entry : ignored_) {
    mesh_->notes.push_back(Message(mesh_->name, 0, std::to_string(entry.second) + " " + entry.first + " left out"));
  }
}

}  // namespace io
}  // namespace zylr3d_tool
