/*
 * Finds the named editor button the mouse rests on and draws that button's name on a plate beside
 * it. Update looks through the play panel, the edit and main forms (these two only when not
 * playing) and the shown goal panel, in that order, and takes the first visible button whose shape
 * holds the mouse and whose ButtonName is not empty. It counts updates of rest in Rest and
 * restarts the count when the button changes, when the mouse drifts past kHoverJitter before the
 * name shows, or on any mouse press. Draw asks NameBox where the plate goes.
 */
#include "editor/uHoverNames.h"

#include <algorithm>
#include <cstdlib>

#include "editor/uEditor.h"
#include "editor/uEditorButtons.h"
#include "editor/uGoalEditor.h"
#include "editor/uHint.h"
#include "editor/uLabel.h"
#include "level/uMap.h"
#include "toolkit/uMeForm.h"

namespace {

// The window size. NameBox keeps the plate inside it and splits the width into thirds to choose
// the side: a button centred at x = 200 is below 1024 / 3 ≈ 341, so its name goes to the right.
constexpr float kWindowW = 1024.0f, kWindowH = 768.0f;
constexpr float kGap = 8.0f;  // between a button's row or panel and its name

// The palette's tools by icon: the selection tools say what they do.
const char* const kToolNames[15] = {
    "Стрелка: выбор объекта щелчком",
    "Доска",
    "Блок",
    "Длинная доска",
    "Большой шар",
    "Шар",
    "Малый шар",
    "Веревка: щелкните два объекта",
    "Бомба",
    "Лазер",
    "Столб",
    "Ящик",
    "Колесо",
    "Перемещение: перетащите объект",
    "Прицел: выбор среди наложенных объектов",
};

// Indexed by the option number. ButtonName gives "" outside 1..5, so index 0 is never shown, and
// options 2 and 3 share one text.
const char* const kOptionNames[6] = {"",
                                     "Падает и сталкивается",
                                     "Останавливает луч",
                                     "Останавливает луч",
                                     "Отражает луч",
                                     "Кнопки поворота в игре"};

// A box on screen, by its left, top, right and bottom edges.
struct TExtent {
  float L, T, R, B;
};

// A widget's hit area on screen.
TExtent ExtentOf(const TMeForm& form, const TMeFormObject& w) {
  // A widget's position is relative to its form, so the form's origin is added first.
  const float x = static_cast<float>(form.X + w.X), y = static_cast<float>(form.Y + w.Y);
  if (const auto* c = dynamic_cast<const TShapeCircle*>(w.Shape))
    return {x + c->Circle.cX - c->Circle.Radius, y + c->Circle.cY - c->Circle.Radius,
            x + c->Circle.cX + c->Circle.Radius, y + c->Circle.cY + c->Circle.Radius};
  if (const auto* r = dynamic_cast<const TShapeRect*>(w.Shape))
    return {x + r->Rect.X, y + r->Rect.Y, x + r->Rect.X + r->Rect.W, y + r->Rect.Y + r->Rect.H};
  // A widget with no known shape is a point at its origin, so it meets a row only when its y lies
  // strictly inside that row.
  return {x, y, x, y};
}

// A panel's background picture on screen, when it has one.
bool BackgroundOf(const TMeForm& form, TExtent* out) {
  const auto* panel = dynamic_cast<const TMeFormPanel*>(&form);
  // Only a panel with a picture has a background; otherwise out is left untouched.
  if (panel == nullptr || panel->Background == nullptr) return false;
  const float x = static_cast<float>(form.X + panel->Background->OffX);
  const float y = static_cast<float>(form.Y + panel->Background->OffY);
  *out = {x, y, x + static_cast<float>(panel->Background->W), y + static_cast<float>(panel->Background->H)};
  return true;
}

// The vertical spans overlap. The test is strict, so boxes that only touch do not share a row: T
// 10, B 30 against T 30, B 50 gives 30 < 30, which is false.
bool RowsMeet(const TExtent& a, const TExtent& b) { return a.T < b.B && b.T < a.B; }

// The named button of form under the mouse, tested as the form tests clicks.
const TMeFormObject* NamedButtonAt(const TMeForm& form, int32_t mx, int32_t my) {
  for (const TMeFormObject* w : form.Objects) {
    if (!w->Visible || w->Shape == nullptr) continue;
    // The point is made relative to the widget, the same way the form tests a click.
    if (!w->Shape->PointIn(mx - form.X - w->X, my - form.Y - w->Y, 0)) continue;
    // An unnamed button under the mouse does not end the search, so a named one later in Objects
    // can still be found.
    if (!ButtonName(*w).empty()) return w;
  }
  return nullptr;
}

}  // namespace

