// The OpenGL state the scene classes set, read back with glGet and seen through feedback.
#include "SceneFixture.h"

#include "scene3d/Graphics3D.h"
#include "scene3d/Group.h"
#include "scene3d/Light.h"
#include "scene3d/Primitive.h"
#include "scene3d/Texture.h"
#include "scene3d/Transform.h"

#include <GL/gl.h>

#include <cmath>
#include <memory>

namespace {

using namespace scene3d_test;
using P = Primitive;

std::vector<float> identity() {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

// The size check guards the indexing below. It leaves only this helper when it fails, so the
// calling test carries on.
void expectNear(const std::vector<float>& got, const std::vector<float>& want, float eps = 1e-6f) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], eps) << "element " << i;
}

// A camera for feedback: world (x, y) lands on window (x + 32, y + 32), z = 0 lies 1000 away.
void parallelCamera(Graphics3D& g) {
    // setParallelView() resets the model view, so the shift has to come after it. The view's depth
    // starts at 0, so without the shift, shapes at z = 0 would lie right on the near plane and
    // could be clipped.
    g.setParallelView(W, H);
    glTranslatef(0, 0, -1000);
}

class Graphics3DTest : public SceneTest {};

TEST_F(Graphics3DTest, MakingOneStartsTheFrame) {
    // Each setting is first put to the opposite of what is expected, so the checks pass only if
    // the constructor sets them itself and does not rely on OpenGL's defaults.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glDisable(GL_LIGHT0);
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(1, 2, 3);
    glClearDepth(0.25);
    {
        Graphics3D g(0.2f, 0.4f, 0.6f);
        EXPECT_TRUE(enabled(GL_DEPTH_TEST));
        EXPECT_FALSE(enabled(GL_CULL_FACE));
        EXPECT_TRUE(enabled(GL_LIGHT0));
        EXPECT_FALSE(enabled(GL_LIGHTING));
        expectNear(floats(GL_COLOR_CLEAR_VALUE, 4), {0.2f, 0.4f, 0.6f, 0});
        expectNear(floats(GL_DEPTH_CLEAR_VALUE, 1), {1});
        expectNear(floats(GL_MODELVIEW_MATRIX, 16), identity());
        EXPECT_FALSE(g.m_bLightAMBIENT);
        EXPECT_FALSE(g.m_bLightDIRECTIONAL);
        grab();
        // 0.2, 0.4 and 0.6 of 255 are 0x33, 0x66 and 0x99. Finding them in opposite corners, with
        // depth 1 as the farthest value, shows that making the object also clears the buffers.
        EXPECT_EQ(at(0, 0), 0x336699u);
        EXPECT_EQ(at(63, 63), 0x336699u);
        EXPECT_EQ(Graphics3D::readDepth(5, 5), 1.0f);
    }
    Graphics3D sky;
    grab();
    EXPECT_EQ(at(31, 31), 0xCCE6FFu); // 0.8, 0.9, 1.0
}

