/*
 * Deletes the OpenGL texture name on destruction, unless it is 0.
 */
#include "scene3d/Texture.h"

#include <GL/gl.h>

Texture::~Texture() {
    if (m_iTex != 0) {
        const GLuint name = m_iTex;
        glDeleteTextures(1, &name);
    }
}
