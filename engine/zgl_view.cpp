#include "zgl_view.h"

#include <algorithm>
#include <cmath>

ZglView zglFitView(int OutW, int OutH, int GameW, int GameH) {
  if (OutW <= 0 || OutH <= 0 || GameW <= 0 || GameH <= 0) return ZglView{0, 0, std::max(GameW, 0), std::max(GameH, 0)};
  // Compare the shapes in whole numbers, so an output of exactly the game's
  // shape is filled edge to edge.
  ZglView v;
  if (static_cast<long long>(OutW) * GameH <= static_cast<long long>(OutH) * GameW) {
    v.W = OutW;  // narrower than the picture: bars above and below
    v.H = std::max(1, static_cast<int>(std::lround(static_cast<double>(OutW) * GameH / GameW)));
  } else {
    v.H = OutH;  // wider: bars left and right
    v.W = std::max(1, static_cast<int>(std::lround(static_cast<double>(OutH) * GameW / GameH)));
  }
  v.X = (OutW - v.W) / 2;
  v.Y = (OutH - v.H) / 2;
  return v;
}

void zglViewToGame(const ZglView& View, int GameW, int GameH, int X, int Y, int& OutX, int& OutY) {
  if (View.W <= 0 || View.H <= 0) {
    OutX = X;
    OutY = Y;
    return;
  }
  // Through the centre of the output pixel, so rounding never favours a side.
  OutX = static_cast<int>(std::floor((X - View.X + 0.5) * GameW / View.W));
  OutY = static_cast<int>(std::floor((Y - View.Y + 0.5) * GameH / View.H));
}
