#pragma once
#include "scene3d/Group.h"
#include "scene3d/Primitive.h"

#include <memory>
#include <vector>

class Texture;

// A shape built from a polygon list: a flat array of records, each a vertex count k (3 or 4)
// and k × (x, y, z). The polygons are sorted into four primitives by kind: triangles or quads,
// lit (lig < 0 with normals on, drawn with face normals) or unlit; the group holds the
// non-empty ones in the order unlit triangles, unlit quads, lit triangles, lit quads.
//
// The list is read up to its first record that is not a whole triangle or quad. Values
// missing at the end of lig, col or coo count as 0.
class Model {
public:
    Group m_gr;
    std::unique_ptr<Primitive> m_prTN; // triangles without normals
    std::unique_ptr<Primitive> m_prQN; // quads without normals
    std::unique_ptr<Primitive> m_prTP; // triangles with normals
    std::unique_ptr<Primitive> m_prQP; // quads with normals
    std::vector<int> m_clr;            // colour-change table: pairs colour, flag

    // An empty model, for a caller that builds its primitives itself.
    Model() = default;
    // One colour per polygon from col.
    Model(const std::vector<int>& pol, const std::vector<int>& lig, bool nor,
          const std::vector<int>& col);
    // Texture coordinates from coo, two per vertex over all polygons in order, and the texture
    // tex (null: drawn without) with its colour key.
    Model(const std::vector<int>& pol, const std::vector<int>& lig, bool nor,
          const std::vector<int>& coo, const Texture* tex);

    // The group's primitives live on the heap: a moved model's group still points at them.
    Model(Model&&) = default;
    Model& operator=(Model&&) = default;
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    void setColor(const std::vector<int>& ia) { m_clr = ia; }
    // Every pair k of the table with a negative flag: useColor(k, colour). d is not used.
    void useColor(int d);
    // Colour n of the lit triangles and then the lit quads; a model with neither takes it at
    // index n of its unlit triangles and of its unlit quads alike. An index past the end
    // changes nothing.
    void useColor(int n, int c);

private:
    void build(const std::vector<int>& pol, const std::vector<int>& lig, bool nor,
               const std::vector<int>* col, const std::vector<int>* coo, const Texture* tex);
};