TEST_F(Graphics3DTest, ViewsSetTheProjectionAndLeaveAnIdentityModelView) {
    Graphics3D g;
    // Both matrices are spoiled first: a view that multiplied onto the old matrix instead of
    // loading a new one would keep these shifts.
    glMatrixMode(GL_PROJECTION);
    glTranslatef(5, 5, 5);
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(5, 5, 5);
    g.setPerspectiveView(250, 10000, 640, 480);
    EXPECT_EQ(Graphics3D::m_iSX, 640);
    EXPECT_EQ(Graphics3D::m_iSY, 480);
    const float f = 1.0f / std::tan(15.0f * 3.14159265f / 180.0f); // 30° field of view
    // OpenGL lists matrices column by column. The wider tolerance is needed for the element near
    // -512.8, where neighbouring floats are about 6e-5 apart.
    expectNear(floats(GL_PROJECTION_MATRIX, 16),
               {f * 480 / 640, 0, 0, 0, 0, f, 0, 0, 0, 0, -10250.0f / 9750.0f, -1, 0, 0,
                -2 * 10000 * 250 / 9750.0f, 0},
               1e-4f);
    expectNear(floats(GL_MODELVIEW_MATRIX, 16), identity());
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    // The matrix mode must end on the model view, or the glTranslatef and glRotatef calls that
    // follow a view would change the projection.
    EXPECT_EQ(mode, GL_MODELVIEW);

    // Whole halves: an odd width loses its last unit.
    g.setParallelView(65, 40);
    // m_iSX keeps the 65 that was passed, while the matrix is built from 65 / 2 = 32 on each side,
    // hence 2 / 64 below.
    EXPECT_EQ(Graphics3D::m_iSX, 65);
    expectNear(floats(GL_PROJECTION_MATRIX, 16),
               {2.0f / 64, 0, 0, 0, 0, 2.0f / 40, 0, 0, 0, 0, -2.0f / 32767, 0, 0, 0, -1, 1});
    expectNear(floats(GL_MODELVIEW_MATRIX, 16), identity());

    // A window without height gets no projection rather than a broken one.
    g.setPerspectiveView(1, 10, 64, 0);
    // A height of 0 would divide by zero in the aspect ratio. The parallel projection set before
    // must not survive either.
    expectNear(floats(GL_PROJECTION_MATRIX, 16), identity());
}

TEST_F(Graphics3DTest, LightsSetLightZero) {
    Graphics3D g;
    g.addLight(Light(Light::AMBIENT, 2.5f, 0xFFC387));
    EXPECT_TRUE(g.m_bLightAMBIENT);
    EXPECT_EQ(g.m_fLightAMBIENT, 2.5f);
    EXPECT_EQ(g.m_iLightAMBIENT, 0xFFC387);
    GLfloat v[4];
    glGetLightfv(GL_LIGHT0, GL_AMBIENT, v);
    // Each channel is its share of 255 times the strength: 0xC3 gives 2.5 * 195 / 255, about 1.91.
    // Values above 1 are passed on without clamping.
    expectNear({v[0], v[1], v[2], v[3]}, {2.5f, 2.5f * 0xC3 / 255, 2.5f * 0x87 / 255, 1});

    // A light shining down and north-east is positioned towards the sky it comes from.
    Transform none;
    g.addLight(Light(Light::DIRECTIONAL, 0.5f, 0, Vector3D(1, 2, -3)), &none);
    EXPECT_TRUE(g.m_bLightDIRECTIONAL);
    EXPECT_EQ(g.m_fLightDIRECTIONAL, 0.5f);
    EXPECT_EQ(g.m_vLightDIRECTIONAL.m_y, 2);
    glGetLightfv(GL_LIGHT0, GL_DIFFUSE, v);
    // The strength fills all four components, alpha too. The light's colour was 0, so it plays no
    // part in the diffuse value.
    expectNear({v[0], v[1], v[2], v[3]}, {0.5f, 0.5f, 0.5f, 0.5f});
    glGetLightfv(GL_LIGHT0, GL_POSITION, v);
    // The position is the negated direction, and w = 0 makes it a light at infinity. The member
    // m_vLightDIRECTIONAL keeps the direction as given.
    expectNear({v[0], v[1], v[2], v[3]}, {-1, -2, 3, 0});
    // The ambient colour stays as it was.
    glGetLightfv(GL_LIGHT0, GL_AMBIENT, v);
    EXPECT_NEAR(v[0], 2.5f, 1e-6f);

    // Added after a camera, the direction is in the camera's terms.
    glRotatef(90, 0, 0, 1);
    // OpenGL multiplies a light position by the model view in force when it is set. The negated
    // direction (-1, 0, 0) turned by 90° about z becomes (0, -1, 0), so the camera has to be
    // placed before lights given in world terms.
    g.addLight(Light(Light::DIRECTIONAL, 1, 0, Vector3D(1, 0, 0)));
    glGetLightfv(GL_LIGHT0, GL_POSITION, v);
    expectNear({v[0], v[1], v[2], v[3]}, {0, -1, 0, 0});

    // Neither kind: nothing.
    g.addLight(Light(0, 9, 0xFFFFFF, Vector3D(5, 5, 5)));
    glGetLightfv(GL_LIGHT0, GL_DIFFUSE, v);
    // Still the strength 1 of the light before, not 9: an unknown kind changes no OpenGL state.
    EXPECT_NEAR(v[0], 1.0f, 1e-6f);

    // Flushing ends the frame and clears both light flags, so lights have to be added again for
    // the next one.
    g.flushBuffer();
    EXPECT_FALSE(g.m_bLightAMBIENT);
    EXPECT_FALSE(g.m_bLightDIRECTIONAL);
}

