/*
 * Builds the editor's forms, tool prototypes and widgets from the layout constants. Every shape
 * and picture it creates goes to the editor's Shapes or Pictures list through Keep.
 * BuildEditorLayout runs in a fixed order: first the palette form and the prototypes, which the
 * tool buttons read from e.Protos, then the properties panel and its steppers, then the play
 * panel, the menu button and the editor menu, and last the option buttons on the properties panel.
 * Widgets are handed their form when they are constructed, and the editor's teardown frees each
 * form's objects.
 */
#include "editor/uEditorLayout.h"

#include <type_traits>

#include "editor/uEditor.h"
#include "editor/uEditorButtons.h"
#include "level/uMap.h"
#include "level/uMapObj.h"
#include "objects/uBomb.h"
#include "objects/uLazer.h"
#include "objects/uRope.h"
#include "scenes/uEditorMenu.h"

namespace {

// The small icons by frame.
constexpr int32_t kIconAnglePlus = 1, kIconAngleMinus = 2, kIconPlus = 3, kIconMinus = 4;
constexpr int32_t kIconPlay = 5, kIconStop = 6, kIconPause = 7;

// The steppers of one row of the properties panel: left, then right.
struct TStepperRow {
  // Prop uses TButtonE's codes; Delta and Icon are indexed by side, 0 left and 1 right.
  int32_t Y, Prop;
  int32_t Delta[2];
  int32_t Icon[2];
};
// The angle row steps +15 on the left and −15 on the right, and the size rows −8 on the left and
// +8 on the right; each row's icons follow those signs.
constexpr TStepperRow kStepperRows[] = {
    {TMeFormEd::kAngleRow, 1, {15, -15}, {kIconAnglePlus, kIconAngleMinus}},
    {TMeFormEd::kSizeRow, 2, {-8, 8}, {kIconMinus, kIconPlus}},
    {TMeFormEd::kWidthRow, 3, {-8, 8}, {kIconMinus, kIconPlus}},
    {TMeFormEd::kHeightRow, 4, {-8, 8}, {kIconMinus, kIconPlus}},
};

// These match TButtonP's modes, and index i pairs each mode with its icon.
constexpr int32_t kPlayModes[3] = {1, 2, 3};
constexpr int32_t kPlayIcons[3] = {kIconPlay, kIconPause, kIconStop};

// Captions are in option order: index o becomes option o + 1.
const char* const kOptionCaptions[5] = {"Динамический", "Черный", "Белый", "Зеркало", "Интерактивный"};

// The editor frees what it keeps.
template <typename T>
T* Keep(TEditor& e, T* p) {
  // The pointer's type decides the list at compile time: a TShapeCircle or TShapeRect goes to
  // Shapes, and any picture goes to Pictures.
  if constexpr (std::is_base_of_v<TMeFormShape, T>)
    e.Shapes.emplace_back(p);
  else
    e.Pictures.emplace_back(p);
  return p;
}

// One frame is added per corner given, in order, all cut from the panel texture at w by h.
template <size_t N>
TMeFormDrawRect* ButtonBack(TEditor& e, int32_t w, int32_t h, const TLayoutPoint (&frames)[N]) {
  TMeFormDrawRect* r = Keep(e, new TMeFormDrawRect(PanelTexture, w, h));
  for (const TLayoutPoint& f : frames) r->AddFrame(f.X, f.Y);
  return r;
}

TMeDrawRect* Picture(TEditor& e, int32_t w, int32_t h, TLayoutPoint frame) {
  TMeDrawRect* r = Keep(e, new TMeDrawRect(PanelTexture, w, h));
  r->AddFrame(frame.X, frame.Y);
  return r;
}

// The tools' prototypes, by look.
void MakePrototypes(TEditor& e) {
  // Slot i here is the prototype for tool button i, which also shows icon frame i. Slot 0 gets
  // nothing, so it is the selection tool.
  TMeDrawRect* const* look = e.Map->DrawRects;
  e.Protos[1] = new TMapObj(look[1], new TShapeRect(26, 70));
  e.Protos[2] = new TMapObj(look[2], new TShapeRect(26, 26));
  e.Protos[3] = new TMapObj(look[3], new TShapeRect(140, 10));
  e.Protos[4] = new TMapObj(look[4], new TShapeCircle(70));
  e.Protos[5] = new TMapObj(look[5], new TShapeCircle(32));
  e.Protos[6] = new TMapObj(look[6], new TShapeCircle(16));
  e.Protos[kRopeTool] = new TRope(look[7], nullptr, nullptr, 0, 0, 0, 0);
  e.Protos[8] = new TBomb(look[8], new TShapeCircle(30));
  e.Protos[9] = new TLazerBox(look[9], new TShapeRect(40, 20));
  e.Protos[10] = new TMapObj(look[10], new TShapeRect(18, 60));
  e.Protos[11] = new TMapObj(look[11], new TShapeRect(30, 30));
  e.Protos[12] = new TMapObj(look[12], new TShapeCircle(38));
}

}  // namespace

