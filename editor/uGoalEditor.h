// The goals set in the editor: while an object or rope of the level is
// selected and the level is not playing, a small panel in the options' look
// under the option buttons gives it a goal, changes it or takes it away (a
// click on the goal it has takes it away), and C goes round its goals (none,
// "must", "must not"). The area of an object's goal is dragged on the field
// (uAreaDrag). The card that names the level's goals stands below the panel
// while the panel shows; with nothing selected the editor is as without it.
#pragma once

#include <cstdint>
#include <string>

#include "editor/uAreaDrag.h"
#include "editor/uEditorLayout.h"
#include "editor/uGoalEdit.h"
#include "toolkit/uMeForm.h"

class TEditor;

// Two rows under the last option button (whose picture ends at y 544), 40
// pixels apart, in the properties panel's column.
constexpr TLayoutPoint kGoalPanel{924, 574};
constexpr int32_t kGoalRowStep = 40;
// The card's top while the panel shows: below the second row's picture.
constexpr float kCardTopUnderGoals = 648;

// One goal button: "must" or "must not" of the selection's kinds, with the
// options' check box, on while the selection has that goal.
class TButtonGoal : public TMeFormObject {
 public:
  TButtonGoal(TGoalChoice Choice, int32_t X, int32_t Y, TMeFormShape* Shape, TMeFormDrawRect* DrawRect,
              TMeDrawRect* Check, TMeForm* Form);
  void Click() override;
  void Draw(int32_t DX, int32_t DY, uint8_t Alpha) override;
  bool IsActive() override;
  // The caption and the name on hover, for the selection; "" with none.
  std::string Caption() const;
  std::string Name() const;

  TEditor* Editor = nullptr;
  TMeDrawRect* Check;  // not owned
  TGoalChoice Choice;
};

struct TGoalEditor {
  TMeForm* Panel = nullptr;
  TAreaDrag Drag;
};

// Builds the panel with the editor's shared button pictures; frees it.
void StartGoalEditing(TEditor& editor);
void EndGoalEditing(TEditor& editor);

// Whether the panel shows: something of the level selected, not playing.
bool GoalPanelShown(const TEditor& editor);
// The panel while it shows, else nullptr (for the names on hover).
const TMeForm* ShownGoalPanel(const TEditor& editor);
// The panel's update; true when a click hit one of its buttons.
bool GoalPanelUpdate(TEditor& editor, int32_t mouseX, int32_t mouseY);
// The field's part: a drag of the selected object's area (see uAreaDrag).
bool GoalAreaInput(TEditor& editor, int32_t mouseX, int32_t mouseY);
// C: the selection's next goal.
void CycleSelectedGoal(TEditor& editor);

// The card's top: under the panel while it shows.
float GoalCardTop(const TEditor& editor);
// The panel, with the forms.
void DrawGoalPanel(const TEditor& editor);
// The grips of the selected object's area, over the level.
void DrawAreaGrips(const TEditor& editor);
