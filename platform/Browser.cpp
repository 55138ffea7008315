/*
 * Hands an address to xdg-open as a separate process and returns without waiting for it. The pids
 * of started children are kept between calls, and each call first collects those that have ended.
 */
#include "platform/Browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <vector>

extern char** environ;

namespace {

bool isWebAddress(const std::string& url) {
    auto starts = [&](const char* p) { return url.rfind(p, 0) == 0; };
    if (!starts("http://") && !starts("https://")) return false;
    // Bytes are read unsigned, so those from 0x80 up pass instead of counting as negative.
    for (unsigned char c : url)
        if (c <= 32 || c == 127) return false;
    return true;
}

std::vector<pid_t> g_children;

void reapChildren() {
    for (auto it = g_children.begin(); it != g_children.end();) {
        // Zero means still running; a collected pid or -1 both drop the entry.
        if (waitpid(*it, nullptr, WNOHANG) != 0)
            it = g_children.erase(it);
        else
            ++it;
    }
}

} // namespace

bool openInBrowser(const std::string& url) {
    reapChildren();
    if (!isWebAddress(url)) {
        std::fprintf(stderr, "sento: not opening '%s': only http and https addresses\n",
                     url.c_str());
        return false;
    }
    std::string prog = "xdg-open";
    std::vector<char*> argv{prog.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "sento: cannot start xdg-open for %s\n", url.c_str());
        return false;
    }
    g_children.push_back(pid);
    return true;
}
