/*
 * Implements the form toolkit's shared resources, hit shapes, framed sprites, forms and widgets. A
 * form's Update shifts the mouse into the form's frame and hands it to each enabled, visible
 * object. Each object hit-tests through its shared Shape, eases Fade up or down, and on a left
 * click calls the WidgetClicked hook, then Click, and starts a press timer. Draw passes the form's
 * origin and alpha to each visible object, whose TMeFormDrawRect picks a frame from Enabled,
 * Active and Fade. PanelTexture and MenuFont stay nullptr until LoadGuiResources runs.
 */
#include "uMeForm.h"

#include <algorithm>
#include <cmath>

zglPTexture PanelTexture = nullptr;
zglPFont MenuFont = nullptr;
std::function<void(const TMeFormObject&)> WidgetClicked;

void LoadGuiResources() {
  PanelTexture = tex_LoadFromFile("data\\panel_r.png", TEX_NO_COLORKEY, TEX_DEFAULT_2D);
  MenuFont = font_LoadFromFile("data\\font_1.zfi");
}

void DrawCaption(const std::string& Text, int32_t X, int32_t Y, uint8_t Alpha) {
  text_DrawEx(MenuFont, static_cast<float>(X), static_cast<float>(Y), 1.0f, 0.0f, Text.c_str(), Alpha, 0x050505,
              TEXT_HALIGN_CENTER | TEXT_VALIGN_CENTER);
}

// ---- shapes -------------------------------------------------------------------

namespace {
constexpr long double kDegToRad = 0.017453292L;
constexpr long double kPi = 3.141592654L;
constexpr uint32_t kOutlineColor = 0xFFFFFF;
}  // namespace

// The corner sits at Div2(-W), Div2(-H), rounded toward zero: W = 25 gives X = -12, so the
// rectangle spans -12 to 13 and an odd size reaches one pixel further on the positive side.
TShapeRect::TShapeRect(int32_t W, int32_t H)
    : Rect{static_cast<float>(Div2(-W)), static_cast<float>(Div2(-H)), static_cast<float>(W), static_cast<float>(H)} {}

// The corner moves back by half the growth to keep the rectangle near-centred: W = 25 grown by dW
// = 5 gives X = -14 and W = 30, spanning -14 to 16.
void TShapeRect::Resize(int32_t dW, int32_t dH) {
  Rect.X -= static_cast<float>(Div2(dW));
  Rect.Y -= static_cast<float>(Div2(dH));
  Rect.W += static_cast<float>(dW);
  Rect.H += static_cast<float>(dH);
}

bool TShapeRect::PointIn(int32_t X, int32_t Y, int32_t Angle) {
  long double px = X, py = Y;
  if (Angle != 0) {
    // The point turns into the rectangle's own frame; a, c and s are kept as
    // floats while the products are formed at full precision, then cut to whole pixels.
    float a = static_cast<float>(Angle * kDegToRad);
    float c = static_cast<float>(std::cos(-static_cast<long double>(a)));
    float s = static_cast<float>(std::sin(-static_cast<long double>(a)));
    // At Angle 90 the point (10, 0) gives c near 0 and s = -1, so it maps to (0, -10).
    long double tx = std::trunc(static_cast<long double>(c) * X - static_cast<long double>(s) * Y);
    long double ty = std::trunc(static_cast<long double>(s) * X + static_cast<long double>(c) * Y);
    px = tx;
    py = ty;
  }
  return col2d_PointInRect(static_cast<float>(px), static_cast<float>(py), &Rect);
}

