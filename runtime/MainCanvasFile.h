#pragma once
#include <cstdint>
#include <string>

// The controller's own file helpers; MainCanvas inherits them.
class MainCanvasFile {
public:
    static constexpr uint32_t GENERIC_READ = 0x80000000u;
    static constexpr uint32_t GENERIC_WRITE = 0x40000000u;
    static constexpr int INVALID_HANDLE_VALUE = -1;

    // Opens an existing file that lies relative to the program's own folder, for reading,
    // writing or both as dwDesiredAccess asks (reading when it asks for neither). The name is
    // in the file system's own encoding; a backslash counts as a separator. The descriptor,
    // or INVALID_HANDLE_VALUE when the file does not exist or cannot be opened, and for a name
    // that is absolute or climbs out with "..".
    static int m_CreateFile(const char* lpFileName, uint32_t dwDesiredAccess);
    // Size in bytes of the file; -1 when there is no such file.
    static int64_t m_GetFileSize(const char* fn);
    // Size of an open file; -1 for a descriptor that is not one.
    static int64_t m_GetFileSize(int h);

    // True for a relative name none of whose parts is "..": it stays inside its folder.
    static bool isContainedName(const std::string& name);

    // The folder of the running executable, without a trailing separator ("." when it cannot
    // be found); it can be set, for tests and launchers ("" goes back to the executable's).
    static std::string programDir();
    static void setProgramDir(const std::string& dir);
};
