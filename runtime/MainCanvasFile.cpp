/*
 * Opens existing files below the program folder and reports file sizes. m_CreateFile turns the
 * name into a relative path, has isContainedName check it, joins it to programDir() and requires a
 * regular file before opening. The size functions use their path or descriptor as given, without
 * that folder.
 */
#include "runtime/MainCanvasFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

// A function-local static is built on first use, so setProgramDir works even during static
// initialisation.
std::string& programDirOverride() {
    static std::string dir;
    return dir;
}

} // namespace

bool MainCanvasFile::isContainedName(const std::string& name) {
    if (name.empty() || name.front() == '/') return false;
    if (name.find('\0') != std::string::npos) return false;
    size_t p = 0;
    while (p <= name.size()) {
        size_t q = name.find('/', p);
        if (q == std::string::npos) q = name.size();
        // Parts are compared whole: "a/..b" passes, "a/../b" does not.
        if (std::string_view(name).substr(p, q - p) == "..") return false;
        p = q + 1;
    }
    return true;
}

std::string MainCanvasFile::programDir() {
    if (!programDirOverride().empty()) return programDirOverride();
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || !exe.has_parent_path()) return ".";
    return exe.parent_path().string();
}

void MainCanvasFile::setProgramDir(const std::string& dir) {
    programDirOverride() = dir;
}

int MainCanvasFile::m_CreateFile(const char* lpFileName, uint32_t dwDesiredAccess) {
    if (!lpFileName) return INVALID_HANDLE_VALUE;
    std::string name(lpFileName);
    // Has to precede the check, which splits at '/' only; "..\x" would otherwise count as one
    // harmless part.
    std::replace(name.begin(), name.end(), '\\', '/');
    if (!isContainedName(name)) return INVALID_HANDLE_VALUE;
    const bool r = (dwDesiredAccess & GENERIC_READ) != 0;
    const bool w = (dwDesiredAccess & GENERIC_WRITE) != 0;
    const int mode = r && w ? O_RDWR : w ? O_WRONLY : O_RDONLY;
    const std::string path = programDir() + "/" + name;
    struct stat st {};
    // Only files: a folder of that name is no file to open.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return INVALID_HANDLE_VALUE;
    const int fd = ::open(path.c_str(), mode | O_CLOEXEC);
    // The descriptor now belongs to the caller, who has to close it.
    return fd < 0 ? INVALID_HANDLE_VALUE : fd;
}

int64_t MainCanvasFile::m_GetFileSize(const char* fn) {
    struct stat st {};
    if (!fn || ::stat(fn, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<int64_t>(st.st_size);
}

int64_t MainCanvasFile::m_GetFileSize(int h) {
    struct stat st {};
    if (h < 0 || ::fstat(h, &st) != 0) return -1;
    return static_cast<int64_t>(st.st_size);
}
