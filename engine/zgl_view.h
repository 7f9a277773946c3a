// The game draws a picture of a fixed size (1024 x 768); a window of any other
// size, or the full screen, shows that picture scaled to fit with its shape
// kept and centred, with bars where the shapes differ. Pure pieces here: where
// the picture lands, and which game pixel a window point falls on.
#pragma once

// The picture's rectangle in the output, in output pixels.
struct ZglView {
  int X = 0, Y = 0, W = 0, H = 0;
};

// The largest GameW x GameH picture, its shape kept, centred in OutW x OutH.
// An output of no size gives the picture at its own size at the corner.
ZglView zglFitView(int OutW, int OutH, int GameW, int GameH);

// The game pixel under output point (X, Y) when the picture is shown in View:
// each game pixel owns the output points its scaled square covers, so a point
// in the bars falls outside 0..GameW-1 (or 0..GameH-1), never on the edge pixel.
void zglViewToGame(const ZglView& View, int GameW, int GameH, int X, int Y, int& OutX, int& OutY);

// The picture shown at its own size, no scaling needed.
inline bool zglViewIsIdentity(const ZglView& View, int GameW, int GameH) {
  return View.X == 0 && View.Y == 0 && View.W == GameW && View.H == GameH;
}
