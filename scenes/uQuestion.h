// A question over the level in the editor menu's look: a line of text and one
// wide button per answer, shown as the scene's overlay (closing with unsaved
// changes, replacing a level file).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "scenes/uMenuButton.h"
#include "toolkit/uMeForm.h"

struct TAnswer {
  std::string Caption;
  std::function<void()> Action;  // may be empty: the answer only closes the question
};

class TQuestion : public TMeForm {
 public:
  // Overlay is where the owner keeps the one form it shows over itself and
  // routes the mouse to: the question puts itself there while it asks.
  TQuestion(int32_t X, int32_t Y, tScene* Owner, TMeForm** Overlay);
  ~TQuestion() override;
  TQuestion(const TQuestion&) = delete;
  TQuestion& operator=(const TQuestion&) = delete;

  // Shows Text with the answers' buttons top to bottom and becomes the
  // owner's overlay. The last answer is the one Esc gives (cancel). An answer
  // hands the overlay back to what it was before, then runs its action.
  void Ask(const std::string& Text, std::vector<TAnswer> Answers);
  // Esc: the last answer.
  void Cancel();
  void Draw() override;
  // The answer's action runs after every button has had its update, so an
  // action may ask again.
  bool Update(int32_t MouseX, int32_t MouseY) override;

  TMeForm** Overlay;
  std::string Text;
  std::vector<TAnswer> Answers;
  // The overlay the question came over (the level list, or a hidden menu).
  TMeForm* Previous = nullptr;
  // The answer clicked in this update, or -1.
  int32_t Chosen = -1;

 private:
  void Answer(size_t index);
  TShapeRect* ButtonShape;
  TMeFormDrawRect* ButtonDrawRect;
};

// One answer's button.
class TButtonQ : public TButtonEM {
 public:
  using TButtonEM::TButtonEM;
  void Click() override;

  int32_t Index = 0;
};
