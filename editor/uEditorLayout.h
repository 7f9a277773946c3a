// Where the editor's panels and widgets go, and the pictures they are cut
// from. Forms' origins are on screen, widgets' positions relative to their
// form; a frame is given by its top-left corner in the GUI texture.
#pragma once

#include <cstdint>

class TEditor;

struct TLayoutPoint {
  int32_t X, Y;
};

// The field: a grid of 18 by 20 points, 35 pixels apart.
constexpr int32_t kCellSize = 35;
constexpr int32_t kGridColumns = 18;
constexpr int32_t kGridRows = 20;

// The palette (the editor's main form, at (0, 0)): fifteen round tool buttons
// in two columns, eight and seven, 80 pixels apart; the delete button below
// the second column, and "Меню" in the top-left corner.
constexpr TLayoutPoint kPaletteOrigin{0, 0};
constexpr int32_t kToolColumnX[2] = {50, 132};
constexpr int32_t kToolTopY = 100;
constexpr int32_t kToolStepY = 80;
constexpr int kToolsInFirstColumn = 8;
constexpr int kToolButtons = 15;  // 0, 13 and 14 carry no prototype
constexpr TLayoutPoint kDeleteButton{132, 660};
constexpr TLayoutPoint kMenuButton{90, 32};

// The properties panel on the right; its rows are the panel's own
// (TMeFormEd). The steppers stand left and right of the numbers, the option
// buttons below the panel.
constexpr TLayoutPoint kPropertiesPanel{924, 128};
constexpr int32_t kStepperX[2] = {-20, 60};
constexpr int32_t kOptionY[5] = {150, 220, 270, 320, 390};

// The play panel at the top centre: play, pause, stop.
constexpr TLayoutPoint kPlayPanel{512, 25};
constexpr int32_t kPlayButtonX[3] = {-50, 0, 50};

// Over the level: the editor menu and the question centred, the notice at the bottom.
constexpr TLayoutPoint kEditorMenuOrigin{512, 384};
constexpr TLayoutPoint kQuestionOrigin{512, 384};
constexpr TLayoutPoint kNoticeOrigin{512, 738};
// The solved panel and the help page, centred over the field.
constexpr TLayoutPoint kSolvedPanelOrigin{520, 384};
constexpr TLayoutPoint kHelpOrigin{512, 384};
// The panel for the level's name and task, centred over the level.
constexpr TLayoutPoint kLevelTextOrigin{512, 384};

// Pictures. The round tool buttons: 128 x 128 backgrounds, a 64 px hit
// circle, 64 x 64 icons in one row (the delete button's last).
constexpr TLayoutPoint kToolBackFrames[4] = {{0, 320}, {128, 320}, {256, 320}, {384, 320}};
constexpr int32_t kToolIconsY = 448;
constexpr int32_t kDeleteIcon = 15;
// The small round buttons (steppers, play panel): 64 x 64 backgrounds, a
// 32 px hit circle, 32 x 32 icons.
constexpr TLayoutPoint kSmallBackFrames[4] = {{0, 0}, {64, 0}, {128, 0}, {192, 0}};
constexpr TLayoutPoint kSmallIconFrames[8] = {{224, 64}, {0, 64},   {32, 64},  {64, 64},
                                              {96, 64},  {128, 64}, {160, 64}, {192, 64}};
// The wide caption buttons: 180 x 52 backgrounds, a 162 x 30 hit rectangle;
// and the options' check box, off and on.
constexpr TLayoutPoint kWideBackFrames[4] = {{0, 107}, {0, 159}, {0, 211}, {0, 263}};
constexpr TLayoutPoint kCheckFrames[2] = {{210, 120}, {210, 172}};
// The panels' backgrounds: 180 x 242 and 180 x 50.
constexpr TLayoutPoint kPropertiesBackFrame{256, 0};
constexpr TLayoutPoint kPlayBackFrame{256, 192};

// Builds the editor's forms, tool prototypes and widgets where this layout
// puts them, in the order the editor's construction gives.
void BuildEditorLayout(TEditor& editor);
