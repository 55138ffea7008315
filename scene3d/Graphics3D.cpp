/*
 * Draws a tree of groups and primitives through fixed-function OpenGL, and converts between world
 * and window coordinates. A view call sets the projection and leaves the model-view matrix
 * current; lights then go into the single light 0, and render walks the tree down to
 * drawPrimitive. Lighting, texturing and blending are switched on for one primitive and off again
 * after it, so the next starts from the same state. The methods act on the current GL context, so
 * one must be current before construction.
 */
#include "scene3d/Graphics3D.h"

#include "scene3d/Group.h"
#include "scene3d/Light.h"
#include "scene3d/Primitive.h"
#include "scene3d/Transform.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstddef>

int Graphics3D::m_iSX = 0;
int Graphics3D::m_iSY = 0;

namespace {

constexpr int kWhite = 0xFFFFFF;

int red(int c) {
    return (c >> 16) & 255;
}
int green(int c) {
    return (c >> 8) & 255;
}
int blue(int c) {
    return c & 255;
}

// Ambient 0.2 and diffuse 0.8 of the colour, nothing specular or glowing.
void setMaterial(int c) {
    // The two shares add up to the full colour. For 0xFF8000, green is 128 / 255 = 0.50, giving
    // 0.10 ambient and 0.40 diffuse.
    const float r = static_cast<float>(red(c)) / 255.0f;
    const float g = static_cast<float>(green(c)) / 255.0f;
    const float b = static_cast<float>(blue(c)) / 255.0f;
    const GLfloat ambient[4] = {0.2f * r, 0.2f * g, 0.2f * b, 1.0f};
    const GLfloat diffuse[4] = {0.8f * r, 0.8f * g, 0.8f * b, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
}

void setMaterialRest() {
    const GLfloat none[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, none);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, none);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 0.0f);
}

void setColour(int c) {
    glColor3ub(static_cast<GLubyte>(red(c)), static_cast<GLubyte>(green(c)),
               static_cast<GLubyte>(blue(c)));
}

} // namespace

Graphics3D::Graphics3D(float red, float green, float blue) {
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glClearColor(red, green, blue, 0.0f);
    glClearDepth(1.0);
    glEnable(GL_LIGHT0);
    // Must follow the clear colour and depth set above, since glClear uses the values in force
    // when it is called.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
}

