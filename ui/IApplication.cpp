/*
 * Hands the bytes of args[0], up to the first zero, to openInBrowser and returns its result;
 * target is not read.
 */
#include "ui/IApplication.h"

#include "platform/Browser.h"

IApplication* IApplication::getCurrentApp() {
    static IApplication app;
    return &app;
}

bool IApplication::launch(int /*target*/, const J_String* args) {
    if (!args) return false;
    std::string url;
    for (int8_t c : args[0].getBytes()) {
        if (c == 0) break;
        url.push_back(static_cast<char>(c));
    }
    return openInBrowser(url);
}
