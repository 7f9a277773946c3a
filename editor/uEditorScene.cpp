// The editor as the system's scene: its construction and teardown, one frame
// and one update, each in its order. The parts they call are units of their
// own; nothing includes this one.
#include "editor/uEditHistory.h"
#include "editor/uEditor.h"
#include "editor/uEditorButtons.h"
#include "editor/uEditorKeys.h"
#include "editor/uEditorLayout.h"
#include "editor/uFieldInput.h"
#include "editor/uGoalEditor.h"
#include "editor/uHoverNames.h"
#include "editor/uGoalView.h"
#include "editor/uLevelDocument.h"
#include "editor/uLevelText.h"
#include "editor/uPuzzlePlay.h"
#include "editor/uTyingLine.h"
#include "editor/uViewKeys.h"
#include "level/uMap.h"
#include "level/uMapFile.h"
#include "level/uMapObj.h"
#include "scenes/uEditorMenu.h"
#include "scenes/uNotice.h"
#include "scenes/uQuestion.h"
#include "scenes/uSolvedPanel.h"
#include "shell/uZenGL.h"

namespace {

constexpr uint8_t kDimmed = 155;
constexpr uint32_t kBackgroundColor = 0x505050;
constexpr uint32_t kVeilColor = 0x101017;
constexpr uint8_t kVeilAlpha = 208;
// Lighter over the solved panel, so the level that was just solved shows through.
constexpr uint8_t kSolvedVeilAlpha = 120;

}  // namespace

TEditor::TEditor(int32_t ATag) : tScene(ATag) {
  CellSize = kCellSize;
  Map = new TMap(CellSize);
  Tag = ATag;
  BuildEditorLayout(*this);
  Deselect();
  CursorX = CursorY = GrabX = GrabY = 0;
  Protos[0] = nullptr;

  // Emptying or loading the level frees every object; drop what names them.
  Map->OnEmptied = [this] { LevelEmptied(); };

  HoverNames = new THoverNames();
  History = new TEditHistory();
  History->Reset(LevelSnapshot(*Map), EmptyDocument());
  Question = new TQuestion(kQuestionOrigin.X, kQuestionOrigin.Y, this, &Overlay);
  Notice = new TNotice(kNoticeOrigin.X, kNoticeOrigin.Y);
  StartPuzzlePlay(*this);
  StartGoalEditing(*this);
  StartLevelText(*this);
}

TEditor::~TEditor() {
  Map->OnEmptied = nullptr;
  EndPuzzlePlay(*this);
  EndGoalEditing(*this);
  EndLevelText(*this);
  delete History;
  delete Notice;
  delete HoverNames;
  for (TMeForm* f : {MainForm, static_cast<TMeForm*>(PlayPanel), static_cast<TMeForm*>(EdForm),
                     static_cast<TMeForm*>(EditorMenu), static_cast<TMeForm*>(Question)}) {
    f->FreeObjects();
    delete f;
  }
  delete Map;
  for (TMapObjProt*& p : Protos) {
    delete p;
    p = nullptr;
  }
}

void TEditor::Draw() {
  pr2d_Rect(0, 0, 1024, 768, kBackgroundColor, 255, PR2D_FILL);
  for (int32_t i = 0; i < kGridColumns; i++)
    for (int32_t j = 0; j < kGridRows; j++)
      pr2d_Circle(static_cast<float>(Map->MapX + CellSize * i), static_cast<float>(Map->MapY + CellSize * j), 3.0f,
                  0xFFFFFF, 53, 25, 0);
  MainForm->Draw();
  EdForm->Draw();
  PlayPanel->Draw();
  DrawGoalPanel(*this);
  DrawProofLine(*this, DrawPuzzleCard(*Map, GoalCardTop(*this)));
  DrawGoalAreas(*Map);
  Map->Draw();
  if (!Map->Playing) BeamPreview.Draw(*Map);
  DrawGoalMarks(*Map);
  DrawAreaGrips(*this);
  DrawHint(*this);
  if (Selected) {
    // A prototype is not in the level, so the map does not draw it.
    if (Placing) Selected->Draw(Map->MapX, Map->MapY);
    Selected->ShapeDraw(Map->MapX, Map->MapY);
  }
  DrawTyingLine(*this);
  GridSnap.DrawSign();
  HoverNames->Draw();
  if (Overlay && Overlay->Visible) {
    pr2d_Rect(0, 0, 1024, 768, kVeilColor, Overlay == Player->Panel ? kSolvedVeilAlpha : kVeilAlpha, PR2D_FILL);
    Overlay->Draw();
  }
  Notice->Draw();
}

void TEditor::Update() {
  BeginEditUpdate(*this);
  HandleInput();
  // What the update changed becomes an undo step.
  EndEditUpdate(*this);
  PuzzleAfterUpdate(*this);
}

void TEditor::HandleInput() {
  const int32_t mx = mouse_X(), my = mouse_Y();
  HoverNames->Update(*this, mx, my);

  // 1. An open menu takes all input, and the level stands still.
  if (Overlay && Overlay->Visible) {
    if (!OverlayKeys(*this) && !SolvedPanelKeys(*this)) Overlay->Update(mx, my);
    return;
  }
  HandleViewKeys(*this);
  // 2-4. The play panel works while playing; the level advances; while
  // playing, the palette and the properties panel are dimmed and deaf.
  if (PlayPanel->Update(mx, my)) return;
  Map->Step();
  PuzzlePlayTick(*this);
  if (Map->Playing) {
    MainForm->Alpha = kDimmed;
    EdForm->Alpha = kDimmed;
    return;
  }
  // 5, 6
  MainForm->Alpha = 255;
  ComputeCursor(*this);

  // 7. The panels first; a click on a button never reaches the field.
  bool onPanel = Selected && EdForm->Update(mx, my);
  if (!onPanel) onPanel = MainForm->Update(mx, my);
  if (!onPanel) onPanel = GoalPanelUpdate(*this, mx, my);

  // 8-11. The field, by the cursor not yet snapped; a drag of the selected
  // object's goal area first.
  if (!onPanel && !GoalAreaInput(*this, mx, my) && CursorInField(*this)) {
    if (mouse_Click(M_BLEFT)) ClickOnField(*this, mx, my);
    SnapCursor(*this);
    DragSelected(*this);
  }

  // 12. A prototype in hand follows the cursor; a middle click turns the
  // selection, a prototype too.
  if (Selected) {
    if (Placing) {
      Selected->X = CursorX;
      Selected->Y = CursorY;
    }
    if (mouse_Click(M_BMIDDLE))
      if (TMapObj* obj = dynamic_cast<TMapObj*>(Selected)) obj->Angle += 15;
    EdForm->Alpha = 255;
  } else {
    EdForm->Alpha = kDimmed;
  }

  // 13. The shortcuts.
  EditorKeys(*this);
}
