// Small scenes rendered off screen and read back: llvmpipe draws the same bytes every run, so
// the pixels are compared as numbers.
#include "SceneFixture.h"

#include "runtime/Connector.h"
#include "runtime/MainCanvasFile.h"
#include "scene3d/Graphics3D.h"
#include "scene3d/Light.h"
#include "scene3d/Model.h"
#include "scene3d/Primitive.h"
#include "scene3d/Texture.h"
#include "scene3d/Transform.h"

#include <memory>

namespace {

using namespace scene3d_test;
using P = Primitive;

class RenderTest : public SceneTest {
protected:
    // Grey sky, world (x, y) on window (x + 32, 32 - y) counted from the top row.
    void start() {
        g = std::make_unique<Graphics3D>(0.5f, 0.5f, 0.5f);
        g->setParallelView(W, H);
        glTranslatef(0, 0, -1000);
    }
    static std::unique_ptr<Texture> resource(const char* name) {
        const char* bin = std::getenv("SENTO_BINARY_DIR");
        const std::string root = bin ? std::string(bin) : MainCanvasFile::programDir() + "/..";
        Connector::setResourceDir(root + "/app/resource");
        InputStream is =
            Connector::openInputStream(J_String((std::string("resource:///") + name).c_str()));
        Connector::setResourceDir("");
        return Object3D::createInstance(&is);
    }
    static P quad(int x0, int y0, int x1, int y1, int z, int param) {
        P q(P::PRIMITIVE_QUADS, param, 1);
        q.getVertexArray() = {x0, y0, z, x1, y0, z, x1, y1, z, x0, y1, z};
        return q;
    }
    std::unique_ptr<Graphics3D> g;
};

TEST_F(RenderTest, FourCornersOfOneScene) {
    start();
    // Top left: a triangle, one colour.
    P tri(P::PRIMITIVE_TRIANGLES, P::COLOR_PER_PRIMITIVE, 1);
    tri.getVertexArray() = {-30, 4, 0, -4, 4, 0, -30, 30, 0};
    tri.getColorArray()[0] = 0xFF4000;
    g->renderObject3D(&tri);

    // Top right: the crossing road, its clear corners letting the sky through.
    auto road = resource("road_c.bmp");
    ASSERT_TRUE(road);
    P tq = quad(4, 4, 30, 30, 0, P::TEXTURE_COORD_PER_VERTEX | P::TEXTURE_COLORKEY);
    tq.getTextureCoordArray() = {0, 63, 63, 63, 63, 0, 0, 0};
    tq.setTexture(road.get());
    g->renderObject3D(&tq);

    // Bottom left: two lit triangles of one colour, one facing the light, one turned 60° away.
    g->addLight(Light(Light::AMBIENT, 1, 0xFFFFFF));
    g->addLight(Light(Light::DIRECTIONAL, 1, 0, Vector3D(0, 0, -1)));
    P lit(P::PRIMITIVE_TRIANGLES, P::COLOR_PER_PRIMITIVE | P::NORMAL_PER_FACE, 2);
    lit.getVertexArray() = {-30, -30, 0, -4, -30, 0, -30, -4, 0, -4, -30, 0, -4, -4, 0, -30, -4, 0};
    lit.getColorArray()[0] = 0x3366CC;
    lit.getNormalArray() = {0, 0, 4096, 3547, 0, 2048};
    g->renderObject3D(&lit);

    // Bottom right: a half-opaque red quad in front, then a blue one behind it over its right
    // half: the red wrote no depth, so the blue covers it.
    P red = quad(4, -30, 30, -4, 10, P::COLOR_PER_PRIMITIVE);
    red.getColorArray()[0] = 0xFF0000;
    red.setBlendMode(P::BLEND_ALPHA);
    red.setTransparency(50);
    g->renderObject3D(&red);
    P blue = quad(18, -30, 30, -4, 0, P::COLOR_PER_PRIMITIVE);
    blue.getColorArray()[0] = 0x0000FF;
    g->renderObject3D(&blue);
    // A line along the bottom.
    P line(P::PRIMITIVE_LINES, P::COLOR_PER_PRIMITIVE, 1);
    line.getVertexArray() = {-32, -31, 0, 32, -31, 0};
    line.getColorArray()[0] = 0xFFFF00;
    g->renderObject3D(&line);

    grab();
    save("corners");
    struct Probe {
        int x, y;
        uint32_t want;
    };
    const Probe probes[] = {
        {1, 1, 0x808080},   // sky
        {6, 20, 0xFF4000},  // triangle
        {30, 10, 0x808080}, // beside its slanted edge
        {37, 2, 0x808080},  // road corner: cut away
        {49, 15, 0x4F5055}, // asphalt
        {6, 58, 0x356AD4},  // lit, facing the light: 1.04 of the colour
        {26, 36, 0x214183}, // lit, turned away: 0.24 + 0.8 × cos 60° = 0.64 of it
        {40, 45, 0xBF4040}, // red over the sky
        {58, 45, 0x0000FF}, // blue over the red
        {10, 63, 0xFFFF00}, // the line
    };
    for (const Probe& p : probes)
        EXPECT_EQ(at(p.x, p.y), p.want) << p.x << ", " << p.y;
}

TEST_F(RenderTest, CutAwayTexelsLeaveNoDepthAndEveryBlendModeBlendsAlike) {
    start();
    // The road in front, a green quad behind it drawn after: it shows where the road is cut.
    auto road = resource("road_h.bmp");
    ASSERT_TRUE(road);
    P tq = quad(-30, 4, 30, 30, 10, P::TEXTURE_COORD_PER_VERTEX | P::TEXTURE_COLORKEY);
    tq.getTextureCoordArray() = {0, 63, 63, 63, 63, 0, 0, 0};
    tq.setTexture(road.get());
    g->renderObject3D(&tq);
    P green = quad(-32, 0, 32, 32, 0, P::COLOR_PER_PRIMITIVE);
    green.getColorArray()[0] = 0x00C000;
    g->renderObject3D(&green);

    // Below: the same half-opaque white quad in each mode, over black.
    P black = quad(-32, -32, 32, -4, 0, P::COLOR_PER_PRIMITIVE);
    g->renderObject3D(&black);
    const int modes[] = {P::BLEND_NORMAL, P::BLEND_ALPHA, P::BLEND_ADD};
    for (int i = 0; i < 3; ++i) {
        P q = quad(-30 + 20 * i, -30, -14 + 20 * i, -6, 10, P::COLOR_PER_PRIMITIVE);
        q.getColorArray()[0] = 0xFFFFFF;
        q.setBlendMode(modes[i]);
        q.setTransparency(50);
        g->renderObject3D(&q);
    }
    grab();
    save("cut-and-blend");
    // The road covers rows 2 to 28; its clear verges let the green through.
    EXPECT_EQ(at(20, 3), 0x00C000u);
    EXPECT_EQ(at(20, 27), 0x00C000u);
    EXPECT_EQ(at(20, 5), 0x928F85u);  // pavement
    EXPECT_EQ(at(20, 16), 0x4C4D51u); // asphalt
    EXPECT_EQ(at(10, 50), 0xFFFFFFu); // opaque
    EXPECT_EQ(at(30, 50), 0x808080u); // half of white over black
    EXPECT_EQ(at(50, 50), at(30, 50));
}

// A box of four walls and a roof, each face its own colour, lit at noon and seen from the
// south-east through the perspective camera.
Model box(bool lit) {
    const std::vector<int> pol = {
        4, -20, -20, 0,  20,  -20, 0,  20,  -20, 30, -20, -20, 30, // south
        4, 20,  -20, 0,  20,  20,  0,  20,  20,  30, 20,  -20, 30, // east
        4, 20,  20,  0,  -20, 20,  0,  -20, 20,  30, 20,  20,  30, // north
        4, -20, 20,  0,  -20, -20, 0,  -20, -20, 30, -20, 20,  30, // west
        4, -20, -20, 30, 20,  -20, 30, 20,  20,  30, -20, 20,  30, // roof
    };
    return Model(pol, {-1, -1, -1, -1, -1}, lit,
                 {0xFFEEDD, 0xCCCCCC, 0xFFEEDD, 0xCCCCCC, 0xAA4444});
}

TEST_F(RenderTest, AModelThroughTheCameraAndAsARecordedDrawing) {
    Model m = box(true);
    ASSERT_EQ(m.m_gr.getNumElements(), 1);
    Transform turn;
    turn.rotate(0, 0, 1, 20);
    auto frame = [&](bool record) {
        Graphics3D g3(0.8f, 0.9f, 1.0f);
        g3.setPerspectiveView(10, 1000, W, H);
        Transform::lookAt(Vector3D(120, -160, 120), Vector3D(0, 0, 10), Vector3D(0, 0, 1));
        g3.addLight(Light(Light::AMBIENT, 2.5f, 0xFFFFFF));
        g3.addLight(Light(Light::DIRECTIONAL, 1, 0, Vector3D(0, 2, -3)));
        if (!record) {
            g3.renderObject3D(&m.m_gr, &turn);
            return;
        }
        const unsigned list = Graphics3D::genList();
        Graphics3D::newList(list);
        g3.renderObject3D(&m.m_gr, &turn);
        Graphics3D::endList();
        Graphics3D::callList(list);
        Graphics3D::deleteList(list);
    };
    frame(false);
    grab();
    save("model");
    const std::vector<uint32_t> direct = m_px;
    frame(true);
    grab();
    EXPECT_EQ(m_px, direct);
    EXPECT_EQ(at(2, 2), 0xCCE6FFu); // sky
    // Ambient 2.5 × 0.2 + 0.2 × 0.2 = 0.54 of a face's colour, plus 0.8 × the cosine to the
    // light: the roof 0.54 + 0.8 × 0.832, the south wall (turned 20°) 0.54 + 0.8 × 0.521, the
    // east wall, turned from the light, 0.54 alone.
    EXPECT_EQ(at(38, 22), 0xCD5252u);
    EXPECT_EQ(at(30, 40), 0xF4E4D4u);
    EXPECT_EQ(at(42, 30), 0x6E6E6Eu);
}

} // namespace
