#include "scenes/uLevelPages.h"

#include <algorithm>

#include "scenes/uLevelMenu.h"

TLevelPage LevelPage(size_t entries, int32_t page) {
  TLevelPage p;
  p.Pages = entries <= kLevelsPerPage ? 1 : static_cast<int32_t>((entries + kLevelsPerPage - 1) / kLevelsPerPage);
  p.Page = std::clamp(page, 0, p.Pages - 1);
  p.First = static_cast<size_t>(p.Page) * kLevelsPerPage;
  p.Count = std::min(kLevelsPerPage, entries - p.First);
  return p;
}

void AddPageButtons(TLevelMenu* menu, const TLevelPage& page, int32_t y) {
  if (page.Pages < 2) return;
  TButtonLMPage* back = new TButtonLMPage(-kPageButtonX, y, menu->CloseShape, menu->CloseDrawRect, menu);
  back->Caption = "< Назад";
  back->Step = -1;
  back->Enabled = page.Page > 0;
  TButtonLMPage* next = new TButtonLMPage(kPageButtonX, y, menu->CloseShape, menu->CloseDrawRect, menu);
  next->Caption = "Далее >";
  next->Step = 1;
  next->Enabled = page.Page + 1 < page.Pages;
}

void TButtonLMPage::Click() {
  if (TLevelMenu* menu = dynamic_cast<TLevelMenu*>(Form)) menu->NextPage = menu->Page + Step;
}