void Graphics3D::setPerspectiveView(float zNear, float zFar, int width, int height) {
    m_iSX = width;
    m_iSY = height;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A zero height has no aspect ratio, so the projection stays the identity. Otherwise the
    // vertical angle is 30 degrees and 1200 by 800 gives an aspect of 1.5.
    if (height != 0)
        gluPerspective(30.0, static_cast<double>(width) / static_cast<double>(height), zNear, zFar);
    // The model-view matrix is left current because render pushes and multiplies whichever matrix
    // is selected.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void Graphics3D::setParallelView(int width, int height) {
    m_iSX = width;
    m_iSY = height;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The origin is the centre of the view: 800 by 600 spans -400 to 400 and -300 to 300. Visible
    // points have eye z between 0 and -32767.
    glOrtho(-(width / 2), width / 2, -(height / 2), height / 2, 0, 32767);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// Both kinds share light 0 but set different parts of it, so one ambient and one directional light
// work together, and a second of the same kind replaces the first. The transform is ignored, and
// other modes change nothing.
void Graphics3D::addLight(const Light& light, const Transform* /*transform*/) {
    const float in = light.m_fIntensity;
    if (light.m_iMode == Light::AMBIENT) {
        m_bLightAMBIENT = true;
        m_fLightAMBIENT = in;
        m_iLightAMBIENT = light.m_iColor;
        const GLfloat a[4] = {in * static_cast<float>(red(light.m_iColor)) / 255.0f,
                              in * static_cast<float>(green(light.m_iColor)) / 255.0f,
                              in * static_cast<float>(blue(light.m_iColor)) / 255.0f, 1.0f};
        glLightfv(GL_LIGHT0, GL_AMBIENT, a);
    } else if (light.m_iMode == Light::DIRECTIONAL) {
        m_bLightDIRECTIONAL = true;
        m_fLightDIRECTIONAL = in;
        m_vLightDIRECTIONAL = light.m_v;
        const GLfloat d[4] = {in, in, in, in};
        // OpenGL's position of a light at infinity points towards the light.
        const GLfloat p[4] = {-light.m_v.m_x, -light.m_v.m_y, -light.m_v.m_z, 0.0f};
        glLightfv(GL_LIGHT0, GL_DIFFUSE, d);
        // GL transforms this direction by the model-view matrix current at this moment, so the
        // camera must be loaded before the light is added.
        glLightfv(GL_LIGHT0, GL_POSITION, p);
    }
}

// Recurses through groups and draws primitives. The same transform is handed down unchanged, so it
// is applied once per primitive and groups add none of their own. A null object, or one whose type
// tag does not match its class, is skipped.
void Graphics3D::render(Object3D* obj, const Transform* t, int depth) {
    if (!obj) return;
    if (obj->m_iType == Object3D::TYPE_GROUP) {
        auto* g = dynamic_cast<Group*>(obj);
        if (!g || depth >= MAX_NESTING) return;
        // m_path holds the groups from the root down to this one. If A holds B and B holds A, the
        // second A is found at index 0 and the walk stops there. A group reached twice by separate
        // branches is still drawn twice.
        for (int i = 0; i < depth; ++i)
            if (m_path[i] == g) return;
        m_path[depth] = g;
        for (int i = 0, n = g->getNumElements(); i < n; ++i)
            render(g->m_oa[i], t, depth + 1);
        return;
    }
    auto* p = obj->m_iType == Object3D::TYPE_PRIMITIVE ? dynamic_cast<Primitive*>(obj) : nullptr;
    if (!p) return;
    const int type = p->m_iPrimitiveType;
    // drawPrimitive treats whatever is neither lines nor quads as triangles, so no other type may
    // get past this test.
    if (type != Primitive::PRIMITIVE_LINES && type != Primitive::PRIMITIVE_TRIANGLES &&
        type != Primitive::PRIMITIVE_QUADS)
        return; // point sprites are kept, never drawn
    // GL applies the last multiplied matrix first: vertices are scaled, then rotated by the last
    // rotation back to the first, then translated. Each rotation takes four floats, the angle in
    // degrees and its axis; an incomplete group at the end is ignored.
    if (t) {
        glPushMatrix();
        glTranslatef(t->m_fTranslateX, t->m_fTranslateY, t->m_fTranslateZ);
        const std::vector<float>& r = t->m_fRotate;
        for (size_t i = 0; i + 3 < r.size(); i += 4)
            glRotatef(r[i], r[i + 1], r[i + 2], r[i + 3]);
        glScalef(t->m_fScaleX, t->m_fScaleY, t->m_fScaleZ);
    }
    drawPrimitive(*p);
    if (t) glPopMatrix();
}

// Settles how many primitives the arrays can supply, switches on the state they need, sends the
// vertices, then undoes that state. Normals select lighting, and texture coordinates with a
// texture select texturing; lines use neither.
void Graphics3D::drawPrimitive(Primitive& p) {
    const int type = p.m_iPrimitiveType;
    const size_t k = static_cast<size_t>(Primitive::verticesOf(type));
    // Arrays the caller shortened draw as many primitives as they still hold.
    size_t n = std::min(static_cast<size_t>(std::max(p.m_iCnt, 0)), p.m_vertex.size() / (3 * k));
    const bool faces = type != Primitive::PRIMITIVE_LINES;

    const float* normals = nullptr;
    if (faces && !p.m_normal.empty()) {
        const std::vector<float>& nf = p.getNormalArray_f();
        n = std::min(n, nf.size() / 3);
        normals = nf.data();
    }
    const int* uv = nullptr;
    float du = 1, dv = 1;
    if (faces && !p.m_texOrg.empty() && p.m_iTex != 0) {
        const std::vector<int>& tc = p.usedTextureCoords();
        n = std::min(n, tc.size() / (2 * k));
        uv = tc.data();
        // Coordinates count texels from 0, so the last one maps to 1: 63 / 63 in a texture 64
        // wide. The minimum of 1 avoids dividing by zero for a single texel.
        du = static_cast<float>(std::max(p.m_iTexW - 1, 1));
        dv = static_cast<float>(std::max(p.m_iTexH - 1, 1));
        // The filter and wrap settings below belong to the bound texture, so binding comes first.
        glBindTexture(GL_TEXTURE_2D, p.m_iTex);
        // Fragments with alpha of 0.5 or less are dropped and write no depth, so cut-out parts of
        // a texture do not hide what lies behind them.
        glAlphaFunc(GL_GREATER, 0.5f);
        glEnable(GL_ALPHA_TEST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glEnable(GL_TEXTURE_2D);
    }
    if (normals) glEnable(GL_LIGHTING);

    const std::vector<int>& colours = p.m_color;
    const bool coloured = !colours.empty();
    // Call only when there are colours. A single colour serves all primitives; a list that is too
    // short repeats its last one, so with 3 colours primitive 5 gets index 2.
    auto colourOf = [&](size_t i) {
        return colours.size() > 1 ? colours[std::min(i, colours.size() - 1)] : colours[0];
    };
    const int* v = p.m_vertex.data();
    auto vertex = [&](size_t j) {
        if (uv)
            glTexCoord2f(static_cast<float>(uv[2 * j]) / du,
                         static_cast<float>(uv[2 * j + 1]) / dv);
        glVertex3i(v[3 * j], v[3 * j + 1], v[3 * j + 2]);
    };

    if (type == Primitive::PRIMITIVE_LINES) {
        glBegin(GL_LINES);
        for (size_t i = 0; i < n; ++i) {
            // Lines without colours keep GL's current colour, as do unlit triangles below; quads
            // fall back to white.
            if (coloured) setColour(colourOf(i));
            vertex(2 * i);
            vertex(2 * i + 1);
        }
        glEnd();
    } else {
        const bool quads = type == Primitive::PRIMITIVE_QUADS;
        // Only unlit quads blend. At 25 percent, alpha is 0.25 and the result is a quarter quad
        // colour and three quarters background.
        const bool blend = quads && !normals && p.m_iBlendMode != Primitive::BLEND_NORMAL;
        const float alpha = p.m_fTransparency / 100.0f;
        if (normals) setMaterialRest();
        if (blend) {
            // Every quad of the primitive blends alike: the state is set once around them.
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            // Blended quads are still depth-tested but write no depth, so they do not block things
            // drawn later behind them. Writing must be restored afterwards, because the mask also
            // governs clearing the depth buffer.
            glDepthMask(GL_FALSE);
        }
        glBegin(quads ? GL_QUADS : GL_TRIANGLES);
        // Material changes are sent only when the colour differs from the previous face. The flag
        // is needed because the starting value 0 is also a real colour, black.
        bool first = true;
        int material = 0;
        for (size_t i = 0; i < n; ++i) {
            if (normals) {
                // One normal serves all corners of the face, which gives flat shading.
                glNormal3fv(normals + 3 * i);
                const int c = coloured ? colourOf(i) : kWhite;
                if (first || c != material) setMaterial(c);
                first = false;
                material = c;
            } else if (blend) {
                const int c = coloured ? colourOf(i) : kWhite;
                glColor4f(static_cast<float>(red(c)) / 255.0f,
                          static_cast<float>(green(c)) / 255.0f,
                          static_cast<float>(blue(c)) / 255.0f, alpha);
            } else if (quads) {
                setColour(coloured ? colourOf(i) : kWhite);
            } else if (coloured) {
                setColour(colourOf(i));
            }
            for (size_t j = 0; j < k; ++j)
                vertex(i * k + j);
        }
        glEnd();
        if (blend) {
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
        }
    }

    if (normals) glDisable(GL_LIGHTING);
    if (uv) {
        glDisable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, 0);
        glDisable(GL_ALPHA_TEST);
    }
}

// Returns 0 when GL cannot provide a list; the calls below that take a list number ignore 0.
unsigned Graphics3D::genList() {
    return glGenLists(1);
}

void Graphics3D::newList(unsigned list) {
    // GL_COMPILE records without drawing, and vertex values are copied into the list, so later
    // changes to a primitive's arrays show only after recording again.
    if (list != 0) glNewList(list, GL_COMPILE);
}

void Graphics3D::endList() {
    glEndList();
}

void Graphics3D::callList(unsigned list) {
    if (list != 0) glCallList(list);
}

void Graphics3D::deleteList(unsigned list) {
    if (list != 0) glDeleteLists(list, 1);
}

void Graphics3D::setCullFace(bool on) {
    if (on) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    } else {
        glDisable(GL_CULL_FACE);
    }
}

