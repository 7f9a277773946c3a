// The level list's preview: hovering over a level's entry shows that level
// drawn small in a panel beside the list, with the level's name (the file's
// when it has none), whether it is solved (for a level that can be), and its
// counts of objects and ropes. Previews are made from the files each time the
// list is shown, by the loader's rules but into plain data, so reading a level
// for its picture never touches the editor's map.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "level/uProofCache.h"
#include "shell/uZenGL.h"

// One object in its editing pose, on screen.
struct TPreviewSprite {
  int32_t Look = 1;  // 1 to 12
  uint8_t Color = 0;
  float X = 0, Y = 0, W = 0, H = 0;  // top-left corner and size
  float Angle = 0;                   // degrees, about the sprite's centre
};

// One rope, between its tie points, on screen.
struct TPreviewLine {
  float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

struct TLevelPreview {
  std::string FileName;
  std::string Name;               // the level's own name; empty: none
  bool Solvable = false;          // a goal asks for something to happen
  bool HasSolution = false;       // goals and a stored solution, which a proof can check
  std::shared_ptr<const TLevelBytes> Bytes;  // the file's bytes, kept for that proof only
  bool Readable = false;          // false: the file could not be read at all
  size_t Objects = 0, Ropes = 0;  // what the level holds (what a load would give)
  std::vector<TPreviewSprite> Sprites;  // those that fit in the panel, in drawing order
  std::vector<TPreviewLine> Lines;      // cut at the field's edge
};

// The panel, on screen: right of the list's widest row and above the close
// button's row, so it covers no entry and no button of any page.
constexpr zglTRect kPreviewPanel = {752, 192, 265, 344};
// The level's field inside it: the editor's 613 x 683 map at this scale.
constexpr float kPreviewScale = 0.4f;
constexpr zglTRect kPreviewField = {762, 222, 613 * kPreviewScale, 683 * kPreviewScale};
// A level drawn past this many objects or ropes is cut short, so a huge file
// cannot make every frame of the list slow.
constexpr size_t kPreviewMostDrawn = 1000;

// The preview of a level file's bytes; bytes == nullptr for a file that could
// not be read.
TLevelPreview MakeLevelPreview(const std::string& fileName, const std::vector<uint8_t>* bytes);

// The previews of the level folder's entries by these file names.
std::vector<TLevelPreview> ReadLevelPreviews(const std::vector<std::string>& fileNames);

// Draws one preview's panel; solved: the player has solved the level; proof:
// how its stored solution stands (a level without one says nothing of it).
void DrawLevelPreview(const TLevelPreview& preview, bool solved = false,
                      TProofState proof = TProofState::NoSolution);

// What a level's panel or card says of its stored solution: "" for none.
const char* ProofText(TProofState proof);
uint32_t ProofColor(TProofState proof);

// The mark of a solved level: a green disc with a tick, centred on (X, Y).
void DrawSolvedTick(float X, float Y, uint8_t Alpha);
constexpr float kSolvedTickRadius = 9;
