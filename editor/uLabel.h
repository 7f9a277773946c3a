// Small signs on a light plate in the interface's font: the buttons' names on
// hover and the editor's notes.
#pragma once

#include <string>

#include "shell/uZenGL.h"

constexpr float kLabelHeight = 22.0f;
constexpr float kLabelPadding = 6.0f;

// The plate's width for the text, padding included.
float LabelWidth(const std::string& text);
// The plate over box, the text on it, near-black like every caption.
void DrawLabel(const zglTRect& box, const std::string& text);
