/*
 * Turns level files into small previews and draws them on a fixed panel. MakeLevelPreview decodes
 * a file once into what the panel needs: the name, the counts, and whether a must goal makes the
 * level solvable. It also keeps sprites scaled into the field when they fit, and rope lines
 * clipped to the field. ReadLevelPreviews does this for a list of names. DrawLevelPreview then
 * draws one preview, with the solved state and the proof of a stored solution passed in by the
 * caller.
 */
#include "scenes/uLevelPreview.h"

#include <algorithm>
#include <cmath>

#include "level/uLevelFile.h"
#include "level/uLevelFolder.h"
#include "level/uLooks.h"
#include "level/uMapFile.h"
#include "toolkit/uMeForm.h"

namespace {

constexpr uint32_t kPanelColor = 0x2A2E37;
constexpr uint32_t kBorderColor = 0x6E7585;
constexpr uint32_t kFieldColor = 0x505050;  // the editor's own background
constexpr uint32_t kNameColor = 0xE8E8E8;
constexpr uint32_t kCountColor = 0xA8AEBB;
constexpr uint32_t kRopeColor = 0xFFFFFF;
constexpr uint32_t kSolvedColor = 0x3CC85A;
constexpr uint32_t kTickColor = 0xFFFFFF;
constexpr uint32_t kUnprovenColor = 0xE06060;
// How far a sprite may reach past the field and still be drawn; anything
// further out is left out rather than spill over the panel's edge.
constexpr float kSpill = 6.0f;
// Room for the name and the counts: the panel less a margin either side.
constexpr float kTextRoom = kPreviewPanel.W - 20;
constexpr float kProofBand = 20;

float FieldX(float mapX) { return kPreviewField.X + mapX * kPreviewScale; }
float FieldY(float mapY) { return kPreviewField.Y + mapY * kPreviewScale; }

// Whether the sprite, turned about its centre, stays within the field and its margin.
bool Fits(const TPreviewSprite& s) {
  // Degrees to radians; the turned box's half sizes follow from them, so a 40 by 20 sprite at 90
  // degrees gives halfW 10 and halfH 20.
  const double a = s.Angle * 0.017453292;
  const double c = std::fabs(std::cos(a)), n = std::fabs(std::sin(a));
  const double halfW = (s.W * c + s.H * n) / 2, halfH = (s.W * n + s.H * c) / 2;
  const double cx = s.X + s.W / 2.0, cy = s.Y + s.H / 2.0;
  return cx - halfW >= kPreviewField.X - kSpill && cx + halfW <= kPreviewField.X + kPreviewField.W + kSpill &&
         cy - halfH >= kPreviewField.Y - kSpill && cy + halfH <= kPreviewField.Y + kPreviewField.H + kSpill;
}

// Cuts the line to the field (Liang-Barsky); false when nothing of it is inside.
bool ClipToField(TPreviewLine& l) {
  const double x0 = kPreviewField.X, y0 = kPreviewField.Y;
  const double x1 = x0 + kPreviewField.W, y1 = y0 + kPreviewField.H;
  const double dx = l.X2 - l.X1, dy = l.Y2 - l.Y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {l.X1 - x0, x1 - l.X1, l.Y1 - y0, y1 - l.Y1};
  double t0 = 0, t1 = 1;
  for (int i = 0; i < 4; ++i) {
    // A line parallel to this edge is either wholly on its inner side or, when q is negative,
    // wholly outside.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    // Entering edges raise t0 and leaving edges lower t1. A level line starting 50 left of the
    // field's left edge with dx 100 gets t0 = 0.5, which moves its start onto that edge.
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  // Both new ends are worked out from the old start, so the line is kept aside before the start is
  // overwritten.
  const TPreviewLine from = l;
  l.X1 = static_cast<float>(from.X1 + t0 * dx);
  l.Y1 = static_cast<float>(from.Y1 + t0 * dy);
  l.X2 = static_cast<float>(from.X1 + t1 * dx);
  l.Y2 = static_cast<float>(from.Y1 + t1 * dy);
  return true;
}

// The name as shown: whole, or cut after whole UTF-8 characters with "..."
// so that it fits the panel.
std::string ShownName(const std::string& name, float room) {
  if (text_GetWidth(MenuFont, name.c_str(), 0.0f) <= room) return name;
  std::string cut = name;
  while (!cut.empty()) {
    // The last character: its continuation bytes, then its first byte.
    while (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0xC0) == 0x80) cut.pop_back();
    if (!cut.empty()) cut.pop_back();
    if (text_GetWidth(MenuFont, (cut + "...").c_str(), 0.0f) <= room) break;
  }
  // If even "..." alone is too wide, the loop empties the name and only "..." is returned.
  return cut + "...";
}

void Text(const std::string& text, float y, uint32_t color) {
  text_DrawEx(MenuFont, kPreviewPanel.X + 10, y, 1.0f, 0.0f, text.c_str(), 255, color, TEXT_VALIGN_CENTER);
}

}  // namespace

