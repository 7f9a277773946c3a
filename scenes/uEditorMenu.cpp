/*
 * Builds the editor's menu: six buttons in one column, all sharing one hit shape and one set of
 * frames that the menu owns. Each button's Click finds the editor through its form and hands the
 * work to a free editor function: a new level, the level list in save or open mode, play, or the
 * level text. The form's alpha is set to 200 once the buttons are made.
 */
#include "scenes/uEditorMenu.h"

#include "editor/uEditor.h"
#include "editor/uLevelDocument.h"
#include "editor/uLevelText.h"
#include "editor/uPuzzlePlay.h"

TEditorMenu::TEditorMenu(int32_t X, int32_t Y, TEditor* Owner) : TMeForm(X, Y, 255, Owner), Editor(Owner) {
  // Four frames of one 180 by 52 picture, 52 pixels apart down the panel texture; the hit shape is
  // smaller, 162 by 30.
  ButtonDrawRect = new TMeFormDrawRect(PanelTexture, 180, 52);
  ButtonDrawRect->AddFrame(0, 107);
  ButtonDrawRect->AddFrame(0, 159);
  ButtonDrawRect->AddFrame(0, 211);
  ButtonDrawRect->AddFrame(0, 263);
  ButtonShape = new TShapeRect(162, 30);

  TButtonEM* b = new TButtonEMNew(0, -100, ButtonShape, ButtonDrawRect, this);
  b->Caption = "Новый";
  b = new TButtonEMSave(0, -48, ButtonShape, ButtonDrawRect, this);
  b->Caption = "Сохранить";
  b = new TButtonEMOpen(0, 4, ButtonShape, ButtonDrawRect, this);
  b->Caption = "Открыть";
  b = new TButtonEMClose(0, 56, ButtonShape, ButtonDrawRect, this);
  b->Caption = "Закрыть";
  // One row below the four, so none of them moves.
  b = new TButtonEMPlay(0, 108, ButtonShape, ButtonDrawRect, this);
  b->Caption = "Играть";
  b = new TButtonEMLevelText(0, 160, ButtonShape, ButtonDrawRect, this);
  b->Caption = kLevelTextButton;

  Alpha = 200;
}

TEditorMenu::~TEditorMenu() {
  // The buttons go first, since they point at the shape and frames freed next.
  FreeObjects();
  delete ButtonShape;
  delete ButtonDrawRect;
}

namespace {

// nullptr when the button sits on some other form, so its click then does nothing.
TEditor* MenuEditor(TMeForm* form) {
  TEditorMenu* menu = dynamic_cast<TEditorMenu*>(form);
  return menu ? menu->Editor : nullptr;
}

}  // namespace

void TButtonEMNew::Click() {
  if (TEditor* editor = MenuEditor(Form)) NewLevel(*editor);
}

void TButtonEMSave::Click() {
  // true asks for save mode; the Open button passes false for open mode.
  if (TEditor* editor = MenuEditor(Form)) ShowLevelList(*editor, true);
}

void TButtonEMOpen::Click() {
  if (TEditor* editor = MenuEditor(Form)) ShowLevelList(*editor, false);
}

void TButtonEMPlay::Click() {
  if (TEditor* editor = MenuEditor(Form)) PlayFirstUnsolved(*editor);
}

void TButtonEMLevelText::Click() {
  if (TEditor* editor = MenuEditor(Form)) EditLevelText(*editor);
}
