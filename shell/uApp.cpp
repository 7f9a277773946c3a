#include "uApp.h"

#include <memory>

#include "editor/uEditor.h"
#include "editor/uLevelDocument.h"
#include "editor/uPuzzlePlay.h"
#include "scenes/uLevelMenu.h"
#include "scenes/uQuestion.h"
#include "scenes/uScene.h"
#include "shell/uGuiFiles.h"
#include "shell/uGameSounds.h"
#include "shell/uRecovery.h"
#include "shell/uSettings.h"
#include "shell/uZenGL.h"
#include "sound/uSoundBank.h"
#include "toolkit/uMeForm.h"

tScene* Scene = nullptr;
TLevelMenu* LevelMenu = nullptr;

namespace {

// Made anew by each load, so a run's recovery file is let go before the next
// one looks for work left behind.
std::unique_ptr<TRecovery> Recovery;
// The player's choices: read before the window opens (it may open full
// screen), handed to the editor once it exists, kept as they change.
TSettingsKeeper Settings;
// The main loop ends because the user said so, not by a signal.
bool EndedByUser = false;

TEditor* Editor() { return dynamic_cast<TEditor*>(Scene); }

}  // namespace

void AppLoad() {
  // The forms draw with the GUI resources, and the level list names the
  // editor as its owner: this order matters.
  LoadGuiResources();
  // Without them the game would show no pictures or no text: it ends, and
  // RunGame answers with a failure, since there is no scene.
  if (!GuiResourcesUsable(true)) {
    zgl_Exit();
    return;
  }
  TSceneClass sceneClass = SceneClass<TEditor>;
  Scene = sceneClass(0);
  TMeFormClass formClass = FormClass<TLevelMenu>;
  LevelMenu = static_cast<TLevelMenu*>(formClass(512, 128, 255, Scene));
  TEditor* editor = Editor();
  if (editor) {
    // The player's progress lives beside the levels.
    editor->Player->Progress = TProgress(kProgressFile);
    editor->Player->Progress.Load();
    ApplySettings(*editor, Settings.Kept);
    UseLevelList(*editor, LevelMenu);
    StartGameSounds(*editor);
    GameSoundBank().SetMuted(Settings.Kept.SoundMuted);
  }
  // Work a crash or a kill left unsaved comes back.
  Recovery.reset();
  Recovery = std::make_unique<TRecovery>();
  EndedByUser = false;
  if (editor) Recovery->Restore(*editor);
}

// Neither runs without a scene, which only a start-up that failed leaves.
void AppDraw() {
  if (Scene) Scene->Draw();
}

void AppTimer() {
  if (!Scene) return;
  Scene->Update();
  if (TEditor* editor = Editor()) {
    if (Recovery) Recovery->Tick(*editor);
    UpdateGameSounds(*editor);
    Settings.Tick(*editor);
  }
  key_ClearState();
  mouse_ClearState();
}

void AppExit() {
  EndGameSounds();
  if (TEditor* editor = Editor(); editor && Recovery) Recovery->AtExit(*editor, EndedByUser);
}

void AppCloseQuery() {
  TEditor* editor = Editor();
  if (!editor || !HasUnsavedChanges(*editor)) {
    EndGame();
    return;
  }
  editor->Question->Ask("Сохранить изменения?",
                        {{"Сохранить",
                          [editor] {
                            // The program ends once the level is saved.
                            ShowLevelList(*editor, true, [](bool saved) {
                              if (saved) EndGame();
                            });
                          }},
                         {"Не сохранять", EndGame},
                         {"Отмена", nullptr}});
}

void EndGame() {
  EndedByUser = true;
  zgl_Exit();
}

int RunGame() {
  if (!BindEngine("ZenGL.dll", true)) return 1;
  if (!CheckGuiFiles(true)) return 1;
  StartGame();
  // The engine calls the load callback once its window is open; a run that
  // never got that far failed, and says so through the exit status.
  return Scene ? 0 : 1;
}

void StartGame() {
  zgl_Reg(SYS_LOAD, AppLoad);
  zgl_Reg(SYS_DRAW, AppDraw);
  zgl_Reg(SYS_EXIT, AppExit);
  zgl_Reg(SYS_CLOSE_QUERY, AppCloseQuery);
  timer_Add(AppTimer, 15);
  Settings = TSettingsKeeper();
  scr_SetOptions(1024, 768, 0, Settings.Load().FullScreen, true);
  wnd_ShowCursor(true);
  wnd_SetCaption("Test");
  zgl_Init(0, 0);
}
