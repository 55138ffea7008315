// The scene objects as data: array sizes, normals, groups, models and their colour change.
#include "scene3d/Primitive.h"
#include "scene3d/Group.h"
#include "scene3d/Model.h"
#include "scene3d/Transform.h"
#include "scene3d/Vector3D.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using P = Primitive;

TEST(PrimitiveTest, ArraysFollowTheTypeAndParameterBits) {
    struct Case {
        int type, param, n;
        size_t vertex, colour, normal, coord, sprite;
    };
    const Case cases[] = {
        {P::PRIMITIVE_LINES, P::COLOR_PER_PRIMITIVE, 5, 30, 1, 0, 0, 0},
        {P::PRIMITIVE_LINES, P::COLOR_PER_FACE | P::NORMAL_PER_FACE, 5, 30, 5, 0, 0, 0},
        {P::PRIMITIVE_TRIANGLES, P::COLOR_PER_FACE | P::NORMAL_PER_FACE, 4, 36, 4, 12, 0, 0},
        {P::PRIMITIVE_TRIANGLES, P::TEXTURE_COORD_PER_VERTEX | P::TEXTURE_COLORKEY, 4, 36, 0, 0, 24,
         0},
        // Both colour bits: one for all wins.
        {P::PRIMITIVE_QUADS, P::COLOR_PER_PRIMITIVE | P::COLOR_PER_FACE, 3, 36, 1, 0, 0, 0},
        {P::PRIMITIVE_QUADS, P::NORMAL_PER_FACE | P::TEXTURE_COORD_PER_VERTEX, 3, 36, 0, 9, 24, 0},
        // Either texture bit alone asks for coordinates.
        {P::PRIMITIVE_QUADS, P::POINT_SPRITE_PER_PRIMITIVE, 2, 24, 0, 0, 16, 0},
        {P::PRIMITIVE_POINT_SPRITES, P::COLOR_PER_FACE | P::NORMAL_PER_FACE, 2, 6, 2, 0, 0, 16},
        {P::PRIMITIVE_QUADS, P::COLOR_PER_FACE, 0, 0, 0, 0, 0, 0},
        {P::PRIMITIVE_QUADS, P::COLOR_PER_FACE, -3, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        P p(c.type, c.param, c.n);
        SCOPED_TRACE(testing::Message()
                     << "type " << c.type << " param " << c.param << " n " << c.n);
        EXPECT_EQ(p.getPrimitiveType(), c.type);
        EXPECT_EQ(p.size(), c.n > 0 ? c.n : 0);
        EXPECT_EQ(p.m_iType, Object3D::TYPE_PRIMITIVE);
        EXPECT_EQ(p.getVertexArray().size(), c.vertex);
        EXPECT_EQ(p.getColorArray().size(), c.colour);
        EXPECT_EQ(p.getNormalArray().size(), c.normal);
        EXPECT_EQ(p.getNormalArray_f().size(), c.normal);
        EXPECT_EQ(p.getTextureCoordArray().size(), c.coord);
        EXPECT_EQ(p.getPointSpriteArray().size(), c.sprite);
    }
}

TEST(PrimitiveTest, TakingTheNormalsRenewsTheFloatCopy) {
    P p(P::PRIMITIVE_TRIANGLES, P::NORMAL_PER_FACE, 2);
    p.getNormalArray()[2] = 4096;
    p.getNormalArray()[3] = -2048;
    EXPECT_FALSE(p.m_normal_b);
    EXPECT_EQ(p.getNormalArray_f(), (std::vector<float>{0, 0, 1, -0.5f, 0, 0}));
    EXPECT_TRUE(p.m_normal_b);
    // Written without the getter, the change is not seen until the normals are taken again.
    p.m_normal[2] = 0;
    EXPECT_EQ(p.getNormalArray_f()[2], 1.0f);
    p.getNormalArray();
    EXPECT_EQ(p.getNormalArray_f()[2], 0.0f);
}

TEST(PrimitiveTest, NormalizeScalesToLength4096) {
    struct Case {
        std::vector<int> in, out;
    };
    const Case cases[] = {
        {{3, 0, 4}, {2457, 0, 3276}},
        {{0, -8192, 0}, {0, -4096, 0}},
        {{1, 1, 1}, {2364, 2364, 2364}},
        // Squares past 32 bits.
        {{100000, 0, -100000}, {2896, 0, -2896}},
        // No direction to keep.
        {{0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<int> a = {7, 7};
        a.insert(a.end(), c.in.begin(), c.in.end());
        P::normalize(a, 2);
        EXPECT_EQ(std::vector<int>(a.begin() + 2, a.end()), c.out) << c.in[0] << " " << c.in[1];
        EXPECT_EQ(a[0], 7);
    }
    std::vector<int> shortArray = {3, 0, 4};
    P::normalize(shortArray, 1);
    EXPECT_EQ(shortArray, (std::vector<int>{3, 0, 4}));
}

TEST(PrimitiveTest, FaceNormalsFollowTheWindingAtAnySize) {
    std::vector<int> normal(6, 9);
    // Counter-clockwise seen from above: up; a face 20 km across still points straight up.
    const std::vector<int> v = {0, 0, 0, 100,    0, 0, 100, 100,    0,
                                0, 0, 0, 200000, 0, 0, 0,   200000, 0};
    P::faceNormal(v, 0, normal, 0);
    P::faceNormal(v, 9, normal, 3);
    EXPECT_EQ(normal, (std::vector<int>{0, 0, 4096, 0, 0, 4096}));
    // Clockwise: down; a sloped face: the cross product, normalised.
    const std::vector<int> w = {0, 0, 0, 0, 100, 0, 100, 0, 0, 0, 0, 0, 0, 100, 0, 100, 0, 100};
    P::faceNormal(w, 0, normal, 0);
    P::faceNormal(w, 9, normal, 3);
    EXPECT_EQ(normal, (std::vector<int>{0, 0, -4096, 2896, 0, -2896}));
    // Three points on a line have no normal.
    const std::vector<int> line = {0, 0, 0, 1, 1, 1, 2, 2, 2};
    P::faceNormal(line, 0, normal, 0);
    EXPECT_EQ(normal[0], 0);
    EXPECT_EQ(normal[2], 0);
}

TEST(PrimitiveTest, TransformsAddTranslationsSetScalesAndAppendRotations) {
    Transform t;
    t.translate(1, 2, 3);
    t.translate(10, 20, 30);
    t.scale(2, 2, 2);
    t.scale(1, 3, 5);
    t.rotate(0, 0, 1, 90);
    t.rotate(0, -1, 0, 15);
    EXPECT_EQ(t.m_fTranslateX, 11);
    EXPECT_EQ(t.m_fTranslateY, 22);
    EXPECT_EQ(t.m_fTranslateZ, 33);
    EXPECT_EQ(t.m_fScaleX, 1);
    EXPECT_EQ(t.m_fScaleZ, 5);
    EXPECT_EQ(t.m_fRotate, (std::vector<float>{90, 0, 0, 1, 15, 0, -1, 0}));
    t.setIdentity();
    EXPECT_EQ(t.m_fTranslateY, 0);
    EXPECT_EQ(t.m_fScaleY, 1);
    EXPECT_TRUE(t.m_fRotate.empty());

    Vector3D v(1, 0, 0);
    v.cross(Vector3D(0, 1, 0));
    EXPECT_EQ(v.m_z, 1);
    v = Vector3D(2, 3, 4);
    v.cross(Vector3D(5, 6, 7)); // (3·7 − 4·6, 4·5 − 2·7, 2·6 − 3·5)
    EXPECT_EQ(v.m_x, -3);
    EXPECT_EQ(v.m_y, 6);
    EXPECT_EQ(v.m_z, -3);
}

TEST(GroupTest, HoldsAtMost256ElementsInOrder) {
    Group g;
    EXPECT_EQ(g.m_iType, Object3D::TYPE_GROUP);
    std::vector<P> prims;
    prims.reserve(300);
    for (int i = 0; i < 300; ++i)
        prims.emplace_back(P::PRIMITIVE_LINES, 0, 1);
    g.addElement(nullptr);
    for (P& p : prims)
        g.addElement(&p);
    EXPECT_EQ(g.getNumElements(), 256);
    EXPECT_EQ(g.getElement(0), &prims[0]);
    EXPECT_EQ(g.getElement(255), &prims[255]);
    EXPECT_EQ(g.getElement(256), nullptr);
    EXPECT_EQ(g.getElement(-1), nullptr);
    g.m_iNum = 999; // set by hand past the array: still only what the array holds
    EXPECT_EQ(g.getNumElements(), 256);
    EXPECT_EQ(g.getElement(300), nullptr);
}

// Polygon records: a vertex count and that many (x, y, z).
std::vector<int> tri(int z) {
    return {3, 0, 0, z, 100, 0, z, 0, 100, z};
}
std::vector<int> quad(int z) {
    return {4, 0, 0, z, 100, 0, z, 100, 100, z, 0, 100, z};
}
std::vector<int> join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(ModelTest, PolygonsAreSortedIntoFourKindsInGroupOrder) {
    // Polygons: lit quad, unlit triangle, lit triangle, unlit quad, unlit triangle.
    const std::vector<int> pol = join({quad(1), tri(2), tri(3), quad(4), tri(5)});
    const std::vector<int> lig = {-1, 0, -5, 1, 0};
    const std::vector<int> col = {0x111111, 0x222222, 0x333333, 0x444444, 0x555555};

    Model m(pol, lig, true, col);
    ASSERT_EQ(m.m_gr.getNumElements(), 4);
    EXPECT_EQ(m.m_gr.getElement(0), m.m_prTN.get());
    EXPECT_EQ(m.m_gr.getElement(1), m.m_prQN.get());
    EXPECT_EQ(m.m_gr.getElement(2), m.m_prTP.get());
    EXPECT_EQ(m.m_gr.getElement(3), m.m_prQP.get());
    EXPECT_EQ(m.m_prTN->size(), 2);
    EXPECT_EQ(m.m_prTN->getPrimitiveType(), P::PRIMITIVE_TRIANGLES);
    EXPECT_EQ(m.m_prQN->getPrimitiveType(), P::PRIMITIVE_QUADS);
    // List order within a kind, each polygon with its own colour.
    EXPECT_EQ(m.m_prTN->m_color, (std::vector<int>{0x222222, 0x555555}));
    EXPECT_EQ(m.m_prTN->m_vertex[2], 2);
    EXPECT_EQ(m.m_prTN->m_vertex[11], 5);
    EXPECT_EQ(m.m_prQP->m_color, (std::vector<int>{0x111111}));
    // Lit ones carry face normals, unlit ones none.
    EXPECT_TRUE(m.m_prTN->m_normal.empty());
    EXPECT_EQ(m.m_prTP->m_normal, (std::vector<int>{0, 0, 4096}));
    EXPECT_EQ(m.m_prQP->getNormalArray_f(), (std::vector<float>{0, 0, 1}));
    EXPECT_TRUE(m.m_prQP->m_texOrg.empty());

    // Normals off: the light values no longer matter.
    Model flat(pol, lig, false, col);
    EXPECT_EQ(flat.m_gr.getNumElements(), 2);
    EXPECT_EQ(flat.m_prTN->size(), 3);
    EXPECT_EQ(flat.m_prQN->size(), 2);
    EXPECT_FALSE(flat.m_prTP);
    EXPECT_FALSE(flat.m_prQP);

    // A model moved into a table still draws its own primitives.
    std::vector<Model> table;
    table.push_back(std::move(m));
    EXPECT_EQ(table[0].m_gr.getElement(3), table[0].m_prQP.get());
}

TEST(ModelTest, AllLitTrianglesMakeOneElement) {
    Model m(join({tri(0), tri(10)}), {-1, -1}, true, {0xFF0000, 0x00FF00});
    EXPECT_EQ(m.m_gr.getNumElements(), 1);
    EXPECT_EQ(m.m_gr.getElement(0), m.m_prTP.get());
    EXPECT_EQ(m.m_prTP->size(), 2);
}

TEST(ModelTest, ListsEndAtTheirFirstBrokenRecordAndShortArraysCountAsZero) {
    // A five-sided record, then a triangle cut short: only the first two polygons count.
    std::vector<int> pol = join({tri(0), quad(1), {5, 1, 2, 3}});
    Model a(pol, {}, true, {0x123456});
    EXPECT_EQ(a.m_prTN->size(), 1);
    EXPECT_EQ(a.m_prQN->size(), 1);
    EXPECT_EQ(a.m_prTN->m_color[0], 0x123456);
    EXPECT_EQ(a.m_prQN->m_color[0], 0);
    Model b(join({tri(0), {3, 1, 2, 3, 4}}), {-1}, true, {});
    EXPECT_EQ(b.m_gr.getNumElements(), 1);
    Model empty({}, {}, true, {});
    EXPECT_EQ(empty.m_gr.getNumElements(), 0);
}

TEST(ModelTest, TexturedModelsTakeTheirCoordinatesInPolygonOrder) {
    // Unlit triangle, lit quad, unlit triangle: coordinates 6, 8, 6 in that order.
    const std::vector<int> pol = join({tri(0), quad(1), tri(2)});
    std::vector<int> coo;
    for (int i = 0; i < 20; ++i)
        coo.push_back(i);
    Model m(pol, {0, -1, 0}, true, coo, nullptr);
    ASSERT_EQ(m.m_gr.getNumElements(), 2);
    EXPECT_EQ(m.m_prTN->m_texOrg, (std::vector<int>{0, 1, 2, 3, 4, 5, 14, 15, 16, 17, 18, 19}));
    EXPECT_EQ(m.m_prQP->m_texOrg, (std::vector<int>{6, 7, 8, 9, 10, 11, 12, 13}));
    EXPECT_TRUE(m.m_prTN->m_bTextureCoord);
    // Their colour comes from the texture alone.
    EXPECT_TRUE(m.m_prTN->m_color.empty());
    EXPECT_TRUE(m.m_prQP->m_color.empty());
    EXPECT_EQ(m.m_prQP->m_normal, (std::vector<int>{0, 0, 4096}));
}

TEST(ModelTest, ColourChangeCountsLitTrianglesThenLitQuads) {
    // Lit triangle, lit quad, lit quad, unlit triangle.
    const std::vector<int> pol = join({tri(0), quad(0), quad(1), tri(1)});
    Model lit(pol, {-1, -1, -1, 0}, true, {1, 2, 3, 4});
    // Pair 1 is skipped (flag not negative); index 3 lies past the lit polygons.
    lit.setColor({0xAA0000, -1, 0xBB0000, 0, 0xCC0000, -1, 0xDD0000, -1});
    lit.useColor(0);
    EXPECT_EQ(lit.m_prTP->m_color, (std::vector<int>{0xAA0000}));
    EXPECT_EQ(lit.m_prQP->m_color, (std::vector<int>{2, 0xCC0000}));
    EXPECT_EQ(lit.m_prTN->m_color, (std::vector<int>{4}));

    // Without lit polygons the same index goes to the unlit triangles and quads alike.
    Model flat(pol, {}, true, {1, 2, 3, 4});
    flat.setColor({0xAA0000, -1, 0xBB0000, -1, 0xCC0000, -1});
    flat.useColor(0);
    EXPECT_EQ(flat.m_prTN->m_color, (std::vector<int>{0xAA0000, 0xBB0000}));
    EXPECT_EQ(flat.m_prQN->m_color, (std::vector<int>{0xAA0000, 0xBB0000}));
    flat.useColor(-1, 0);
    flat.useColor(99, 0);
    EXPECT_EQ(flat.m_prQN->m_color, (std::vector<int>{0xAA0000, 0xBB0000}));
}

} // namespace
