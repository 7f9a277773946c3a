/*
 * Turns a running play into sound without changing the map. Each Update first restarts the
 * per-object state (Start) when a play begins, rewinds, or the object or rope lists change size.
 * It then runs passes for lasers, bombs, rope burns, turns and the solved chime, comparing what
 * play shows now with what TObjHeard and BurntSegments recorded. One-shot channels go into
 * Channels and bomb tones into each TObjHeard, so Silence can stop both when play ends.
 */
#include "sound/uPlaySounds.h"

#include <algorithm>
#include <cmath>

#include "level/uMap.h"
#include "level/uMapObj.h"
#include "level/uWorld.h"
#include "objects/uBomb.h"
#include "objects/uLazer.h"
#include "objects/uRope.h"

namespace {

// The play's latest sounds kept to stop with it: far more than ever sound at once.
constexpr size_t kTrackedChannels = 64;

b2Vec2 WhereIs(const TMapObj& obj) {
  if (obj.Body != nullptr) return obj.Body->GetPosition();
  return b2Vec2(static_cast<float>(obj.X), static_cast<float>(obj.Y));
}

}  // namespace

TSoundPlace PlaceOnField(const TMap& Map, float X, float Y) {
  const float cx = static_cast<float>(Map.MapW) / 2, cy = static_cast<float>(Map.MapH) / 2;
  // An empty field gives full volume in the middle; the negated test also catches NaN.
  if (!(cx > 0) || !(cy > 0)) return {1.0f, 0.0f};
  const float pan = std::min(1.0f, std::max(-1.0f, (X - cx) / cx)) * kPanWidth;
  const float fromMiddle = std::hypot(X - cx, Y - cy) / std::hypot(cx, cy);
  // Field 800x600 (cx 400, cy 300) at (800, 300): pan 1 * 0.75 = 0.75, fromMiddle 400 / 500 = 0.8,
  // volume 1 - 0.4 * 0.8 = 0.68; a corner gives 0.6, and far outside the field the volume stops at
  // 0.25.
  const float volume = std::max(kFarVolume, 1.0f - (1.0f - kEdgeVolume) * fromMiddle);
  return {std::min(1.0f, volume), pan};
}

void TPlaySounds::Update(const TMap& Map) {
  if (!Map.Playing || Map.World == nullptr) {
    if (Heard) Silence();
    Heard = false;
    return;
  }
  // The state is kept by list index, so a rewound play or a resized list makes it meaningless and
  // it starts over.
  if (!Heard || Map.PlayTick < LastTick || Objects.size() != Map.Obj.size() ||
      BurntSegments.size() != Map.Ropes.size())
    Start(Map);
  // No new tick, for example while paused, means nothing to hear.
  if (Map.PlayTick == LastTick) return;
  const int32_t from = LastTick;
  LastTick = Map.PlayTick;

  // What this tick's beams ended on.
  std::vector<const TMapObjProt*> inBeams;
  for (const TLazer* beam : Map.World->Lazers)
    if (beam->Stopper != nullptr) inBeams.push_back(BodyOwner(beam->Stopper));

  // from == 0 marks the first tick heard since Start. Turns runs after Lasers, so Lasers sees the
  // previous update's presses, because a turned beam lands only in the following tick.
  Lasers(Map, from == 0, TurnedLastTick);
  Bombs(Map, inBeams);
  RopeBurns(Map);
  TurnedLastTick = Turns(Map, from);
  const TSolvedCheck& solved = Map.SolvedCheck;
  // Several ticks may pass per update, so the chime fires when SolvedTick falls anywhere in (from,
  // LastTick].
  if (solved.Solved && solved.SolvedTick > from && solved.SolvedTick <= LastTick)
    Track(Bank.Play(TSfx::Chime, 1.0f, 0.0f));
}

void TPlaySounds::Start(const TMap& Map) {
  Silence();
  Heard = true;
  LastTick = 0;
  TurnedLastTick = false;
  Objects.assign(Map.Obj.size(), TObjHeard());
  BurntSegments.assign(Map.Ropes.size(), {});
}

void TPlaySounds::Silence() {
  for (TObjHeard& o : Objects) {
    Bank.Stop(o.HeatChannel);
    o.HeatChannel = -1;
    o.TicksOutOfBeam = 0;
  }
  for (int32_t channel : Channels) Bank.Stop(channel);
  Channels.clear();
}

