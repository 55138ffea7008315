// Linked into every test program and the benchmarks: the whole run happens in a fresh folder
// of its own, removed at the end. The game keeps its files in the working directory (a first
// read makes savedata_0.bin), and no run may leave them in the source or build tree.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

class TempWorkingDir {
public:
    TempWorkingDir() {
        namespace fs = std::filesystem;
        std::error_code ec;
        m_old = fs::current_path(ec);
        fs::path base = fs::temp_directory_path(ec);
        if (ec) base = "/tmp";
        std::string dir = (base / "sento-run-XXXXXX").string();
        if (!::mkdtemp(dir.data()) || ::chdir(dir.c_str()) != 0) {
            std::perror("sento: no temporary working folder");
            std::_Exit(1);
        }
        m_dir = dir;
    }
    ~TempWorkingDir() {
        std::error_code ec;
        std::filesystem::current_path(m_old, ec);
        std::filesystem::remove_all(m_dir, ec);
    }
    TempWorkingDir(const TempWorkingDir&) = delete;
    TempWorkingDir& operator=(const TempWorkingDir&) = delete;

private:
    std::filesystem::path m_old, m_dir;
};

const TempWorkingDir g_workingDir;

} // namespace
