// The recorded frame: replayed in order, each command once, or only the
// pieces that may touch a rectangle; compared exactly, piece by piece, so
// that only what would look different is drawn again.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/zgl_frame.h"

namespace {

SDL_Vertex V(float x, float y, Uint8 r = 255, float u = 0) { return SDL_Vertex{{x, y}, {r, 0, 0, 255}, {u, 0}}; }

// A frame as the editor might draw one: a fill, a textured batch, an untextured one.
void Draw(ZglFrameRecord& r, int texture = 1, float x = 10, Uint8 red = 200, bool blend = true, int index = 2,
          float fillW = 1024) {
  r.Solid(SDL_FRect{0, 0, fillW, 768}, SDL_Color{0x50, 0x50, 0x50, 255});
  const SDL_Vertex tri[3] = {V(x, 0), V(x + 5, 0, red, 0.5f), V(x, 5)};
  const int idx[3] = {0, 1, index};
  r.Geometry(reinterpret_cast<void*>(static_cast<uintptr_t>(texture)), blend, tri, 3, idx, 3);
  r.Geometry(nullptr, true, tri, 3, idx, 3);
}

// What a replay hands on, as text.
std::vector<std::string> Replayed(ZglFrameRecord& r) {
  std::vector<std::string> out;
  r.Replay(
      [&](void* t, bool blend, const SDL_Vertex* v, int nv, const int* idx, int ni) {
        out.push_back("geometry " + std::to_string(reinterpret_cast<uintptr_t>(t)) + (blend ? " blend " : " ") +
                      std::to_string(nv) + "/" + std::to_string(ni) + " x" + std::to_string(static_cast<int>(v[0].position.x)) +
                      " i" + std::to_string(idx[2]));
      },
      [&](const SDL_FRect& rect, SDL_Color c) {
        out.push_back("fill " + std::to_string(static_cast<int>(rect.w)) + " " + std::to_string(c.r));
      });
  return out;
}

}  // namespace

TEST(EngineFrame, ReplaysEachCommandOnceInOrder) {
  ZglFrameRecord r;
  EXPECT_TRUE(r.Empty());
  Draw(r);
  EXPECT_EQ(Replayed(r), (std::vector<std::string>{"fill 1024 80", "geometry 1 blend 3/3 x10 i2", "geometry 0 blend 3/3 x10 i2"}));
  EXPECT_TRUE(Replayed(r).empty()) << "a command goes out once";
  // Drawn in parts: what is recorded after a replay goes out in the next.
  const SDL_Vertex tri[3] = {V(40, 0), V(45, 0), V(40, 5)};
  const int idx[3] = {0, 1, 2};
  r.Geometry(nullptr, false, tri, 3, idx, 3);
  EXPECT_EQ(Replayed(r), (std::vector<std::string>{"geometry 0 3/3 x40 i2"}));
  // Empty batches record nothing.
  r.Geometry(nullptr, false, tri, 0, idx, 0);
  EXPECT_TRUE(Replayed(r).empty());
  r.Clear();
  EXPECT_TRUE(r.Empty());
  Draw(r);
  EXPECT_EQ(Replayed(r).size(), 3u) << "a cleared record starts again";
}

