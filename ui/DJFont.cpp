#include "ui/DJFont.h"

#include "platform/FontFace.h"
#include "ui/Frame.h"

#include <algorithm>

DJFont DJFont::ofBase(int type, long long s) {
    DJFont f;
    const int code = (type >> 8) & 0xFF;
    const long long size = code == 2 ? (s / 20) * 2 : code == 1 ? (s / 30) * 2 : (s / 40) * 2;
    f.m_iSize = static_cast<int>(std::clamp<long long>(size, 0, 1 << 20));
    // Mid sizes read better two pixels smaller and bold, as the game has always drawn them.
    if (f.m_iSize >= 14 && f.m_iSize <= 23)
        f.m_hf = FontFace::get(f.m_iSize - 2, true);
    else
        f.m_hf = FontFace::get(f.m_iSize, false);
    return f;
}

DJFont DJFont::getFont(int type) {
    return ofBase(type, std::min(Frame::m_iSizeX, Frame::m_iSizeY));
}

DJFont DJFont::getFont(int type, int wi, int he) {
    // A zero reference height would divide by zero; such a font takes the client height.
    const long long scaled =
        he != 0 ? static_cast<long long>(Frame::m_iSizeY) * wi / he : Frame::m_iSizeY;
    return ofBase(type, std::min<long long>(scaled, Frame::m_iSizeX));
}
