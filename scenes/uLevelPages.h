// The level list in pages, for when its entries do not fit on the screen:
// which entries a page shows, and where the close and page buttons stand.
#pragma once

#include <cstddef>
#include <cstdint>

// Six rows of five: a seventh row would lie below the window.
constexpr size_t kLevelsPerPage = 30;

struct TLevelPage {
  int32_t Page = 0;    // from 0, within the pages there are
  int32_t Pages = 1;   // 1 when every entry fits
  size_t First = 0;    // the page's first entry, an index into the list
  size_t Count = 0;    // entries on the page
};

// Page `page` of a list of `entries`; a page number outside the list's pages
// gives the nearest one.
TLevelPage LevelPage(size_t entries, int32_t page);

// The close button's y, relative to the list's origin, when the list has
// pages: where a full page puts it, the same on every page.
constexpr int32_t kPagedCloseY = static_cast<int32_t>(kLevelsPerPage / 5 - 1) * 84 + 128 + 80;
// The page buttons' x either side of the close button, relative to the list:
// back and next, then first and last further out.
constexpr int32_t kPageButtonX = 184;
constexpr int32_t kEndPageButtonX = 368;
// A turn this many pages either way reaches the first or the last page, since
// a page outside the list gives the nearest one.
constexpr int32_t kTurnToEnd = 1 << 30;
