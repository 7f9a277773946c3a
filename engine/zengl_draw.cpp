// The table's drawing operations: sprites, text and primitives into the
// frame's batch, by way of the software path's pictures where it is taken.
#include "engine/zengl_soft.h"
#include "engine/zengl_state.h"
#include "engine/zengl_textures.h"
#include "engine/zgl_smooth.h"

using zengl::E;

ZGL_API void csprite2d_Draw(zglPTexture Texture, float X, float Y, float W, float H, float Angle,
                            const zglTRect* CutRect, uint8_t Alpha, uint32_t FX) {
  // Nothing is drawn for a null texture, or for one with neither a renderer texture nor texels to
  // make one from.
  if (!Texture || (!Texture->texture && Texture->texels.empty())) return;
  bool blend = (FX & FX_BLEND) != 0;
  // With FX_BLEND set, the software path may draw the sprite as a picture itself; only when it
  // returns false does the sprite go on to the batch.
  if (blend && zengl::DrawSpritePicture(*Texture, X, Y, W, H, Angle, CutRect, Alpha)) return;
  SDL_Texture* t = nullptr;
  // Turned or scaled, from the filtered copy where the renderer filters (the
  // software renderer's triangles never do: its pictures above are smooth).
  if (!E().soft.on && zglSpriteIsFiltered(W, H, Angle, CutRect ? CutRect->W : float(Texture->width),
                                          CutRect ? CutRect->H : float(Texture->height)))
    t = zengl::SmoothTexture(*Texture);
  // When no smooth copy was taken, or none came back, a blended sprite uses FadedTexture for its
  // Alpha and an unblended one the plain texture.
  if (!t) t = blend ? zengl::FadedTexture(*Texture, Alpha) : zengl::TextureOf(*Texture);
  if (!t) return;
  // The texture's full size goes with the sprite alongside CutRect, and the colour is always
  // 0xFFFFFF here.
  E().frame.batch.Sprite(t, static_cast<float>(Texture->width), static_cast<float>(Texture->height), X, Y, W, H,
                         Angle, CutRect, 0xFFFFFF, Alpha, blend);
}

ZGL_API void text_DrawEx(zglPFont Font, float X, float Y, float Scale, float Step, const char* Text, uint8_t Alpha,
                         uint32_t Color, uint32_t Flags) {
  if (!Font || !Font->atlas.texture || !Text) return;
  const zglTTexture& atlas = Font->atlas;
  // Each glyph quad laid out for the text becomes one blended sprite cut from the font's atlas,
  // with Color and Alpha.
  for (const ZglGlyphQuad& q : zglLayoutText(Font->data, Text, X, Y, Scale, Step, Flags)) {
    zglTRect src{q.srcX, q.srcY, q.srcW, q.srcH};
    E().frame.batch.Sprite(atlas.texture, static_cast<float>(atlas.width), static_cast<float>(atlas.height), q.dstX,
                           q.dstY, q.dstW, q.dstH, 0, &src, Color, Alpha, true);
  }
}

ZGL_API float text_GetWidth(zglPFont Font, const char* Text, float Step) {
  if (!Font || !Text) return 0;
  // Measured at scale 1.0, whatever Scale the text may be drawn at; a null font or text gives 0.
  return zglTextWidth(Font->data, Text, 1.0f, Step);
}

ZGL_API void pr2d_Rect(float X, float Y, float W, float H, uint32_t Color, uint8_t Alpha, uint32_t FX) {
  // Only PR2D_FILL is read from FX.
  E().frame.batch.Rect(X, Y, W, H, Color, Alpha, (FX & PR2D_FILL) != 0);
}

ZGL_API void pr2d_Circle(float X, float Y, float Radius, uint32_t Color, uint8_t Alpha, uint16_t Quality,
                         uint32_t FX) {
  const bool fill = (FX & PR2D_FILL) != 0;
  // The software path may draw the circle as a picture; the batch draws it only when that returns
  // false.
  if (zengl::DrawCirclePicture(X, Y, Radius, Color, Alpha, Quality, fill)) return;
  E().frame.batch.Circle(X, Y, Radius, Color, Alpha, Quality, fill);
}

ZGL_API void pr2d_Line(float X1, float Y1, float X2, float Y2, uint32_t Color, uint8_t Alpha, uint32_t FX) {
  // Only PR2D_SMOOTH is read from FX.
  E().frame.batch.Line(X1, Y1, X2, Y2, Color, Alpha, (FX & PR2D_SMOOTH) != 0);
}
