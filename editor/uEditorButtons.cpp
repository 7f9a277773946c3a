/*
 * Implements what the editor's palette, properties panel and play panel buttons do when clicked,
 * when they show as lit, and how the panels draw. Each button acts on the TEditor it was given.
 * Palette buttons set the editor's Selected and Placing pair, which the delete, stepper and option
 * buttons then read. Steppers and options act only when Selected is a TMapObj; delete also takes a
 * rope, but not a prototype in hand. The play buttons drive the map's Playing and Paused flags,
 * and each IsActive reads back the same fields its Click changes.
 */
#include "editor/uEditorButtons.h"

#include "editor/uEditor.h"
#include "level/uMap.h"
#include "level/uMapObj.h"
#include "objects/uLazer.h"
#include "objects/uRope.h"
#include "scenes/uEditorMenu.h"
#include "shell/uTrace.h"

// ---- panels -------------------------------------------------------------------

TMeFormPanel::TMeFormPanel(int32_t X, int32_t Y) : TMeForm(X, Y, 255, nullptr) {}

// Frame 0 of the background goes down at the form's origin before the widgets, so the widgets are
// drawn over it.
void TMeFormPanel::Draw() {
  if (Background) Background->DrawFrame(X, Y, 0, 0, Alpha);
  TMeForm::Draw();
}

void TMeFormEd::Draw() {
  // The background goes down twice (here and in the panel's drawing), so a
  // dimmed panel shows denser than one layer.
  if (Background) Background->DrawFrame(X, Y, 0, 0, Alpha);
  TMeFormPanel::Draw();
  if (!Editor) return;
  // The numbers show only for a selected map object, not for a rope.
  if (TMapObj* s = dynamic_cast<TMapObj*>(Editor->Selected)) {
    DrawCaption(std::to_string(s->Angle), X + kNumberX, Y + kAngleRow, Alpha);
    DrawCaption(std::to_string(s->W), X + kNumberX, Y + kWidthRow, Alpha);
    DrawCaption(std::to_string(s->H), X + kNumberX, Y + kHeightRow, Alpha);
  }
}

// ---- the palette ----------------------------------------------------------------

TButton::TButton(int32_t X, int32_t Y, TMeFormShape* Shape, TMeFormDrawRect* DrawRect, TMeForm* Form)
    : TMeFormObject2(X, Y, Shape, DrawRect, nullptr, 0, Form) {}

void TButton::Click() {
  // Placing is true exactly when a prototype is in hand; the selection tool, with a null Proto,
  // clears both fields.
  Editor->Placing = Proto != nullptr;
  Editor->Selected = Proto;
}

bool TButton::IsActive() {
  // A tool is lit when its own prototype is in hand; the selection tool is lit only when nothing
  // is selected. A level object picked on the field therefore lights no tool, since Placing is
  // false then.
  return (Editor->Placing && Proto == Editor->Selected) || (!Proto && !Editor->Selected);
}

TButtonDel::TButtonDel(int32_t X, int32_t Y, TMeFormShape* Shape, TMeFormDrawRect* DrawRect, TMeForm* Form)
    : TMeFormObject2(X, Y, Shape, DrawRect, nullptr, 0, Form) {}

void TButtonDel::Click() {
  TEditor* e = Editor;
  // A prototype cannot be deleted.
  if (e->Placing) return;
  if (e->Selected) {
    if (TMapObj* obj = dynamic_cast<TMapObj*>(e->Selected)) {
      // The box's last beam is the world's, which frees it; only the reference goes.
      if (TLazerBox* box = dynamic_cast<TLazerBox*>(obj)) box->Lazer = nullptr;
      // A half-built rope must not keep naming the object.
      const TRope* tool = dynamic_cast<const TRope*>(e->Protos[kRopeTool]);
      if (tool && (tool->ObjA == obj || tool->ObjB == obj)) e->ResetRopeTool();
      // Also frees every rope tied to it.
      e->Map->DeleteObj(obj);
    } else if (TRope* rope = dynamic_cast<TRope*>(e->Selected)) {
      e->Map->DeleteRope(rope);
    }
    // The selection is cleared after the deletion, so it no longer names the removed object or
    // rope.
    e->Deselect();
  }
  // The object count is traced on every click, even when nothing was selected.
  Trace(std::to_string(e->Map->Obj.size()));
}

void TButtonShowMenu::Click() {
  // The editor is found through the form's owner; with no form, or an owner that is not a TEditor,
  // the click does nothing.
  TEditor* e = Form ? dynamic_cast<TEditor*>(Form->Owner) : nullptr;
  if (!e) return;
  e->EditorMenu->Visible = true;
  // As the overlay, the menu takes all input and draws over a veil until it is hidden.
  e->Overlay = e->EditorMenu;
}

