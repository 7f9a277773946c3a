/*
 * Checks the panel picture and the font before the engine loads them, and again once it has. Both
 * checks read the file through ReadGuiFile, with links followed and a size cap. The picture is
 * then tested for the PNG signature and the IHDR header, and its width and height are compared to
 * the bounds. Report turns a non-empty problem into a start error and false, so CheckGuiFiles
 * stops at the first file that fails.
 */
#include "shell/uGuiFiles.h"

#include <algorithm>
#include <vector>

#include "level/uSafeFile.h"
#include "shell/uStartError.h"
#include "toolkit/uMeForm.h"

const char* const kPanelPictureFile = "data/panel_r.png";
const char* const kFontFile = "data/font_1.zfi";

namespace {

// Reads four bytes from at as a big-endian number, the way PNG stores lengths and sizes; the bytes
// 00 00 00 0D give 13. The caller must make sure at + 4 is within the size.
uint32_t BigEndian32(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint32_t>(b[at]) << 24 | static_cast<uint32_t>(b[at + 1]) << 16 |
         static_cast<uint32_t>(b[at + 2]) << 8 | static_cast<uint32_t>(b[at + 3]);
}

// Reads the file as the GUI files are read; "" when it could be.
std::string ReadGuiFile(const std::string& path, std::vector<uint8_t>* bytes) {
  TReadOptions options;
  options.FollowLinks = true;
  options.MaxBytes = kMaxGuiFileBytes;
  std::string error;
  if (!ReadWholeFile(path, bytes, &error, options)) return error;
  if (bytes->empty()) return "the file is empty";
  return "";
}

bool Report(const char* path, const std::string& problem, bool ShowError) {
  if (problem.empty()) return true;
  ReportStartError(std::string("Error while loading ") + path + ": " + problem, ShowError);
  return false;
}

}  // namespace

std::string PanelPictureProblem(const std::string& path) {
  std::vector<uint8_t> b;
  const std::string error = ReadGuiFile(path, &b);
  if (!error.empty()) return error;
  // The PNG signature, then the IHDR chunk: its length (13), its name, then
  // the width and the height.
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The 24 bytes hold the 8-byte signature, the 4-byte length, the 4-byte name and the two 4-byte
  // sizes, so every read up to offset 23 stays inside.
  if (b.size() < 24 || !std::equal(kSignature, kSignature + 8, b.begin()) || BigEndian32(b, 8) != 13 ||
      b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R')
    return "not a PNG picture";
  const uint32_t w = BigEndian32(b, 16), h = BigEndian32(b, 20);
  // Decided from the header alone: a 1024 x 512 picture passes, while 1023 x 512 or 4097 x 4096 is
  // refused.
  if (w < kPanelPictureMinW || h < kPanelPictureMinH || w > kPanelPictureMaxSide || h > kPanelPictureMaxSide)
    return "the picture is " + std::to_string(w) + " x " + std::to_string(h) + " pixels, not " +
           std::to_string(kPanelPictureMinW) + " x " + std::to_string(kPanelPictureMinH) + " up to " +
           std::to_string(kPanelPictureMaxSide) + " x " + std::to_string(kPanelPictureMaxSide);
  return "";
}

std::string FontFileProblem(const std::string& path) {
  std::vector<uint8_t> b;
  return ReadGuiFile(path, &b);
}

bool CheckGuiFiles(bool ShowError) {
  return Report(kPanelPictureFile, PanelPictureProblem(kPanelPictureFile), ShowError) &&
         Report(kFontFile, FontFileProblem(kFontFile), ShowError);
}

bool GuiResourcesUsable(bool ShowError) {
  if (!PanelTexture) return Report(kPanelPictureFile, "the engine could not load the picture", ShowError);
  if (!MenuFont) return Report(kFontFile, "the engine could not load the font", ShowError);
  // Every text of the game is Russian: a font without those letters draws none.
  if (text_GetWidth(MenuFont, "Закрыть", 0.0f) <= 0.0f || text_GetWidth(MenuFont, "+", 0.0f) <= 0.0f)
    return Report(kFontFile, "the font lacks the game's letters", ShowError);
  return true;
}
