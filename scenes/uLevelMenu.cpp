/*
 * Runs the level list form. Show scans the folder into Levels, adds the save slot in save mode,
 * lays out the current page's buttons and reads one preview per file. Buttons only record a choice
 * or a page request: Choose passes a copy of the entry to OnChosen. A page turn waits for Update,
 * which rebuilds the buttons only after the base update has finished with them. Levels, Previews
 * and the buttons' Index share one numbering, with the "+" slot last and without a preview.
 */
#include "scenes/uLevelMenu.h"

#include "level/uLevelFolder.h"
#include "level/uProgress.h"
#include "scenes/uLevelPages.h"
#include "shell/uZenGL.h"

namespace {

// The page the paging keys ask for from page, or page itself.
int32_t PageFromKeys(int32_t page) {
  // Home and End ask for a page far beyond either end, and LevelPage then clamps it to the first
  // or the last page.
  if (key_Press(K_HOME)) return page - kTurnToEnd;
  if (key_Press(K_END)) return page + kTurnToEnd;
  // These repeat while held, as turning page after page should.
  if (key_Repeat(K_PAGEUP)) return page - 1;
  if (key_Repeat(K_PAGEDOWN)) return page + 1;
  return page;
}

}  // namespace

namespace {

constexpr int32_t kTickOffset = 23;

}  // namespace

TLevelMenu::TLevelMenu(int32_t X, int32_t Y, uint8_t Alpha, tScene* Owner) : TMeForm(X, Y, Alpha, Owner) {
  LevelShape = new TShapeCircle(64);
  CloseShape = new TShapeRect(162, 30);
  LevelDrawRect = new TMeFormDrawRect(PanelTexture, 128, 128);
  for (int i = 0; i < 4; i++) LevelDrawRect->AddFrame(128 * i, 320);
  CloseDrawRect = NewWideButtonLook();
}

TLevelMenu::~TLevelMenu() {
  FreeObjects();
  delete LevelShape;
  delete CloseShape;
  delete LevelDrawRect;
  delete CloseDrawRect;
}

void TLevelMenu::Show(TMap* AMap, bool ASaveMode) {
  ScanFiles();
  SaveMode = ASaveMode;
  if (SaveMode) AddNewSlot();
  Page = NextPage = 0;
  BuildButtons();
  Map = AMap;
  Visible = true;
  // The "+" entry of save mode has no file to preview.
  std::vector<std::string> files;
  // The slot is the last entry, so Previews[i] matches Levels[i] for every file.
  for (size_t i = 0; i < Levels.size() - (SaveMode ? 1 : 0); i++) files.push_back(Levels[i].FileName);
  Previews = ReadLevelPreviews(files);
}

void TLevelMenu::Draw() {
  TMeForm::Draw();
  DrawHoveredPreview();
}

bool TLevelMenu::Update(int32_t MouseX, int32_t MouseY) {
  const bool hit = TMeForm::Update(MouseX, MouseY);
  // A page button clicked during the base update has already set NextPage; the keys are read only
  // when no turn is pending.
  if (NextPage == Page) NextPage = PageFromKeys(Page);
  // Clamped here, so a request past either end lands on the nearest page and rebuilds nothing when
  // that page is already shown.
  NextPage = LevelPage(Levels.size(), NextPage).Page;
  if (NextPage != Page) {
    Page = NextPage;
    BuildButtons();
  }
  return hit;
}

void TLevelMenu::Choose(int32_t Index) {
  if (OnChosen && Map && Index >= 0 && static_cast<size_t>(Index) < Levels.size() &&
      Levels[static_cast<size_t>(Index)].Usable) {
    // A copy: what the choice leads to may show the list again.
    const TLevel entry = Levels[static_cast<size_t>(Index)];
    OnChosen(entry);
    return;
  }
  Visible = false;
}

void TLevelMenu::ScanFiles() {
  Levels.clear();
  for (const std::string& name : ListLevelEntries()) AddLevel(name);
}

void TLevelMenu::AddLevel(const std::string& Name) {
  TLevel level;
  level.FileName = Name;
  level.Caption = LevelCaption(Name);
  level.Usable = UsableLevelName(Name);
  Levels.push_back(level);
}

void TLevelMenu::AddNewSlot() {
  size_t n = Levels.size();
  // Starts past the entry count and steps up on each clash: with three files, 1004.map and
  // 1005.map among them, k goes 1004, 1005, 1006.
  int k = static_cast<int>(n) + 1001;
  // Passes until one finds no clash; the number only ever goes up.
  bool clash = true;
  while (clash) {
    clash = false;
    for (size_t i = 0; i < n; i++) {
      if (Levels[i].FileName == std::to_string(k) + ".map") {
        k++;
        clash = true;
      }
    }
  }
  // In this field order NewFile is true, and Usable keeps its default of true.
  Levels.push_back(TLevel{std::to_string(k) + ".map", "+", true});
}