// Two frames are the same only when every command and every byte of their
// data is: any one difference is a different picture.
TEST(EngineFrame, FramesAreTheSameOnlyWhenEverythingIs) {
  ZglFrameRecord a, b;
  Draw(a);
  Draw(b);
  EXPECT_TRUE(a == b);
  (void)Replayed(a);
  EXPECT_TRUE(a == b) << "replaying changes nothing that is compared";
  struct Case {
    const char* what;
    int texture;
    float x;
    Uint8 red;
    bool blend;
    int index;
    float fillW;
  } cases[] = {
      {"another texture", 2, 10, 200, true, 2, 1024}, {"moved a hair", 1, 10.001f, 200, true, 2, 1024},
      {"another colour", 1, 10, 201, true, 2, 1024},  {"unblended", 1, 10, 200, false, 2, 1024},
      {"other indices", 1, 10, 200, true, 1, 1024},   {"another fill", 1, 10, 200, true, 2, 1023},
  };
  for (const Case& c : cases) {
    ZglFrameRecord other;
    Draw(other, c.texture, c.x, c.red, c.blend, c.index, c.fillW);
    EXPECT_TRUE(a != other) << c.what;
  }
  // One command more, or fewer.
  ZglFrameRecord longer;
  Draw(longer);
  longer.Solid(SDL_FRect{0, 0, 1, 1}, SDL_Color{0, 0, 0, 255});
  EXPECT_TRUE(a != longer);
  EXPECT_TRUE(a != ZglFrameRecord());
  EXPECT_TRUE(ZglFrameRecord() == ZglFrameRecord());
}

namespace {

// A record made as the engine makes one: what the batcher hands on, in its pieces.
struct Recorded {
  ZglFrameRecord record;
  ZglBatcher batch{[this](void* t, bool blend, const SDL_Vertex* v, int nv, const int* idx, int ni) {
                     record.Geometry(t, blend, v, nv, idx, ni, batch.Items().data(),
                                     static_cast<int>(batch.Items().size()));
                   },
                   [this](const SDL_FRect& r, SDL_Color c) { record.Solid(r, c); }};
};

int texA = 0, texB = 0;  // stand-in textures: only their addresses matter

}  // namespace

// Each sprite, line, fill or ring is a piece of its own, with the pixels it
// may touch: its vertices' box in whole pixels and one to spare.
TEST(EngineFrame, PiecesKnowThePixelsTheyMayTouch) {
  Recorded f;
  f.batch.Rect(0, 0, 640, 480, 0x505050, 255, true);  // a large fill
  f.batch.Sprite(&texA, 64, 64, 10.5f, 20, 30, 40, 0, nullptr, 0xFFFFFF, 255, true);
  f.batch.Line(100, 100, 200, 150, 0xFF0000, 255, false);
  f.batch.Sprite(&texB, 64, 64, 300, 300, 10, 10, 45, nullptr, 0xFFFFFF, 255, true);
  f.batch.Flush();
  ASSERT_EQ(f.record.Pieces(), 4u);
  struct Case {
    size_t piece;
    SDL_Rect bounds;
  } cases[] = {
      {0, {-1, -1, 642, 482}},
      {1, {9, 19, 33, 42}},
      // A 1 px line's quad reaches half a pixel along the normal beyond its
      // ends: (99.78, 99.55) to (200.22, 150.45).
      {2, {98, 98, 104, 54}},
      // Turned by 45 degrees, the 10 px square's corners are 7.07 px from its centre.
      {3, {296, 296, 18, 18}},
  };
  for (const Case& c : cases) {
    const SDL_Rect& b = f.record.PieceBounds(c.piece);
    EXPECT_EQ((std::vector<int>{b.x, b.y, b.w, b.h}),
              (std::vector<int>{c.bounds.x, c.bounds.y, c.bounds.w, c.bounds.h}))
        << "piece " << c.piece;
  }
  // A position the game got wrong still gives bounds, covering everything.
  Recorded nan;
  nan.batch.Line(0, 0, std::nanf(""), 5, 0xFF0000, 255, false);
  nan.batch.Flush();
  ASSERT_EQ(nan.record.Pieces(), 1u);
  EXPECT_LE(nan.record.PieceBounds(0).x, -4096);
  EXPECT_GE(nan.record.PieceBounds(0).w, 8192);
}

