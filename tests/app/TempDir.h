#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>

// Runs a test in a fresh empty working directory, where the game keeps its files.
class TempDir {
public:
    TempDir() {
        namespace fs = std::filesystem;
        m_old = fs::current_path();
        m_dir = fs::temp_directory_path() /
                ("sento-test-" + std::to_string(::getpid()) + "-" + std::to_string(s_count++));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        fs::current_path(m_dir);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::current_path(m_old, ec);
        std::filesystem::remove_all(m_dir, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

private:
    static inline int s_count = 0;
    std::filesystem::path m_old, m_dir;
};
