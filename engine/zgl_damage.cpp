/*
 * Keeps a picture's damage as a grid of tiles, turns it into rectangles, checks saved pixels
 * against the picture, and diffs two frame records piece by piece. Reset sizes the grid and must
 * come before Add. Add marks tiles, Rects merges them through Collect, and Area sums whatever the
 * last Rects produced. zglDiffFrames feeds Add with the bounds of every unmatched piece.
 * zglSaveRects and zglSameRects walk the rectangles in the same order, so Saved matches only when
 * compared against the same Rects.
 */
#include "zgl_damage.h"

#include <algorithm>
#include <cstring>

void ZglDamage::Reset(int W, int H) {
  w_ = std::max(W, 0);
  h_ = std::max(H, 0);
  // Rounds up, so a partial tile still counts: a 100-pixel-wide picture has (100 + 15) / 16 = 7
  // columns.
  cols_ = (w_ + kTile - 1) / kTile;
  rows_ = (h_ + kTile - 1) / kTile;
  tiles_.assign(static_cast<size_t>(cols_) * rows_, 0);
  rects_.clear();
  any_ = false;
}

void ZglDamage::Add(const SDL_Rect& R) {
  // Pixels [x0, x1) x [y0, y1) on the picture, in 64 bits: bounds may be far off.
  const long long x0 = std::max<long long>(R.x, 0), y0 = std::max<long long>(R.y, 0);
  const long long x1 = std::min<long long>(static_cast<long long>(R.x) + R.w, w_);
  const long long y1 = std::min<long long>(static_cast<long long>(R.y) + R.h, h_);
  if (x0 >= x1 || y0 >= y1) return;
  // x1 is exclusive, so the last column comes from x1 - 1: a span ending at x1 = 32 marks columns
  // 0 and 1, not 2.
  const int c0 = static_cast<int>(x0 / kTile), c1 = static_cast<int>((x1 - 1) / kTile);
  const int r0 = static_cast<int>(y0 / kTile), r1 = static_cast<int>((y1 - 1) / kTile);
  for (int r = r0; r <= r1; r++) std::fill_n(&tiles_[static_cast<size_t>(r) * cols_ + c0], c1 - c0 + 1, uint8_t{1});
  any_ = true;
}

// Scans tile rows top to bottom. open_ holds indices into rects_ of the rectangles that reached
// the row above, and only those may grow down into this row. With WholeRows each row gives at most
// one span, from its first to its last damaged column, gaps included.
void ZglDamage::Collect(bool WholeRows) {
  rects_.clear();
  open_.clear();
  for (int r = 0; r < rows_; r++) {
    nextOpen_.clear();
    const uint8_t* row = &tiles_[static_cast<size_t>(r) * cols_];
    // A row with no damaged tile keeps last at -1, so the WholeRows loop breaks at once.
    int first = cols_, last = -1;
    if (WholeRows) {
      for (int c = 0; c < cols_; c++)
        if (row[c]) first = std::min(first, c), last = c;
    }
    for (int c = 0; c < cols_;) {
      int c0, c1;
      if (WholeRows) {
        if (last < 0) break;
        c0 = first;
        c1 = last + 1;
      } else {
        if (!row[c]) {
          c++;
          continue;
        }
        c0 = c;
        while (c < cols_ && row[c]) c++;
        c1 = c;
      }
      // Clipped to the picture: on a 100-pixel-wide picture, column 6 gives x = 96 and w = 4.
      const int x = c0 * kTile, w = std::min(c1 * kTile, w_) - x;
      const int y = r * kTile, h = std::min((r + 1) * kTile, h_) - y;
      // The same columns as a rectangle ending just above: it grows down.
      auto up = std::find_if(open_.begin(), open_.end(),
                             [&](size_t i) { return rects_[i].x == x && rects_[i].w == w; });
      // A match needs the same x and w, so a grown rectangle stays a true rectangle and never
      // overlaps another.
      if (up != open_.end()) {
        rects_[*up].h += h;
        nextOpen_.push_back(*up);
      } else {
        rects_.push_back(SDL_Rect{x, y, w, h});
        nextOpen_.push_back(rects_.size() - 1);
      }
      if (WholeRows) break;
    }
    // Rectangles not continued on this row drop out of open_ and can no longer grow.
    open_.swap(nextOpen_);
  }
}

