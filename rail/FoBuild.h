#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Platform and yard pieces. Each lies along one track segment; its F end is where the player
// started it.
class FoBuild {
public:
    static std::vector<int8_t> m_typ; // 0 yard piece, 1 platform piece
    static std::vector<int16_t> m_fo; // owning platform, -1 = free slot
    static std::vector<int16_t> m_ri; // segment under it, -1 when no single one covers it
    static std::vector<int16_t> m_fz;
    static std::vector<int32_t> m_fy, m_fx;
    static std::vector<int16_t> m_tz;
    static std::vector<int32_t> m_ty, m_tx;
    static std::vector<int16_t> m_gym;   // month of construction
    static std::vector<uint32_t> m_uiDL; // display list of the 3D view
    static std::vector<uint8_t> m_bDL;   // it is built
    // Bumped by every change of owner or segment; code that writes the arrays directly bumps
    // it too, or calls init_ary afterwards.
    static uint64_t m_gen;

    // Deletes a display list of the 3D view; null until that view exists.
    static void (*m_pfnDeleteDL)(uint32_t list);

    static int32_t size() { return static_cast<int32_t>(m_fo.size()); }
    static bool resize(int32_t n);
    static bool isValid(int32_t n) {
        return n >= 0 && n < size() && m_fo[static_cast<size_t>(n)] >= 0;
    }
    static int32_t count();
    // After loading: empty display caches for every piece.
    static void init_ary();
    static void reset();

    // -1 (nothing written) when a valid piece on the same segment has the same horizontal ends.
    static int32_t add(bool yard, int32_t fo, int32_t ri, int32_t fz, int32_t fy, int32_t fx,
                       int32_t tz, int32_t ty, int32_t tx, int32_t month);
    // Removes the marked part F ... T: a piece is shortened when the part is at one of its ends,
    // else removed whole. Returns remove(n)'s result or the platform, -1 when no piece covers it.
    static int32_t remove(int32_t fz, int32_t fy, int32_t fx, int32_t tz, int32_t ty, int32_t tx);
    // Frees the piece (and the whole platform when it was a middle piece). The platform index,
    // with Rail::DIR added when the platform has no piece left.
    static int32_t remove(int32_t n);
    // The first piece on the segment goes; -1 when there is none.
    static int32_t remove_rail(int32_t n);
    static void clearDL(int32_t n);

    static std::vector<int32_t> getAll_Form(int32_t fo); // highest index first
    static std::vector<int32_t> getNeighbor(int32_t n);
    static int32_t getNeighborCount(int32_t n);
    static int32_t getNeighbor_F(int32_t n);
    static std::vector<int32_t> getEnds(int32_t n); // fz, fy, fx, tz, ty, tx

    static constexpr int32_t ANY_Z = INT32_MIN;
    // Pieces whose line passes (y, x) and whose mean height is z (any height for ANY_Z).
    static std::vector<int32_t> searchIndex(int32_t z, int32_t y, int32_t x);
    // The first piece passing through both 3D points.
    static int32_t searchIndex(int32_t fz, int32_t fy, int32_t fx, int32_t tz, int32_t ty,
                               int32_t tx);
    static int32_t searchIndex_ri(int32_t n);
    // A piece on the segment: recorded on it, or lying on its line.
    static int32_t searchIndex_rail(int32_t n);
    static int32_t searchFoIndex(int32_t z, int32_t y, int32_t x);
    static int32_t searchIndex_myx(int32_t my, int32_t mx);
    static int32_t searchFormIndex_myx(int32_t my, int32_t mx);
    static bool isUseMesh(int32_t n, int32_t my, int32_t mx);
    // Passes through the 3D point: on the horizontal line at the interpolated height.
    static bool isOnPiece(int32_t n, int32_t z, int32_t y, int32_t x);

    static int64_t getCost(int32_t n);
    static int64_t getValue(int32_t n, int32_t ym);
    static int64_t getValue_fi(int32_t fo, int32_t ym);
    static int32_t getLength(int32_t n);
    static int32_t getFormTotalLength(int32_t fo);
    static int64_t getFormTotalLength_um(int32_t fo);
    static int32_t getZ(int32_t n, int32_t y, int32_t x);
    static int32_t getCX(int32_t n);
    static int32_t getCY(int32_t n);
    static int32_t getCZ(int32_t n);
    static bool isYard(int32_t n) { return isValid(n) && m_typ[static_cast<size_t>(n)] == 0; }
    static void setRI(int32_t n, int32_t ri);
};