void BuildEditorLayout(TEditor& e) {
  // The editor is passed as the palette's owner, and TButtonShowMenu finds the editor through that
  // owner.
  e.MainForm = new TMeForm(kPaletteOrigin.X, kPaletteOrigin.Y, 255, &e);
  TShapeCircle* toolShape = Keep(e, new TShapeCircle(64));
  TMeFormDrawRect* toolBack = ButtonBack(e, 128, 128, kToolBackFrames);
  TMeDrawRect* toolIcons = Keep(e, new TMeDrawRect(PanelTexture, 64, 64));
  // Sixteen 64 px icons lie in one row: frames 0 to 14 for the tools and frame 15, kDeleteIcon,
  // for delete.
  for (int i = 0; i < 16; i++) toolIcons->AddFrame(64 * i, kToolIconsY);

  MakePrototypes(e);

  for (int b = 0; b < kToolButtons; b++) {
    // Buttons 0 to 7 fill the left column and 8 to 14 the right. For example, b = 10 gives column
    // 1, row 2, so y = 100 + 80 × 2 = 260.
    const int column = b < kToolsInFirstColumn ? 0 : 1;
    const int32_t row = b - column * kToolsInFirstColumn;
    TButton* t = new TButton(kToolColumnX[column], kToolTopY + kToolStepY * row, toolShape, toolBack, e.MainForm);
    t->Icon = toolIcons;
    t->IconFrame = b;
    // Buttons at or past kProtoCount get a null Proto and behave like the selection tool.
    t->Proto = b < kProtoCount ? e.Protos[b] : nullptr;
    t->Editor = &e;
  }
  TButtonDel* del = new TButtonDel(kDeleteButton.X, kDeleteButton.Y, toolShape, toolBack, e.MainForm);
  del->Icon = toolIcons;
  del->IconFrame = kDeleteIcon;
  del->Editor = &e;

  // The properties panel has no owner; its Editor is set directly instead.
  e.EdForm = new TMeFormEd(kPropertiesPanel.X, kPropertiesPanel.Y);
  e.EdForm->Editor = &e;
  e.EdForm->Background = Picture(e, 180, 242, kPropertiesBackFrame);

  TMeFormDrawRect* smallBack = ButtonBack(e, 64, 64, kSmallBackFrames);
  TMeDrawRect* smallIcons = Keep(e, new TMeDrawRect(PanelTexture, 32, 32));
  for (const TLayoutPoint& f : kSmallIconFrames) smallIcons->AddFrame(f.X, f.Y);
  TShapeCircle* smallShape = Keep(e, new TShapeCircle(32));

  for (const TStepperRow& r : kStepperRows) {
    for (int side = 0; side < 2; side++) {
      // Each row puts its left stepper at x −20 and its right one at 60, on either side of the
      // numbers printed at 18.
      TButtonE* s = new TButtonE(r.Prop, r.Delta[side], kStepperX[side], r.Y, smallShape, smallBack, smallIcons,
                                 r.Icon[side], e.EdForm);
      s->Editor = &e;
    }
  }

  e.PlayPanel = new TMeFormPanel(kPlayPanel.X, kPlayPanel.Y);
  e.PlayPanel->Background = Picture(e, 180, 50, kPlayBackFrame);
  for (int i = 0; i < 3; i++) {
    // With y 0, the buttons sit on the panel's origin row, 50 px apart.
    TButtonP* b = new TButtonP(kPlayModes[i], kPlayButtonX[i], 0, smallShape, smallBack, smallIcons, kPlayIcons[i],
                               e.PlayPanel);
    b->Editor = &e;
  }

  TMeFormDrawRect* wideBack = ButtonBack(e, 180, 52, kWideBackFrames);
  TShapeRect* wideShape = Keep(e, new TShapeRect(162, 30));
  TButtonShowMenu* menu = new TButtonShowMenu(kMenuButton.X, kMenuButton.Y, wideShape, wideBack, e.MainForm);
  menu->Caption = "Меню";

  e.EditorMenu = new TEditorMenu(kEditorMenuOrigin.X, kEditorMenuOrigin.Y, &e);
  // The menu becomes the overlay at once, but it takes input only while its Visible is set.
  e.Overlay = e.EditorMenu;

  TMeDrawRect* check = Keep(e, new TMeDrawRect(PanelTexture, 22, 22));
  for (const TLayoutPoint& f : kCheckFrames) check->AddFrame(f.X, f.Y);
  for (int o = 0; o < 5; o++) {
    // The options share the menu button's wide shape and backgrounds, and all share one check
    // picture.
    TButtonOpt* b = new TButtonOpt(kOptionCaptions[o], o + 1, 0, kOptionY[o], wideShape, wideBack, check, e.EdForm);
    b->Editor = &e;
  }
}
