// The recorded frame: replayed in order, each command once, and compared
// exactly, so that a frame is kept on screen only when it would look the same.
#include <gtest/gtest.h>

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
