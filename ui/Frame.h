#pragma once

class J_String;

// The client area's size, shared by everything that lays itself out on it.
class Frame {
public:
    static constexpr int SOFT_KEY_1 = 0;
    static constexpr int SOFT_KEY_2 = 1;

    static int m_iSizeY; // client height in pixels, 0 until the first size message
    static int m_iSizeX; // client width

    virtual ~Frame() = default;

    static int getWidth() { return m_iSizeX; }
    static int getHeight() { return m_iSizeY; }
    // The game has no soft-key bar of its own.
    static void setSoftLabel(int /*key*/, const J_String& /*label*/) {}
};
