#pragma once
#include <cstdint>
#include <vector>

class J_String;

// Static helpers shared by every store and view.
class PkJLib {
public:
    // ---- byte arrays and bit arrays ----
    // Name fields are slices of one byte array per store. No helper reads or writes outside
    // the array, and text cut to a field length never keeps half of a double-byte character.

    // Bytes from off before a zero byte, the array end or len bytes, whichever comes first.
    static int m_strlen(const std::vector<int8_t>& a, int off, int len);
    // Signed byte comparison giving -1, 0 or 1; a remainder that ends where the other holds
    // a zero byte compares equal.
    static int m_strncmp(const std::vector<int8_t>& str1, int idx1, const std::vector<int8_t>& str2,
                         int idx2, int count);
    // C string: at most len - 1 bytes and a zero, returns the count including the zero.
    static int toByteAry(std::vector<int8_t>& sba, int idx, const char* s, int len);
    // J_String: at most len bytes, returns the count copied.
    static int toByteAry(std::vector<int8_t>& sba, int idx, const J_String& s, int len);
    // toByteAry, then a zero after the copy when it is shorter than len; the rest of the field
    // keeps its bytes.
    static std::vector<int8_t>& toByteAryNull(std::vector<int8_t>& sba, int idx, const char* s,
                                              int len);
    static std::vector<int8_t>& toByteAryNull(std::vector<int8_t>& sba, int idx, const J_String& s,
                                              int len);
    static int toUnsigned(int8_t sb) { return static_cast<uint8_t>(sb); }
    // Bit n (0 ... 7) of the byte; 0 for any other n.
    static int toBitFromSBYTE(int8_t sb, int n);
    // Bit n of a bit array, least significant bit of each byte first; -1 outside the array.
    static int toBitFromASB(const std::vector<int8_t>& asb, int n);

    // ---- arrays, geometry, random numbers and compression ----
    // An empty vector stands for a null array: a function that "gives null" returns an empty
    // vector, and an empty argument counts as null.

    // Message box for an array that could not be allocated; the host installs its own, the
    // default writes the text to stderr.
    using MessageBoxFn = void (*)(const char* text);
    static MessageBoxFn m_pfnMessageBox;

    // Conversions and arithmetic with a defined result where C++ has none. A float is made
    // whole by truncation towards zero; NaN gives 0 and values out of range saturate.
    static int32_t ftoi(double v);
    static int64_t ftol(double v);
    // Two's-complement wrap, as the game's integer arithmetic has always behaved.
    static int32_t wrapAdd(int32_t a, int32_t b) {
        return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
    }
    static int32_t wrapSub(int32_t a, int32_t b) {
        return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
    }
    static int32_t wrapMul(int32_t a, int32_t b) {
        return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
    }
    static int64_t wrapAdd(int64_t a, int64_t b) {
        return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
    }
    static int64_t wrapSub(int64_t a, int64_t b) {
        return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
    }
    static int64_t wrapMul(int64_t a, int64_t b) {
        return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
    }
    // Money never wraps: an amount past the 64-bit range stays at its end.
    static int64_t satAdd(int64_t a, int64_t b) {
        int64_t r;
        if (__builtin_add_overflow(a, b, &r)) return b > 0 ? INT64_MAX : INT64_MIN;
        return r;
    }
    static int64_t satSub(int64_t a, int64_t b) {
        int64_t r;
        if (__builtin_sub_overflow(a, b, &r)) return b < 0 ? INT64_MAX : INT64_MIN;
        return r;
    }
    static int64_t satMul(int64_t a, int64_t b) {
        int64_t r;
        if (__builtin_mul_overflow(a, b, &r)) return (a < 0) != (b < 0) ? INT64_MIN : INT64_MAX;
        return r;
    }

