/*
 * Turns location strings into paths and opens streams on them. A location is first matched against
 * its prefix, then the rest is tested as a name, and an empty path stands for refusal from there
 * on. Resources are only read. The scratchpad file is created when a read finds none, and a failed
 * open for writing is reported through showMessage.
 */
#include "runtime/Connector.h"

#include "runtime/MainCanvasFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

constexpr std::string_view kResource = "resource:///";
constexpr std::string_view kScratchpad = "scratchpad:///0;pos=";

// The string is built on first use, so it is ready even for a call made while other statics are
// still being set up.
std::string& resourceDirOverride() {
    static std::string dir;
    return dir;
}

Connector::MessageBoxFn& messageBoxFn() {
    static Connector::MessageBoxFn fn = nullptr;
    return fn;
}

bool isDir(const std::string& p) {
    std::error_code ec;
    return std::filesystem::is_directory(p, ec);
}

// The part after the prefix, or nothing when the location does not start with it.
bool after(const J_String& location, std::string_view prefix, std::string& rest) {
    const std::string s = location._toCP();
    if (s.size() < prefix.size() || std::string_view(s).substr(0, prefix.size()) != prefix)
        return false;
    rest = s.substr(prefix.size());
    return true;
}

} // namespace

std::string Connector::resourceDir() {
    if (!resourceDirOverride().empty()) return resourceDirOverride();
    const std::string exe = MainCanvasFile::programDir();
    // Both places hang on the program's folder, whatever the working directory is; the fallback
    // below depends on the working directory.
    for (const std::string& d : {exe + "/resource", exe + "/../share/sento/resource"})
        if (isDir(d)) return d;
    return "resource";
}

void Connector::setResourceDir(const std::string& dir) {
    resourceDirOverride() = dir;
}

std::string Connector::resourcePath(const J_String& location) {
    std::string name;
    if (!after(location, kResource, name) || !MainCanvasFile::isContainedName(name)) return "";
    return resourceDir() + "/" + name;
}

std::string Connector::scratchpadPath(const J_String& location) {
    std::string pos;
    if (!after(location, kScratchpad, pos) || pos.empty()) return "";
    // The position names the file: it must stay one plain name in the working directory.
    for (char c : pos)
        if (c == '/' || c == '\\') return "";
    return "savedata_" + pos + ".bin";
}

std::string Connector::toPath(const J_String& location) {
    std::string p = resourcePath(location);
    // No location can start with both prefixes, so the order of the two tries does not matter.
    return p.empty() ? scratchpadPath(location) : p;
}

InputStream Connector::openInputStream(const J_String& location, int64_t limit) {
    const std::string path = resourcePath(location);
    if (path.empty()) {
        InputStream failed;
        failed.m_bFile = true;
        return failed;
    }
    return InputStream::openFile(path, limit);
}

DataInputStream Connector::openDataInputStream(const J_String& location, int64_t limit) {
    const std::string path = scratchpadPath(location);
    InputStream s;
    s.m_bFile = true;
    if (path.empty()) return DataInputStream(s);
    s = InputStream::openFile(path, limit);
    struct stat st {};
    // lstat looks at the name itself, so a dangling link counts as present. Any error but ENOENT
    // also rules out creation.
    if (!s.isOpen() && ::lstat(path.c_str(), &st) != 0 && errno == ENOENT) {
        // A first start: the file begins as one zero byte ("nothing saved yet").
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        // O_EXCL makes the open fail if a file has appeared since the lstat; that file is kept and
        // opened below.
        if (fd >= 0) {
            const int8_t zero = 0;
            const bool ok = ::write(fd, &zero, 1) == 1;
            // Without its zero byte the file is removed again: an empty one left behind would
            // count as existing at the next start and never get the byte.
            if (::close(fd) != 0 || !ok) ::unlink(path.c_str());
        }
        s = InputStream::openFile(path, limit);
    }
    return DataInputStream(s);
}

DataOutputStream Connector::openDataOutputStream(const J_String& location) {
    const std::string path = scratchpadPath(location);
    OutputStream s = path.empty() ? OutputStream::createFile("") : OutputStream::createFile(path);
    if (!s.isOpen()) {
        // ENOENT stands in when the stream recorded no error number, so the message still gives a
        // reason.
        const int err = s.m_iErrNo != 0 ? s.m_iErrNo : ENOENT;
        char text[512];
        std::snprintf(text, sizeof text,
                      "ファイル savedata.bin のオープンに失敗しました\nErrNo=%d\n%s", err,
                      std::strerror(err));
        showMessage(text);
    }
    return DataOutputStream(std::move(s));
}

void Connector::setMessageBox(MessageBoxFn fn) {
    messageBoxFn() = fn;
}

void Connector::showMessage(const char* cp932) {
    if (messageBoxFn()) {
        messageBoxFn()(cp932);
        return;
    }
    std::fprintf(stderr, "%s\n", cp932);
}
