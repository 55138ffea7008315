#pragma once
#include <string>

// Opens an http or https address in the desktop's browser. Anything else is refused, and the
// address travels as one argument, never through a shell.
bool openInBrowser(const std::string& url);
