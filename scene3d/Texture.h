#pragma once
#include "scene3d/Object3D.h"

// An OpenGL texture made by Object3D::createInstance. It owns its name and deletes it when
// it goes, so it must go while its context is current; primitives that were given it keep
// only a copy of the name.
class Texture : public Object3D {
public:
    Texture() = default;
    ~Texture() override;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
};
