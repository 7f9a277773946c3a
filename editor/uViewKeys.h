// The editor's view keys: B shows or hides the beams' paths, G turns snapping
// to the grid off and on, F1 shows the help page.
#pragma once

class TEditor;

// Once per update in which no menu is open.
void HandleViewKeys(TEditor& editor);
