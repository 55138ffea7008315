#pragma once
#include "scene3d/DrawableObject3D.h"

#include <cstddef>
#include <vector>

class Texture;

// n lines, triangles or quads with integer vertices, drawn by Graphics3D::renderObject3D.
// Which arrays exist follows from the parameter bits given at construction; the caller fills
// them in place. A lit primitive (one with normals) is drawn with a material of its colours,
// an unlit one with plain colours; texture coordinates are pixel positions in the texture.
class Primitive : public DrawableObject3D {
public:
    static constexpr int PRIMITIVE_LINES = 2;
    static constexpr int PRIMITIVE_TRIANGLES = 3;
    static constexpr int PRIMITIVE_QUADS = 4;
    static constexpr int PRIMITIVE_POINT_SPRITES = 5; // stored, never drawn
    static constexpr int COLOR_PER_PRIMITIVE = 1024;  // one colour for all
    static constexpr int COLOR_PER_FACE = 2048;       // one colour each
    static constexpr int NORMAL_NONE = 0;
    static constexpr int NORMAL_PER_FACE = 512;
    static constexpr int TEXTURE_COORD_PER_VERTEX = 12288;
    static constexpr int TEXTURE_COLORKEY = 16;
    static constexpr int POINT_SPRITE_PER_PRIMITIVE = 4096;
    static constexpr int POINT_SPRITE_PER_VERTEX = 12288;

    int m_iPrimitiveType = 0;

    // Arrays for n primitives of the type: colours 1 (param & COLOR_PER_PRIMITIVE) or n
    // (param & COLOR_PER_FACE) or none; lines 6n vertex values; triangles 9n, with normals
    // (param & NORMAL_PER_FACE) 3n, with texture coordinates (param & 12288) 6n; quads 12n,
    // normals 3n, texture coordinates 8n; point sprites 3n vertex values and 8n sprite values.
    // Everything starts 0.
    Primitive(int type, int param, int n);

    std::vector<int>& getVertexArray() { return m_vertex; }
    std::vector<int>& getColorArray() { return m_color; }
    // Taking the normals means they are about to change: the float copy is made anew.
    std::vector<int>& getNormalArray() {
        m_normal_b = false;
        return m_normal;
    }
    // The normals / 4096, brought up to date first.
    const std::vector<float>& getNormalArray_f();
    // Taking the coordinates means they are about to change: they are converted anew.
    std::vector<int>& getTextureCoordArray() {
        m_bTextureCoord = true;
        return m_texOrg;
    }
    std::vector<int>& getPointSpriteArray() { return m_pointsprite; }

    // The texture's name and size (none for null); the coordinates are converted anew for it.
    void setTexture(const Texture* t);
    void setBlendMode(int m) { m_iBlendMode = m; }
    void setTransparency(float v) { m_fTransparency = v; }
    int size() const { return m_iCnt; }
    int getPrimitiveType() const { return m_iPrimitiveType; }

    // Vertices per primitive of the type, 0 for an unknown type.
    static int verticesOf(int type);
    // Scales the vector a[index ... index + 2] to length 4096: factor
    // sqrt(16777216 / (x² + y² + z²)) in single precision, each component × factor,
    // truncated. A zero vector stays zero; an index outside the array changes nothing.
    static void normalize(std::vector<int>& a, size_t index);
    // The face normal of the face whose first three vertices start at vertex[at]: their cross
    // product (v1 - v0) × (v2 - v0) in floats, × 4096, truncated, normalised, written to
    // normal[to ... to + 2]. Nothing when either index lies outside its array.
    static void faceNormal(const std::vector<int>& vertex, size_t at, std::vector<int>& normal,
                           size_t to);

    // The texture coordinates as handed to OpenGL: m_texOrg with every v counted from the
    // texture's bottom row, made when the given ones changed.
    const std::vector<int>& usedTextureCoords();
};