TEST_F(Graphics3DTest, TransformsTranslateThenRotateInOrderThenScale) {
    Graphics3D g;
    parallelCamera(g);
    const auto before = floats(GL_MODELVIEW_MATRIX, 16);
    P line(P::PRIMITIVE_LINES, 0, 1);
    line.getVertexArray() = {1, 0, 0, 0, 1, 0};
    Transform t;
    // The rotation added last reaches the vertex first. In the other order (2, 0) would be turned
    // to (0, 2) and then flipped to (0, -2), ending at window y 35 instead of 39.
    t.translate(10, 5, 0);
    t.rotate(0, 0, 1, 90);
    t.rotate(1, 0, 0, 180);
    t.scale(2, 3, 1);
    const auto seen = feedback([&] { g.renderObject3D(&line, &t); });
    ASSERT_EQ(seen.size(), 2u);
    // (1, 0): scaled (2, 0), flipped about x (2, 0), turned (0, 2), moved (10, 7).
    EXPECT_NEAR(seen[0].x, 42, 1e-3f);
    // Moved y is 7, and the camera adds 32, which gives 39.
    EXPECT_NEAR(seen[0].y, 39, 1e-3f);
    // (0, 1): scaled (0, 3), flipped (0, -3), turned (3, 0), moved (13, 5).
    EXPECT_NEAR(seen[1].x, 45, 1e-3f);
    EXPECT_NEAR(seen[1].y, 37, 1e-3f);
    // Drawing leaves the matrix as it found it, and a stack depth of 1 shows that what was pushed
    // was popped again.
    expectNear(floats(GL_MODELVIEW_MATRIX, 16), before);
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, 1);

    // Without a transform the matrix stands; a group hands its one to every element.
    P tri(P::PRIMITIVE_TRIANGLES, 0, 1);
    tri.getVertexArray() = {-5, -5, 0, 5, -5, 0, 0, 5, 0};
    Group grp;
    grp.addElement(&line);
    grp.addElement(&tri);
    EXPECT_EQ(feedback([&] { g.renderObject3D(&line); })[0].x, 33);
    Transform move;
    move.translate(-20, 0, 0);
    const auto both = feedback([&] { g.renderObject3D(&grp, &move); });
    // Two vertices of the line and three of the triangle.
    ASSERT_EQ(both.size(), 5u);
    // 1 - 20 + 32 = 13 for the line's first point. The triangle's corner (-5, -5) lands at (7, 27)
    // by the same sum.
    EXPECT_NEAR(both[0].x, 13, 1e-3f);
    EXPECT_NEAR(near(both, 7, 27).y, 27, 1e-3f);
    Group outer; // a group of groups draws them whole, the same one twice if held twice
    outer.addElement(&grp);
    outer.addElement(&grp);
    // Five vertices for each time the inner group is held. The transform reaches them through both
    // levels.
    EXPECT_EQ(feedback([&] { g.renderObject3D(&outer, &move); }).size(), 10u);

    // The camera: the eye goes to the origin, what it looks at straight ahead.
    g.setParallelView(W, H);
    // lookAt() multiplies onto the current matrix, so the view is set again first to get rid of
    // the 1000 unit shift.
    Transform::lookAt(Vector3D(100, 200, 50), Vector3D(100, 300, 50), Vector3D(0, 0, 1));
    const auto m = floats(GL_MODELVIEW_MATRIX, 16);
    // Gives one row of the column-ordered matrix times the point (x, y, z, 1); index 12 + row is
    // the translation.
    auto apply = [&](float x, float y, float z, int row) {
        return m[row] * x + m[4 + row] * y + m[8 + row] * z + m[12 + row];
    };
    EXPECT_NEAR(apply(100, 200, 50, 0), 0, 1e-3f);
    EXPECT_NEAR(apply(100, 200, 50, 2), 0, 1e-3f);
    // OpenGL looks along negative z, so the target 100 units ahead comes out at -100.
    EXPECT_NEAR(apply(100, 300, 50, 2), -100, 1e-3f);
    EXPECT_NEAR(apply(100, 300, 60, 1), 10, 1e-3f); // up is up
}

