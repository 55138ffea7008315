#pragma once
#include <memory>
#include <vector>

class InputStream;
class Texture;

// Base of every scene object. A drawable object carries the texture it is drawn with: the
// texture's name and size are copied into it, the texture itself stays with its owner.
class Object3D {
public:
    static constexpr int TYPE_PRIMITIVE = 6;
    static constexpr int TYPE_GROUP = 7;

    int m_iType = 0;
    unsigned m_iTex = 0; // OpenGL texture name, 0 for none
    int m_iTexW = 0;     // texture size in pixels, powers of two
    int m_iTexH = 0;
    std::vector<int> m_texOrg;    // texture coordinates as given: pixels, v from the image's top
    std::vector<int> m_texture;   // the same with v counted from the texture's bottom row
    bool m_bTextureCoord = false; // m_texOrg changed since m_texture was made from it

    Object3D() = default;
    explicit Object3D(int type) : m_iType(type) {}
    virtual ~Object3D() = default;

    // A texture made from the bitmap file in is, in the current OpenGL context. tc is the
    // transparent colour (red, green, blue; empty for none), cc a colour change (red, green,
    // blue to red, green, blue; empty for none), which 24-bit bitmaps with a transparent
    // colour get. Null for a null stream, for bytes that are not an 8-, 24- or 32-bit
    // uncompressed bitmap, and for a picture larger than the context's textures.
    static std::unique_ptr<Texture> createInstance(InputStream* is, const std::vector<int>& tc,
                                                   const std::vector<int>& cc);
    // Black is transparent, no colour change.
    static std::unique_ptr<Texture> createInstance(InputStream* is);
};
