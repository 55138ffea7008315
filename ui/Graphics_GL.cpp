/*
 * Draws lines, rectangles and text with OpenGL in the current context, taking coordinates from the
 * top left. Each shape or text resets the matrices through begin2D, turns y over because GL counts
 * from the bottom, and is drawn at depth m_iDSCnt, which then rises by one so that later calls lie
 * nearer. lock and unlock both restart that depth, and unlock also shows the frame. Text goes
 * through display lists, one per character code, built on first use.
 */
#include "ui/Graphics_GL.h"

#include "platform/FontFace.h"
#include "platform/HostWindow.h"
#include "runtime/PkL.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstring>
#include <deque>
#include <vector>

// Display list for each character code, 0 while not built. The table is static, so surfaces share
// it, and the code alone is the key: the font is no part of it.
unsigned Graphics_GL::m_glia[65535] = {};

namespace {

// The tessellator hands back new vertices where contours cross; they must outlive the call.
std::deque<GLdouble[3]>* g_combined = nullptr;

void GLAPIENTRY tessBegin(GLenum type) {
    glBegin(type);
}
void GLAPIENTRY tessEnd() {
    glEnd();
}
void GLAPIENTRY tessVertex(void* v) {
    glVertex3dv(static_cast<const GLdouble*>(v));
}
void GLAPIENTRY tessCombine(GLdouble coords[3], void* /*data*/[4], GLfloat /*weight*/[4],
                            void** out) {
    g_combined->emplace_back();
    GLdouble* v = g_combined->back();
    v[0] = coords[0];
    v[1] = coords[1];
    v[2] = coords[2];
    *out = v;
}
void GLAPIENTRY tessError(GLenum) {}

void glColorOf(int colorref) {
    // COLORREF holds red in the low byte.
    glColor3ub(static_cast<GLubyte>(colorref), static_cast<GLubyte>(colorref >> 8),
               static_cast<GLubyte>(colorref >> 16));
}

} // namespace

// Clears the list names without deleting the lists; glyphList then builds each glyph again, in the
// face set at that time.
void Graphics_GL::forgetGlyphs() {
    std::memset(m_glia, 0, sizeof m_glia);
}

void Graphics_GL::begin2D() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Depths from -32767 to 0 are inside the volume, so counting up from -500 gives 501 usable
    // depths.
    glOrtho(0, m_iSizeX - 1, 0, m_iSizeY - 1, 0, 32767);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColorOf(m_iColor);
}

void Graphics_GL::drawLine(int x1, int y1, int x2, int y2) {
    begin2D();
    const int h = m_iSizeY;
    glBegin(GL_LINES);
    glVertex3i(x1, h - y1, m_iDSCnt);
    glVertex3i(x2, h - y2, m_iDSCnt);
    glEnd();
    ++m_iDSCnt;
}

void Graphics_GL::drawRect(int x, int y, int w, int h) {
    begin2D();
    const int sh = m_iSizeY;
    const int z = m_iDSCnt;
    glBegin(GL_LINES);
    glVertex3i(x, sh - y, z);
    glVertex3i(x + w, sh - y, z);
    glVertex3i(x, sh - y, z);
    glVertex3i(x, sh - (y + h), z);
    glVertex3i(x + w, sh - y, z);
    glVertex3i(x + w, sh - (y + h), z);
    glVertex3i(x, sh - (y + h), z);
    glVertex3i(x + w, sh - (y + h), z);
    glEnd();
    ++m_iDSCnt;
}

void Graphics_GL::fillRect(int x, int y, int w, int h) {
    begin2D();
    const int sh = m_iSizeY;
    const int z = m_iDSCnt;
    glBegin(GL_QUADS);
    glVertex3i(x, sh - y, z);
    glVertex3i(x, sh - (y + h), z);
    glVertex3i(x + w, sh - (y + h), z);
    glVertex3i(x + w, sh - y, z);
    glEnd();
    ++m_iDSCnt;
}