    // Array growth. Every variant builds a new array. Elements not copied from src are 0
    // (or v); when the memory runs out the message box is shown and an empty array returned,
    // so a caller whose requested length is above 0 sees the failure by the size.
    static std::vector<int32_t> arrayresize(const std::vector<int32_t>& src, int length);
    static std::vector<uint32_t> arrayresize(const std::vector<uint32_t>& src, int length);
    static std::vector<int16_t> arrayresize(const std::vector<int16_t>& src, int length);
    static std::vector<int8_t> arrayresize(const std::vector<int8_t>& src, int length);
    static std::vector<uint8_t> arrayresize(const std::vector<uint8_t>& src, int length);
    static std::vector<float> arrayresize(const std::vector<float>& src, int length);
    static std::vector<int64_t> arrayresize(const std::vector<int64_t>& src, int length);
    static std::vector<int32_t> arrayresize(const std::vector<int32_t>& src, int length, int32_t v);
    static std::vector<int16_t> arrayresize(const std::vector<int16_t>& src, int length, int16_t v);
    static std::vector<int8_t> arrayresize(const std::vector<int8_t>& src, int length, int8_t v);
    static std::vector<float> arrayresize(const std::vector<float>& src, int length, float v);
    static std::vector<int64_t> arrayresize(const std::vector<int64_t>& src, int length, int64_t v);
    // length elements read from src[idx]; positions past the end of src are 0.
    static std::vector<int32_t> arrayresize_idx(const std::vector<int32_t>& src, int idx,
                                                int length);
    // a grown by the values in order. Taken by value: arrayadd(std::move(a), v) reuses a.
    static std::vector<int32_t> arrayadd(std::vector<int32_t> a, int32_t v);
    static std::vector<int32_t> arrayadd(std::vector<int32_t> a, int32_t v0, int32_t v1);
    static std::vector<int32_t> arrayadd(std::vector<int32_t> a, int32_t v0, int32_t v1,
                                         int32_t v2);
    static std::vector<int16_t> arrayadd(std::vector<int16_t> a, int16_t v);
    static std::vector<float> arrayadd(std::vector<float> a, float v);
    static std::vector<int32_t> arrayadd(std::vector<int32_t> a, const std::vector<int32_t>& b);
    static std::vector<int64_t> arrayadd(std::vector<int64_t> a, const std::vector<int64_t>& b);
    // a followed by the len elements of b from idx (those that exist).
    static std::vector<int32_t> arrayadd(std::vector<int32_t> a, const std::vector<int32_t>& b,
                                         int idx, int len);
    static std::vector<int32_t>& arrayreverse(std::vector<int32_t>& a);

    // Searches answer -1 when nothing is found; s is clamped to the array.
    static int searchIndex(const std::vector<int32_t>& a, int32_t x);
    static int searchIndex(const std::vector<int32_t>& a, int32_t x, int s);
    // Pairs at even indices; -2 for a null array.
    static int searchIndex2(const std::vector<int32_t>& a, int32_t y, int32_t x);
    static int searchIndex2(const std::vector<int32_t>& a, int32_t y, int32_t x, int s);
    static int searchIndexN(const std::vector<int32_t>& a, const std::vector<int32_t>& b, int bi,
                            int n, int s);
    // The row number, not the element index.
    static int searchIndexColumn(const std::vector<int32_t>& a, int size, int clm, int32_t x);
    static int getCount(const std::vector<int32_t>& a, int32_t v);
    // Distinct values, pairs or n-tuples in order of first appearance (an incomplete tuple at
    // the end is dropped).
    static std::vector<int32_t> eraseRepeat(const std::vector<int32_t>& a);
    static std::vector<int32_t> eraseRepeat2(const std::vector<int32_t>& a);
    static std::vector<int32_t> eraseRepeatN(const std::vector<int32_t>& a, int n);
    static std::vector<int32_t> getManyList(const std::vector<int32_t>& a, int cnt);
    // Stable: rows with equal keys keep their order, ascending and descending alike.
    static std::vector<int32_t> sortAry(const std::vector<int32_t>& a, int size, int clm,
                                        bool desc);

