/*
 * Builds and runs the goal panel. StartGoalEditing makes a form with two TButtonGoal rows, "must"
 * and "must not". The rows share one hit shape, one background picture and one check picture,
 * which are handed to the editor's Shapes and Pictures lists. Each query first checks
 * GoalPanelShown and reads the goal afresh from the map. So captions, check state and visibility
 * follow the selection without any notice of its change. EndGoalEditing frees the panel's objects
 * and then the panel. DrawAreaGrips marks where a selected area goal's frame can be taken.
 */
#include "editor/uGoalEditor.h"

#include "editor/uEditor.h"
#include "editor/uGoalView.h"
#include "level/uMap.h"
#include "shell/uZenGL.h"

namespace {

// Grip squares are 7 pixels wide, centred on their point by half that, 3.5.
constexpr int32_t kGripSize = 7;
constexpr uint32_t kGripEdgeColor = 0x202020;

// Captions and names by the kinds' order: bomb, rope, area.
struct TGoalWords {
  // Index 0 is for Must and 1 for MustNot, as Caption() and Name() pick them.
  const char* Caption[2];
  const char* Name[2];
};
constexpr TGoalWords kBombWords{{"Взорвать", "Не взрывать"},
                                {"Цель: бомба должна взорваться (C)", "Цель: бомба не должна взорваться (C)"}};
constexpr TGoalWords kRopeWords{{"Пережечь", "Не пережигать"},
                                {"Цель: веревка должна перегореть (C)", "Цель: веревка не должна перегореть (C)"}};
constexpr TGoalWords kAreaWords{{"Замереть", "Не покидать"},
                                {"Цель: замереть в рамке (C); новая рамка: Ctrl + мышь",
                                 "Цель: не покидать рамку (C); новая рамка: Ctrl + мышь"}};

// The words for the selection's kinds, or nullptr with nothing to give a goal.
const TGoalWords* WordsFor(const TEditor& e) {
  TGoalKinds kinds;
  if (!GoalKindsOf(*e.Map, e.Selected, &kinds)) return nullptr;
  // Bomb is tested before rope; anything else that offers kinds is an area goal.
  if (IsBombGoal(kinds.Must)) return &kBombWords;
  if (IsRopeGoal(kinds.Must)) return &kRopeWords;
  return &kAreaWords;
}

// Stores p in the editor's Pictures and returns it, so a picture can be made and kept in one
// expression.
template <typename T>
T* Keep(TEditor& e, T* p) {
  e.Pictures.emplace_back(p);
  return p;
}

}  // namespace

TButtonGoal::TButtonGoal(TGoalChoice AChoice, int32_t X, int32_t Y, TMeFormShape* Shape, TMeFormDrawRect* DrawRect,
                         TMeDrawRect* ACheck, TMeForm* Form)
    : TMeFormObject(X, Y, Shape, DrawRect, Form), Check(ACheck), Choice(AChoice) {}

void TButtonGoal::Click() {
  // Toggle: a click on the choice the selection already has takes the goal away. Otherwise
  // SetGoalChoice sets it, retyping an existing goal of the other choice in place.
  const bool has = GoalChoiceOf(*Editor->Map, Editor->Selected) == Choice;
  SetGoalChoice(*Editor->Map, Editor->Selected, has ? TGoalChoice::None : Choice, Editor->CellSize);
}

bool TButtonGoal::IsActive() { return GoalChoiceOf(*Editor->Map, Editor->Selected) == Choice; }

std::string TButtonGoal::Caption() const {
  const TGoalWords* w = WordsFor(*Editor);
  // Any choice but Must maps to index 1; the panel builds buttons only with Must or MustNot.
  return w ? w->Caption[Choice == TGoalChoice::Must ? 0 : 1] : "";
}

std::string TButtonGoal::Name() const {
  const TGoalWords* w = WordsFor(*Editor);
  return w ? w->Name[Choice == TGoalChoice::Must ? 0 : 1] : "";
}

void TButtonGoal::Draw(int32_t DX, int32_t DY, uint8_t Alpha) {
  // As an option button: the check box at the left, the caption beside it.
  DrawRect->DrawState(Enabled, Active, X + DX, Y + DY, Angle, Alpha, Fade);
  // The check sits at the background's left edge (X minus half its width) plus its own width plus
  // 4. Frame 1 is drawn while active.
  Check->DrawFrame(X + DX - Div2(DrawRect->W) + Check->W + 4, Y + DY, Angle, Active ? 1 : 0, Alpha);
  // The caption starts half a check width right of the button's centre.
  DrawCaption(Caption(), X + DX + Div2(Check->W), Y + DY, Alpha);
}

