#pragma once

// PC set-1 scan code of an SDL scancode, plus 256 for keys that arrive with the E0 prefix
// (the index the game's key array is addressed by). 0 for keys the keyboard has no code for.
int scanIndexOfSdl(int sdlScancode);