// ---- the properties panel ---------------------------------------------------------

TButtonE::TButtonE(int32_t AProp, int32_t ADelta, int32_t X, int32_t Y, TMeFormShape* Shape,
                   TMeFormDrawRect* DrawRect, TMeDrawRect* Icon, int32_t IconFrame, TMeForm* Form)
    : TMeFormObject2(X, Y, Shape, DrawRect, Icon, IconFrame, Form), Delta(ADelta), Prop(AProp) {}

void TButtonE::Click() {
  TMapObj* s = dynamic_cast<TMapObj*>(Editor->Selected);
  if (!s) return;
  switch (Prop) {
    // The angle has no bounds here; with the layout's deltas it moves 15 per click either way.
    case 1: s->Angle += Delta; break;
    // The same delta goes to both dimensions, so width and height change together.
    case 2: s->Resize(Delta, Delta); break;
    case 3: s->Resize(Delta, 0); break;
    case 4: s->Resize(0, Delta); break;
    default: break;
  }
}

TButtonOpt::TButtonOpt(const std::string& ACaption, int32_t AOption, int32_t X, int32_t Y, TMeFormShape* Shape,
                       TMeFormDrawRect* DrawRect, TMeDrawRect* ACheck, TMeForm* Form)
    : TMeFormObject(X, Y, Shape, DrawRect, Form), Check(ACheck), Option(AOption), Caption(ACaption) {}

void TButtonOpt::Click() {
  TMapObj* s = dynamic_cast<TMapObj*>(Editor->Selected);
  if (!s) return;
  // With no DrawRect, only colour 0 can be chosen. For example, LastFrame 1 allows colours 0 and
  // 1, and option 4 then does nothing.
  const int32_t lastFrame = s->DrawRect ? s->DrawRect->LastFrame : 0;
  switch (Option) {
    case 1: s->Dynamic = !s->Dynamic; break;
    case 2: s->Color = 0; break;
    case 3: if (lastFrame >= 1) s->Color = 1; break;
    case 4: if (lastFrame >= 2) s->Color = 2; break;
    case 5: s->Interactive = !s->Interactive; break;
    default: break;
  }
}

// Lit states mirror Click's cases, so a colour button is lit only for its own colour.
bool TButtonOpt::IsActive() {
  const TMapObj* s = dynamic_cast<const TMapObj*>(Editor->Selected);
  if (!s) return false;
  switch (Option) {
    case 1: return s->Dynamic;
    case 2: return s->Color == 0;
    case 3: return s->Color == 1;
    case 4: return s->Color == 2;
    case 5: return s->Interactive;
    default: return false;
  }
}

void TButtonOpt::Draw(int32_t DX, int32_t DY, uint8_t Alpha) {
  DrawRect->DrawState(Enabled, Active, X + DX, Y + DY, Angle, Alpha, Fade);
  // The check box sits at the background's left edge plus its own width plus 4 px; for a 180 px
  // background and a 22 px box that is X − 90 + 26 = X − 64. Frame 1 is shown when the option is
  // active.
  Check->DrawFrame(X + DX - Div2(DrawRect->W) + Check->W + 4, Y + DY, Angle, Active ? 1 : 0, Alpha);
  DrawCaption(Caption, X + DX + Div2(Check->W), Y + DY, Alpha);
}

// ---- the play panel -----------------------------------------------------------------

TButtonP::TButtonP(int32_t AMode, int32_t X, int32_t Y, TMeFormShape* Shape, TMeFormDrawRect* DrawRect,
                   TMeDrawRect* Icon, int32_t IconFrame, TMeForm* Form)
    : TMeFormObject2(X, Y, Shape, DrawRect, Icon, IconFrame, Form), Mode(AMode) {}

void TButtonP::Click() {
  TMap* map = Editor->Map;
  // Play and pause drop the selection first, so nothing stays held or dragged while the level
  // runs; stop keeps it.
  if (Mode == 1 || Mode == 2) Editor->Deselect();
  if (Mode == 1) {
    // A paused run resumes instead of restarting; only a stopped level goes through Play().
    if (map->Playing)
      map->Paused = false;
    else
      map->Play();
  } else if (Mode == 2) {
    if (map->Playing) map->Paused = true;
  } else if (Mode == 3) {
    // Stop clears Playing alone and leaves Paused as it was; the next play starts over through
    // Play().
    map->Playing = false;
  }
}

bool TButtonP::IsActive() {
  const TMap* map = Editor->Map;
  switch (Mode) {
    // For any Playing and Paused pair exactly one of the three is lit: stop when not playing,
    // otherwise play or pause according to Paused.
    case 1: return map->Playing && !map->Paused;
    case 2: return map->Playing && map->Paused;
    case 3: return !map->Playing;
    default: return false;
  }
}
