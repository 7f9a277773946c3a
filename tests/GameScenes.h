// For tests that start the whole game through the shell: the shell keeps its
// scene and level list to the program's end; a test frees them, quietly, so
// that the next start begins afresh and the leak checker sees real leaks only.
#pragma once

#include "fake/FakeEngine.h"
#include "scenes/uLevelMenu.h"
#include "scenes/uScene.h"
#include "shell/uApp.h"

inline void FreeGameScenes() {
  CaptureStdout([] {
    delete LevelMenu;
    LevelMenu = nullptr;
    delete Scene;
    Scene = nullptr;
  });
}