void TShapeRect::Draw(int32_t X, int32_t Y, int32_t Angle) {
  pr2d_Circle(static_cast<float>(X), static_cast<float>(Y), 4.0f, kOutlineColor, 255, 32, 0);
  float hw = Rect.W / 2.0f;
  float hh = Rect.H / 2.0f;
  // Corner marks sit 5 pixels beyond the half-diagonal: 26 x 70 gives hw 13, hh 35 and r =
  // sqrt(1394) + 5, about 42.3.
  float r = static_cast<float>(std::sqrt(static_cast<long double>(hw) * hw + static_cast<long double>(hh) * hh) + 5);
  float t = static_cast<float>(std::atan2(static_cast<long double>(-hw), static_cast<long double>(-hh)));
  float b = static_cast<float>(-Angle * kDegToRad);
  // x uses sin and y uses cos, so the angles count from the +y axis and t + b, b - t, b + pi + t,
  // b + pi - t visit the corners in order around the rectangle; at Angle 0 a 26 x 70 rectangle's
  // first mark lands near (X - 14.7, Y - 39.7), past the top-left corner.
  const long double phi[4] = {static_cast<long double>(t) + b, static_cast<long double>(b) - t,
                              static_cast<long double>(b) + kPi + t, static_cast<long double>(b) + kPi - t};
  float px[4], py[4];
  for (int k = 0; k < 4; k++) {
    px[k] = static_cast<float>(X + r * std::sin(phi[k]));
    py[k] = static_cast<float>(Y + r * std::cos(phi[k]));
  }
  for (int k = 0; k < 4; k++) pr2d_Circle(px[k], py[k], 3.0f, kOutlineColor, 255, 32, 0);
  for (int k = 0; k < 4; k++) pr2d_Line(px[k], py[k], px[(k + 1) % 4], py[(k + 1) % 4], kOutlineColor, 255, 0);
}

TShapeCircle::TShapeCircle(int32_t D) : Circle{0.0f, 0.0f, static_cast<float>(Div2(D))} {}

// Only dW counts, halved toward zero, so dW = 5 adds 2 to the radius; dH has no effect.
void TShapeCircle::Resize(int32_t dW, int32_t dH) { Circle.Radius += static_cast<float>(Div2(dW)); }

bool TShapeCircle::PointIn(int32_t X, int32_t Y, int32_t Angle) {
  return col2d_PointInCircle(static_cast<float>(X), static_cast<float>(Y), &Circle);
}

void TShapeCircle::Draw(int32_t X, int32_t Y, int32_t Angle) {
  float cx = static_cast<float>(X) + Circle.cX, cy = static_cast<float>(Y) + Circle.cY;
  pr2d_Circle(cx, cy, Circle.Radius + 5.0f, kOutlineColor, 255, 32, 0);
  pr2d_Circle(cx, cy, 4.0f, kOutlineColor, 255, 32, 0);
}

// ---- draw rectangles ----------------------------------------------------------

TMeDrawRect::TMeDrawRect(zglPTexture Texture, int32_t W, int32_t H)
    : OffX(Div2(-W)), OffY(Div2(-H)), W(W), H(H), Texture(Texture) {}

void TMeDrawRect::AddFrame(int32_t X, int32_t Y) {
  Frames.push_back(zglTRect{static_cast<float>(X), static_cast<float>(Y), static_cast<float>(W),
                            static_cast<float>(H)});
  LastFrame = static_cast<int32_t>(Frames.size()) - 1;
}

void TMeDrawRect::DrawFrame(int32_t X, int32_t Y, int32_t Angle, int32_t Frame, uint8_t Alpha) const {
  // An absent frame would read past the list; draw nothing instead.
  if (Frame < 0 || Frame >= static_cast<int32_t>(Frames.size())) return;
  csprite2d_Draw(Texture, static_cast<float>(X + OffX), static_cast<float>(Y + OffY), static_cast<float>(W),
                 static_cast<float>(H), static_cast<float>(Angle), &Frames[static_cast<size_t>(Frame)], Alpha,
                 FX_BLEND);
}

void TMeFormDrawRect::DrawState(bool Enabled, bool Active, int32_t X, int32_t Y, int32_t Angle, uint8_t Alpha,
                                uint8_t Fade) const {
  if (!Enabled) {
    DrawFrame(X, Y, Angle, 3, Alpha);
  } else if (Active) {
    DrawFrame(X, Y, Angle, 2, Alpha);
  } else {
    DrawFrame(X, Y, Angle, 0, Alpha);
    // The highlight fades in over the normal frame only once Fade + Alpha passes 255: Alpha 255
    // with Fade 100 draws it at 100, Alpha 200 at 45, and Alpha 100 not at all.
    int32_t h = static_cast<int32_t>(Fade) + Alpha - 255;
    if (h > 0) DrawFrame(X, Y, Angle, 1, static_cast<uint8_t>(std::min(h, 255)));
  }
}