TEST_F(Graphics3DTest, ColoursOfLinesTrianglesAndQuads) {
    Graphics3D g;
    parallelCamera(g);
    struct Case {
        int type, param;
        float expect; // red seen, with the current colour set to 0.25 red first
    };
    // One colour for all, one each, none: quads fall back to white, lines and triangles keep
    // the current colour.
    const Case cases[] = {
        {P::PRIMITIVE_LINES, P::COLOR_PER_PRIMITIVE, 1},   {P::PRIMITIVE_LINES, 0, 0.25f},
        {P::PRIMITIVE_TRIANGLES, P::COLOR_PER_FACE, 0.2f}, {P::PRIMITIVE_TRIANGLES, 0, 0.25f},
        {P::PRIMITIVE_QUADS, P::COLOR_PER_PRIMITIVE, 1},   {P::PRIMITIVE_QUADS, 0, 1},
    };
    for (const Case& c : cases) {
        P p(c.type, c.param, 2);
        // Two shapes of k corners each are built. j is the corner within a shape, and i / k moves
        // the second shape 10 units to the right so that the two do not overlap.
        const int k = Primitive::verticesOf(c.type);
        for (int i = 0; i < 2 * k; ++i) {
            const int j = i % k;
            p.getVertexArray()[3 * i] = (j == 1 || (k == 4 && j == 2) ? 4 : 0) + 10 * (i / k);
            p.getVertexArray()[3 * i + 1] = j >= 2 ? 4 : 0;
        }
        // The size of the colour array shows which case this is: one entry for a colour shared by
        // all, two for one per face, and none when the parameter asks for no colour.
        if (p.getColorArray().size() == 1) p.getColorArray()[0] = 0xFF8040;
        if (p.getColorArray().size() == 2) p.getColorArray() = {0x808080, 0x336699};
        // Set anew for each case, because drawing a coloured shape may change the current colour
        // that the colourless ones fall back on.
        glColor4f(0.25f, 0.5f, 0.75f, 1);
        const auto seen = feedback([&] { g.renderObject3D(&p); });
        ASSERT_FALSE(seen.empty()) << c.type;
        // The last vertex belongs to the second shape. With a colour per face its red must be 0x33
        // / 255 = 0.2 and not the 0x80 of the first.
        EXPECT_NEAR(seen.back().r, c.expect, 1e-6f) << c.type << " " << c.param;
        EXPECT_NEAR(seen.back().a, 1, 1e-6f);
    }
}

