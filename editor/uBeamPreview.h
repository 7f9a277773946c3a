// The laser boxes' beams while editing: the path each will take in play,
// traced from the editing poses and drawn faintly over the level.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

class TMap;

// A beam that meets nothing is drawn this far (in pixels, over all its bounces):
// out of the window from anywhere on the field.
constexpr float kBeamPathLength = 2048.0f;
constexpr uint8_t kBeamPathAlpha = 90;

struct TBeamPath {
  b2Vec2 Origin{0, 0};          // where the drawn beam starts, as in play
  std::vector<b2Vec2> Points;   // every hit, then the end
  bool Heats = false;           // it ends on a bomb or a rope
};

// Every laser box's path in list order, traced by play's own trace through a
// world built from the editing poses: objects as their bodies, each rope as the
// straight line drawn for it. Nothing of the level changes.
std::vector<TBeamPath> TraceBeamPaths(const TMap& map, float length = kBeamPathLength);

class TBeamPreview {
 public:
  // Traces the paths again when the level differs from the one last traced;
  // true when it did.
  bool Refresh(const TMap& map);
  // While Shown: refreshes, then draws every path at the map's origin, with a
  // mark where a beam will heat something.
  void Draw(const TMap& map);

  const std::vector<TBeamPath>& Paths() const { return Traced; }
  bool Shown = false;  // B toggles it

 private:
  std::vector<uint8_t> Snapshot;
  bool HaveSnapshot = false;
  std::vector<TBeamPath> Traced;
};
