#include "platform/MessageBox.h"

#include "platform/Cp932.h"

#include <SDL2/SDL.h>

#include <cstdio>

void showMessageBox(const char* cp932) {
    std::string text = Cp932::toUtf8(cp932 ? cp932 : "");
    std::fprintf(stderr, "sento: %s\n", text.c_str());
    // Without a display this fails quietly: stderr already has it.
    SDL_ShowSimpleMessageBox(0, "", text.c_str(), nullptr);
}