    // Numbers. abs of the most negative value is that value, as it always was.
    static int32_t abs(int32_t n);
    static int64_t abs(int64_t n);
    static int getSign(int32_t n);
    static int getSign(int64_t n);
    static int getSign(float f);
    static int getSign(double f) { return getSign(static_cast<float>(f)); }
    static int sisyagonyu(float f);
    static int32_t getGCD(int32_t a, int32_t b);
    static int64_t getGCD(int64_t a, int64_t b);
    // The first two elements, or all three of a three-element array; 1 for an empty one.
    static int32_t getGCD(const std::vector<int32_t>& a);
    // 2- or 3-element vectors only; any other size is left as it is.
    static std::vector<int32_t>& reduction(std::vector<int32_t>& a);
    // 2 equal, 1 opposite, 0 otherwise, after reducing both in place.
    static int compareVector(std::vector<int32_t>& a, std::vector<int32_t>& b);
    static int64_t sqrt_sqw(int64_t a);
    static int64_t sqrti_sqw_up(int64_t a);
    // The same results as sqrti_sqw_up for every 64-bit input, in 64-bit arithmetic after a
    // double-precision first guess.
    static int64_t sqrtUp(int64_t a);
    static float sqrt_f(float f);

    // Angles in degrees from +x towards +y; -1 for the zero vector.
    static float getAngleYX360f(int32_t y, int32_t x);
    static float getAngleYX360f(float y, float x);
    static int getAngleYX360(int32_t y, int32_t x);
    static float getAngle(float w, float v);
    static float getAngle(float y0, float x0, float y1, float x1);
    static int diffAngle360(int a, int b);
    static float diffAngle360(float a, float b);
    static int diffAngle90(int a, int b);
    static float diffAngle90(float a, float b);
    static int getAngle16from360(int d);

    // Vectors: (y, x) or (z, y, x).
    static std::vector<int32_t>& addVector(std::vector<int32_t>& p, const std::vector<int32_t>& v);
    static std::vector<int32_t> addVector(int32_t pz, int32_t py, int32_t px,
                                          const std::vector<int32_t>& v);
    static std::vector<int32_t> addVector(const std::vector<int32_t>& p,
                                          const std::vector<int32_t>& v, float l);
    static std::vector<float>& addVector_f(const std::vector<int32_t>& p, std::vector<float>& v);
    static std::vector<int32_t>& subVector(std::vector<int32_t>& v0,
                                           const std::vector<int32_t>& v1);
    static std::vector<float>& subVector(std::vector<float>& v0, const std::vector<float>& v1);
    // Components scaled to length l and rounded half away from zero.
    static std::vector<int32_t> getVector_Len(const std::vector<int32_t>& v, float l);
    static std::vector<int32_t> getVector_Len(int32_t z, int32_t y, int32_t x, float l);
    // The 2D integer form: a (y, x) pair; (0, 0) for the zero vector.
    static std::vector<int32_t> getVector_Len(int32_t y, int32_t x, int32_t l);
    static std::vector<float> getVector_Len_f(const std::vector<int32_t>& v, float l);
    static std::vector<float> getVector_Len_f(const std::vector<float>& v, float l);
    // Lengths; the squares are summed without overflow.
    static int64_t getLength(int64_t y0, int64_t x0, int64_t y1, int64_t x1);
    static int64_t getLength(int64_t z0, int64_t y0, int64_t x0, int64_t z1, int64_t y1,
                             int64_t x1);
    // Two points of 2 (y, x) or 3 (z, y, x) elements.
    static int64_t getLength(const std::vector<int32_t>& p0, const std::vector<int32_t>& p1);
    static float getLength_f(float y0, float x0, float y1, float x1);
    static float getLength_f(float z0, float y0, float x0, float z1, float y1, float x1);
    static float getLength_f(const std::vector<int32_t>& p0, const std::vector<int32_t>& p1);
    static float getLength_f(const std::vector<float>& p0, const std::vector<float>& p1);
    // The length of one vector.
    static float getLength_f(const std::vector<int32_t>& v);
    static float getLength_f(const std::vector<float>& v);
    static std::vector<float> getCenter(const std::vector<int32_t>& a,
                                        const std::vector<int32_t>& b);

