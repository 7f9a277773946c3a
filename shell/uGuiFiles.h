// The GUI files the game cannot do without: the picture every panel is cut
// from and the font of every text. Without them the game would start with no
// pictures or no text, so it stops instead, like a game without its engine,
// with a message naming the file. They are checked before the window opens,
// and once more when the engine has loaded them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The files, as the platform spells paths.
extern const char* const kPanelPictureFile;  // "data/panel_r.png"
extern const char* const kFontFile;          // "data/font_1.zfi"

// The panel picture's size: at least the atlas every region the game cuts
// lies in, and at most a size no atlas of the game needs, so that a header
// claiming a huge picture is refused before anything is decoded.
constexpr uint32_t kPanelPictureMinW = 1024, kPanelPictureMinH = 512;
constexpr uint32_t kPanelPictureMaxSide = 4096;
// Neither file is read past this size.
constexpr size_t kMaxGuiFileBytes = 32u << 20;

// Why the file cannot serve as the panel picture or the font, or "" when it
// can. Each must be a regular file (a link to one will do: the package links
// them), not empty and not too big; the picture a PNG whose header gives a
// size within the bounds above.
std::string PanelPictureProblem(const std::string& path);
std::string FontFileProblem(const std::string& path);

// Before the window: both files. A problem is reported (ReportStartError,
// the box when ShowError) and the answer is false.
bool CheckGuiFiles(bool ShowError);
// Once LoadGuiResources has run: both loaded, and the font has the game's
// letters. Otherwise reported as above, and false.
bool GuiResourcesUsable(bool ShowError);
