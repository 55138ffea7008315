/*
 * Follows Linux's /proc/self/exe link and keeps its folder, or "." on failure.
 */
#include "platform/Paths.h"

#include <filesystem>
#include <system_error>

std::string executableDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return ".";
    return exe.parent_path().string();
}