// ---- forms --------------------------------------------------------------------

TMeForm::TMeForm(int32_t X, int32_t Y, uint8_t Alpha, tScene* Owner) : Owner(Owner), X(X), Y(Y), Alpha(Alpha) {}

// Objects are not deleted here; only FreeObjects deletes them.
TMeForm::~TMeForm() = default;

void TMeForm::Draw() {
  for (TMeFormObject* o : Objects)
    if (o->Visible) o->Draw(X, Y, Alpha);
}

bool TMeForm::Update(int32_t MouseX, int32_t MouseY) {
  int32_t lx = MouseX - X, ly = MouseY - Y;
  bool result = false;
  // Every enabled visible object is updated, so overlapping objects all see a click.
  // Indexing (not iterators) keeps this sound if a click rebuilds the list.
  for (size_t i = 0; i < Objects.size(); i++) {
    TMeFormObject* o = Objects[i];
    if (o->Enabled && o->Visible && o->Update(lx, ly)) result = true;
  }
  return result;
}

void TMeForm::Add(TMeFormObject* Object) { Objects.push_back(Object); }

void TMeForm::FreeObjects() {
  for (TMeFormObject* o : Objects) delete o;
  Objects.clear();
}

TMeFormObject::TMeFormObject(int32_t X, int32_t Y, TMeFormShape* Shape, TMeFormDrawRect* DrawRect, TMeForm* Form)
    : X(X), Y(Y), Form(Form), Shape(Shape), DrawRect(DrawRect) {
  // A null Form leaves the object unlisted; registration runs in the base constructor, before a
  // subclass's members are set.
  if (Form) Form->Add(this);
}

void TMeFormObject::Draw(int32_t DX, int32_t DY, uint8_t Alpha) {
  DrawRect->DrawState(Enabled, Active, X + DX, Y + DY, Angle, Alpha, Fade);
}

bool TMeFormObject::IsActive() {
  // Counts down once per call: a click sets 7, so this is true on that update and the next five,
  // then false from the seventh on.
  if (PressTimer > 0) PressTimer--;
  return PressTimer > 0;
}

bool TMeFormObject::Update(int32_t MX, int32_t MY) {
  bool result = false;
  // The hit test gets the mouse relative to the object at angle 0, so the object's own Angle never
  // turns its hit area.
  if (Shape->PointIn(MX - X, MY - Y, 0)) {
    Hover = true;
    // From 0, Fade reaches 245 after 35 hovered updates, then jumps to 255.
    Fade = Fade >= 245 ? 255 : static_cast<uint8_t>(Fade + 7);
    if (mouse_Click(M_BLEFT)) {
      if (WidgetClicked) WidgetClicked(*this);
      Click();
      Clicked = true;
      // This Active is overwritten below by IsActive, so after a click the press timer, or an
      // override of IsActive, decides what Draw shows.
      Active = true;
      PressTimer = 7;
      result = true;
    }
  } else {
    // Clicked is cleared only here, so after a click it stays set for as long as the mouse remains
    // over the widget.
    Fade = Fade > 7 ? static_cast<uint8_t>(Fade - 7) : 0;
    Hover = false;
    Clicked = false;
  }
  Active = IsActive();
  return result;
}

TMeFormObject2::TMeFormObject2(int32_t X, int32_t Y, TMeFormShape* Shape, TMeFormDrawRect* DrawRect,
                               TMeDrawRect* Icon, int32_t IconFrame, TMeForm* Form)
    : TMeFormObject(X, Y, Shape, DrawRect, Form), Icon(Icon), IconFrame(IconFrame) {}

void TMeFormObject2::Draw(int32_t DX, int32_t DY, uint8_t Alpha) {
  TMeFormObject::Draw(DX, DY, Alpha);
  // The icon is drawn over the background with the same centre and angle; an IconFrame outside
  // Icon's frames draws nothing.
  if (Icon) Icon->DrawFrame(X + DX, Y + DY, Angle, IconFrame, Alpha);
}