void StartGoalEditing(TEditor& e) {
  // Must be paired with EndGoalEditing, which is the only place these are deleted.
  e.GoalEditor = new TGoalEditor();
  TMeForm* panel = new TMeForm(kGoalPanel.X, kGoalPanel.Y, 255, &e);
  panel->Visible = true;
  e.GoalEditor->Panel = panel;
  TMeFormDrawRect* back = Keep(e, new TMeFormDrawRect(PanelTexture, 180, 52));
  for (const TLayoutPoint& f : kWideBackFrames) back->AddFrame(f.X, f.Y);
  TMeDrawRect* check = Keep(e, new TMeDrawRect(PanelTexture, 22, 22));
  for (const TLayoutPoint& f : kCheckFrames) check->AddFrame(f.X, f.Y);
  // The hit rectangle, 162 by 30, is smaller than the 180-by-52 background picture.
  TShapeRect* shape = new TShapeRect(162, 30);
  e.Shapes.emplace_back(shape);
  const TGoalChoice choices[2] = {TGoalChoice::Must, TGoalChoice::MustNot};
  for (int32_t row = 0; row < 2; row++) {
    // Rows stand at y 0 and kGoalRowStep within the panel.
    TButtonGoal* b = new TButtonGoal(choices[row], 0, kGoalRowStep * row, shape, back, check, panel);
    b->Editor = &e;
  }
}

void EndGoalEditing(TEditor& e) {
  if (!e.GoalEditor) return;
  // The buttons are freed before the panel. The shared shape and pictures stay in the editor's
  // lists.
  e.GoalEditor->Panel->FreeObjects();
  delete e.GoalEditor->Panel;
  delete e.GoalEditor;
  e.GoalEditor = nullptr;
}

bool GoalPanelShown(const TEditor& e) {
  TGoalKinds kinds;
  // Hidden while placing a tool's copy, and while the selection is nullptr or anything GoalKindsOf
  // rejects.
  return !e.Map->Playing && !e.Placing && GoalKindsOf(*e.Map, e.Selected, &kinds);
}

const TMeForm* ShownGoalPanel(const TEditor& e) { return GoalPanelShown(e) ? e.GoalEditor->Panel : nullptr; }

// Short-circuit: a hidden panel is not updated and reports no hit.
bool GoalPanelUpdate(TEditor& e, int32_t mx, int32_t my) { return GoalPanelShown(e) && e.GoalEditor->Panel->Update(mx, my); }

// Not gated by GoalPanelShown; AreaDragInput alone decides whether the press is taken.
bool GoalAreaInput(TEditor& e, int32_t mx, int32_t my) { return AreaDragInput(e, e.GoalEditor->Drag, mx, my); }

void CycleSelectedGoal(TEditor& e) {
  if (!GoalPanelShown(e)) return;
  // Cycles None, then Must, then MustNot, then None.
  SetGoalChoice(*e.Map, e.Selected, NextGoalChoice(GoalChoiceOf(*e.Map, e.Selected)), e.CellSize);
}

// The card moves down to kCardTopUnderGoals only while the panel shows.
float GoalCardTop(const TEditor& e) { return GoalPanelShown(e) ? kCardTopUnderGoals : kCardTop; }

void DrawGoalPanel(const TEditor& e) {
  if (GoalPanelShown(e)) e.GoalEditor->Panel->Draw();
}

void DrawAreaGrips(const TEditor& e) {
  const TLevelGoal* g = SelectedAreaGoal(e);
  if (g == nullptr) return;
  const float x = static_cast<float>(e.Map->MapX + g->Area.X), y = static_cast<float>(e.Map->MapY + g->Area.Y);
  const float w = static_cast<float>(g->Area.W), h = static_cast<float>(g->Area.H);
  constexpr float half = kGripSize / 2.0f;
  // The corners and the middles of the edges, where a press resizes; the
  // top-left corner carries the goal's number.
  const float xs[3] = {x, x + w / 2, x + w}, ys[3] = {y, y + h / 2, y + h};
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) {
      // The centre has no grip, and the top-left corner is left to the goal's number mark drawn
      // there.
      if ((i == 1 && j == 1) || (i == 0 && j == 0)) continue;
      // Filled square first, then its dark outline over it.
      pr2d_Rect(xs[i] - half, ys[j] - half, kGripSize, kGripSize, kGoalWaitingColor, 255, PR2D_FILL);
      pr2d_Rect(xs[i] - half, ys[j] - half, kGripSize, kGripSize, kGripEdgeColor, 255, 0);
    }
}
