/*
 * Allocates a primitive's arrays from its type and parameter bits, and computes face normals in
 * whole numbers where 4096 stands for 1. Two arrays are derived on demand: getNormalArray_f()
 * rebuilds the float normals while m_normal_b is false, usedTextureCoords() the flipped
 * coordinates while m_bTextureCoord is true. Code that writes m_normal or m_texOrg directly has to
 * set these flags itself, as the getters do.
 */
#include "scene3d/Primitive.h"

#include "runtime/PkJLib.h"
#include "scene3d/Texture.h"

#include <cmath>
#include <cstdint>

namespace {

// Length 4096 for a vector of any size: the squares are summed in 128 bits, which is exact
// wherever 64 would be and cannot overflow for the larger face normals.
void scaleTo4096(int64_t x, int64_t y, int64_t z, int* out) {
    using u128 = unsigned __int128;
    const u128 sum = static_cast<u128>(static_cast<__int128>(x) * x) +
                     static_cast<u128>(static_cast<__int128>(y) * y) +
                     static_cast<u128>(static_cast<__int128>(z) * z);
    // A zero vector, as from a face whose first three corners lie on one line, would divide by
    // zero below.
    if (sum == 0) {
        out[0] = out[1] = out[2] = 0;
        return;
    }
    // 16777216 is 4096 squared. For (3, 0, 4) the sum is 25 and f is 819.2, which gives (2457, 0,
    // 3276): truncation leaves the length slightly short of 4096.
    const float f = std::sqrt(16777216.0f / static_cast<float>(sum));
    out[0] = static_cast<int>(static_cast<float>(x) * f);
    out[1] = static_cast<int>(static_cast<float>(y) * f);
    out[2] = static_cast<int>(static_cast<float>(z) * f);
}

} // namespace

Primitive::Primitive(int type, int param, int n)
    : DrawableObject3D(TYPE_PRIMITIVE), m_iPrimitiveType(type) {
    // A negative n counts as 0. If both colour bits are given, the single colour wins.
    const size_t un = n > 0 ? static_cast<size_t>(n) : 0;
    m_iCnt = static_cast<int>(un);
    if (param & COLOR_PER_PRIMITIVE)
        m_color.assign(1, 0);
    else if (param & COLOR_PER_FACE)
        m_color.assign(un, 0);
    const bool normals = (param & NORMAL_PER_FACE) != 0;
    const bool coords = (param & TEXTURE_COORD_PER_VERTEX) != 0;
    switch (type) {
    case PRIMITIVE_LINES:
        m_vertex.assign(6 * un, 0);
        break;
    case PRIMITIVE_TRIANGLES:
    case PRIMITIVE_QUADS: {
        // The type constants 3 and 4 double as the number of vertices here.
        const size_t k = static_cast<size_t>(type);
        m_vertex.assign(3 * k * un, 0);
        if (normals) {
            m_normal.assign(3 * un, 0);
            m_normal_f.assign(3 * un, 0.0f);
        }
        if (coords) {
            m_texOrg.assign(2 * k * un, 0);
            m_texture.assign(2 * k * un, 0);
        }
        break;
    }
    case PRIMITIVE_POINT_SPRITES:
        m_vertex.assign(3 * un, 0);
        m_pointsprite.assign(8 * un, 0);
        break;
    default:
        break;
    }
    // The float normals start as zeros and so already match. The coordinates do not, since even v
    // = 0 has to be flipped against the texture's height.
    m_normal_b = true;
    m_bTextureCoord = !m_texOrg.empty();
}

const std::vector<float>& Primitive::getNormalArray_f() {
    if (!m_normal_b) {
        m_normal_f.resize(m_normal.size());
        for (size_t i = 0; i < m_normal.size(); ++i)
            m_normal_f[i] = static_cast<float>(m_normal[i]) / 4096.0f;
        m_normal_b = true;
    }
    return m_normal_f;
}

const std::vector<int>& Primitive::usedTextureCoords() {
    if (m_bTextureCoord) {
        m_texture.assign(m_texOrg.begin(), m_texOrg.end());
        // Only the odd entries, the v values, are flipped: with a height of 128, 0 becomes 127 and
        // 127 becomes 0.
        for (size_t i = 1; i < m_texture.size(); i += 2)
            m_texture[i] = m_iTexH - m_texture[i] - 1;
        m_bTextureCoord = false;
    }
    return m_texture;
}

void Primitive::setTexture(const Texture* t) {
    m_iTex = t ? t->m_iTex : 0;
    m_iTexW = t ? t->m_iTexW : 0;
    m_iTexH = t ? t->m_iTexH : 0;
    // Another texture can have another height, which changes the flipped v values.
    m_bTextureCoord = !m_texOrg.empty();
}

int Primitive::verticesOf(int type) {
    switch (type) {
    case PRIMITIVE_LINES:
        return 2;
    case PRIMITIVE_TRIANGLES:
        return 3;
    case PRIMITIVE_QUADS:
        return 4;
    case PRIMITIVE_POINT_SPRITES:
        return 1;
    default:
        return 0;
    }
}

void Primitive::normalize(std::vector<int>& a, size_t index) {
    // Checked by subtraction because index + 3 could wrap around for a huge index.
    if (index > a.size() || a.size() - index < 3) return;
    scaleTo4096(a[index], a[index + 1], a[index + 2], &a[index]);
}

void Primitive::faceNormal(const std::vector<int>& vertex, size_t at, std::vector<int>& normal,
                           size_t to) {
    // Nine values are three vertices. A quad's fourth corner is not looked at, so its normal is
    // right only for a flat quad.
    if (at > vertex.size() || vertex.size() - at < 9) return;
    if (to > normal.size() || normal.size() - to < 3) return;
    const int* v = &vertex[at];
    // Converted before subtracting, so that far apart corners cannot overflow an int. For (0, 0,
    // 0), (8, 0, 0), (0, 8, 0) the product is (0, 0, 64), times 4096 is 262144, and scaling gives
    // (0, 0, 4096). Swapping the last two corners turns the normal round.
    const float ax = static_cast<float>(v[3]) - static_cast<float>(v[0]);
    const float ay = static_cast<float>(v[4]) - static_cast<float>(v[1]);
    const float az = static_cast<float>(v[5]) - static_cast<float>(v[2]);
    const float bx = static_cast<float>(v[6]) - static_cast<float>(v[0]);
    const float by = static_cast<float>(v[7]) - static_cast<float>(v[1]);
    const float bz = static_cast<float>(v[8]) - static_cast<float>(v[2]);
    // A large face's product times 4096 leaves 32 bits: it is kept in 64 until scaled down.
    const int64_t x = PkJLib::ftol((ay * bz - az * by) * 4096.0f);
    const int64_t y = PkJLib::ftol((az * bx - ax * bz) * 4096.0f);
    const int64_t z = PkJLib::ftol((ax * by - ay * bx) * 4096.0f);
    scaleTo4096(x, y, z, &normal[to]);
}