TEST_F(Graphics3DTest, BlendModesBlendQuadsOnlyAndRestoreDepthWrites) {
    Graphics3D g;
    parallelCamera(g);
    struct Case {
        int type, mode;
        bool normals;
        float transparency, alpha;
    };
    const Case cases[] = {
        {P::PRIMITIVE_QUADS, P::BLEND_ALPHA, false, 50, 0.5f},
        {P::PRIMITIVE_QUADS, P::BLEND_ADD, false, 25, 0.25f},
        {P::PRIMITIVE_QUADS, P::BLEND_NORMAL, false, 50, 1},
        // Lit quads and triangles never blend.
        {P::PRIMITIVE_QUADS, P::BLEND_ALPHA, true, 50, 1},
        {P::PRIMITIVE_TRIANGLES, P::BLEND_ALPHA, false, 50, 1},
    };
    for (const Case& c : cases) {
        P p(c.type, P::COLOR_PER_PRIMITIVE | (c.normals ? P::NORMAL_PER_FACE : 0), 1);
        p.getVertexArray() = {0, 0, 0, 8, 0, 0, 8, 8, 0, 0, 8, 0};
        // Uses the value of the type as its number of corners, so the quad keeps all twelve
        // coordinates and a triangle the first nine.
        p.getVertexArray().resize(static_cast<size_t>(3 * c.type));
        p.getColorArray()[0] = 0xFF0000;
        p.getNormalArray() = {0, 0, 4096};
        if (!c.normals) p.m_normal.clear();
        p.setBlendMode(c.mode);
        // The value is a percentage that becomes the alpha itself: 25 gives 0.25, so a higher
        // value draws more solidly.
        p.setTransparency(c.transparency);
        glColor4f(1, 1, 1, 1);
        const auto seen = feedback([&] { g.renderObject3D(&p); });
        ASSERT_FALSE(seen.empty());
        // A lit shape takes its colour from the material, so alpha is compared only for unlit
        // ones.
        if (!c.normals) {
            EXPECT_NEAR(seen[0].a, c.alpha, 1e-6f) << c.mode;
        }
        EXPECT_FALSE(enabled(GL_BLEND));
        GLboolean mask = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
        // Depth writes have to be on again after each shape. If they stayed off, later shapes
        // would not hide one another and clearing the depth buffer would have no effect.
        EXPECT_TRUE(mask) << c.mode;
    }
}

