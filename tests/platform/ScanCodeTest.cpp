/*
 * Checks how SDL scancodes translate to key indices, first with fixed pairs and then by sweeping
 * the whole input range for bounds and duplicates.
 */
#include "platform/ScanCode.h"

#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>

#include <set>

TEST(ScanCode, KeysOfTheGameMapToTheirIndices) {
    struct Case {
        SDL_Scancode sdl;
        int index;
    };
    // The indices follow PC scan code set 1, with 256 added for keys that carry the E0 prefix:
    // Return is 28 and keypad Enter is 256 + 28 = 284. An unknown key gives 0.
    const Case cases[] = {
        {SDL_SCANCODE_KP_0, 82},
        {SDL_SCANCODE_KP_5, 76},
        {SDL_SCANCODE_KP_9, 73},
        {SDL_SCANCODE_F1, 59},
        {SDL_SCANCODE_F10, 68},
        {SDL_SCANCODE_F11, 87},
        {SDL_SCANCODE_F12, 88},
        {SDL_SCANCODE_KP_MULTIPLY, 55},
        {SDL_SCANCODE_APOSTROPHE, 40},
        {SDL_SCANCODE_KP_MINUS, 74},
        {SDL_SCANCODE_3, 4},
        {SDL_SCANCODE_LEFT, 331},
        {SDL_SCANCODE_UP, 328},
        {SDL_SCANCODE_RIGHT, 333},
        {SDL_SCANCODE_DOWN, 336},
        {SDL_SCANCODE_RETURN, 28},
        {SDL_SCANCODE_KP_ENTER, 284},
        {SDL_SCANCODE_KP_DIVIDE, 309},
        {SDL_SCANCODE_KP_PLUS, 78},
        {SDL_SCANCODE_SPACE, 57},
        {SDL_SCANCODE_INSERT, 338},
        {SDL_SCANCODE_INTERNATIONAL1, 0x73},
        {SDL_SCANCODE_INTERNATIONAL2, 0x70},
        {SDL_SCANCODE_INTERNATIONAL4, 0x79},
        {SDL_SCANCODE_INTERNATIONAL5, 0x7B},
        {SDL_SCANCODE_GRAVE, 0x29},
        {SDL_SCANCODE_ESCAPE, 1},
        {SDL_SCANCODE_UNKNOWN, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scanIndexOfSdl(c.sdl), c.index) << "sdl scancode " << c.sdl;
}

TEST(ScanCode, EveryIndexIsInRangeAndLettersAreDistinct) {
    // Starts below zero and runs past SDL's last scancode, since values out of range must also
    // give a usable index.
    for (int s = -5; s < SDL_NUM_SCANCODES + 5; ++s) {
        int i = scanIndexOfSdl(s);
        EXPECT_GE(i, 0);
        EXPECT_LT(i, 512);
    }
    std::set<int> seen;
    // SDL numbers A to Z, 1 to 9 and 0 consecutively, so one loop covers 36 keys. Two unmapped
    // ones would both give 0 and fail here.
    for (int s = SDL_SCANCODE_A; s <= SDL_SCANCODE_0; ++s)
        EXPECT_TRUE(seen.insert(scanIndexOfSdl(s)).second) << s;
}
