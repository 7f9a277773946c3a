// A rope's line while tying: from the first end to the mouse.
#pragma once

class TEditor;

// While the rope tool is in hand with its first end chosen, a line from that
// end to the mouse; otherwise nothing.
void DrawTyingLine(const TEditor& editor);
