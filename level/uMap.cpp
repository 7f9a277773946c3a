/*
 * Owns a level's objects, ropes, looks, physics world and game form, and runs both its edit state
 * and its play state. StartPlay builds a new TWorld from the editing poses, takes one Step, then
 * adds turn buttons. Each later Step advances play and checks the puzzle. New and the Delete
 * methods make the game form, puzzle and presses drop an item before it is freed.
 */
#include "level/uMap.h"

#include <algorithm>
#include <climits>

#include "level/uMapObj.h"
#include "level/uWorld.h"
#include "objects/uLazer.h"
#include "objects/uRope.h"
#include "scenes/uGameForm.h"
#include "shell/uTrace.h"
#include "shell/uZenGL.h"
#include "toolkit/uMeForm.h"

namespace {

constexpr int32_t kGridColumns = 18;
constexpr int32_t kGridRows = 20;
constexpr int32_t kGravityY = 10;
constexpr uint8_t kGameFormAlpha = 240;

}  // namespace

TMap::TMap(int32_t cellSize) {
  // With cellSize 35 the grid is 630 by 700 pixels, so MapX is (1024 - 630) / 2 + 17 = 214, MapY
  // is 34, and 17 is also taken off the width and height.
  MapX = (1024 - kGridColumns * cellSize) / 2 + 17;
  MapY = (768 - kGridRows * cellSize) / 2;
  MapW = kGridColumns * cellSize - 17;
  MapH = kGridRows * cellSize - 17;
  Obj.reserve(150);
  Ropes.reserve(50);
  GameForm = new TGameForm(MapX, MapY, kGameFormAlpha, this, nullptr);
  // Look i + 1 goes into DrawRects[i + 1], so slot 0 stays null and a record's look number indexes
  // the array directly.
  for (int32_t i = 0; i < kLookCount; i++) {
    const TLookLayout& layout = kLooks[i];
    auto* look = new TMeDrawRect(PanelTexture, layout.W, layout.H);
    look->Id = i + 1;
    for (int32_t f = 0; f < layout.Frames; f++) look->AddFrame(layout.FrameX[f], layout.FrameY[f]);
    DrawRects[i + 1] = look;
  }
}

TMap::~TMap() {
  delete World;  // clears first, so no object or rope is left naming a body
  World = nullptr;
  // Each object leaves the game form before it is freed, so no button keeps pointing at it.
  for (TMapObj* o : Obj) {
    GameForm->Forget(o);
    delete o;
  }
  Obj.clear();
  for (TRope* r : Ropes) delete r;
  Ropes.clear();
  delete GameForm;
  for (TMeDrawRect*& look : DrawRects) {
    delete look;
    look = nullptr;
  }
}

void TMap::Draw() {
  if (Playing && World) {
    for (TMapObj* o : Obj) o->WorldDraw();
    for (TRope* r : Ropes) r->WorldDraw();
    for (TLazer* l : World->Lazers) l->Draw(MapX, MapY);
    GameForm->Draw();
  } else {
    for (TMapObj* o : Obj) o->Draw(MapX, MapY);
    for (TRope* r : Ropes) r->Draw(MapX, MapY);
  }
}

void TMap::Step() {
  if (!Playing || !World) return;
  ++PlayTick;
  World->FreeLazers();
  // A paused tick still counts in PlayTick and still runs the updates; only the world is not
  // stepped, and the solved check is told which.
  const bool stepped = !Paused;
  if (stepped) World->Step();
  // Indexing: objects may add beams while we walk, and a bomb may change the world.
  for (size_t i = 0; i < Obj.size(); i++) Obj[i]->Update(MapX, MapY);
  for (size_t i = 0; i < Ropes.size(); i++) Ropes[i]->Update(MapX, MapY);
  for (size_t i = 0; i < World->Lazers.size(); i++) World->Lazers[i]->Trace();
  // Far outside every button when the mouse is not ours.
  const int32_t mx = TakesMouse ? mouse_X() : INT32_MIN / 2, my = TakesMouse ? mouse_Y() : INT32_MIN / 2;
  // A click is recorded at the current PlayTick, so a replay can press it at the same tick.
  if (GameForm->Update(mx, my)) RecordClickedButtons(*GameForm, mx, my, PlayTick, Presses.Recorded);
  ReplayDuePresses();
  SolvedCheck.Tick(Puzzle, PlayTick, stepped);
}