std::string ButtonName(const TMeFormObject& button) {
  // Tested before every other type, so the menu button gets "" even if a later test would also
  // match it.
  if (dynamic_cast<const TButtonShowMenu*>(&button) != nullptr) return "";
  if (const auto* t = dynamic_cast<const TButton*>(&button))
    return t->IconFrame >= 0 && t->IconFrame < 15 ? kToolNames[t->IconFrame] : "";
  if (dynamic_cast<const TButtonDel*>(&button) != nullptr) return "Удалить выбранный объект";
  if (const auto* e = dynamic_cast<const TButtonE*>(&button)) {
    static const char* const kProps[5] = {"", "Угол", "Размер", "Ширина", "Высота"};
    if (e->Prop < 1 || e->Prop > 4) return "";
    // For example, Prop 1 with Delta -5 gives "Угол -5", and Delta 0 gives "Угол +0".
    return std::string(kProps[e->Prop]) + (e->Delta >= 0 ? " +" : " -") + std::to_string(std::abs(e->Delta));
  }
  if (const auto* p = dynamic_cast<const TButtonP*>(&button)) {
    // Play is where sound matters: its name says which key turns it off and on.
    static const char* const kModes[4] = {"", "Играть (звук: M)", "Пауза", "Стоп"};
    return p->Mode >= 1 && p->Mode <= 3 ? kModes[p->Mode] : "";
  }
  if (const auto* o = dynamic_cast<const TButtonOpt*>(&button))
    return o->Option >= 1 && o->Option <= 5 ? kOptionNames[o->Option] : "";
  if (const auto* g = dynamic_cast<const TButtonGoal*>(&button)) return g->Name();
  if (IsHintButton(button)) return kHintButtonName;
  return "";
}

zglTRect NameBox(const TMeForm& form, const TMeFormObject& button, float plateWidth) {
  const TExtent self = ExtentOf(form, button);
  const float cx = (self.L + self.R) / 2, cy = (self.T + self.B) / 2;
  // What the name keeps clear of: the button's whole row on its form, and the
  // panel's picture where it shares that row.
  TExtent clear = self;
  // The row grows only sideways. Top and bottom stay the button's own, so the plate still centres
  // on the button. The button itself is in Objects and counts too.
  for (const TMeFormObject* w : form.Objects) {
    if (!w->Visible) continue;
    const TExtent e = ExtentOf(form, *w);
    if (RowsMeet(e, self)) clear = {std::min(clear.L, e.L), clear.T, std::max(clear.R, e.R), clear.B};
  }
  TExtent back;
  const bool hasBack = BackgroundOf(form, &back);
  if (hasBack && RowsMeet(back, self)) clear = {std::min(clear.L, back.L), clear.T, std::max(clear.R, back.R), clear.B};

  // By default the plate is centred on the button's height; only the middle case below moves it
  // down.
  zglTRect box{0, cy - kLabelHeight / 2, plateWidth, kLabelHeight};
  if (cx < kWindowW / 3) {
    // For example, a row that reaches R = 300 puts the plate at x = 308.
    box.X = clear.R + kGap;
  } else if (cx > 2 * kWindowW / 3) {
    box.X = clear.L - kGap - plateWidth;
  } else {
    // The play panel sits at the top: the name goes below the panel.
    const float bottom = hasBack ? std::max(self.B, back.B) : self.B;
    box.X = cx - plateWidth / 2;
    box.Y = bottom + kGap;
  }
  // The plate is clamped into the window. A plate wider than the window gets a negative bound from
  // min, which max then lifts to 0.
  box.X = std::max(0.0f, std::min(box.X, kWindowW - plateWidth));
  box.Y = std::max(0.0f, std::min(box.Y, kWindowH - kLabelHeight));
  return box;
}

void THoverNames::Update(const TEditor& editor, int32_t mouseX, int32_t mouseY) {
  const TMeFormObject* now = nullptr;
  const TMeForm* form = nullptr;
  // While an overlay is open, no button is found, so Over becomes null and the name hides.
  if (!(editor.Overlay && editor.Overlay->Visible)) {
    // While playing only the play panel acts; the others are dimmed.
    const TMeForm* forms[4] = {editor.PlayPanel, editor.Map->Playing ? nullptr : editor.EdForm,
                               editor.Map->Playing ? nullptr : editor.MainForm, ShownGoalPanel(editor)};
    for (const TMeForm* f : forms) {
      if (f == nullptr) continue;
      now = NamedButtonAt(*f, mouseX, mouseY);
      if (now != nullptr) {
        form = f;
        break;
      }
    }
  }
  // Drift is measured from the point where the mouse came to rest, not from the last update, so
  // slow movement adds up.
  const bool moved = std::abs(mouseX - RestX) > kHoverJitter || std::abs(mouseY - RestY) > kHoverJitter;
  // Once the name shows, movement within the same button keeps it shown. Before that, moving past
  // the jitter starts the wait again from the new point.
  if (now != Over || (moved && !Showing())) {
    Over = now;
    OverForm = form;
    Rest = 0;
    RestX = mouseX;
    RestY = mouseY;
  } else if (Over != nullptr && Rest < kHoverRestTicks) {
    ++Rest;
  }
  const bool pressed = mouse_Click(M_BLEFT) || mouse_Click(M_BMIDDLE) || mouse_Click(M_BRIGHT) ||
                       mouse_Down(M_BLEFT) || mouse_Down(M_BMIDDLE) || mouse_Down(M_BRIGHT);
  // Holding a button down resets the wait on every update, so the name stays hidden until the
  // mouse rests another 34 updates after release.
  if (pressed) {
    Rest = 0;
    RestX = mouseX;
    RestY = mouseY;
  }
}

void THoverNames::Draw() const {
  // OverForm is set together with Over, so it names the form that NameBox measures the row on.
  if (!Showing() || OverForm == nullptr) return;
  const std::string name = ButtonName(*Over);
  DrawLabel(NameBox(*OverForm, *Over, LabelWidth(name)), name);
}