const std::vector<SDL_Rect>& ZglDamage::Rects() {
  Collect(false);
  // Too many runs: rects_ is rebuilt with one span per row of tiles.
  if (rects_.size() > kMaxRects) Collect(true);
  return rects_;
}

long ZglDamage::Area() const {
  long area = 0;
  // Widened to long before multiplying, so a large w times h does not overflow int.
  for (const SDL_Rect& r : rects_) area += static_cast<long>(r.w) * r.h;
  return area;
}

void zglSaveRects(const uint32_t* Pixels, int Pitch, const std::vector<SDL_Rect>& Rects, std::vector<uint32_t>& Out) {
  Out.clear();
  for (const SDL_Rect& r : Rects)
    for (int y = r.y; y < r.y + r.h; y++) {
      // Pitch counts pixels, not bytes; the product is taken in long.
      const uint32_t* row = Pixels + static_cast<long>(y) * Pitch + r.x;
      Out.insert(Out.end(), row, row + r.w);
    }
}

bool zglSameRects(const uint32_t* Pixels, int Pitch, const std::vector<SDL_Rect>& Rects,
                  const std::vector<uint32_t>& Saved) {
  size_t at = 0;
  for (const SDL_Rect& r : Rects)
    for (int y = r.y; y < r.y + r.h; y++) {
      // A Saved that is too short fails before memcmp could read past its end.
      if (at + static_cast<size_t>(r.w) > Saved.size()) return false;
      // 4 bytes per 32-bit pixel.
      if (memcmp(Pixels + static_cast<long>(y) * Pitch + r.x, &Saved[at], static_cast<size_t>(r.w) * 4) != 0)
        return false;
      at += static_cast<size_t>(r.w);
    }
  // A Saved with pixels left over is also a mismatch.
  return at == Saved.size();
}

namespace {

// How far ahead a run of pieces that came or went is looked for.
constexpr size_t kRealign = 16;

}  // namespace

void zglDiffFrames(const ZglFrameRecord& Shown, const ZglFrameRecord& Next, ZglDamage& Damage) {
  // Equal records damage nothing, and no piece bounds are worked out.
  if (Shown == Next) return;
  const size_t n = Shown.Pieces(), m = Next.Pieces();
  auto same = [&](size_t i, size_t j) { return Shown.SamePiece(i, Next, j); };
  auto gone = [&](size_t i) { Damage.Add(Shown.PieceBounds(i)); };
  auto come = [&](size_t j) { Damage.Add(Next.PieceBounds(j)); };

  size_t head = 0;
  while (head < n && head < m && same(head, head)) head++;
  size_t tail = 0;
  while (tail < n - head && tail < m - head && same(n - 1 - tail, m - 1 - tail)) tail++;
  size_t i = head, j = head;
  const size_t iEnd = n - tail, jEnd = m - tail;
  // With equal counts in the middle, each mismatch is taken as one piece changed in place, and
  // realignment is skipped.
  const bool pairwise = iEnd - i == jEnd - j;
  while (i < iEnd && j < jEnd) {
    if (same(i, j)) {
      i++, j++;
      continue;
    }
    // Realign: d pieces changed in place, gone, or come, whichever finds a
    // match first.
    size_t skipOld = 1, skipNew = 1;
    if (!pairwise) {
      // Example: old A B C D, new A X B Y D gives head 1 and tail 1. At B against X, d = 1 finds B
      // at j + 1, so X came. B then matches B. At C against Y nothing lies ahead, so the defaults
      // mark C gone and Y come.
      for (size_t d = 1; d <= kRealign; d++) {
        if (i + d < iEnd && j + d < jEnd && same(i + d, j + d)) {
          skipOld = skipNew = d;
          break;
        }
        if (i + d < iEnd && same(i + d, j)) {
          skipOld = d, skipNew = 0;
          break;
        }
        if (j + d < jEnd && same(i, j + d)) {
          skipNew = d, skipOld = 0;
          break;
        }
      }
    }
    // A changed piece damages both where it was and where it is now.
    for (size_t k = 0; k < skipOld; k++) gone(i + k);
    for (size_t k = 0; k < skipNew; k++) come(j + k);
    i += skipOld;
    j += skipNew;
  }
  // Whatever one side has past the other's end came or went.
  for (; i < iEnd; i++) gone(i);
  for (; j < jEnd; j++) come(j);
}
