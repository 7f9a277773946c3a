// The invariants of an editor and its level: every reference into the level
// names a live object, every body a live owner. The soak checks them after
// every tick, the undo tests after every undo and redo.
#pragma once

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "editor/uEditor.h"
#include "level/uMap.h"
#include "level/uMapObj.h"
#include "level/uWorld.h"
#include "objects/uBomb.h"
#include "objects/uLazer.h"
#include "objects/uRope.h"
#include "scenes/uGameForm.h"

namespace invariants {

template <typename T, typename U>
bool Contains(const std::vector<T>& v, const U* p) {
  for (const T& e : v)
    if (e == p) return true;
  return false;
}

// Every invariant of the editor and its level; "" when all hold.
inline std::string CheckInvariants(const TEditor& ed) {
  const TMap& map = *ed.Map;
  std::ostringstream why;
  auto inLevel = [&map](const TMapObjProt* p) {
    return Contains(map.Obj, p) || Contains(map.Ropes, p);
  };

  if (ed.Placing && !ed.IsProto(ed.Selected)) why << "Placing without a prototype selected; ";
  if (!ed.Placing && ed.Selected && !inLevel(ed.Selected)) why << "Selected is neither nil nor in the level; ";
  if (ed.Selected && ed.IsProto(ed.Selected) && inLevel(ed.Selected)) why << "a prototype entered the level; ";

  for (size_t i = 0; i < map.Ropes.size(); ++i) {
    const TRope* r = map.Ropes[i];
    if (r->ObjA && !Contains(map.Obj, r->ObjA)) why << "rope " << i << " names a freed ObjA; ";
    if (r->ObjB && !Contains(map.Obj, r->ObjB)) why << "rope " << i << " names a freed ObjB; ";
  }
  if (const auto* tool = dynamic_cast<const TRope*>(ed.Protos[7])) {
    if (tool->ObjA && !Contains(map.Obj, tool->ObjA)) why << "rope tool's ObjA is not in Obj; ";
    if (tool->ObjB && !Contains(map.Obj, tool->ObjB)) why << "rope tool's ObjB is not in Obj; ";
  }
  if (map.FoundObj && !inLevel(map.FoundObj) && !ed.IsProto(map.FoundObj)) why << "FoundObj names a freed object; ";

  // Bodies: every one an object or rope names lives in the current world,
  // and every live body's owner is in the level.
  std::set<const b2Body*> live;
  if (map.World) {
    for (const b2Body* b = map.World->Physics->GetBodyList(); b; b = b->GetNext()) {
      live.insert(b);
      const TMapObjProt* owner = BodyOwner(b);
      if (owner && !inLevel(owner)) why << "a live body names a freed owner; ";
    }
  }
  for (size_t i = 0; i < map.Obj.size(); ++i) {
    const TMapObj* o = map.Obj[i];
    if (o->Body && !live.count(o->Body)) why << "object " << i << " names a dead body; ";
    if (const auto* bomb = dynamic_cast<const TBomb*>(o); bomb && !bomb->Alive && bomb->Body)
      why << "dead bomb " << i << " keeps a body; ";
    if (const auto* box = dynamic_cast<const TLazerBox*>(o); box && box->Lazer && map.Playing &&
                                                             (!map.World || !Contains(map.World->Lazers, box->Lazer)))
      why << "laser box " << i << " names a freed beam; ";
  }
  for (size_t i = 0; i < map.Ropes.size(); ++i)
    for (const b2Body* s : map.Ropes[i]->Segments)
      if (!live.count(s)) why << "rope " << i << " names a dead segment; ";
  for (const TMeFormObject* b : map.GameForm->Objects)
    if (const auto* turn = dynamic_cast<const TButtonGF*>(b); turn && turn->MapObj && !Contains(map.Obj, turn->MapObj))
      why << "a turn button names a freed object; ";
  return why.str();
}

}  // namespace invariants

using invariants::CheckInvariants;