TEST_F(Graphics3DTest, LitPrimitivesUseAMaterialOfTheirColour) {
    Graphics3D g;
    parallelCamera(g);
    g.addLight(Light(Light::AMBIENT, 1, 0xFFFFFF));
    // The light's position becomes (0, 0, 1), straight above, so the cosine used below is simply
    // the z part of a face's normal.
    g.addLight(Light(Light::DIRECTIONAL, 1, 0, Vector3D(0, 0, -1))); // straight down
    P p(P::PRIMITIVE_TRIANGLES, P::COLOR_PER_FACE | P::NORMAL_PER_FACE, 2);
    p.getVertexArray() = {0, 0, 0, 8, 0, 0, 0, 8, 0, 10, 0, 0, 18, 0, 0, 10, 8, 0};
    p.getColorArray() = {0x336699, 0xFF8000};
    // The first faces the light squarely, the second at 60°.
    p.getNormalArray() = {0, 0, 4096, 3547, 0, 2048};
    // Normals are integers with 4096 as 1: 3547 / 4096 is about 0.866 and 2048 / 4096 is 0.5, a
    // unit vector tilted by 60°.
    const auto seen = feedback([&] { g.renderObject3D(&p); });
    ASSERT_EQ(seen.size(), 6u);
    // Ambient 0.2 of the colour under the light's 1 and the scene's 0.2, diffuse 0.8 × cos.
    EXPECT_NEAR(seen[0].r, 0x33 / 255.0f * (0.24f + 0.8f), 1e-4f);
    // The ambient part is 0.2 * (1 + 0.2) = 0.24, and with the full diffuse 0.8 it makes 1.04. The
    // sum can pass 1, where OpenGL clamps it.
    EXPECT_NEAR(seen[0].b, std::min(1.0f, 0x99 / 255.0f * 1.04f), 1e-4f);
    // The tilted face gets half the diffuse light: 0.24 + 0.4 = 0.64 of its colour.
    EXPECT_NEAR(seen[3].r, 0.24f + 0.8f * 0.5f, 1e-4f);
    EXPECT_NEAR(seen[3].g, 0x80 / 255.0f * (0.24f + 0.8f * 0.5f), 1e-4f);

    EXPECT_FALSE(enabled(GL_LIGHTING));
    GLfloat v[4];
    // The material stays set after drawing, so what is read back is that of the last face,
    // 0xFF8000. Both sides carry it, which matters because back faces are drawn when culling is
    // off.
    for (GLenum face : {GL_FRONT, GL_BACK}) {
        glGetMaterialfv(face, GL_AMBIENT, v);
        expectNear({v[0], v[1], v[2], v[3]}, {0.2f, 0.2f * 0x80 / 255, 0, 1});
        glGetMaterialfv(face, GL_DIFFUSE, v);
        expectNear({v[0], v[1], v[2], v[3]}, {0.8f, 0.8f * 0x80 / 255, 0, 1});
        glGetMaterialfv(face, GL_SPECULAR, v);
        expectNear({v[0], v[1], v[2]}, {0, 0, 0});
        glGetMaterialfv(face, GL_EMISSION, v);
        expectNear({v[0], v[1], v[2]}, {0, 0, 0});
        glGetMaterialfv(face, GL_SHININESS, v);
        EXPECT_EQ(v[0], 0);
    }
    // The current normal is likewise that of the last face, scaled down by 4096.
    expectNear(floats(GL_CURRENT_NORMAL, 3), {3547 / 4096.0f, 0, 0.5f});

    // Without colours the material is white.
    P white(P::PRIMITIVE_QUADS, P::NORMAL_PER_FACE, 1);
    white.getVertexArray() = {0, 0, 0, 8, 0, 0, 8, 8, 0, 0, 8, 0};
    white.getNormalArray() = {0, 0, 4096};
    const auto w = feedback([&] { g.renderObject3D(&white); });
    ASSERT_FALSE(w.empty());
    // The lights from above are still set: 1.04 of white is clamped to 1.
    EXPECT_NEAR(w[0].g, 1, 1e-6f);
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, v);
    EXPECT_NEAR(v[2], 0.8f, 1e-6f);
}

// A 4 × 2 texture: every pixel its own colour, nothing black.
std::unique_ptr<Texture> smallTexture(int w, int h) {
    // The stream lives only in this function, so the texture has to be read completely before
    // createInstance() returns.
    ByteArrayInputStream is(bitmap(w, h, 24, [](int x, int y) { return 0x102030u + x * 16 + y; }));
    return Object3D::createInstance(&is);
}

