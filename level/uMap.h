// The level: its objects and ropes, twelve looks, place on screen and play state.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "level/uLooks.h"
#include "level/uPuzzle.h"
#include "level/uSolvedCheck.h"
#include "level/uTurnPresses.h"

class TMapObjProt;
class TMapObj;
class TRope;
class TWorld;
class TGameForm;
class TMeDrawRect;
struct TLevelCounts;

class TMap {
 public:
  explicit TMap(int32_t cellSize);
  // Frees objects, ropes, world, looks and game form (the program itself never does).
  ~TMap();
  TMap(const TMap&) = delete;
  TMap& operator=(const TMap&) = delete;

  // Editing poses while editing; play poses, beams and the game form while playing.
  void Draw();
  // One play tick; nothing unless Playing.
  void Step();
  // Picks the first object (then rope, which wins) under the screen point other than current.
  bool FindObj(int32_t x, int32_t y, bool withRopes, TMapObjProt* current);
  // A fresh world from the editing poses, one tick, then the turn buttons.
  void Play();
  // Play, in which the given presses are pressed at their ticks as clicks
  // would press them (a stored solution: Puzzle.Solution).
  void PlayReplaying(const std::vector<TTurnPress>& presses);
  // While playing: presses obj's turn button now and records the press;
  // nothing when obj has no such button.
  void PressTurn(TMapObj* obj, int32_t button);
  // When the current or last play solved the level, its presses up to the
  // solving tick become the level's solution; false otherwise.
  bool KeepPlayedSolution();
  // Empties the level, writing its six trace lines.
  void New();
  // Writes the level file. On failure the file on disk is left as it was, the
  // map unchanged, a line goes to standard error, and the answer is false.
  bool Save(const std::string& fileName);
  // Replaces the level by the file's. A file that cannot be read, or a level
  // beyond the limits (uLevelLimits), leaves the map as it was, reports on
  // standard error and answers false; for the latter *refused (when given)
  // gets what the level holds.
  bool Load(const std::string& fileName, TLevelCounts* refused = nullptr);

  // Removes and frees one object, every rope tied to it, and the goals and
  // presses that name them; drops its turn buttons.
  void DeleteObj(TMapObj* obj);
  // Removes and frees one rope, and the goals that name it.
  void DeleteRope(TRope* rope);

  std::vector<TRope*> Ropes;  // owned
  std::vector<TMapObj*> Obj;  // owned
  int32_t GrabX = 0, GrabY = 0;
  int32_t MapX, MapY, MapW, MapH;
  bool Found = false;
  TMapObjProt* FoundObj = nullptr;
  TWorld* World = nullptr;  // owned
  TGameForm* GameForm;      // owned
  bool Paused = false;
  bool Playing = false;
  TMeDrawRect* DrawRects[kLookCount + 1] = {};  // 1..12, owned

  // Called at the end of New (also when a load replaces the level), so whoever
  // holds references into the lists can drop them.
  std::function<void()> OnEmptied;

  // What the level asks: name, task, goals, stored solution. Saved with it.
  TPuzzle Puzzle;
  // How the current or last play stands against the goals; checked at the
  // end of every play tick.
  TSolvedCheck SolvedCheck;
  // The presses of the current or last play, and those being replayed.
  TTurnPresses Presses;
  // Ticks of the current or last play, paused ones included; Play's own step is 1.
  int32_t PlayTick = 0;
  // Off, the game form never sees the mouse: a play no one watches (a proof
  // of a stored solution) must not take the user's clicks.
  bool TakesMouse = true;

 private:
  void StartPlay();
  void ReplayDuePresses();
};