bool TMap::FindObj(int32_t x, int32_t y, bool withRopes, TMapObjProt* current) {
  const int32_t dx = x - MapX, dy = y - MapY;
  Found = false;
  FoundObj = nullptr;
  for (TMapObj* o : Obj) {
    if (o != current && o->PointIn(dx, dy)) {
      Found = true;
      FoundObj = o;
      break;
    }
  }
  // Ropes are searched after objects, so a rope under the point replaces any object already found.
  if (withRopes) {
    for (TRope* r : Ropes) {
      if (r != current && r->PointIn(dx, dy)) {
        Found = true;
        FoundObj = r;
        break;
      }
    }
  }
  // current is chosen only when nothing else lies under the point.
  if (!Found && current && current->PointIn(dx, dy)) {
    Found = true;
    FoundObj = current;
  }
  if (FoundObj) {
    GrabX = FoundObj->X - dx;
    GrabY = FoundObj->Y - dy;
  }
  return Found;
}

void TMap::Play() {
  // Clearing the replay list makes this a play in which no stored presses are pressed.
  Presses.Replaying.clear();
  StartPlay();
}

void TMap::StartPlay() {
  if (World) {
    World->Clear();
    delete World;
  }
  World = new TWorld(0, kGravityY);
  for (TMapObj* o : Obj) o->CreateBody(World);
  for (TRope* r : Ropes) r->CreateBody(World);
  Playing = true;
  Paused = false;
  GameForm->Clear();
  PlayTick = 0;
  Presses.Recorded.clear();
  // The check starts before the first Step, so that step's tick is judged against freshly started
  // goals.
  SolvedCheck.Start(Puzzle);
  Step();
  for (TMapObj* o : Obj)
    if (o->Interactive) GameForm->AddButtons(o);
}

void TMap::New() {
  Trace("TMap.New");
  if (World) {
    World->Clear();
    delete World;
    World = nullptr;
  }
  Trace("TMapObj(Obj[I]).Free");
  for (TMapObj* o : Obj) {
    GameForm->Forget(o);  // a button must not outlive the object it turns
    delete o;
  }
  Trace("Obj.Clear");
  Obj.clear();
  Trace("TRope(Ropes[I]).Free");
  for (TRope* r : Ropes) delete r;
  Trace("Ropes.Clear");
  Ropes.clear();
  Trace("END");
  Found = false;
  FoundObj = nullptr;
  Puzzle.Clear();
  Presses.Clear();
  SolvedCheck.Reset();
  PlayTick = 0;
  if (OnEmptied) OnEmptied();
}

void TMap::DeleteObj(TMapObj* obj) {
  auto it = std::find(Obj.begin(), Obj.end(), obj);
  if (it == Obj.end()) return;  // not ours: freeing it would be someone else's business
  Obj.erase(it);
  std::vector<TRope*> tied;
  // Tied ropes are gathered first because DeleteRope erases from Ropes, which would disturb a loop
  // over it.
  for (TRope* r : Ropes)
    if (r->ObjA == obj || r->ObjB == obj) tied.push_back(r);
  for (TRope* r : tied) DeleteRope(r);
  // When a goal named obj, the solved check is reset, since its state no longer matches the
  // puzzle.
  if (Puzzle.Forget(obj)) SolvedCheck.Reset();
  Presses.Forget(obj);
  GameForm->Forget(obj);
  if (FoundObj == obj) {
    Found = false;
    FoundObj = nullptr;
  }
  delete obj;
}

void TMap::DeleteRope(TRope* rope) {
  auto it = std::find(Ropes.begin(), Ropes.end(), rope);
  if (it == Ropes.end()) return;
  Ropes.erase(it);
  if (Puzzle.Forget(rope)) SolvedCheck.Reset();
  if (FoundObj == rope) {
    Found = false;
    FoundObj = nullptr;
  }
  delete rope;
}
