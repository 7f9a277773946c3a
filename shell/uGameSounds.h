// The program's sounds: the effects, loaded with the GUI resources; a click
// for every button a form takes a click on (in the editor, its menus and in
// play alike; the turn buttons sound their turn instead, with the play); the
// sounds of play (sound/uPlaySounds); and M, which mutes and unmutes them all.
#pragma once

class TEditor;
class TSoundBank;

// Texts the notice shows when M mutes and unmutes.
extern const char* const kSoundOffNotice;
extern const char* const kSoundOnNotice;

// In the load callback, once the editor exists: loads the effects, unmuted,
// and starts hearing the editor's buttons and play.
void StartGameSounds(TEditor& Editor);
// In every timer update, after the scene's and before the input is cleared:
// M (while no menu, level list or question is open), then the sounds of the
// ticks played.
void UpdateGameSounds(TEditor& Editor);
// In the exit callback: stops hearing the buttons.
void EndGameSounds();
// The effects and whether they are muted: Muted() is the choice to keep
// across runs, and SetMuted, after StartGameSounds, is how a kept choice is
// given back.
TSoundBank& GameSoundBank();
