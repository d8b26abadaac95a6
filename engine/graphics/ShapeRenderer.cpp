/*
 * Gives a renderer what it needs to draw one shape: a cached mesh and the matrix that places it.
 * Rounded boxes and capsules pass their sizes to the renderer, while the other kinds get their
 * dimensions from the scale in modelMatrix. The cache does not look at the shape, so set that
 * before the first meshFor call.
 */
#include "engine/graphics/ShapeRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace gb {

MeshId ShapeRenderer::meshFor(Renderer& renderer) {
    // A copy made from a template carries the template's mesh; it is checked against the renderer anyway.
    if (madeFor_ == &renderer && renderer.alive(mesh_)) return mesh_;
    switch (shape.kind) {
        case ShapeDesc::Kind::Box:
            mesh_ = renderer.box();
            break;
        case ShapeDesc::Kind::RoundedBox:
            mesh_ = renderer.roundedBox(shape.size, shape.radius);
            break;
        case ShapeDesc::Kind::Sphere:
            mesh_ = renderer.sphere();
            break;
        case ShapeDesc::Kind::Capsule:
            mesh_ = renderer.capsule(shape.size.x, shape.size.y);
            break;
        case ShapeDesc::Kind::Cylinder:
            mesh_ = renderer.cylinder();
            break;
        case ShapeDesc::Kind::Cone:
            mesh_ = renderer.cone();
            break;
        case ShapeDesc::Kind::Plane:
            mesh_ = renderer.plane();
            break;
    }
    // Ties the mesh to its renderer, so a call with another one makes a new mesh.
    madeFor_ = &renderer;
    return mesh_;
}

glm::mat4 ShapeRenderer::modelMatrix() const {
    glm::mat4 local = glm::mat4_cast(offsetRotation);
    // Scaling the rotation's columns stretches the shape along its own axes before it is turned;
    // the offset in column 3 stays unscaled.
    local[0] *= scale.x;
    local[1] *= scale.y;
    local[2] *= scale.z;
    local[3] = glm::vec4(offset, 1.0f);
    return gameObject().transform().localToWorld() * local;
}

}  // namespace gb
