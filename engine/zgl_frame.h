// A frame's drawing, recorded before it goes to the renderer. The game draws
// every frame in full, but from one frame to the next little of the picture
// changes, and nothing at all in an idle editor; a renderer that draws on the
// CPU (SDL's software renderer, Mesa's llvmpipe) spends nearly all of the
// game's CPU drawing it again. So the frame is kept piece by piece (each
// sprite, glyph, line, fill) with the pixels each piece may touch, and
// compared with the frame on screen: only where they differ is drawn again
// (engine/zgl_damage), and a frame that differs nowhere is not drawn at all.
// Pure: no renderer is needed here.
#pragma once

#include <SDL2/SDL_rect.h>
#include <SDL2/SDL_render.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/zgl_batch.h"

class ZglFrameRecord {
 public:
  using GeometrySink = std::function<void(void* Texture, bool Blend, const SDL_Vertex* Vertices, int VertexCount,
                                          const int* Indices, int IndexCount)>;
  using SolidSink = std::function<void(const SDL_FRect& Rect, SDL_Color Color)>;

  // One batch of triangles, its indices into its own vertices, in pieces
  // that begin at Items (none: the batch is one piece); or one large fill
  // (its colour with its alpha). In drawing order.
  void Geometry(void* Texture, bool Blend, const SDL_Vertex* Vertices, int VertexCount, const int* Indices,
                int IndexCount, const ZglBatchItem* Items = nullptr, int ItemCount = 0);
  void Solid(const SDL_FRect& Rect, SDL_Color Color);

  // Hands every command from the first not yet replayed on, in order, to
  // the sinks. A record can be replayed in parts (when something must be
  // drawn before the frame ends); each command goes out once.
  void Replay(const GeometrySink& Geometry, const SolidSink& Solid);
  // Where a clipped replay gathers the pieces it hands on.
  struct Scratch {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
  };
  // Hands every command on in order, with only the pieces whose pixels may
  // fall inside Clip, for drawing clipped to it; a command with none is left
  // out. A batch only partly inside goes out as its chosen pieces alone,
  // gathered in Gathered: a renderer works through every vertex it is given.
  void ReplayWithin(const SDL_Rect& Clip, Scratch& Gathered, const GeometrySink& Geometry,
                    const SolidSink& Solid) const;

  // The same commands with the same data, whatever has been replayed.
  bool operator==(const ZglFrameRecord& Other) const;
  bool operator!=(const ZglFrameRecord& Other) const { return !(*this == Other); }

  // The pieces in drawing order: a fill is one piece.
  size_t Pieces() const { return items_.size(); }
  // Every pixel piece I may touch lies inside this rectangle (a pixel to
  // spare on each side for the renderer's rounding).
  const SDL_Rect& PieceBounds(size_t I) const {
    KnowBounds();
    return bounds_[I];
  }
  // Piece I here draws exactly what piece J of Other does: the same texture
  // and blending, the same vertices, the same triangles.
  bool SamePiece(size_t I, const ZglFrameRecord& Other, size_t J) const;

  bool Empty() const { return commands_.empty(); }
  // Forgets every command; the storage is kept for the next frame.
  void Clear();

 private:
  struct Command {
    void* texture;  // geometry only
    bool blend;
    bool solid;
    uint32_t firstVertex, vertexCount, firstIndex, indexCount, firstItem, itemCount;
    SDL_FRect rect;  // solid only
    SDL_Color color;
  };
  struct Item {
    uint32_t command;
    uint32_t firstVertex, vertexCount, firstIndex, indexCount;  // in the record's arrays
  };
  // The pieces' bounds, worked out when first asked for: a frame that
  // differs nowhere from the last needs none.
  void KnowBounds() const;

  std::vector<Command> commands_;
  std::vector<Item> items_;
  mutable std::vector<SDL_Rect> bounds_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;  // relative to their command's first vertex
  size_t replayed_ = 0;
};
