// A 3D frame's scene objects in immediate mode: 40 × 40 lit, coloured buildings of five quads
// under their own transforms, 16 textured ground patches of 64 quads, through the perspective
// camera at 640 × 360 in an off-screen context; once sent vertex by vertex, once replayed from
// recorded drawings.
#include "platform/EglContext.h"
#include "runtime/ByteArrayInputStream.h"
#include "scene3d/Graphics3D.h"
#include "scene3d/Light.h"
#include "scene3d/Model.h"
#include "scene3d/Primitive.h"
#include "scene3d/Texture.h"
#include "scene3d/Transform.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Draws the same 3D frame in two ways, sending every vertex each time or replaying drawings
// recorded once, so that the two costs can be compared. Scene opens the off-screen context and
// then builds the texture, the house model, the ground patches and one transform per house;
// without a context its ok flag stays false and both benchmarks skip. Each timed frame sets the
// camera, then the lights, then the objects, and ends by reading the pixels back.
constexpr int kW = 640, kH = 360, kSide = 40, kPatches = 16;

// A 64 × 64 24-bit bitmap of grey stripes.
std::vector<int8_t> stripes() {
    // 14 bytes of file header and 40 of info header make the 54. A row is 64 * 3 = 192 bytes,
    // already a multiple of four, so the rows need no padding.
    std::vector<int8_t> f(54 + 64 * 64 * 3, 0);
    // Writes the low byte first, as the bitmap format requires: the file size 12342, or 0x3036,
    // becomes the bytes 36 30 00 00.
    auto put32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            f[at + i] = static_cast<int8_t>(v >> (8 * i));
    };
    f[0] = 'B';
    f[1] = 'M';
    put32(2, static_cast<uint32_t>(f.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, 64);
    put32(22, 64);
    f[26] = 1;
    f[28] = 24;
    for (int i = 0; i < 64 * 64 * 3; ++i)
        f[54 + i] = static_cast<int8_t>((i / 3 / 4) % 2 ? 200 : 90);
    return f;
}

// Members are destroyed in reverse order, so the patches go before the texture they point to, and
// everything goes before the context. Keep egl first and tex ahead of ground.
struct Scene {
    EglContext egl;
    std::unique_ptr<Texture> tex;
    std::unique_ptr<Model> house;
    std::vector<Primitive> ground;
    std::vector<Transform> places;
    bool ok = false;

    Scene() {
        if (!egl.create(kW, kH, nullptr)) return;
        ByteArrayInputStream is(stripes());
        tex = Object3D::createInstance(&is);
        // Each face is its corner count followed by x, y, z for each corner: four walls from
        // height 0 to 30, then the roof. There is no floor.
        const std::vector<int> pol = {4, -20, -20, 0,  20,  -20, 0,  20,  -20, 30, -20, -20, 30, //
                                      4, 20,  -20, 0,  20,  20,  0,  20,  20,  30, 20,  -20, 30, //
                                      4, 20,  20,  0,  -20, 20,  0,  -20, 20,  30, 20,  20,  30, //
                                      4, -20, 20,  0,  -20, -20, 0,  -20, -20, 30, -20, 20,  30, //
                                      4, -20, -20, 30, 20,  -20, 30, 20,  20,  30, -20, 20,  30};
        house = std::make_unique<Model>(
            pol, std::vector<int>{-1, -1, -1, -1, -1}, true,
            std::vector<int>{0xFFEEDD, 0xCCCCCC, 0xFFEEDD, 0xCCCCCC, 0xAA4444});
        for (int p = 0; p < kPatches; ++p) {
            // The reference is good for this pass only, since the next emplace_back may move the
            // patches.
            Primitive& g = ground.emplace_back(
                Primitive::PRIMITIVE_QUADS,
                Primitive::COLOR_PER_FACE | Primitive::TEXTURE_COORD_PER_VERTEX, 64);
            std::vector<int>& v = g.getVertexArray();
            std::vector<int>& uv = g.getTextureCoordArray();
            for (int q = 0; q < 64; ++q) {
                // The patches form a 4 x 4 square of 8 x 8 quads, together spanning -1600 to 1600.
                // Patch 5, quad 10 gives x = (8 + 2) * 100 - 1600 = -600 and y = (8 + 1) * 100 -
                // 1600 = -700.
                const int x = (p % 4 * 8 + q % 8) * 100 - 1600,
                          y = (p / 4 * 8 + q / 8) * 100 - 1600;
                const int c[] = {x, y, 0, x + 100, y, 0, x + 100, y + 100, 0, x, y + 100, 0};
                const int t[] = {0, 63, 63, 63, 63, 0, 0, 0};
                for (int i = 0; i < 12; ++i)
                    v[q * 12 + i] = c[i];
                for (int i = 0; i < 8; ++i)
                    uv[q * 8 + i] = t[i];
                // Only the lowest byte varies: 0x22 + 63 is 0x61, so nothing carries into the
                // green.
                g.getColorArray()[q] = 0x77AA22 + q;
            }
            g.setTexture(tex.get());
        }
        for (int i = 0; i < kSide * kSide; ++i) {
            Transform& t = places.emplace_back();
            // Houses stand 80 apart: i = 41 is column 1, row 1, at -1520, -1520, turned by 287
            // degrees.
            t.translate(static_cast<float>(i % kSide * 80 - 1600),
                        static_cast<float>(i / kSide * 80 - 1600), 0);
            t.rotate(0, 0, 1, static_cast<float>(i * 7 % 360));
        }
        ok = true;
    }

