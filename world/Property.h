#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The buildings the company owns.
class Property {
public:
    static std::vector<int16_t> m_bi; // Building index; negative marks a free slot

    // Into the first free slot or a new one. -1 for an index its 16-bit field cannot hold.
    static int add(int bi);
    static void remove(int n);
    static void remove_bi(int bi);
    static int searchIndex_bi(int bi); // searched from the highest slot down, -1
    static bool isValid(int n) { return n >= 0 && n < size() && m_bi[static_cast<size_t>(n)] >= 0; }
    static int count();
    static int size() { return static_cast<int>(m_bi.size()); }
    static void resize(int n);

    static void reset() { resize(0); }
};
