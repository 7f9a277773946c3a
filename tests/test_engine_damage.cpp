// The damage between the frame on screen and the next: the pixels of every
// piece that differs, old place and new, as a few disjoint rectangles; and
// nothing where the two frames are drawn by the same pieces.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/zgl_damage.h"

namespace {

constexpr int kW = 640, kH = 480, kTile = ZglDamage::kTile;

bool Inside(const SDL_Rect& r, int x, int y) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; }

// Which pixels the rectangles cover, each checked to lie on the picture and
// to overlap no other.
std::vector<int> Coverage(const std::vector<SDL_Rect>& rects) {
  std::vector<int> covered(static_cast<size_t>(kW) * kH, 0);
  for (const SDL_Rect& r : rects) {
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && r.x + r.w <= kW && r.y + r.h <= kH)
        << r.x << "," << r.y << " " << r.w << "x" << r.h;
    for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, kH); y++)
      for (int x = std::max(r.x, 0); x < std::min(r.x + r.w, kW); x++) covered[static_cast<size_t>(y) * kW + x]++;
  }
  for (int c : covered) EXPECT_LE(c, 1) << "rectangles overlap";
  return covered;
}

}  // namespace

// The rectangles cover every pixel of every tile a damaged rectangle meets,
// and, as long as they are few, nothing else.
TEST(EngineDamage, RectanglesCoverTheDamagedTilesOnly) {
  struct Case {
    const char* what;
    std::vector<SDL_Rect> added;
    size_t rects;  // how many come out
  } cases[] = {
      {"nothing", {}, 0},
      {"inside one tile", {{20, 20, 3, 3}}, 1},
      {"across four tiles", {{30, 30, 4, 4}}, 1},
      {"two apart", {{0, 0, 5, 5}, {300, 300, 5, 5}}, 2},
      // An L: the long bar, then the foot below it, a rectangle of its own.
      {"an L", {{0, 0, 100, 40}, {0, 40, 20, 40}}, 2},
      {"partly off the picture", {{-50, -50, 60, 60}, {630, 470, 100, 100}}, 2},
      {"the whole picture", {{0, 0, kW, kH}}, 1},
      {"far off it", {{5000, 5000, 10, 10}, {-100, 0, 50, 10}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZglDamage damage;
    damage.Reset(kW, kH);
    for (const SDL_Rect& r : c.added) damage.Add(r);
    const std::vector<SDL_Rect>& rects = damage.Rects();
    EXPECT_EQ(rects.size(), c.rects);
    EXPECT_EQ(damage.Empty(), c.rects == 0);
    const std::vector<int> covered = Coverage(rects);
    long area = 0;
    for (int y = 0; y < kH; y++)
      for (int x = 0; x < kW; x++) {
        bool damaged = false;
        for (const SDL_Rect& r : c.added)
          // The tile of (x, y) meets r.
          damaged = damaged || (r.x < (x / kTile + 1) * kTile && x / kTile * kTile < r.x + r.w &&
                                r.y < (y / kTile + 1) * kTile && y / kTile * kTile < r.y + r.h);
        EXPECT_EQ(covered[static_cast<size_t>(y) * kW + x], damaged ? 1 : 0) << x << "," << y;
        area += damaged;
        if (::testing::Test::HasFailure()) return;
      }
    EXPECT_EQ(damage.Area(), area);
  }
}

// A picture of a size that is no multiple of the tile: the last tiles are cut
// to it. Scattered damage beyond the limit becomes one span a row of tiles:
// still disjoint, still covering every damaged tile.
TEST(EngineDamage, EdgesAreCutAndScatteredDamageStaysFewRectangles) {
  ZglDamage damage;
  damage.Reset(100, 50);
  damage.Add(SDL_Rect{97, 49, 10, 10});
  ASSERT_EQ(damage.Rects().size(), 1u);
  const SDL_Rect r = damage.Rects()[0];
  EXPECT_EQ((std::vector<int>{r.x, r.y, r.w, r.h}), (std::vector<int>{96, 48, 4, 2}));

  damage.Reset(kW, kH);
  std::vector<SDL_Rect> dots;
  for (int y = 0; y < kH; y += 2 * kTile)
    for (int x = (y / (2 * kTile)) % 2 * kTile; x < kW; x += 2 * kTile) dots.push_back({x + 3, y + 3, 2, 2});
  for (const SDL_Rect& d : dots) damage.Add(d);
  const std::vector<SDL_Rect>& rects = damage.Rects();
  EXPECT_LE(rects.size(), ZglDamage::kMaxRects);
  const std::vector<int> covered = Coverage(rects);
  for (const SDL_Rect& d : dots) EXPECT_EQ(covered[static_cast<size_t>(d.y) * kW + d.x], 1) << d.x << "," << d.y;
}

namespace {

int texA = 0, texB = 0;  // stand-in textures: only their addresses matter

// A frame recorded as the engine records one.
struct Frame {
  ZglFrameRecord record;
  ZglBatcher batch{[this](void* t, bool blend, const SDL_Vertex* v, int nv, const int* idx, int ni) {
                     record.Geometry(t, blend, v, nv, idx, ni, batch.Items().data(),
                                     static_cast<int>(batch.Items().size()));
                   },
                   [this](const SDL_FRect& r, SDL_Color c) { record.Solid(r, c); }};
};

// A scene: a background, a row of ten 10 px sprites 60 px apart at y 200,
// a line and some text-like glyphs; Change alters it.
using Change = std::function<void(ZglBatcher&, int sprite, float& x, float& y, void*& texture)>;
void Scene(Frame& f, const Change& change) {
  f.batch.Rect(0, 0, kW, kH, 0x505050, 255, true);
  for (int i = 0; i < 10; i++) {
    float x = 20.0f + 60 * i, y = 200;
    void* texture = &texA;
    if (change) change(f.batch, i, x, y, texture);
    if (texture) f.batch.Sprite(texture, 64, 64, x, y, 10, 10, 0, nullptr, 0xFFFFFF, 255, true);
  }
  f.batch.Line(10, 400, 600, 400, 0xFF0000, 255, false);
  f.batch.Flush();
}

bool Damaged(ZglDamage& d, int x, int y) {
  for (const SDL_Rect& r : d.Rects())
    if (Inside(r, x, y)) return true;
  return false;
}

}  // namespace

// What differs is damaged where it was and where it is; what does not,
// nowhere, whether pieces changed in place, came, or went before it.
TEST(EngineDamage, DiffDamagesWhatDiffersOldPlaceAndNew) {
  struct Case {
    const char* what;
    Change change;
    std::vector<SDL_Point> damaged, untouched;
  } cases[] = {
      {"nothing changed", nullptr, {}, {{25, 205}, {300, 400}, {5, 5}}},
      {"the fourth sprite moved down",
       [](ZglBatcher&, int i, float&, float& y, void*&) { y += i == 3 ? 100 : 0; },
       {{205, 205}, {205, 305}},
       {{25, 205}, {265, 205}, {565, 205}, {300, 400}}},
      {"the fourth sprite in another texture",
       [](ZglBatcher&, int i, float&, float&, void*& t) { t = i == 3 ? static_cast<void*>(&texB) : t; },
       {{205, 205}},
       {{145, 205}, {265, 205}}},
      {"the third sprite gone",
       [](ZglBatcher&, int i, float&, float&, void*& t) { t = i == 2 ? nullptr : t; },
       {{145, 205}},
       {{85, 205}, {205, 205}, {565, 205}, {300, 400}}},
      {"a sprite come before the sixth",
       [](ZglBatcher& b, int i, float&, float&, void*&) {
         if (i == 5) b.Sprite(&texB, 64, 64, 300, 100, 10, 10, 0, nullptr, 0xFFFFFF, 255, true);
       },
       {{305, 105}},
       {{265, 205}, {325, 205}, {565, 205}, {300, 400}}},
      {"a sprite gone and two moved",
       [](ZglBatcher&, int i, float& x, float&, void*& t) {
         if (i == 1) t = nullptr;
         if (i == 4 || i == 8) x += 5;
       },
       {{85, 205}, {265, 205}, {505, 205}},
       {{25, 205}, {145, 205}, {565, 205}, {300, 400}}},
      {"every sprite moved",
       [](ZglBatcher&, int, float&, float& y, void*&) { y += 1; },
       {{25, 205}, {565, 205}},
       {{300, 400}, {25, 100}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Frame shown, next;
    Scene(shown, nullptr);
    Scene(next, c.change);
    ZglDamage damage;
    damage.Reset(kW, kH);
    zglDiffFrames(shown.record, next.record, damage);
    EXPECT_EQ(damage.Empty(), c.damaged.empty());
    for (const SDL_Point& p : c.damaged) EXPECT_TRUE(Damaged(damage, p.x, p.y)) << p.x << "," << p.y;
    for (const SDL_Point& p : c.untouched) EXPECT_FALSE(Damaged(damage, p.x, p.y)) << p.x << "," << p.y;
  }
}

// A fill that changes colour damages all it covers; the first frame, against
// nothing, damages all that is drawn.
TEST(EngineDamage, FillsAndAFirstFrame) {
  Frame shown, next, none;
  Scene(shown, nullptr);
  next.batch.Rect(0, 0, kW, kH, 0x505051, 255, true);
  next.batch.Flush();
  ZglDamage damage;
  damage.Reset(kW, kH);
  zglDiffFrames(shown.record, next.record, damage);
  damage.Rects();
  EXPECT_EQ(damage.Area(), long{kW} * kH);
  damage.Reset(kW, kH);
  zglDiffFrames(none.record, shown.record, damage);
  damage.Rects();
  EXPECT_EQ(damage.Area(), long{kW} * kH);
}

// The damage's pixels saved before it is drawn again tell whether it came out
// as it was: any pixel inside that changed says no, one outside does not count.
TEST(EngineDamage, SavedRectanglesTellWhetherTheyChanged) {
  constexpr int h = 40, pitch = 70;  // 64 pixels a row, with padding after them
  std::vector<uint32_t> picture(static_cast<size_t>(pitch) * h);
  for (size_t i = 0; i < picture.size(); i++) picture[i] = static_cast<uint32_t>(i * 2654435761u);
  const std::vector<SDL_Rect> rects = {{0, 0, 16, 16}, {32, 16, 32, 8}, {48, 32, 16, 8}};
  std::vector<uint32_t> saved;
  zglSaveRects(picture.data(), pitch, rects, saved);
  EXPECT_EQ(saved.size(), 16u * 16 + 32 * 8 + 16 * 8);
  EXPECT_TRUE(zglSameRects(picture.data(), pitch, rects, saved));
  struct Case {
    int x, y;
    bool inside;
  } cases[] = {{0, 0, true}, {15, 15, true}, {63, 23, true}, {48, 39, true},
               {16, 0, false}, {31, 20, false}, {40, 30, false}, {65, 5, false}};  // (65, 5): the padding
  for (const Case& c : cases) {
    std::vector<uint32_t> changed = picture;
    changed[static_cast<size_t>(c.y) * pitch + c.x] ^= 1;
    EXPECT_EQ(zglSameRects(changed.data(), pitch, rects, saved), !c.inside) << c.x << "," << c.y;
  }
  // Other rectangles than those saved are not the same.
  EXPECT_FALSE(zglSameRects(picture.data(), pitch, {{0, 0, 16, 16}}, saved));
}
