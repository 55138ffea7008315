#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Road growth heads: every station building pushes four of them outward.
class RoadExtend {
public:
    static std::vector<int16_t> m_sb; // the station building; -1 marks a free slot
    static std::vector<int16_t> m_my, m_mx;
    static std::vector<int8_t> m_vy, m_vx; // growth direction, a unit step

    // Into the first free slot or a new one.
    static int add(int sb, int my, int mx, int vy, int vx);
    static void advance(int n);
    static void erase(int n);
    static void remove(int n) { erase(n); }
    // Every head standing on the mesh.
    static void erase(int my, int mx);
    // Every head of the station building.
    static void removeStBuild(int sb);
    static bool isValid(int n) { return n >= 0 && n < size() && m_sb[static_cast<size_t>(n)] >= 0; }
    static int count();
    static int size() { return static_cast<int>(m_sb.size()); }
    static void resize(int n);

    static void reset() { resize(0); }
};