TEST_F(Graphics3DTest, TextureCoordinatesArePixelsFromTheTopRow) {
    Graphics3D g;
    parallelCamera(g);
    // Both sides are rounded up to a power of two. Coordinates therefore have to be scaled by the
    // texture's size and not by the picture's.
    auto tex = smallTexture(100, 40); // texture 128 × 64, picture in the top 40 rows
    ASSERT_TRUE(tex);
    P q(P::PRIMITIVE_QUADS, P::TEXTURE_COORD_PER_VERTEX | P::TEXTURE_COLORKEY, 1);
    q.getVertexArray() = {0, 0, 0, 8, 0, 0, 8, 8, 0, 0, 8, 0};
    // The picture's corners: bottom left, bottom right, top right, top left.
    q.getTextureCoordArray() = {0, 39, 99, 39, 99, 0, 0, 0};
    q.setTexture(tex.get());
    // The primitive takes the texture's name and width over when it is set.
    EXPECT_EQ(q.m_iTex, tex->m_iTex);
    EXPECT_EQ(q.m_iTexW, 128);
    auto seen = feedback([&] { g.renderObject3D(&q); });
    // Rows are turned round as height - 1 - row: 39 becomes 63 - 39 = 24 and 0 becomes 63. Columns
    // stay as they are. The cleared flag marks the coordinates as converted, so the next drawing
    // need not do it again.
    EXPECT_EQ(q.m_texture, (std::vector<int>{0, 24, 99, 24, 99, 63, 0, 63}));
    EXPECT_FALSE(q.m_bTextureCoord);
    const Seen a = near(seen, 32, 32), b = near(seen, 40, 32), c = near(seen, 40, 40);
    EXPECT_NEAR(a.s, 0, 1e-6f);
    // Coordinates are divided by the size less one, so the last row, 63, reaches exactly 1.
    EXPECT_NEAR(a.t, 24 / 63.0f, 1e-6f);
    EXPECT_NEAR(b.s, 99 / 127.0f, 1e-6f);
    EXPECT_NEAR(c.t, 1, 1e-6f);

    // Afterwards: no texturing, nothing bound, no alpha test; the texture keeps its filters.
    EXPECT_FALSE(enabled(GL_TEXTURE_2D));
    EXPECT_FALSE(enabled(GL_ALPHA_TEST));
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
    GLint func = 0;
    glGetIntegerv(GL_ALPHA_TEST_FUNC, &func);
    // Only the alpha test's switch is turned off again. Its function and limit stay, and show that
    // pixels pass with an alpha above 0.5.
    EXPECT_EQ(func, GL_GREATER);
    expectNear(floats(GL_ALPHA_TEST_REF, 1), {0.5f});
    // Filters and wrapping belong to the texture object, so it must be bound to read them and
    // unbound again afterwards.
    glBindTexture(GL_TEXTURE_2D, tex->m_iTex);
    for (GLenum what : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER}) {
        GLint v = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, what, &v);
        EXPECT_EQ(v, GL_LINEAR);
    }
    for (GLenum what : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T}) {
        GLint v = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, what, &v);
        EXPECT_EQ(v, GL_CLAMP_TO_EDGE);
    }
    glBindTexture(GL_TEXTURE_2D, 0);

    // Changed through the getter the coordinates are converted again; a texture of another
    // height converts them anew.
    q.getTextureCoordArray()[1] = 0;
    // Row 0 now belongs to the bottom left corner and turns into 63 / 63 = 1. Without a new
    // conversion t would still be 24 / 63.
    EXPECT_NEAR(near(feedback([&] { g.renderObject3D(&q); }), 32, 32).t, 1, 1e-6f);
    auto tall = smallTexture(4, 128);
    q.setTexture(tall.get());
    seen = feedback([&] { g.renderObject3D(&q); });
    EXPECT_NEAR(near(seen, 32, 32).t, 1, 1e-6f);
    // The conversion starts from the original pixel rows: 39 becomes 127 - 39 = 88. Reusing the
    // row already turned for height 64 would give 24 / 127.
    EXPECT_NEAR(near(seen, 40, 32).t, (127 - 39) / 127.0f, 1e-6f);

    // A missing texture: drawn plain, no texture state left behind.
    q.setTexture(nullptr);
    // The colour key flag is still set, so the alpha test too must depend on there being a
    // texture.
    seen = feedback([&] { g.renderObject3D(&q); });
    EXPECT_FALSE(seen.empty());
    EXPECT_FALSE(enabled(GL_TEXTURE_2D));
    EXPECT_FALSE(enabled(GL_ALPHA_TEST));
}

TEST_F(Graphics3DTest, PointSpritesAndUnknownObjectsDrawNothing) {
    Graphics3D g;
    parallelCamera(g);
    P sprites(P::PRIMITIVE_POINT_SPRITES, P::COLOR_PER_PRIMITIVE, 3);
    P unknown(9, P::COLOR_PER_PRIMITIVE, 3);
    Texture t; // a texture is no drawable
    Group grp;
    grp.addElement(&sprites);
    grp.addElement(&unknown);
    grp.addElement(&t);
    for (int i = 0; i < 200; ++i)
        grp.addElement(&grp); // over and over inside itself: each left out
    // Null is accepted both as the object and as the transform.
    const auto seen = feedback([&] {
        g.renderObject3D(&grp);
        g.renderObject3D(nullptr);
        g.renderObject3D(&sprites, nullptr);
    });
    EXPECT_TRUE(seen.empty());
    // Drawing nothing must also leave no OpenGL error pending, which a glBegin with an invalid
    // mode would do.
    EXPECT_FALSE(Graphics3D::takeError());
}

