/*
 * Splits a one-line editor into two parts. TTextLine keeps UTF-8 text with a caret, a byte offset
 * that the methods here keep on a character boundary. TTextField, a form object, draws that line
 * in a box and maps clicks and keys onto it. The field's First is the byte offset of the first
 * character drawn. Every change goes through Edited, which restarts the blink and lets FollowCaret
 * move First so the caret stays in sight. All widths come from the menu font, so scrolling and
 * clicks match what is drawn.
 */
#include "scenes/uTextField.h"

#include <cmath>

#include "level/uUtf8.h"

namespace {

float Width(const std::string& text) { return text_GetWidth(MenuFont, text.c_str(), 0.0f); }

// A typed character that may stand in one line of text.
bool OneLine(const std::string& ch) {
  const unsigned char c = static_cast<unsigned char>(ch[0]);
  // Only single-byte control characters (below 0x20, and 0x7F) are refused; any character of two
  // or more bytes passes.
  return !(ch.size() == 1 && (c < 0x20 || c == 0x7F));
}

}  // namespace

// With no font loaded every character is accepted, since no width can be measured.
bool FontHasChar(const std::string& ch) { return MenuFont == nullptr || Width(ch) > 0; }

// ---- the text and its caret ---------------------------------------------------

size_t TTextLine::Chars() const {
  size_t n = 0;
  // Counts characters, not bytes: each step skips one whole sequence, or a single byte where After
  // finds none.
  for (size_t i = 0; i < Text_.size(); i = After(i)) ++n;
  return n;
}

size_t TTextLine::Before(size_t at) const {
  if (at == 0) return 0;
  size_t i = at - 1;
  while (i > 0 && (static_cast<unsigned char>(Text_[i]) & 0xC0) == 0x80) --i;
  return i;
}

size_t TTextLine::After(size_t at) const {
  if (at >= Text_.size()) return Text_.size();
  const size_t n = Utf8CharLength(Text_, at);
  // A byte for which Utf8CharLength gives 0 counts as one character on its own, so stepping always
  // advances.
  return at + (n == 0 ? 1 : n);
}

void TTextLine::Set(const std::string& text) {
  // What is stored stays whole, even past MaxChars or with characters that
  // could not be typed: only typing is limited.
  Text_.clear();
  for (size_t i = 0; i < text.size();) {
    const size_t n = Utf8CharLength(text, i);
    // Bytes that start no sequence, and control characters, are dropped; the caret ends at the
    // text's end.
    if (n > 0 && OneLine(text.substr(i, n))) Text_ += text.substr(i, n);
    i += n == 0 ? 1 : n;
  }
  Caret_ = Text_.size();
}

bool TTextLine::Insert(const std::string& typed) {
  std::string in;
  size_t chars = Chars();
  // Typing stops at MaxChars. With MaxChars 10 and 8 characters stored, only the first two
  // acceptable characters typed go in.
  for (size_t i = 0; i < typed.size() && chars < MaxChars;) {
    const size_t n = Utf8CharLength(typed, i);
    if (n == 0) {
      ++i;
      continue;
    }
    const std::string ch = typed.substr(i, n);
    i += n;
    // Control characters, and any character the Accepts test refuses (by default, one the font
    // cannot draw), are skipped without counting.
    if (!OneLine(ch) || (Accepts && !Accepts(ch))) continue;
    in += ch;
    ++chars;
  }
  if (in.empty()) return false;
  Text_.insert(Caret_, in);
  Caret_ += in.size();
  return true;
}

bool TTextLine::Backspace() {
  if (Caret_ == 0) return false;
  const size_t from = Before(Caret_);
  Text_.erase(from, Caret_ - from);
  Caret_ = from;
  return true;
}

bool TTextLine::Delete() {
  if (Caret_ >= Text_.size()) return false;
  Text_.erase(Caret_, After(Caret_) - Caret_);
  return true;
}

bool TTextLine::Left() {
  if (Caret_ == 0) return false;
  Caret_ = Before(Caret_);
  return true;
}

bool TTextLine::Right() {
  if (Caret_ >= Text_.size()) return false;
  Caret_ = After(Caret_);
  return true;
}

bool TTextLine::Home() {
  if (Caret_ == 0) return false;
  Caret_ = 0;
  return true;
}

bool TTextLine::End() {
  if (Caret_ == Text_.size()) return false;
  Caret_ = Text_.size();
  return true;
}

void TTextLine::MoveCaret(size_t at) {
  if (at >= Text_.size()) {
    Caret_ = Text_.size();
    return;
  }
  // A position inside a character is moved back to that character's start byte.
  Caret_ = (static_cast<unsigned char>(Text_[at]) & 0xC0) == 0x80 ? Before(at) : at;
}

// ---- the widget -----------------------------------------------------------------