TLevelPreview MakeLevelPreview(const std::string& fileName, const std::vector<uint8_t>* bytes) {
  TLevelPreview preview;
  preview.FileName = fileName;
  // Readable is set only past this point, so a preview made without bytes holds just its file
  // name.
  if (!bytes) return preview;
  preview.Readable = true;
  const TLevelContents level = DecodeLevel(*bytes);
  preview.Name = level.Puzzle.Name;
  // Solvable once any goal is a must goal; HasSolution needs both goals and recorded presses.
  for (const TGoalRecord& g : level.Puzzle.Goals) preview.Solvable = preview.Solvable || IsMustGoal(g.Kind);
  preview.HasSolution = !level.Puzzle.Goals.empty() && !level.Puzzle.Presses.empty();
  // The bytes are kept only for a level with a solution, the one case where the proof cache is
  // asked about them.
  if (preview.HasSolution) preview.Bytes = std::make_shared<const TLevelBytes>(*bytes);
  preview.Objects = level.Objects.size();
  preview.Ropes = level.Ropes.size();
  for (const TLevelRecord& r : level.Objects) {
    // At most kPreviewMostDrawn sprites are kept, while Objects still counts every object.
    if (preview.Sprites.size() == kPreviewMostDrawn) break;
    TPreviewSprite s;
    s.Look = r.Look;
    s.Color = r.Color;
    // Whole pixels, so a level's many copies of one look share one picture.
    s.W = std::max(1.0f, std::round(static_cast<float>(r.W) * kPreviewScale));
    s.H = std::max(1.0f, std::round(static_cast<float>(r.H) * kPreviewScale));
    // The record's centre in map units is mapped into the field. The sprite's corner is then set
    // half its size back and rounded, so its centre stays there.
    const double cx = static_cast<double>(r.X) + r.DX + r.W / 2.0, cy = static_cast<double>(r.Y) + r.DY + r.H / 2.0;
    s.X = std::round(FieldX(static_cast<float>(cx)) - s.W / 2);
    s.Y = std::round(FieldY(static_cast<float>(cy)) - s.H / 2);
    s.Angle = static_cast<float>(r.Angle);
    // A sprite that would reach past the field's margin is dropped whole, not cut.
    if (Fits(s)) preview.Sprites.push_back(s);
  }
  for (const TLevelRope& rope : level.Ropes) {
    if (preview.Lines.size() == kPreviewMostDrawn) break;
    const TLevelRecord& a = level.Objects[rope.A];
    const TLevelRecord& b = level.Objects[rope.B];
    // Tie points as the editor draws them: the object's position less the offset.
    TPreviewLine l;
    l.X1 = FieldX(static_cast<float>(static_cast<int64_t>(a.X) - rope.Record.OffAx));
    l.Y1 = FieldY(static_cast<float>(static_cast<int64_t>(a.Y) - rope.Record.OffAy));
    l.X2 = FieldX(static_cast<float>(static_cast<int64_t>(b.X) - rope.Record.OffBx));
    l.Y2 = FieldY(static_cast<float>(static_cast<int64_t>(b.Y) - rope.Record.OffBy));
    if (ClipToField(l)) preview.Lines.push_back(l);
  }
  return preview;
}

std::vector<TLevelPreview> ReadLevelPreviews(const std::vector<std::string>& fileNames) {
  std::vector<TLevelPreview> previews;
  previews.reserve(fileNames.size());
  for (const std::string& name : fileNames) {
    std::vector<uint8_t> bytes;
    std::string error;
    // The error text goes unused; a failed read passes nullptr, so that preview holds its name
    // only.
    const bool read = ReadLevelEntry(name, &bytes, &error);
    previews.push_back(MakeLevelPreview(name, read ? &bytes : nullptr));
  }
  return previews;
}

