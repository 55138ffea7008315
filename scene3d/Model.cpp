/*
 * Sorts a flat polygon list into up to four primitives and lines them up in the group for drawing.
 * Both constructors go through build(), which reads the list twice: once to count the polygons of
 * each kind, so that the arrays can be sized, and once to fill them. useColor() later repaints
 * single faces in place in those arrays.
 */
#include "scene3d/Model.h"

#include "scene3d/Texture.h"

#include <cstddef>

Model::Model(const std::vector<int>& pol, const std::vector<int>& lig, bool nor,
             const std::vector<int>& col) {
    build(pol, lig, nor, &col, nullptr, nullptr);
}

Model::Model(const std::vector<int>& pol, const std::vector<int>& lig, bool nor,
             const std::vector<int>& coo, const Texture* tex) {
    build(pol, lig, nor, nullptr, &coo, tex);
}

void Model::build(const std::vector<int>& pol, const std::vector<int>& lig, bool nor,
                  const std::vector<int>* col, const std::vector<int>* coo, const Texture* tex) {
    // Kinds in group order: unlit triangles, unlit quads, lit triangles, lit quads.
    std::unique_ptr<Primitive>* const kinds[4] = {&m_prTN, &m_prQN, &m_prTP, &m_prQP};
    // Gives the index into kinds: a lit quad is 1 + 2 = 3, m_prQP. Both passes must get the same
    // answer for polygon p, or the fill would not fit the arrays sized by the count.
    auto kindOf = [&](int k, size_t p) {
        const bool lit = nor && p < lig.size() && lig[p] < 0;
        return (k == 3 ? 0 : 1) + (lit ? 2 : 0);
    };

    int count[4] = {};
    size_t polygons = 0;
    for (size_t at = 0; at < pol.size(); ++polygons) {
        const int k = pol[at];
        // A quad record takes 13 values, its count and 12 coordinates. The room left is found by
        // subtraction, which cannot wrap because at is below the size here.
        if ((k != 3 && k != 4) || pol.size() - at - 1 < static_cast<size_t>(3 * k)) break;
        ++count[kindOf(k, polygons)];
        at += 1 + 3 * static_cast<size_t>(k);
    }

    const int base = coo ? Primitive::TEXTURE_COORD_PER_VERTEX | Primitive::TEXTURE_COLORKEY
                         : Primitive::COLOR_PER_FACE;
    for (int c = 0; c < 4; ++c) {
        if (count[c] == 0) continue;
        const int type = c % 2 == 0 ? Primitive::PRIMITIVE_TRIANGLES : Primitive::PRIMITIVE_QUADS;
        *kinds[c] = std::make_unique<Primitive>(
            type, base | (c >= 2 ? Primitive::NORMAL_PER_FACE : 0), count[c]);
        if (coo) (*kinds[c])->setTexture(tex);
    }

    int filled[4] = {};
    size_t at = 0, vertex = 0;
    for (size_t p = 0; p < polygons; ++p) {
        const int k = pol[at];
        const int c = kindOf(k, p);
        Primitive& pr = **kinds[c];
        const size_t i = static_cast<size_t>(filled[c]++);
        const size_t values = 3 * static_cast<size_t>(k);
        for (size_t j = 0; j < values; ++j)
            pr.m_vertex[i * values + j] = pol[at + 1 + j];
        if (c >= 2) Primitive::faceNormal(pr.m_vertex, i * values, pr.m_normal, 3 * i);
        if (col) pr.m_color[i] = p < col->size() ? (*col)[p] : 0;
        if (coo) {
            const size_t n = 2 * static_cast<size_t>(k);
            for (size_t j = 0; j < n; ++j) {
                // vertex counts the vertices of all kinds so far, because coo follows the list and
                // not the sorted arrays: a quad after one triangle starts at coo[6].
                const size_t from = 2 * vertex + j;
                pr.m_texOrg[i * n + j] = from < coo->size() ? (*coo)[from] : 0;
            }
        }
        vertex += static_cast<size_t>(k);
        at += 1 + values;
    }

    // The fill wrote straight into the arrays, past the getters that mark them changed, so the
    // flags are set by hand. Otherwise the float normals would stay 0.
    for (auto* kind : kinds) {
        if (!*kind) continue;
        (*kind)->m_normal_b = false;
        (*kind)->m_bTextureCoord = !(*kind)->m_texOrg.empty();
        m_gr.addElement(kind->get());
    }
}

void Model::useColor(int /*d*/) {
    for (size_t k = 0; k + 1 < m_clr.size(); k += 2)
        if (m_clr[k + 1] < 0) useColor(static_cast<int>(k / 2), m_clr[k]);
}

void Model::useColor(int n, int c) {
    if (n < 0) return;
    const size_t i = static_cast<size_t>(n);
    auto put = [c](Primitive* pr, size_t at) {
        if (pr && at < pr->m_color.size()) pr->m_color[at] = c;
    };
    // Face numbers run on from the lit triangles to the lit quads: with 5 lit triangles, n = 7 is
    // lit quad 2. A primitive without a colour array is left as it is by put().
    if (m_prTP || m_prQP) {
        const size_t lit = m_prTP ? static_cast<size_t>(m_prTP->size()) : 0;
        if (i < lit)
            put(m_prTP.get(), i);
        else
            put(m_prQP.get(), i - lit);
        return;
    }
    put(m_prTN.get(), i);
    put(m_prQN.get(), i);
}