    // Lines (a, b, c) of a*y + b*x + c = 0 and homogeneous points (D, Ny, Nx). The products
    // are exact for coordinates within +-2^20 (and well beyond for short segments); past the
    // 64-bit range they wrap.
    static std::vector<int64_t> getLineEquation_point_yx(int64_t y0, int64_t x0, int64_t y1,
                                                         int64_t x1);
    static std::vector<int64_t> getLineEquation_slant_yx(int64_t y, int64_t x, int64_t w,
                                                         int64_t v);
    static std::vector<int64_t> getPointOfIntersection(const std::vector<int64_t>& l0,
                                                       const std::vector<int64_t>& l1);
    static std::vector<int64_t> getCrossOfSegment(int32_t fy0, int32_t fx0, int32_t ty0,
                                                  int32_t tx0, int32_t fy1, int32_t fx1,
                                                  int32_t ty1, int32_t tx1);
    // Each edge is passed first, the segment second.
    static std::vector<int64_t> getCrossOfRect(int32_t rfy, int32_t rfx, int32_t rty, int32_t rtx,
                                               int32_t lfy, int32_t lfx, int32_t lty, int32_t ltx);
    static bool isCrossOfRectangle(int32_t lfy, int32_t lfx, int32_t lty, int32_t ltx, int32_t rfy,
                                   int32_t rfx, int32_t rty, int32_t rtx);
    static bool isLineInRectangle_yx(int32_t lfy, int32_t lfx, int32_t lty, int32_t ltx,
                                     int32_t rfy, int32_t rfx, int32_t rty, int32_t rtx);
    static bool isLineInRectangle2_yx(int32_t lfy, int32_t lfx, int32_t lty, int32_t ltx,
                                      int32_t rfy, int32_t rfx, int32_t rty, int32_t rtx);
    // 2D or 3D points; false when the sizes differ.
    static bool isPointInRectangle(const std::vector<int32_t>& p, const std::vector<int32_t>& f,
                                   const std::vector<int32_t>& t);
    static bool isPointInRectangle_yx(int64_t y, int64_t x, int64_t fy, int64_t fx, int64_t ty,
                                      int64_t tx);
    static bool isPointInCircle(int64_t y, int64_t x, int64_t cy, int64_t cx, int64_t r);
    static std::vector<int64_t> getPointOfSlant(const std::vector<int32_t>& p,
                                                const std::vector<int32_t>& f,
                                                const std::vector<int32_t>& t);
    static std::vector<int64_t> getPointOfSlant_yx(int32_t y, int32_t x, int32_t fy, int32_t fx,
                                                   int32_t ty, int32_t tx);
    static bool isPointOnLine(const std::vector<int32_t>& p, const std::vector<int32_t>& f,
                              const std::vector<int32_t>& t);
    static bool isPointOnLine_yx(int32_t y, int32_t x, int32_t fy, int32_t fx, int32_t ty,
                                 int32_t tx);
    static int64_t getCrossPointVector2(int64_t y, int64_t x, int64_t fy, int64_t fx, int64_t ty,
                                        int64_t tx);
    // The edge (fy, fx, ty, tx) from a[idx]; 0 when it does not lie in the array.
    static int64_t getCrossPointVector2(int64_t y, int64_t x, const std::vector<int32_t>& a,
                                        int idx);
    // Convex polygon of len (y, x) vertices from pyx[idx]; false when fewer than two vertices
    // or when they do not lie in the array.
    static bool isPointInPolygon(int32_t y, int32_t x, const std::vector<int32_t>& pyx, int idx,
                                 int len);
    // Eight integers: corners A, B at the start, C, D at the end; null for a zero segment.
    static std::vector<int32_t> getPolygon_LineD(int32_t y0, int32_t x0, int32_t y1, int32_t x1,
                                                 int32_t d);
    static std::vector<int32_t> getLine_CenterVectorLen(int32_t y, int32_t x, int32_t w, int32_t v,
                                                        int32_t l);
    static std::vector<int32_t> getPolygon_CenterVectorLenD(int32_t y, int32_t x, int32_t w,
                                                            int32_t v, int32_t l, int32_t d);

    // Run-length compression of the saved game's large arrays.
    static std::vector<int8_t> compressSB(const std::vector<int8_t>& src);
    static std::vector<int16_t> compressSW(const std::vector<int16_t>& src);
    // The input is outside data: it must decode to exactly length elements. An input that
    // would decode to more or fewer, or holds a negative count, is refused (false, dst
    // untouched); nothing is allocated beyond length.
    static bool decompressSB(const std::vector<int8_t>& src, std::size_t length,
                             std::vector<int8_t>& dst);
    static bool decompressSW(const std::vector<int16_t>& src, std::size_t length,
                             std::vector<int16_t>& dst);
};