    void draw() {
        Graphics3D g3;
        g3.setPerspectiveView(250, 10000, kW, kH);
        Transform::lookAt(Vector3D(0, -3000, 2000), Vector3D(0, 0, 0), Vector3D(0, 0, 1));
        g3.addLight(Light(Light::AMBIENT, 2.5f, 0xFFFFFF));
        g3.addLight(Light(Light::DIRECTIONAL, 1, 0, Vector3D(0, 2, -3)));
        for (Primitive& p : ground)
            g3.renderObject3D(&p);
        // All 1,600 houses share one drawing and differ only in their transform.
        for (const Transform& t : places)
            g3.renderObject3D(&house->m_gr, &t);
    }
};

void BM_SceneImmediate(benchmark::State& state) {
    Scene s;
    if (!s.ok) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    // The first frames compile the rasteriser's shaders.
    for (int i = 0; i < 3; ++i) {
        s.draw();
        s.egl.readPixels();
    }
    for (auto _ : state) {
        s.draw();
        Graphics3D::takeError();
        s.egl.readPixels(); // waits for the frame
    }
    // Items are quads: 1,600 houses of five and 16 patches of 64 make 9,024 a frame.
    state.SetItemsProcessed(state.iterations() * (kSide * kSide * 5 + kPatches * 64));
}
BENCHMARK(BM_SceneImmediate)->Unit(benchmark::kMillisecond);

void BM_SceneRecorded(benchmark::State& state) {
    Scene s;
    if (!s.ok) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    // The ground and the houses each recorded once, as the 3D view keeps them.
    std::vector<unsigned> lists;
    Graphics3D rec; // made outside the lists: its clearing is not recorded
    for (Primitive& p : s.ground) {
        lists.push_back(Graphics3D::genList());
        Graphics3D::newList(lists.back());
        rec.renderObject3D(&p);
        Graphics3D::endList();
    }
    // The transform is applied while the list is open, so each house needs its own list although
    // the model is shared.
    for (const Transform& t : s.places) {
        lists.push_back(Graphics3D::genList());
        Graphics3D::newList(lists.back());
        rec.renderObject3D(&s.house->m_gr, &t);
        Graphics3D::endList();
    }
    for (int i = 0; i < 3; ++i) {
        s.draw();
        s.egl.readPixels();
    }
    for (auto _ : state) {
        // The lists hold only the objects, so camera and lights are set again each frame, with the
        // same values as in Scene::draw to keep the two benchmarks comparable.
        Graphics3D g3;
        g3.setPerspectiveView(250, 10000, kW, kH);
        Transform::lookAt(Vector3D(0, -3000, 2000), Vector3D(0, 0, 0), Vector3D(0, 0, 1));
        g3.addLight(Light(Light::AMBIENT, 2.5f, 0xFFFFFF));
        g3.addLight(Light(Light::DIRECTIONAL, 1, 0, Vector3D(0, 2, -3)));
        for (unsigned l : lists)
            Graphics3D::callList(l);
        s.egl.readPixels();
    }
    // The lists are freed while the scene, and with it the context, still exists.
    for (unsigned l : lists)
        Graphics3D::deleteList(l);
    state.SetItemsProcessed(state.iterations() * (kSide * kSide * 5 + kPatches * 64));
}
BENCHMARK(BM_SceneRecorded)->Unit(benchmark::kMillisecond);

} // namespace
