// One line of text typed by the user: the text with its caret, edited by whole
// UTF-8 characters (TTextLine), and the widget that shows it in a box, scrolled
// so the caret stays in sight, and reads the keyboard and the system's text
// input for it (TTextField). Knows nothing of what the text is for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "toolkit/uMeForm.h"

// The text and the caret, a byte offset that always stands between characters.
class TTextLine {
 public:
  explicit TTextLine(size_t MaxChars) : MaxChars(MaxChars) {}

  // Replaces the text and puts the caret at its end. Only what is not one line
  // of UTF-8 is dropped: MaxChars and Accepts limit typing, not a text given.
  void Set(const std::string& text);
  const std::string& Text() const { return Text_; }
  size_t Caret() const { return Caret_; }
  size_t Chars() const;

  // Inserts typed text at the caret, character by character: a character that
  // is not well-formed, a control character, one Accepts refuses, and every
  // one past MaxChars are left out. True when anything went in.
  bool Insert(const std::string& typed);
  // Each true when it changed the text or moved the caret.
  bool Backspace();
  bool Delete();
  bool Left();
  bool Right();
  bool Home();
  bool End();
  // Puts the caret at byte offset at, or the nearest character boundary before it.
  void MoveCaret(size_t at);

  // The start of the character before, and the end of the one after, offset at.
  size_t Before(size_t at) const;
  size_t After(size_t at) const;

  size_t MaxChars;
  // Which characters may be typed (empty: any); given one character.
  std::function<bool(const std::string& ch)> Accepts;

 private:
  std::string Text_;
  size_t Caret_ = 0;
};

// The box's look: light like the menus' buttons, dark text.
constexpr uint32_t kFieldColor = 0xE6E6E0;
constexpr uint32_t kFieldTextColor = 0x050505;
constexpr uint32_t kFieldEdgeColor = 0x6E7585;
constexpr uint32_t kFieldFocusColor = 0xFFD75E;
constexpr float kFieldPad = 8;  // from the box's edge to the text
// The caret shows and hides every this many updates; any edit shows it again.
constexpr int32_t kCaretBlinkTicks = 35;

// A text box on a form, centred on (X, Y), W x H. A click on it asks for the
// focus (OnFocus) and puts the caret at the character boundary nearest the
// click. Only the focused field takes keys, through Keys().
class TTextField : public TMeFormObject {
 public:
  TTextField(int32_t X, int32_t Y, int32_t W, int32_t H, size_t MaxChars, TMeForm* Form);

  void Click() override;
  void Draw(int32_t DX, int32_t DY, uint8_t Alpha) override;

  // One update of the focused field: the text typed (key_Text), then
  // Backspace, Delete, Left and Right (repeating while held), Home and End.
  void Keys();
  // Counts the caret's blink; every update, focused or not.
  void Tick() { Blink = (Blink + 1) % (2 * kCaretBlinkTicks); }
  // After the text was set from outside: the caret at its end, in sight.
  void Reset(const std::string& text);

  // The part of the text shown, from the first character in sight: as much as
  // fits in the box's width, never cut inside a character.
  std::string Shown() const;
  // Where the caret stands on screen (x) for a form at (DX, DY).
  float CaretX(int32_t DX) const;
  bool CaretShown() const { return Focused && (Blink / kCaretBlinkTicks) % 2 == 0; }
  float InnerWidth() const { return static_cast<float>(W) - 2 * kFieldPad; }

  TTextLine Line;
  int32_t W, H;
  bool Focused = false;
  // Byte offset of the first character in sight.
  size_t First = 0;
  int32_t Blink = 0;
  std::function<void(TTextField&)> OnFocus;

 private:
  // Scrolls so the caret is in sight, and no further than needed.
  void FollowCaret();
  // A key acted: show the caret and keep it in sight.
  void Edited();
  std::unique_ptr<TShapeRect> Box;
};

// Whether the menus' font draws the character: one it lacks would be stored
// but show as nothing. With no font loaded every character passes.
bool FontHasChar(const std::string& ch);
