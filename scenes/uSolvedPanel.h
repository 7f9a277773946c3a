// The panel shown over the level once it is solved, in the menus' look: the
// title "Уровень пройден!", lines that say what the play took, and three wide
// buttons: the next level, playing again, closing the panel; and, when it is
// offered, a fourth above the last that keeps the play's presses. It knows nothing
// of the editor: each button hides the panel and then reports through its
// callback, which whoever shows the panel wires.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "scenes/uMenuButton.h"
#include "toolkit/uMeForm.h"

extern const char* const kSolvedTitle;  // "Уровень пройден!"

class TSolvedPanel : public TMeForm {
 public:
  // Centred on (X, Y); hidden until shown.
  TSolvedPanel(int32_t X, int32_t Y, tScene* Owner);
  ~TSolvedPanel() override;
  TSolvedPanel(const TSolvedPanel&) = delete;
  TSolvedPanel& operator=(const TSolvedPanel&) = delete;

  // Shows the title with Lines under it, as many as given, and the buttons
  // below them; the next level's button is offered only when HasNext, the
  // keeping of the presses only when CanKeep.
  void Show(std::vector<std::string> Lines, bool HasNext, bool CanKeep = false);
  void Draw() override;
  // The chosen button's callback runs after every button has had its update.
  bool Update(int32_t MouseX, int32_t MouseY) override;

  enum TChoice : int32_t { kNone = -1, kNext = 0, kAgain = 1, kClose = 2, kKeep = 3 };
  std::vector<std::string> Lines;
  std::function<void()> OnNext, OnAgain, OnClose, OnKeep;
  // Chooses as a click on that button would (a key's way to it); false when
  // the panel is hidden or the button not offered.
  bool Choose(int32_t Choice);
  // The button clicked in this update, or kNone.
  int32_t Chosen = kNone;
  // The plate behind the text and the buttons, on screen (for its drawing and tests).
  zglTRect Plate() const;

 private:
  void Layout();
  // Runs the callback of the button chosen, the panel hidden first.
  void RunChosen();
  int32_t ShownButtons() const;
  TShapeRect* ButtonShape;
  TMeFormDrawRect* ButtonDrawRect;
  TButtonEM* Buttons[4];
};

class TButtonSolved : public TButtonEM {
 public:
  using TButtonEM::TButtonEM;
  void Click() override;

  int32_t Choice = TSolvedPanel::kClose;
};