TTextField::TTextField(int32_t X, int32_t Y, int32_t AW, int32_t AH, size_t MaxChars, TMeForm* Form)
    : TMeFormObject(X, Y, nullptr, nullptr, Form), Line(MaxChars), W(AW), H(AH), Box(new TShapeRect(AW, AH)) {
  // The object's shape is the field's own box, which Box owns.
  Shape = Box.get();
  Line.Accepts = FontHasChar;
}

void TTextField::Reset(const std::string& text) {
  Line.Set(text);
  First = 0;
  Edited();
}

void TTextField::Edited() {
  Blink = 0;
  FollowCaret();
}

void TTextField::FollowCaret() {
  const std::string& text = Line.Text();
  const size_t caret = Line.Caret();
  // If the caret is left of First, the view scrolls back to the caret. It then drops characters on
  // the left until the text from First to the caret fits the inner width.
  if (First > caret) First = caret;
  while (First < caret && Width(text.substr(First, caret - First)) > InnerWidth()) First = Line.After(First);
  // Back to the left while the rest of the text still fits, so a shortened
  // text does not leave room unused before its end.
  while (First > 0) {
    const size_t back = Line.Before(First);
    if (Width(text.substr(back)) > InnerWidth()) break;
    First = back;
  }
}

std::string TTextField::Shown() const {
  const std::string& text = Line.Text();
  size_t end = First;
  while (end < text.size()) {
    const size_t next = Line.After(end);
    // The shown text ends at the last whole character that still fits, so a long text is cut on
    // the right.
    if (Width(text.substr(First, next - First)) > InnerWidth()) break;
    end = next;
  }
  return text.substr(First, end - First);
}

float TTextField::CaretX(int32_t DX) const {
  const size_t caret = Line.Caret();
  const std::string before = caret > First ? Line.Text().substr(First, caret - First) : std::string();
  // The caret's x is the box's left edge, plus the padding, plus the width of the shown text
  // before the caret.
  return static_cast<float>(DX + X) - static_cast<float>(W) / 2 + kFieldPad + Width(before);
}

void TTextField::Click() {
  if (OnFocus) OnFocus(*this);
  // The boundary nearest the click, among those in sight.
  const float x = static_cast<float>(mouse_X() - Form->X);
  const std::string shown = Shown();
  size_t best = First;
  float bestDistance = std::fabs(CaretX(0) - x);
  // Tries each character boundary within the shown text, starting from First, and keeps the
  // nearest one.
  for (size_t at = First; at < First + shown.size();) {
    at = Line.After(at);
    const float atX = static_cast<float>(X) - static_cast<float>(W) / 2 + kFieldPad +
                      Width(Line.Text().substr(First, at - First));
    if (std::fabs(atX - x) < bestDistance) {
      bestDistance = std::fabs(atX - x);
      best = at;
    }
  }
  Line.MoveCaret(best);
  Edited();
}

void TTextField::Keys() {
  bool acted = false;
  // Every key of this update is applied in turn, and a single Edited call follows if any of them
  // changed something.
  if (const char* typed = key_Text()) acted |= Line.Insert(typed);
  if (key_Repeat(K_BACKSPACE)) acted |= Line.Backspace();
  if (key_Repeat(K_DELETE)) acted |= Line.Delete();
  if (key_Repeat(K_LEFT)) acted |= Line.Left();
  if (key_Repeat(K_RIGHT)) acted |= Line.Right();
  if (key_Press(K_HOME)) acted |= Line.Home();
  if (key_Press(K_END)) acted |= Line.End();
  if (acted) Edited();
}

void TTextField::Draw(int32_t DX, int32_t DY, uint8_t Alpha) {
  const float left = static_cast<float>(DX + X) - static_cast<float>(W) / 2;
  const float top = static_cast<float>(DY + Y) - static_cast<float>(H) / 2;
  const float w = static_cast<float>(W), h = static_cast<float>(H);
  pr2d_Rect(left, top, w, h, kFieldColor, Alpha, PR2D_FILL);
  pr2d_Rect(left, top, w, h, Focused ? kFieldFocusColor : kFieldEdgeColor, Alpha, 0);
  // The focused box's edge is two pixels wide.
  if (Focused) pr2d_Rect(left + 1, top + 1, w - 2, h - 2, kFieldFocusColor, Alpha, 0);
  const float middle = static_cast<float>(DY + Y);
  text_DrawEx(MenuFont, left + kFieldPad, middle, 1.0f, 0.0f, Shown().c_str(), Alpha, kFieldTextColor,
              TEXT_VALIGN_CENTER);
  if (CaretShown()) {
    const float x = CaretX(DX);
    // The caret is a bar 2 pixels wide, inset 5 pixels from the box's top and bottom.
    pr2d_Rect(x, top + 5, 2, h - 10, kFieldTextColor, Alpha, PR2D_FILL);
  }
}
