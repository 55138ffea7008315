#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Houses and offices, one mesh each. A valid record always stands on a house or office mesh
// of its own type: changing the tile frees it.
class Building {
public:
    static std::vector<int8_t> m_type; // tile type 25-48; -1 marks a free slot
    static std::vector<int16_t> m_my, m_mx;
    static std::vector<int32_t> m_id;    // 0 the standard model, 65536 + k the k-th loaded one
    static std::vector<int8_t> m_owner;  // -1 none, 0 the company
    static std::vector<uint32_t> m_uiDL; // the 3D view's cached drawing
    static std::vector<uint8_t> m_bDL;   // and whether it is valid
    static int m_ni;                     // round-robin cursor of nextHouse / nextOffice

    // Into the first free slot or a new one; owner >= 0 also enters it in Property. -1 for a
    // type that is not a house or office or a mesh outside the terrain.
    static int add(int my, int mx, int t, int id, int owner);
    // The same into slot a (the store grows to hold it; a building there is removed first).
    static int add_main(int my, int mx, int t, int id, int owner, int a);
    static void remove(int n);
    static void remove(int my, int mx);
    static int searchIndex(int my, int mx); // the first valid building on the mesh, -1
    static int getType(int my, int mx);     // -1 when none stands there
    // Bought company land, or a building the company owns.
    static bool isOwner(int my, int mx);
    static int nextHouse() { return next(true); }
    static int nextOffice() { return next(false); }
    // After loading: owners from the company's property list.
    static void renewOwner();
    // After loading: owner and drawing arrays as long as the store, drawings invalid.
    static void init_ary();

    static int count();
    static int size() { return static_cast<int>(m_type.size()); }
    static bool isValid(int i) {
        return i >= 0 && i < size() && m_type[static_cast<size_t>(i)] >= 0;
    }
    static void resize(int n);
    static void clearDL(int n);
    static void clearDL();

    static void reset();

private:
    static int next(bool house);
};