// A piece is the same as another only when it draws exactly the same: where
// it sits in its batch does not count, any byte of it does.
TEST(EngineFrame, PiecesAreTheSameWhenTheyDrawTheSame) {
  Recorded a, b;
  auto sprite = [](ZglBatcher& batch, void* t, float x, uint8_t alpha) {
    batch.Sprite(t, 64, 64, x, 0, 10, 10, 0, nullptr, 0xFFFFFF, alpha, true);
  };
  sprite(a.batch, &texA, 0, 255);
  sprite(a.batch, &texA, 20, 255);
  a.batch.Flush();
  // The second sprite first in its batch here, after a line in another.
  b.batch.Line(0, 0, 5, 5, 0xFF0000, 255, false);
  sprite(b.batch, &texA, 20, 255);
  sprite(b.batch, &texA, 20.25f, 255);
  sprite(b.batch, &texA, 20, 254);
  sprite(b.batch, &texB, 20, 255);
  b.batch.Flush();
  ASSERT_EQ(a.record.Pieces(), 2u);
  ASSERT_EQ(b.record.Pieces(), 5u);
  EXPECT_TRUE(a.record.SamePiece(1, b.record, 1)) << "the same sprite elsewhere in a batch";
  EXPECT_FALSE(a.record.SamePiece(1, b.record, 2)) << "moved a quarter pixel";
  EXPECT_FALSE(a.record.SamePiece(1, b.record, 3)) << "another alpha";
  EXPECT_FALSE(a.record.SamePiece(1, b.record, 4)) << "another texture";
  EXPECT_FALSE(a.record.SamePiece(1, b.record, 0)) << "a line";
  Recorded fills;
  fills.batch.Rect(0, 0, 100, 100, 0x505050, 255, true);
  fills.batch.Rect(0, 0, 100, 100, 0x505050, 200, true);
  fills.batch.Flush();
  EXPECT_TRUE(fills.record.SamePiece(0, fills.record, 0));
  EXPECT_FALSE(fills.record.SamePiece(0, fills.record, 1)) << "a fill at another alpha";
}

// Replayed within a rectangle, a batch keeps only the pieces that may touch
// it, in order, and hands on only their vertices (a renderer works through
// all it is given); a batch with none is left out, a fill that misses it too.
TEST(EngineFrame, ReplayWithinARectangleKeepsThePiecesThatMeetIt) {
  Recorded f;
  f.batch.Rect(0, 0, 100, 100, 0x505050, 255, true);
  for (int i = 0; i < 4; i++) f.batch.Sprite(&texA, 64, 64, 100.0f * i, 0, 10, 10, 0, nullptr, 0xFFFFFF, 255, true);
  f.batch.Flush();
  f.batch.Sprite(&texB, 64, 64, 300, 200, 10, 10, 0, nullptr, 0xFFFFFF, 255, true);
  f.batch.Flush();
  struct Case {
    SDL_Rect clip;
    // Each batch by its vertices handed on and its quads' first corners.
    std::vector<std::string> out;
  } cases[] = {
      // Around the second sprite only: the fill misses, one quad of the first batch.
      {{105, 0, 20, 20}, {"4: 100,0"}},
      // The fill's corner and the first sprite; the quads in order.
      {{0, 0, 120, 20}, {"fill", "8: 0,0 100,0"}},
      // All of the first batch: handed on as it is.
      {{0, 0, 400, 20}, {"fill", "16: 0,0 100,0 200,0 300,0"}},
      {{295, 195, 20, 20}, {"4: 300,200"}},
      {{600, 600, 10, 10}, {}},
  };
  for (const Case& c : cases) {
    ZglFrameRecord::Scratch scratch;
    std::vector<std::string> out;
    f.record.ReplayWithin(
        c.clip, scratch,
        [&](void*, bool, const SDL_Vertex* v, int nv, const int* idx, int ni) {
          std::string s = std::to_string(nv) + ":";
          for (int k = 0; k < ni; k += 6)
            s += " " + std::to_string(static_cast<int>(v[idx[k]].position.x)) + "," +
                 std::to_string(static_cast<int>(v[idx[k]].position.y));
          out.push_back(s);
        },
        [&](const SDL_FRect&, SDL_Color) { out.push_back("fill"); });
    EXPECT_EQ(out, c.out) << c.clip.x << "," << c.clip.y;
  }
}
