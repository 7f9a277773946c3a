// Where the next frame differs from the one on screen: the damage. Every
// piece that differs (moved, recoloured, come or gone) damages the pixels it
// covered and the pixels it covers now; the rest of the picture stays as it
// is on screen, so only the damage is drawn again (clipped, the whole frame
// in order, so its pixels are those of a full redraw) and presented. The
// damage is kept as tiles of the picture and handed out as a few disjoint
// rectangles. Pure: no renderer is needed here.
#pragma once

#include <SDL2/SDL_rect.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/zgl_frame.h"

class ZglDamage {
 public:
  static constexpr int kTile = 16;
  // Beyond this many rectangles each row of tiles is damaged as one span:
  // every rectangle is a pass over the frame.
  static constexpr size_t kMaxRects = 48;

  // Nothing damaged, on a W x H picture.
  void Reset(int W, int H);
  // The tiles R meets, as far as it lies on the picture.
  void Add(const SDL_Rect& R);
  bool Empty() const { return !any_; }

  // Disjoint rectangles, clipped to the picture, that cover every damaged
  // tile: runs of tiles along each row, joined with the run below where
  // they span the same columns; at most kMaxRects.
  const std::vector<SDL_Rect>& Rects();
  // Their pixels, as of the last call of Rects.
  long Area() const;

 private:
  void Collect(bool WholeRows);

  int w_ = 0, h_ = 0, cols_ = 0, rows_ = 0;
  bool any_ = false;
  std::vector<uint8_t> tiles_;
  std::vector<SDL_Rect> rects_;
  std::vector<size_t> open_, nextOpen_;
};

// The pixels of Rects in a picture of rows Pitch pixels apart, one rectangle
// after another into Out; and whether they are still those Saved holds. A
// frame drawn again only where it changed may still come out pixel for pixel
// as it was (a beam growing beyond the window's edge): there is then nothing
// to show.
void zglSaveRects(const uint32_t* Pixels, int Pitch, const std::vector<SDL_Rect>& Rects, std::vector<uint32_t>& Out);
bool zglSameRects(const uint32_t* Pixels, int Pitch, const std::vector<SDL_Rect>& Rects,
                  const std::vector<uint32_t>& Saved);

// Adds to Damage the bounds, on screen and in Next, of every piece in which
// Next differs from Shown. The pieces are matched in drawing order (the
// same prefix and suffix, pieces in between pairwise, or realigned past a
// few that came or went); a matched pair is exactly the same piece, so
// outside the damage every pixel is made by the same pieces in the same
// order in both frames, and looks the same.
void zglDiffFrames(const ZglFrameRecord& Shown, const ZglFrameRecord& Next, ZglDamage& Damage);