void TPlaySounds::Lasers(const TMap& Map, bool playStarts, bool turned) {
  int played = 0;
  for (size_t i = 0; i < Map.Obj.size(); i++) {
    const auto* box = dynamic_cast<const TLazerBox*>(Map.Obj[i]);
    if (box == nullptr) continue;
    // Only this tick's beams are alive; a box without a body made none.
    const auto beam = std::find(Map.World->Lazers.begin(), Map.World->Lazers.end(), box->Lazer);
    if (beam == Map.World->Lazers.end()) continue;
    const TMapObjProt* end = (*beam)->Stopper != nullptr ? BodyOwner((*beam)->Stopper) : nullptr;
    // BeamEnd is refreshed every tick so that after a turn it is compared with the tick just
    // before it.
    const bool moved = turned && end != Objects[i].BeamEnd;
    Objects[i].BeamEnd = end;
    if ((playStarts || moved) && played < kMostLasersAtOnce) {
      const b2Vec2 at = WhereIs(*box);
      PlayAt(Map, TSfx::Laser, at.x, at.y);
      played++;
    }
  }
}

void TPlaySounds::Bombs(const TMap& Map, const std::vector<const TMapObjProt*>& inBeams) {
  for (size_t i = 0; i < Map.Obj.size(); i++) {
    const auto* bomb = dynamic_cast<const TBomb*>(Map.Obj[i]);
    if (bomb == nullptr) continue;
    TObjHeard& heard = Objects[i];
    // The blast plays only on the change to Exploding, not on every exploding tick.
    if (bomb->Exploding && !heard.Exploding) PlayAt(Map, TSfx::Blast, bomb->Blast.cX, bomb->Blast.cY);
    heard.Exploding = bomb->Exploding;

    const bool inBeam = std::find(inBeams.begin(), inBeams.end(), bomb) != inBeams.end();
    if (bomb->Alive && !bomb->Exploding && bomb->Body != nullptr && inBeam) {
      heard.TicksOutOfBeam = 0;
      if (heard.HeatChannel < 0) {
        const b2Vec2 at = bomb->Body->GetPosition();
        const TSoundPlace place = PlaceOnField(Map, at.x, at.y);
        heard.HeatChannel = Bank.Play(TSfx::Heat, place.Volume, place.Pan);
      }
    } else if (heard.HeatChannel >= 0 &&
               (!bomb->Alive || bomb->Exploding || ++heard.TicksOutOfBeam > kHeatGraceTicks)) {
      Bank.Stop(heard.HeatChannel);
      heard.HeatChannel = -1;
      heard.TicksOutOfBeam = 0;
    }
  }
}

void TPlaySounds::RopeBurns(const TMap& Map) {
  for (size_t j = 0; j < Map.Ropes.size(); j++) {
    const TRope& rope = *Map.Ropes[j];
    std::vector<bool>& burnt = BurntSegments[j];
    // resize keeps the flags already recorded and marks new segments as unburnt.
    burnt.resize(rope.Segments.size(), false);
    const b2Body* newest = nullptr;
    for (size_t k = 0; k < rope.Segments.size(); k++) {
      if (burnt[k] || !SegmentBurntThrough(rope, k)) continue;
      burnt[k] = true;
      newest = rope.Segments[k];
    }
    // At most one burn sound per rope per update, at the highest-index segment burnt since the
    // last update.
    if (newest != nullptr) PlayAt(Map, TSfx::Burn, newest->GetPosition().x, newest->GetPosition().y);
  }
}

bool TPlaySounds::Turns(const TMap& Map, int32_t From) {
  bool any = false;
  const std::vector<TTurnPress>& presses = Map.Presses.Recorded;
  // Walks back from the newest press and stops at the first one at or before From, which relies on
  // Recorded being in tick order.
  for (auto p = presses.rbegin(); p != presses.rend() && p->Tick > From; ++p) {
    if (p->Obj == nullptr) continue;
    const b2Vec2 at = WhereIs(*p->Obj);
    PlayAt(Map, TSfx::Turn, at.x, at.y);
    any = true;
  }
  return any;
}

void TPlaySounds::PlayAt(const TMap& Map, TSfx Sfx, float X, float Y) {
  const TSoundPlace place = PlaceOnField(Map, X, Y);
  Track(Bank.Play(Sfx, place.Volume, place.Pan));
}

void TPlaySounds::Track(int32_t Channel) {
  if (Channel < 0) return;
  // At 64 the oldest channel is dropped, and Silence no longer stops it.
  if (Channels.size() >= kTrackedChannels) Channels.erase(Channels.begin());
  Channels.push_back(Channel);
}
