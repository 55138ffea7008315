#pragma once
#include <memory>

class FontFace;

// A font whose pixel size follows the client area, as the game's screens ask for it.
class DJFont {
public:
    static constexpr int FACE_SYSTEM = 0;
    static constexpr int STYLE_PLAIN = 0x70100000;
    static constexpr int STYLE_BOLD = 0x70110000;
    static constexpr int SIZE_SMALL = 0x70000100;
    static constexpr int SIZE_MEDIUM = 0x70000200;
    static constexpr int SIZE_TINY = 0x70000400;

    int m_iSize = 0;                // nominal pixel size
    std::shared_ptr<FontFace> m_hf; // the face drawn with; null while the size is 0

    DJFont() = default;

    // Only the size code (bits 8-15) of the type counts: 2 medium, 1 small, else tiny.
    static DJFont getFont(int type);
    // Sized as for a client area wi wide and he high scaled into the real one.
    static DJFont getFont(int type, int wi, int he);

    int getHeight() const { return m_iSize; }
    int getAscent() const { return 0; }

private:
    static DJFont ofBase(int type, long long s);
};
