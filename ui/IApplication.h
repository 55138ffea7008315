#pragma once
#include "runtime/J_String.h"

// Opens web pages for the game (sign-up, the site) in the desktop's browser.
class IApplication {
public:
    static constexpr int LAUNCH_BROWSER = 1;

    static IApplication* getCurrentApp();
    // args[0] is the address; only http and https addresses are opened.
    bool launch(int target, const J_String* args);
};
