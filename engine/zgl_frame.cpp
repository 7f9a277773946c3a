#include "zgl_frame.h"

#include <cstring>

void ZglFrameRecord::Geometry(void* Texture, bool Blend, const SDL_Vertex* Vertices, int VertexCount,
                              const int* Indices, int IndexCount) {
  if (VertexCount <= 0 || IndexCount <= 0) return;
  commands_.push_back(Command{Texture, Blend, false, vertices_.size(), static_cast<size_t>(VertexCount),
                              indices_.size(), static_cast<size_t>(IndexCount), SDL_FRect{}, SDL_Color{}});
  vertices_.insert(vertices_.end(), Vertices, Vertices + VertexCount);
  indices_.insert(indices_.end(), Indices, Indices + IndexCount);
}

void ZglFrameRecord::Solid(const SDL_FRect& Rect, SDL_Color Color) {
  commands_.push_back(Command{nullptr, false, true, 0, 0, 0, 0, Rect, Color});
}

void ZglFrameRecord::Replay(const GeometrySink& Geometry, const SolidSink& Solid) {
  for (; replayed_ < commands_.size(); replayed_++) {
    const Command& c = commands_[replayed_];
    if (c.solid)
      Solid(c.rect, c.color);
    else
      Geometry(c.texture, c.blend, &vertices_[c.firstVertex], static_cast<int>(c.vertexCount),
               &indices_[c.firstIndex], static_cast<int>(c.indexCount));
  }
}

namespace {
// Plain structs of floats and bytes, compared as the bytes they are: a
// vertex that differs in any way is a different picture.
template <class T>
bool SameBytes(const std::vector<T>& A, const std::vector<T>& B) {
  return A.size() == B.size() && (A.empty() || memcmp(A.data(), B.data(), A.size() * sizeof(T)) == 0);
}
}  // namespace

bool ZglFrameRecord::operator==(const ZglFrameRecord& Other) const {
  if (commands_.size() != Other.commands_.size() || !SameBytes(vertices_, Other.vertices_) ||
      !SameBytes(indices_, Other.indices_))
    return false;
  for (size_t i = 0; i < commands_.size(); i++) {
    const Command &a = commands_[i], &b = Other.commands_[i];
    if (a.solid != b.solid) return false;
    if (a.solid) {
      if (memcmp(&a.rect, &b.rect, sizeof a.rect) != 0 || memcmp(&a.color, &b.color, sizeof a.color) != 0)
        return false;
    } else if (a.texture != b.texture || a.blend != b.blend || a.firstVertex != b.firstVertex ||
               a.vertexCount != b.vertexCount || a.firstIndex != b.firstIndex || a.indexCount != b.indexCount) {
      return false;
    }
  }
  return true;
}

void ZglFrameRecord::Clear() {
  commands_.clear();
  vertices_.clear();
  indices_.clear();
  replayed_ = 0;
}
