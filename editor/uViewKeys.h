// The editor's view keys: B shows or hides the beams' paths, G turns snapping
// to the grid off and on.
#pragma once

class TEditor;

// Once per update in which no menu is open.
void HandleViewKeys(TEditor& editor);
