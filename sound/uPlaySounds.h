// What a play of the level sounds like. After every update it looks at the
// ticks the map has played since it last looked, reading only what play
// computes anyway (as the solved check does) and changing nothing in the level:
//   - a bomb that ignites: the blast, in that tick, at the blast's centre;
//   - a bomb that a beam ends on: the heating tone, from the first such tick
//     until the beam has been off it for more than kHeatGraceTicks ticks, or
//     it ignites, or its body is gone;
//   - a rope segment that burns through: the burn, at the segment;
//   - the first tick of a play: the laser, at each laser box with a beam (the
//     first kMostLasersAtOnce of them); and in the tick after a turn button's
//     press, at each box whose beam now ends on another thing than before;
//   - a turn button's press, clicked or replayed: the turn, at the object;
//   - the tick the level is solved: the chime, in the middle.
// Loudness and place between the speakers follow where on the field it
// happens (PlaceOnField). When play stops, every sound it started stops too:
// while editing nothing sounds but the buttons' clicks.
#pragma once

#include <cstdint>
#include <vector>

#include "sound/uSoundBank.h"

class TMap;
class TMapObjProt;

struct TSoundPlace {
  float Volume, Pan;
};

// Full loudness in the middle of the field, falling linearly to kEdgeVolume
// at its corners and on beyond them, never below kFarVolume; the pan goes
// from -kPanWidth at the field's left edge to kPanWidth at its right edge
// (and no further), so that nothing sounds from one speaker alone. X and Y
// are map pixels.
constexpr float kEdgeVolume = 0.6f;
constexpr float kFarVolume = 0.25f;
constexpr float kPanWidth = 0.75f;
TSoundPlace PlaceOnField(const TMap& Map, float X, float Y);

class TPlaySounds {
 public:
  static constexpr int32_t kHeatGraceTicks = 2;
  static constexpr int kMostLasersAtOnce = 4;

  explicit TPlaySounds(TSoundBank& Bank) : Bank(Bank) {}

  // Once per timer update, after the scene's.
  void Update(const TMap& Map);
  // Stops every sound this play has started; a bomb still in its beam starts
  // its tone again in the next tick that is heard.
  void Silence();

 private:
  // What was last heard of one object of the map's list, by its index there.
  struct TObjHeard {
    bool Exploding = false;
    int32_t HeatChannel = -1;
    int32_t TicksOutOfBeam = 0;
    const TMapObjProt* BeamEnd = nullptr;  // a laser box's: what its beam ended on
  };

  void Start(const TMap& Map);
  void Bombs(const TMap& Map, const std::vector<const TMapObjProt*>& inBeams);
  void Lasers(const TMap& Map, bool playStarts, bool turned);
  void RopeBurns(const TMap& Map);
  // Turns pressed in ticks after From; true when there was one.
  bool Turns(const TMap& Map, int32_t From);
  void PlayAt(const TMap& Map, TSfx Sfx, float X, float Y);
  void Track(int32_t Channel);

  TSoundBank& Bank;
  bool Heard = false;  // a play is being heard
  int32_t LastTick = 0;
  bool TurnedLastTick = false;
  std::vector<TObjHeard> Objects;
  std::vector<std::vector<bool>> BurntSegments;  // by rope, then segment
  std::vector<int32_t> Channels;  // the play's latest sounds, to stop with it
};
