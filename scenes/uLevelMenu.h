// The level list: a file picker with one round button per level file, and a
// close button. It shows the entries and reports the one clicked; what the
// choice leads to (saving, opening) is its user's business.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "scenes/uLevelPreview.h"
#include "scenes/uMenuButton.h"
#include "toolkit/uMeForm.h"

class TMap;
class TProgress;
struct TLevelPage;

struct TLevel {
  std::string FileName;  // without the directory, e.g. 1003.map
  std::string Caption;
  // The "+" entry of save mode: a file made anew, which never replaces one.
  bool NewFile = false;
  // False for a name that cannot name a file of the level folder (one with a
  // backslash, say): its entry is shown disabled and never chosen.
  bool Usable = true;
};

class TLevelMenu : public TMeForm {
 public:
  // The form's virtual-constructor signature: built through FormClass<TLevelMenu>.
  TLevelMenu(int32_t X, int32_t Y, uint8_t Alpha, tScene* Owner);
  ~TLevelMenu() override;
  TLevelMenu(const TLevelMenu&) = delete;
  TLevelMenu& operator=(const TLevelMenu&) = delete;

  // Rescans the level folder, rebuilds every button and shows the list for
  // the level Map, to save it (SaveMode) or to open a file into it.
  void Show(TMap* Map, bool SaveMode);
  // The buttons, then the preview of the level entry under the mouse.
  void Draw() override;
  // The buttons and the paging keys (PageUp, PageDown, Home, End); then the
  // page a page button or key asked for.
  bool Update(int32_t MouseX, int32_t MouseY) override;
  // A click on entry Index: reported through OnChosen. A choice nobody hears,
  // or made while the list was shown for no level, only closes the list.
  void Choose(int32_t Index);

  // Steps of Show.
  void ScanFiles();
  void AddLevel(const std::string& Name);
  void AddNewSlot();
  void BuildButtons();

  // Where a chosen entry goes. The list stays on screen meanwhile: what the
  // choice leads to closes it, at once or after a question about it.
  std::function<void(const TLevel& Entry)> OnChosen;

  std::vector<TLevel> Levels;
  TShapeCircle* LevelShape;
  TShapeRect* CloseShape;
  TMeFormDrawRect* LevelDrawRect;
  TMeFormDrawRect* CloseDrawRect;
  TMap* Map = nullptr;
  bool SaveMode = false;
  // The page shown, and the one a page button asked for (uLevelPages).
  int32_t Page = 0, NextPage = 0;
  // One for each level file of the list, made by Show (uLevelPreview).
  std::vector<TLevelPreview> Previews;
  // Which levels are solved: their entries and previews say so. Not owned; may be nullptr.
  const TProgress* Progress = nullptr;
  bool IsSolved(int32_t Index) const;
  // The proofs of the levels' stored solutions, as far as they are known:
  // previews say how each stands. Not owned; may be nullptr.
  const TProofCache* Proofs = nullptr;
  // The preview of the entry under the mouse, or nullptr.
  const TLevelPreview* HoveredPreview() const;

 private:
  // With more than one page: the page buttons on the close button's row (y
  // relative to the list), back and next beside it, first and last outside
  // them; at the first and the last page the buttons that would lead out of
  // the list are disabled.
  void AddPageButtons(const TLevelPage& page, int32_t y);
  void DrawHoveredPreview() const;
};

class TButtonLM : public TMeFormObject {
 public:
  using TMeFormObject::TMeFormObject;
  // Chooses the entry.
  void Click() override;
  // The base drawing and the caption; a solved level's entry also gets a tick mark.
  void Draw(int32_t DX, int32_t DY, uint8_t Alpha) override;

  int32_t Index = 0;
  std::string Caption;
};

// A button that asks the list for the page Step away (-1 or +1, or
// kTurnToEnd either way for the first or the last page). The list turns the
// page once its update is over, since turning rebuilds every button, this one
// included.
class TButtonLMPage : public TButtonEM {
 public:
  using TButtonEM::TButtonEM;
  void Click() override;

  int32_t Step = 1;
};