unsigned Graphics_GL::glyphList(uint16_t code) {
    if (code == 0 || code >= 65535) return 0;
    if (m_glia[code] != 0) return m_glia[code];
    const FontFace* face = m_font.m_hf.get();
    GlyphOutline g;
    bool have = face && face->outline(code, g);
    GLuint list = glGenLists(1);
    if (list == 0) return 0;
    // The tessellator keeps vertex pointers until gluTessEndPolygon. A deque grows at its end
    // without moving its elements; a vector would move them and leave those pointers dangling.
    std::deque<GLdouble[3]> points, combined;
    glNewList(list, GL_COMPILE);
    // A glyph with no contours still gets a list, holding just its advance.
    if (have && !g.contours.empty()) {
        g_combined = &combined;
        GLUtesselator* t = gluNewTess();
        gluTessCallback(t, GLU_TESS_BEGIN, reinterpret_cast<void(GLAPIENTRY*)()>(tessBegin));
        gluTessCallback(t, GLU_TESS_END, reinterpret_cast<void(GLAPIENTRY*)()>(tessEnd));
        gluTessCallback(t, GLU_TESS_VERTEX, reinterpret_cast<void(GLAPIENTRY*)()>(tessVertex));
        gluTessCallback(t, GLU_TESS_COMBINE, reinterpret_cast<void(GLAPIENTRY*)()>(tessCombine));
        gluTessCallback(t, GLU_TESS_ERROR, reinterpret_cast<void(GLAPIENTRY*)()>(tessError));
        gluTessProperty(t, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
        gluTessNormal(t, 0, 0, 1);
        gluTessBeginPolygon(t, nullptr);
        for (const auto& contour : g.contours) {
            gluTessBeginContour(t);
            for (const auto& p : contour) {
                points.emplace_back();
                GLdouble* v = points.back();
                v[0] = p.x;
                v[1] = p.y;
                v[2] = 0;
                gluTessVertex(t, v, v);
            }
            gluTessEndContour(t);
        }
        gluTessEndPolygon(t);
        gluDeleteTess(t);
        g_combined = nullptr;
    }
    // Each list moves on to the next character's place.
    glTranslatef(g.advance, 0, 0);
    glEndList();
    m_glia[code] = list;
    return list;
}

void Graphics_GL::drawString(const char* s, int x, int y) {
    if (!s || y >= m_iSizeY) return;
    std::vector<GLuint> lists;
    const size_t n = std::strlen(s);
    for (size_t p = 0; p < n && lists.size() < 256;) {
        uint16_t code = static_cast<uint8_t>(s[p]);
        // Bytes 0x82 0xA0, if isZen accepts the first, give code 0x82A0. Such a byte at the very
        // end stands alone, so nothing past the text is read.
        if (PkL::isZen(static_cast<int8_t>(s[p])) && p + 1 < n) {
            code = static_cast<uint16_t>(code * 256 + static_cast<uint8_t>(s[p + 1]));
            p += 2;
        } else {
            p += 1;
        }
        lists.push_back(glyphList(code));
    }
    const float fh = static_cast<float>(m_font.getHeight());
    begin2D();
    // The move comes before the scaling, so it stays in pixels. With height 20, y 100 and a
    // 480-pixel surface the glyph origin lands at 480 - 100 - 17 = 363.
    glTranslatef(static_cast<float>(x), static_cast<float>(m_iSizeY - y) - 0.85f * fh,
                 static_cast<float>(m_iDSCnt));
    glScalef(fh, fh, 0);
    glColorOf(m_iColor);
    // Each list shifts the matrix by its advance, so they must run in text order; a zero entry
    // takes no room.
    for (GLuint l : lists)
        if (l) glCallList(l);
    ++m_iDSCnt;
}

void Graphics_GL::lock() {
    m_iDSCnt = -500;
}

void Graphics_GL::unlock(bool /*forced*/) {
    glFlush();
    if (m_hGL) m_hGL->swapGL();
    m_iDSCnt = -500;
}
