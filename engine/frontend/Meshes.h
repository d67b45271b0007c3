// Built-in meshes the window draws: unit box, cylinder (axis y, diameter 1, height 1), sphere
// (diameter 1) and plane (1 x 1 on x-z), all centred on the origin. Vertices are position,
// normal and uv, 8 floats each; the GPU side lives in SceneRenderer. Every triangle winds so that
// (b - a) x (c - a) points along its outward normal, which in the engine's left-handed world is
// clockwise on the screen: the window draws with clockwise front faces.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace sw::gfx {

struct MeshData {
    std::vector<float> vertices;   ///< x y z, nx ny nz, u v
    std::vector<uint32_t> indices; ///< triangles
    int vertexCount() const { return static_cast<int>(vertices.size() / 8); }
};

enum class MeshKind { Box,
                      Cylinder,
                      Sphere,
                      Plane };

MeshData makeBox();
MeshData makeCylinder(int segments = 24);
MeshData makeSphere(int rings = 12, int segments = 24);
MeshData makePlane();
MeshData makeMesh(MeshKind k);
/// "box", "cylinder", "sphere", "plane"; false for any other name.
bool meshKindFromName(std::string_view name, MeshKind& out);

} // namespace sw::gfx