namespace {

// Snapshot of the matrices and viewport at construction. Conversions are therefore right only
// while the camera that drew the scene is still loaded.
struct Matrices {
    GLdouble modelView[16], projection[16];
    GLint viewport[4];
    Matrices() {
        glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
    }
};

} // namespace

// Window x and y are in pixels with y counted up from the bottom, and z is the depth. On failure
// win keeps its old value.
bool Graphics3D::project(float x, float y, float z, Vector3D& win) {
    const Matrices m;
    GLdouble wx = 0, wy = 0, wz = 0;
    if (gluProject(x, y, z, m.modelView, m.projection, m.viewport, &wx, &wy, &wz) != GL_TRUE)
        return false;
    win = Vector3D(static_cast<float>(wx), static_cast<float>(wy), static_cast<float>(wz));
    return true;
}

// Inverse of project, which fails when the combined matrix cannot be inverted. A depth from
// readDepth at the same pixel gives the visible surface point there.
bool Graphics3D::unProject(float winX, float winY, float winZ, Vector3D& world) {
    const Matrices m;
    GLdouble x = 0, y = 0, z = 0;
    if (gluUnProject(winX, winY, winZ, m.modelView, m.projection, m.viewport, &x, &y, &z) !=
        GL_TRUE)
        return false;
    world = Vector3D(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    return true;
}

float Graphics3D::readDepth(int x, int y) {
    GLint vp[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, vp);
    // Pixels outside the viewport report 1, the far plane, the same value as a cleared pixel where
    // nothing was drawn.
    if (x < vp[0] || y < vp[1] || x >= vp[0] + vp[2] || y >= vp[1] + vp[3]) return 1.0f;
    GLfloat d = 1.0f;
    glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &d);
    return d;
}

// Tells whether an error was recorded since the last check and clears up to 16 of them, so an old
// error is not blamed on later calls.
bool Graphics3D::takeError() {
    bool any = false;
    // Each call clears one recorded error; a lost context keeps answering, so stop somewhere.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i)
        any = true;
    return any;
}