void TLevelMenu::BuildButtons() {
  FreeObjects();
  // Each page is laid out as the first entries of a list that fits.
  const TLevelPage page = LevelPage(Levels.size(), Page);
  Page = NextPage = page.Page;
  int32_t y = 128;
  for (size_t i = 1; i <= page.Count; i++) {
    int32_t row = static_cast<int32_t>((i - 1) / 5);
    // column runs 1 to 5, so x is -168, -84, 0, 84 or 168; entry 7 of a page lands at row 1,
    // column 2, which gives x -84 and y 212.
    int32_t column = static_cast<int32_t>(i) - 5 * row;
    int32_t x = column * 84 - 252;
    y = row * 84 + 128;
    TButtonLM* b = new TButtonLM(x, y, LevelShape, LevelDrawRect, this);
    b->Index = static_cast<int32_t>(page.First + i - 1);
    b->Caption = Levels[page.First + i - 1].Caption;
    b->Enabled = Levels[page.First + i - 1].Usable;
  }
  // On a single page the close button sits 80 below the last row, at 208 when the list is empty;
  // with pages it keeps one y on every page.
  const int32_t closeY = page.Pages > 1 ? kPagedCloseY : y + 80;
  TButtonEMClose* close = new TButtonEMClose(0, closeY, CloseShape, CloseDrawRect, this);
  close->Caption = "Закрыть";
  AddPageButtons(page, closeY);
}

void TLevelMenu::AddPageButtons(const TLevelPage& page, int32_t y) {
  if (page.Pages < 2) return;
  struct TTurn {
    int32_t X, Step;
    const char* Caption;
  };
  const bool first = page.Page == 0, last = page.Page + 1 == page.Pages;
  for (const TTurn& t : {TTurn{-kEndPageButtonX, -kTurnToEnd, "<< Первая"}, TTurn{-kPageButtonX, -1, "< Назад"},
                         TTurn{kPageButtonX, 1, "Далее >"}, TTurn{kEndPageButtonX, kTurnToEnd, "Последняя >>"}}) {
    TButtonLMPage* b = new TButtonLMPage(t.X, y, CloseShape, CloseDrawRect, this);
    b->Caption = t.Caption;
    b->Step = t.Step;
    // First and back are disabled on the first page, next and last on the last one.
    b->Enabled = t.Step < 0 ? !first : !last;
  }
}

const TLevelPreview* TLevelMenu::HoveredPreview() const {
  for (const TMeFormObject* o : Objects) {
    const TButtonLM* b = dynamic_cast<const TButtonLM*>(o);
    // Only the first hovered button counts; the save slot's index is past the end of Previews, so
    // it gives nullptr.
    if (!b || !b->Visible || !b->Hover || b->Index < 0) continue;
    return static_cast<size_t>(b->Index) < Previews.size() ? &Previews[static_cast<size_t>(b->Index)] : nullptr;
  }
  return nullptr;
}

void TLevelMenu::DrawHoveredPreview() const {
  const TLevelPreview* preview = HoveredPreview();
  if (!preview) return;
  // The pointer's offset in Previews is also the entry's index in Levels.
  const int32_t index = static_cast<int32_t>(preview - Previews.data());
  TProofState proof = TProofState::NoSolution;
  // NoSolution when the level stores no solution; Unknown when there is no proof cache to ask.
  if (preview->HasSolution && preview->Bytes) proof = Proofs ? Proofs->Lookup(*preview->Bytes) : TProofState::Unknown;
  DrawLevelPreview(*preview, IsSolved(index), proof);
}

void TButtonLM::Click() {
  if (TLevelMenu* menu = dynamic_cast<TLevelMenu*>(Form)) menu->Choose(Index);
}

bool TLevelMenu::IsSolved(int32_t Index) const {
  if (!Progress || Index < 0 || static_cast<size_t>(Index) >= Levels.size()) return false;
  // The "+" entry of save mode names no file yet.
  if (SaveMode && static_cast<size_t>(Index) + 1 == Levels.size()) return false;
  return Progress->IsSolved(Levels[static_cast<size_t>(Index)].FileName);
}

void TButtonLM::Draw(int32_t DX, int32_t DY, uint8_t Alpha) {
  TMeFormObject::Draw(DX, DY, Alpha);
  DrawCaption(Caption, X + DX, Y + DY, Alpha);
  const TLevelMenu* menu = dynamic_cast<const TLevelMenu*>(Form);
  // At the top right of the round button, clear of its caption.
  if (menu && menu->IsSolved(Index))
    DrawSolvedTick(static_cast<float>(X + DX + kTickOffset), static_cast<float>(Y + DY - kTickOffset), Alpha);
}

void TButtonLMPage::Click() {
  // Only records the request; Update turns the page after the base update returns.
  if (TLevelMenu* menu = dynamic_cast<TLevelMenu*>(Form)) menu->NextPage = menu->Page + Step;
}
