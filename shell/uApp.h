// The application shell: the run's globals and the four engine callbacks.
#pragma once

class tScene;
class TLevelMenu;

// Set once by AppLoad, never replaced or freed. The shell hands the level
// list to the editor; nothing else reads these.
extern tScene* Scene;
extern TLevelMenu* LevelMenu;

void AppLoad();
void AppDraw();
void AppTimer();
void AppExit();
// The user asked to close the window: with unsaved changes the editor asks
// first (save, don't save, cancel); otherwise the program ends.
void AppCloseQuery();

// Ends the main loop as the user asked: the recovery file goes at exit.
void EndGame();

// The main routine: binds the engine, registers the callbacks, sets up the
// window and runs the engine's loop. Returns the process exit status.
int RunGame();

// RunGame's steps after the engine is bound: registers the callbacks, adds the
// timer, sets up the window and runs the engine's loop until it ends.
void StartGame();
