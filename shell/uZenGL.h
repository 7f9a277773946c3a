// The game's view of the 2D engine: one function pointer per engine operation,
// made from the engine's list of operations (engine/zgl_ops.def), where each
// operation's contract stands beside its line.
//
// BindEngine fills these from the engine library by exported name; tests fill
// them with the recording fake (tests/fake), headless runs with the do-nothing
// engine (uNullEngine). The game calls the engine only through this table.
#pragma once

#include <cstdint>

#include "engine/zgl_types.h"

#define ZGL_OP(Ret, Name, Params) extern Ret(*Name) Params;
#include "engine/zgl_ops.def"
#undef ZGL_OP

// Loads the engine library and fills every pointer above by exported name.
// "ZenGL.dll" names the platform's library beside the executable (libZenGL.so).
// When the library cannot be loaded: writes "Error while loading ZenGL" to
// standard error, shows it in a message box when ShowError and a display is
// there, and returns false. Missing single exports are not checked.
bool BindEngine(const char* LibraryName, bool ShowError);

// The file name the engine library is looked for under, for LibraryName.
const char* EngineLibraryPath(const char* LibraryName);
