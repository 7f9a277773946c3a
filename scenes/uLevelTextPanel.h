// The panel over the level where its name and task are typed, in the menus'
// look: a title, two text fields ("Название" and "Задание") on a plate, and
// "Готово" and "Отмена" below it. Enter or "Готово" accepts, Esc or "Отмена"
// cancels, Tab or a click moves to the other field. The system's text input is
// on exactly while the panel is open. It knows nothing of the editor: what
// accepting does is the callback given to Open.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "level/uPuzzleFile.h"
#include "scenes/uMenuButton.h"
#include "scenes/uTextField.h"
#include "toolkit/uMeForm.h"

// A name or task may be typed up to this many characters: any that many fit
// the file's records, whatever the characters (each at most 4 bytes).
constexpr size_t kLevelTextMaxChars = static_cast<size_t>(kMaxTextParts) * (kTextPartBytes / 4);

extern const char* const kLevelTextTitle;  // "Название и задание"

class TLevelTextPanel : public TMeForm {
 public:
  using TAccept = std::function<void(const std::string& Name, const std::string& Task)>;

  // Overlay is where the owner keeps the one form it shows over itself and
  // routes the mouse to: the panel puts itself there while it is open.
  TLevelTextPanel(int32_t X, int32_t Y, tScene* Owner, TMeForm** Overlay);
  ~TLevelTextPanel() override;
  TLevelTextPanel(const TLevelTextPanel&) = delete;
  TLevelTextPanel& operator=(const TLevelTextPanel&) = delete;

  // Shows Name and Task for editing, the name's field focused with the caret
  // at its end, starts the text input and becomes the overlay.
  void Open(const std::string& Name, const std::string& Task, TAccept OnAccept);
  // Each closes the panel: the text input stops and the overlay goes back to
  // what it was before. Accept then hands the texts to the callback.
  void Accept();
  void Cancel();
  void Focus(TTextField* Field);

  void Draw() override;
  // The mouse, then the keys of the focused field, then Tab, Enter and Esc.
  bool Update(int32_t MouseX, int32_t MouseY) override;

  // The plate behind the title and the fields, on screen.
  zglTRect Plate() const;

  enum TChoice : int32_t { kNone = -1, kAccept = 0, kCancel = 1 };
  TMeForm** Overlay;
  TMeForm* Previous = nullptr;
  TTextField* NameField;
  TTextField* TaskField;
  TTextField* Focused;
  TAccept OnAccept;
  // The button clicked in this update, or kNone.
  int32_t Chosen = kNone;

 private:
  void Close();
  TShapeRect* ButtonShape;
  TMeFormDrawRect* ButtonDrawRect;
};

// "Готово" or "Отмена".
class TButtonLevelText : public TButtonEM {
 public:
  using TButtonEM::TButtonEM;
  void Click() override;

  int32_t Choice = TLevelTextPanel::kCancel;
};