void DrawSolvedTick(float X, float Y, uint8_t Alpha) {
  // A filled disc of kSolvedTickRadius with a two-stroke tick over it, centred on (X, Y).
  pr2d_Circle(X, Y, kSolvedTickRadius, kSolvedColor, Alpha, 24, PR2D_FILL);
  pr2d_Line(X - 4.5f, Y, X - 1.5f, Y + 3.5f, kTickColor, Alpha, PR2D_SMOOTH);
  pr2d_Line(X - 1.5f, Y + 3.5f, X + 4.5f, Y - 4, kTickColor, Alpha, PR2D_SMOOTH);
}

const char* ProofText(TProofState proof) {
  switch (proof) {
    case TProofState::Proven: return "Решение проверено";
    case TProofState::Unproven: return "Решение не подходит";
    case TProofState::Unknown: return "Решение проверяется...";
    case TProofState::NoSolution: break;
  }
  // NoSolution has no text, and DrawLevelPreview draws no band for it.
  return "";
}

uint32_t ProofColor(TProofState proof) {
  switch (proof) {
    case TProofState::Proven: return kSolvedColor;
    case TProofState::Unproven: return kUnprovenColor;
    default: break;
  }
  return kCountColor;
}

void DrawLevelPreview(const TLevelPreview& preview, bool solved, TProofState proof) {
  const zglTRect& p = kPreviewPanel;
  const zglTRect& f = kPreviewField;
  pr2d_Rect(p.X, p.Y, p.W, p.H, kPanelColor, 255, PR2D_FILL);
  pr2d_Rect(p.X, p.Y, p.W, p.H, kBorderColor, 255, 0);
  pr2d_Rect(f.X, f.Y, f.W, f.H, kFieldColor, 255, PR2D_FILL);
  for (const TPreviewSprite& s : preview.Sprites) {
    const TLookLayout* look = LookLayout(s.Look);
    // The source rect in PanelTexture is the look's frame for the sprite's colour index, at the
    // look's full size; csprite2d_Draw scales it to the sprite's size.
    const zglTRect cut{static_cast<float>(look->FrameX[s.Color]), static_cast<float>(look->FrameY[s.Color]),
                       static_cast<float>(look->W), static_cast<float>(look->H)};
    csprite2d_Draw(PanelTexture, s.X, s.Y, s.W, s.H, s.Angle, &cut, 255, FX_BLEND);
  }
  for (const TPreviewLine& l : preview.Lines) pr2d_Line(l.X1, l.Y1, l.X2, l.Y2, kRopeColor, 255, 0);
  // A solvable level says whether it is solved, at the right of the name's band.
  float nameRoom = kTextRoom;
  if (preview.Readable && preview.Solvable) {
    const char* state = solved ? "пройден" : "не пройден";
    const float w = text_GetWidth(MenuFont, state, 0.0f);
    const float right = p.X + p.W - 10;
    if (solved) DrawSolvedTick(right - w - 6 - kSolvedTickRadius, p.Y + 15, 255);
    text_DrawEx(MenuFont, right - w, p.Y + 15, 1.0f, 0.0f, state, 255, solved ? kSolvedColor : kCountColor,
                TEXT_VALIGN_CENTER);
    // The name gives up the state text's width, the tick's diameter and 16 pixels of gaps, whether
    // or not the tick is drawn.
    nameRoom -= w + 2 * kSolvedTickRadius + 16;
  }
  // An unnamed level shows its file name instead.
  Text(ShownName(preview.Name.empty() ? preview.FileName : preview.Name, nameRoom), p.Y + 15, kNameColor);
  const std::string counts = preview.Readable ? "объектов: " + std::to_string(preview.Objects) +
                                                    ", веревок: " + std::to_string(preview.Ropes)
                                              : "файл не читается";
  Text(counts, p.Y + p.H - 19, kCountColor);
  // A stored solution's proof, on the field's bottom edge: a band of the panel's own colour.
  if (preview.Readable && preview.HasSolution && proof != TProofState::NoSolution) {
    const char* text = ProofText(proof);
    const float w = text_GetWidth(MenuFont, text, 0.0f) + 12;
    const float bandY = f.Y + f.H - kProofBand;
    // The band grows leftward from the field's right edge, as wide as the text plus 6 on either
    // side, and is drawn at alpha 230 over the field.
    pr2d_Rect(f.X + f.W - w, bandY, w, kProofBand, kPanelColor, 230, PR2D_FILL);
    text_DrawEx(MenuFont, f.X + f.W - w + 6, bandY + kProofBand / 2, 1.0f, 0.0f, text, 255, ProofColor(proof),
                TEXT_VALIGN_CENTER);
  }
}
