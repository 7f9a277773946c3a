/*
 * Splits a list into pages of kLevelsPerPage and clamps the page asked for: 61 entries give 3
 * pages, the last holding entry 60 alone.
 */
#include "scenes/uLevelPages.h"

#include <algorithm>

TLevelPage LevelPage(size_t entries, int32_t page) {
  TLevelPage p;
  p.Pages = entries <= kLevelsPerPage ? 1 : static_cast<int32_t>((entries + kLevelsPerPage - 1) / kLevelsPerPage);
  p.Page = std::clamp(page, 0, p.Pages - 1);
  p.First = static_cast<size_t>(p.Page) * kLevelsPerPage;
  p.Count = std::min(kLevelsPerPage, entries - p.First);
  return p;
}
