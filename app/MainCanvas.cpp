#include "app/MainCanvas.h"

#include "platform/Clock.h"
#include "platform/HostWindow.h"
#include "runtime/Sub.h"

#include <cstdio>

int MainCanvas::m_b2IME = 0;
J_String MainCanvas::m_sIME;

namespace {

int rgb(int r, int g, int b) { return Graphics::getColorOfRGB(r, g, b); }

J_String hex8(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08X", static_cast<unsigned>(v));
    return J_String(buf);
}

} // namespace

MainCanvas::MainCanvas() {
    Sub::create(m_sba, m_swa, m_sdwa, m_la);
    words::setDefaults(m_sba, m_swa);
    m_sba[kFramePeriod] = 16;
    // The test card stands where the play screen will be, so the viewer feed is accepted;
    // it starts on the 2D surface.
    m_iState = 15;
    m_sba[kViewMode] = 0;
    m_sEntered = "線都計画";
}

void MainCanvas::setStartFile(const J_String& csv, const J_String& dxf, const J_String& xml) {
    m_sCSV = csv;
    m_sDXF = dxf;
    m_sXML = xml;
    m_b3DView = xml.getBytes().size() > 0;
}

bool MainCanvas::initFont() {
    int s = m_iSizeX < m_iSizeY ? m_iSizeX : m_iSizeY;
    if (s <= 0)
        return false;
    m_fontM = DJFont::getFont(DJFont::STYLE_PLAIN | DJFont::SIZE_MEDIUM);
    m_fontS = DJFont::getFont(DJFont::STYLE_PLAIN | DJFont::SIZE_SMALL);
    m_fontT = DJFont::getFont(DJFont::STYLE_PLAIN | DJFont::SIZE_TINY);
    return true;
}

void MainCanvas::wm_size() { m_bRepaint = true; }

bool MainCanvas::wm_destroy() { return true; }

void MainCanvas::processIMEEvent(const char* text) {
    m_sIME = J_String(text);
    m_b2IME = 3;
}

void MainCanvas::wm_timer() {
    if (m_bWM_TIMER)
        return;
    m_bWM_TIMER = true;
    if (m_b2IME == 1) {
        imeOn(m_sIME, 0, 0);
        m_b2IME = 2;
    }
    if (m_b2IME == 2) {
        m_bWM_TIMER = false;
        return;
    }
    if (m_b2IME == 3) {
        m_sEntered = m_sIME;
        m_b2IME = 0;
        m_bRepaint = true;
    }
    uint32_t now = Clock::timeGetTime();
    int period = m_sba[kFramePeriod] < 16 ? 16 : m_sba[kFramePeriod];
    if (m_bForceNextFrame || static_cast<int32_t>(now - m_dwCount) >= period) {
        m_bForceNextFrame = false;
        m_dwCount = now;
        frame();
    }
    if (m_bRepaint && !m_bWaitingPaint) {
        m_bRepaint = false;
        m_bWaitingPaint = true;
        repaint();
    }
    m_bWM_TIMER = false;
}

void MainCanvas::frame() {
    ++m_iFrames;
    // Enter opens the text entry box; G switches the card between the 2D and GL surfaces.
    bool enter = m_btaKey[28] != 0;
    if (enter && !m_bEnterHeld && m_b2IME == 0) {
        m_sIME = m_sEntered;
        m_b2IME = 1;
    }
    m_bEnterHeld = enter;
    bool g = m_btaKey[0x22] != 0;
    if (g && !m_bGHeld)
        m_sba[kViewMode] = m_sba[kViewMode] >= 2 ? 0 : 4;
    m_bGHeld = g;
    if (m_iMouseL == -1)
        m_iMouseL = 0;
    if (m_iMouseR == -1)
        m_iMouseR = 0;
    if (m_iMouseM == -1)
        m_iMouseM = 0;
    m_bMouseMove = false;
    m_bRepaint = true;
}

void MainCanvas::paint(Graphics& g) {
    m_bPaint = true;
    g.lock();
    if (&g == &m_gl)
        paintCardGL(g);
    else
        paintCard(g);
    g.unlock(true);
    m_bWaitingPaint = false;
    m_dwPaintTime = Clock::timeGetTime();
    m_bPaint = false;
}

