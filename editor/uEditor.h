// The level editor: the system's one scene. This header holds what the editor
// keeps and the few operations every part of it shares; the parts that act on
// the editor include it, and it includes none of them:
//   uEditorScene.cpp  its construction, its frame and its update, in order
//   uEditorLayout     where the panels and widgets go, and building them
//   uEditorButtons    the panels and buttons and what they do
//   uFieldInput       picking, placing, dropping and dragging on the field
//   uEditorKeys, uViewKeys  the keys
//   uLevelDocument    the level as a document: its file, undo, unsaved changes
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "editor/uBeamPreview.h"
#include "editor/uGridSnap.h"
#include "scenes/uScene.h"
#include "toolkit/uMeForm.h"

class TMap;
class TMapObjProt;
class TRope;
class TMeFormPanel;
class TMeFormEd;
class TEditorMenu;
class TLevelMenu;
class TEditHistory;
class TQuestion;
class TNotice;
class THoverNames;
struct TPuzzlePlay;
struct TGoalEditor;
class TLevelTextPanel;

constexpr int kProtoCount = 13;  // slots 0..12; slot 0 stays empty
constexpr int kRopeTool = 7;     // the slot of the rope tool's prototype

class TEditor : public tScene {
 public:
  explicit TEditor(int32_t Tag);
  // The program never frees its scene; tests do.
  ~TEditor() override;
  TEditor(const TEditor&) = delete;
  TEditor& operator=(const TEditor&) = delete;

  void Draw() override;
  void Update() override;

  TMeForm* MainForm;
  TMeFormPanel* PlayPanel;
  TMeFormEd* EdForm;
  TEditorMenu* EditorMenu;
  TMeForm* Overlay;  // the editor menu, the level list or a question
  TMap* Map;
  int32_t CellSize;
  int32_t CursorX = 0, CursorY = 0;
  int32_t GrabX = 0, GrabY = 0;
  bool Placing = false;
  TMapObjProt* Selected = nullptr;
  TMapObjProt* Protos[kProtoCount] = {};
  // Aids to editing, drawn over the level: the beams' paths (B), the buttons'
  // names on hover, and snapping to the grid (G).
  TBeamPreview BeamPreview;
  THoverNames* HoverNames;
  TGridSnap GridSnap;

  // The undo steps, and the file the level was last saved to or opened from.
  TEditHistory* History;
  // The question asked over the level (closing, replacing a file), shown as the overlay.
  TQuestion* Question;
  // A short message that goes away by itself ("Сохранено: 005").
  TNotice* Notice;
  // The player's side of levels with goals (uPuzzlePlay): the progress, the
  // solved panel, the help page.
  TPuzzlePlay* Player = nullptr;
  // The level list the shell made with the editor and handed over
  // (UseLevelList); not the editor's to free.
  TLevelMenu* LevelMenu = nullptr;
  // The goals given in the editor (uGoalEditor): their panel and area drags.
  TGoalEditor* GoalEditor = nullptr;
  // Where the level's name and task are typed (uLevelText).
  TLevelTextPanel* TextPanel = nullptr;

  // Nothing selected, and no prototype at the cursor.
  void Deselect();
  // The rope tool's prototype forgets the ends chosen so far.
  void ResetRopeTool();
  // Called when the level is emptied: no reference into the old level may stay.
  void LevelEmptied();
  // Whether p is one of the tool prototypes.
  bool IsProto(const TMapObjProt* p) const;

  // The widgets' shared shapes and pictures, which the editor frees.
  std::vector<std::unique_ptr<TMeFormShape>> Shapes;
  std::vector<std::unique_ptr<TMeDrawRect>> Pictures;

 private:
  // Steps 1 to 12 of one update, then the keys.
  void HandleInput();
};