TEST_F(Graphics3DTest, RecordedDrawingsProjectionAndCulling) {
    Graphics3D g;
    g.setPerspectiveView(1, 1000, W, H);
    Transform::lookAt(Vector3D(0, -100, 100), Vector3D(0, 0, 0), Vector3D(0, 0, 1));
    Vector3D win;
    ASSERT_TRUE(Graphics3D::project(0, 0, 0, win));
    // The point looked at falls in the middle of the 64 × 64 window.
    EXPECT_NEAR(win.m_x, 32, 1e-3f);
    EXPECT_NEAR(win.m_y, 32, 1e-3f);
    Vector3D back;
    // Going back needs the window depth as well, since a window position alone describes a whole
    // line of points. The tolerance is looser because perspective depth is not linear.
    ASSERT_TRUE(Graphics3D::unProject(win.m_x, win.m_y, win.m_z, back));
    EXPECT_NEAR(back.m_x, 0, 1e-2f);
    EXPECT_NEAR(back.m_z, 0, 1e-2f);

    // A ground quad drawn into a list lands only when the list is replayed.
    P ground(P::PRIMITIVE_QUADS, P::COLOR_PER_PRIMITIVE, 1);
    ground.getVertexArray() = {-20, -20, 0, 20, -20, 0, 20, 20, 0, -20, 20, 0};
    ground.getColorArray()[0] = 0x00FF00;
    const unsigned list = Graphics3D::genList();
    ASSERT_NE(list, 0u);
    // Between newList() and endList() the drawing commands are stored and not carried out, so the
    // depth read afterwards is still the cleared 1.
    Graphics3D::newList(list);
    g.renderObject3D(&ground);
    Graphics3D::endList();
    EXPECT_EQ(Graphics3D::readDepth(32, 32), 1.0f);
    Graphics3D::callList(list);
    const float d = Graphics3D::readDepth(32, 32);
    EXPECT_LT(d, 1.0f);
    // readDepth(32, 32) gives the depth at the middle of that pixel, hence 32.5 for the way back.
    // The result lies on the ground, z = 0, within the precision of the depth buffer.
    ASSERT_TRUE(Graphics3D::unProject(32.5f, 32.5f, d, back));
    EXPECT_NEAR(back.m_z, 0, 0.5f);
    // Positions outside the window answer 1, the same as empty background, so callers need no
    // bounds check of their own.
    EXPECT_EQ(Graphics3D::readDepth(-1, 0), 1.0f);
    EXPECT_EQ(Graphics3D::readDepth(0, H), 1.0f);
    Graphics3D::deleteList(list);
    // 0 is what the check on genList() treats as no list, and deleting it must be harmless: no
    // error may be pending further down.
    Graphics3D::deleteList(0);
    grab();
    EXPECT_EQ(at(32, 32), 0x00FF00u);

    Graphics3D::setCullFace(true);
    EXPECT_TRUE(enabled(GL_CULL_FACE));
    GLint face = 0;
    glGetIntegerv(GL_CULL_FACE_MODE, &face);
    EXPECT_EQ(face, GL_BACK);
    Graphics3D::setCullFace(false);
    EXPECT_FALSE(enabled(GL_CULL_FACE));
    // Makes sure no earlier error is waiting, so the one found next can only come from the stray
    // glEnd().
    EXPECT_FALSE(Graphics3D::takeError());
    glEnd(); // outside a glBegin: an error
    EXPECT_TRUE(Graphics3D::takeError());
    // Asking takes the error away: the first call reports it and the second finds nothing.
    EXPECT_FALSE(Graphics3D::takeError());
}

} // namespace