void MainCanvas::paintCard(Graphics& g) {
    const int w = m_iSizeX, h = m_iSizeY;
    const int fh = m_fontM.getHeight();
    const int sh = m_fontS.getHeight();
    const int th = m_fontT.getHeight();

    g.setColor(rgb(16, 32, 64));
    g.fillRect(0, 0, w, h);
    g.setColor(rgb(40, 70, 120));
    for (int x = 0; x < w; x += 32)
        g.drawLine(x, 0, x, h - 1);
    for (int y = 0; y < h; y += 32)
        g.drawLine(0, y, w - 1, y);

    // title in the three sizes
    g.setColor(rgb(255, 255, 255));
    g.setFont(m_fontM);
    g.drawString(J_String("線都計画"), th, th);
    g.setFont(m_fontS);
    g.drawString(J_String("線都計画 ｾﾝﾄｹｲｶｸ 小 ABC ¥100"), th, th + fh + 4);
    g.setFont(m_fontT);
    g.drawString(J_String("線都計画 極小 0123456789 駅・列車・時刻表"), th, th + fh + sh + 8);

    // shapes
    const int top = th + fh + sh + th + 20;
    const int u = sh;
    g.setColor(rgb(230, 60, 60));
    g.fillRect(th, top, u * 2, u * 2);
    g.setColor(rgb(255, 255, 255));
    g.drawRect(th + u * 3, top, u * 2, u * 2);
    g.setColor(rgb(80, 220, 120));
    g.drawLine(th + u * 6, top, th + u * 8, top + u * 2);
    g.drawLine(th + u * 6, top + u * 2, th + u * 8, top, 3);
    int sx[5], sy[5];
    const int cx = th + u * 10, cy = top + u;
    const int px[5] = {0, 59, -95, 95, -59}, py[5] = {-100, 81, -31, -31, 81};
    for (int k = 0; k < 5; ++k) {
        sx[k] = cx + px[k] * u / 100;
        sy[k] = cy + py[k] * u / 100;
    }
    g.setColor(rgb(250, 200, 40));
    g.fillPolygon(sx, sy, 5);
    g.setColor(rgb(120, 200, 255));
    int lx[4] = {th + u * 12, th + u * 13, th + u * 14, th + u * 15};
    int ly[4] = {top + u * 2, top, top + u * 2, top};
    g.drawPolyline(lx, ly, 4);

    // live input
    int y = top + u * 3;
    g.setFont(m_fontS);
    g.setColor(rgb(255, 255, 160));
    J_String keys("キー状態 0x");
    keys += hex8(getKeypadState());
    keys += "  押下:";
    int shown = 0;
    for (int k = 0; k < 512 && shown < 6; ++k) {
        if (m_btaKey[k]) {
            keys += " ";
            keys += k;
            ++shown;
        }
    }
    g.drawString(keys, th, y);
    y += sh + 4;
    J_String mouse("マウス (");
    mouse += m_iMouseX;
    mouse += ",";
    mouse += m_iMouseY;
    mouse += ") L";
    mouse += m_iMouseL;
    mouse += " R";
    mouse += m_iMouseR;
    mouse += " M";
    mouse += m_iMouseM;
    mouse += " ホイール";
    mouse += m_iMouseWheel;
    mouse += " 表示";
    mouse += m_iPutChar;
    g.drawString(mouse, th, y);
    y += sh + 4;
    J_String entered("入力: ");
    entered += m_sEntered;
    g.drawString(entered, th, y);
    y += sh + 4;
    if (m_sCopyData.getBytes().size() > 0) {
        J_String feed("受信: ");
        feed += m_sCopyData.substring(0, m_sCopyData.length() < 40 ? m_sCopyData.length() : 40);
        g.setFont(m_fontT);
        g.drawString(feed, th, y);
    }

    g.setFont(m_fontT);
    g.setColor(rgb(180, 190, 210));
    g.drawString(J_String("Enter: 文字入力   G: GL描画   スペース: 表示切替"), th, h - th * 2);
}

void MainCanvas::paintCardGL(Graphics& g) {
    const int w = m_iSizeX, h = m_iSizeY;
    const int fh = m_fontM.getHeight();
    const int sh = m_fontS.getHeight();
    g.setColor(rgb(20, 60, 30));
    g.fillRect(0, 0, w, h);
    g.setColor(rgb(255, 255, 255));
    g.setFont(m_fontM);
    g.drawString(J_String("線都計画 GL"), sh, sh);
    g.setFont(m_fontS);
    g.drawString(J_String("輪郭文字 ｱｲｳ ABC ¥"), sh, sh + fh + 4);
    g.setColor(rgb(250, 200, 40));
    g.fillRect(sh, sh * 2 + fh * 2, sh * 2, sh * 2);
    g.setColor(rgb(255, 255, 255));
    g.drawRect(sh * 4, sh * 2 + fh * 2, sh * 2, sh * 2);
    g.drawLine(sh * 7, sh * 2 + fh * 2, sh * 9, sh * 4 + fh * 2);
    J_String mouse("マウス (");
    mouse += m_iMouseX;
    mouse += ",";
    mouse += m_iMouseY;
    mouse += ")";
    g.drawString(mouse, sh, sh * 5 + fh * 2);
    g.setFont(m_fontT);
    g.drawString(J_String("G: 2D描画に戻る"), sh, h - sh * 2);
}
