// A frame's drawing, recorded before it goes to the renderer. The game draws
// every frame in full, but an idle editor draws the same picture frame after
// frame; a renderer that draws on the CPU (Mesa's llvmpipe under a virtual X
// server, SDL's software renderer) spends nearly all of the game's CPU on it.
// The main loop compares the frame with the one on screen and, when nothing
// differs, leaves the window as it is. Pure: no renderer is needed here.
#pragma once

#include <SDL2/SDL_render.h>

#include <cstddef>
#include <functional>
#include <vector>

class ZglFrameRecord {
 public:
  using GeometrySink = std::function<void(void* Texture, bool Blend, const SDL_Vertex* Vertices, int VertexCount,
                                          const int* Indices, int IndexCount)>;
  using SolidSink = std::function<void(const SDL_FRect& Rect, SDL_Color Color)>;

  // One batch of triangles, or one large fill (its colour with its alpha), in
  // drawing order.
  void Geometry(void* Texture, bool Blend, const SDL_Vertex* Vertices, int VertexCount, const int* Indices,
                int IndexCount);
  void Solid(const SDL_FRect& Rect, SDL_Color Color);

  // Hands every command from the first not yet replayed on, in order, to
  // the sinks. A record can be replayed in parts (when something must be
  // drawn before the frame ends); each command goes out once.
  void Replay(const GeometrySink& Geometry, const SolidSink& Solid);

  // The same commands with the same data, whatever has been replayed.
  bool operator==(const ZglFrameRecord& Other) const;
  bool operator!=(const ZglFrameRecord& Other) const { return !(*this == Other); }

  bool Empty() const { return commands_.empty(); }
  // Forgets every command; the storage is kept for the next frame.
  void Clear();

 private:
  struct Command {
    void* texture;  // geometry only
    bool blend;
    bool solid;
    size_t firstVertex, vertexCount, firstIndex, indexCount;
    SDL_FRect rect;  // solid only
    SDL_Color color;
  };
  std::vector<Command> commands_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  size_t replayed_ = 0;
};
