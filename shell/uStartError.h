// A failure that stops the program at start-up: one line on standard error,
// and the same text in a message box when a display is there to show it.
#pragma once

#include <string>

void ReportStartError(const std::string& text, bool showBox);
