#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The road graph: meshes with three or four road neighbours, linked along the road stretches
// between them. Links and the meshes' crossing references are 16-bit, so the store holds at
// most MAX crossings.
class Crossing {
public:
    static constexpr int MAX = 32768;

    static std::vector<int16_t> m_my, m_mx; // a negative m_my marks a free slot
    static std::vector<int16_t> m_aNI;      // [4n + d] the crossing reached leaving by d, -1
    static std::vector<int16_t> m_aNT;      // [4n + d] its cost, 2 x the Manhattan distance

    // n free slots.
    static void init(int n);
    // The crossing on the mesh, registered if need be; its links are scanned afresh. -1 off
    // the terrain or when the store is full.
    static int add(int my, int mx);
    static int searchIndex(int my, int mx);
    static int getNI(int n, int d);
    static int getNT(int n, int d);
    static void setNI(int n, int d, int v);
    static void setNT(int n, int d, int v);
    // The direction whose link is t, -1.
    static int searchNI(int n, int t);
    // Every direction of n, and the reached crossings' links back.
    static void scanNeighbor(int n);
    // Walks the road from n in direction d and links both ends. The reached crossing times 4
    // plus the direction it was entered by, or -1 when the road ends without one.
    static int scanNeighbor_main(int n, int d);

    // The cheapest chain from si to di by the first-label rule: {cost + 1, si, ..., di}, or
    // empty when di cannot be reached or the chain has fewer than two links. A crossing's
    // label is fixed when it is first reached (crossings are reached in label order, ties in
    // index order, links in direction order) and never lowered.
    static std::vector<int32_t> getTimeNeed(int si, int di);
    // The cheapest chain between the crossing references of two road meshes, followed by
    // the direction from its last crossing along the target's stretch; empty when none.
    static std::vector<int32_t> getViaList(int fmy, int fmx, int tmy, int tmx);

    // The crossing references along the road leaving n by d (all directions: by n alone).
    static void setRoadCrossing(int n, int d);
    static void setRoadCrossing(int n);
    // Every road mesh's references from the graph; a mesh that reaches no crossing keeps -1.
    static void setRoadCrossingAll();

    // A registered crossing; arrays of a loaded game that disagree in length hold none past
    // the shortest.
    static bool isValid(int n) {
        const size_t i = static_cast<size_t>(n);
        return n >= 0 && i < m_my.size() && i < m_mx.size() && i * 4 + 3 < m_aNI.size() &&
               i * 4 + 3 < m_aNT.size() && m_my[i] >= 0;
    }
    static int count();
    static int size() { return static_cast<int>(m_my.size()); }
    static void resize(int n);

    static void reset() { init(0); }

private:
    static void link(int n, int d, int c, int cost);
};
