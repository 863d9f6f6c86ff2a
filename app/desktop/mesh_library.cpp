/*
 * Builds the primitive shapes as vertex and index lists on the CPU, uploads each to its own GL
 * buffers and frees them at the end. The shape functions fill a Builder, Upload turns it into a
 * GpuMesh, and the constructor files the results by shape and level of detail. A GL context must
 * be current when the library is made and when it is destroyed.
 */
#include "app/desktop/mesh_library.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "engine/math/vector.h"

namespace desktop {
namespace {

using engine::Vector3;
constexpr float kPi = std::numbers::pi_v<float>;

// Vertices are six floats each and indices are 16 bits, so a shape may hold at most 65536
// vertices. The largest here, the finest capsule, has 272.
struct Builder {
    std::vector<float> vertices;  // position, normal
    std::vector<uint16_t> indices;

    // Returns the new vertex's index: after the third one there are 18 floats, and 18 / 6 - 1 is
    // 2.
    uint16_t Add(Vector3 p, Vector3 n) {
        vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        return static_cast<uint16_t>(vertices.size() / 6 - 1);
    }
    void Triangle(uint16_t a, uint16_t b, uint16_t c) { indices.insert(indices.end(), {a, b, c}); }
    // The corners must go round the edge in order, since the quad is split along the line from a
    // to c.
    void Quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
};

Builder Cube() {
    Builder b;
    const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vector3& n : normals) {
        // Two axes across the face.
        const Vector3 u = std::abs(n.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
        // u is picked so that it is not parallel to n, which keeps this cross product a unit
        // vector. Each face adds four corners of its own because the normals differ across an
        // edge: 24 vertices in all.
        const Vector3 v = glm::cross(n, u);
        const Vector3 c = n * 0.5f;
        const uint16_t a = b.Add(c - u * 0.5f - v * 0.5f, n);
        const uint16_t bb = b.Add(c + u * 0.5f - v * 0.5f, n);
        const uint16_t cc = b.Add(c + u * 0.5f + v * 0.5f, n);
        const uint16_t d = b.Add(c - u * 0.5f + v * 0.5f, n);
        b.Quad(a, bb, cc, d);
    }
    return b;
}

// A sphere of radius 0.5; with `stretch` its upper half moves up and its lower half down by that
// much, which makes a capsule.
Builder Sphere(float stretch, int kSegments, int kRings) {
    Builder b;
    for (int half = 0; half < 2; ++half) {
        // With 12 rings the halves cover rows 0 to 6 and 6 to 12. The equator is added twice so
        // the halves can move apart, and the ring count must be even for that row to lie at y 0.
        const int first = half == 0 ? 0 : kRings / 2, last = half == 0 ? kRings / 2 : kRings;
        const float offset = half == 0 ? stretch : -stretch;
        const uint16_t base = static_cast<uint16_t>(b.vertices.size() / 6);
        for (int r = first; r <= last; ++r) {
            const float theta = kPi * static_cast<float>(r) / kRings;
            // The last column repeats the first, closing the seam, so a row is kSegments + 1
            // vertices long. The index sums below count on that.
            for (int s = 0; s <= kSegments; ++s) {
                const float phi = 2 * kPi * static_cast<float>(s) / kSegments;
                const Vector3 n(std::sin(theta) * std::cos(phi), std::cos(theta),
                                std::sin(theta) * std::sin(phi));
                b.Add(n * 0.5f + Vector3(0, offset, 0), n);
            }
        }
        for (int r = 0; r < last - first; ++r)
            for (int s = 0; s < kSegments; ++s) {
                // i is a vertex on the upper row and j the one straight below it.
                const auto i = static_cast<uint16_t>(base + r * (kSegments + 1) + s);
                const auto j = static_cast<uint16_t>(i + kSegments + 1);
                b.Quad(i, static_cast<uint16_t>(i + 1), static_cast<uint16_t>(j + 1), j);
            }
    }
    // Without stretch the halves already meet. With 0.5 the side runs from y 0.5 to -0.5 and the
    // poles reach 1 and -1, a capsule 2 tall.
    if (stretch > 0) {
        // The straight side between the two halves.
        const uint16_t base = static_cast<uint16_t>(b.vertices.size() / 6);
        for (int s = 0; s <= kSegments; ++s) {
            const float phi = 2 * kPi * static_cast<float>(s) / kSegments;
            const Vector3 n(std::cos(phi), 0, std::sin(phi));
            // Top and bottom alternate, so even offsets from base are the upper edge and odd ones
            // the lower.
            b.Add(n * 0.5f + Vector3(0, stretch, 0), n);
            b.Add(n * 0.5f - Vector3(0, stretch, 0), n);
        }
        for (int s = 0; s < kSegments; ++s) {
            const auto i = static_cast<uint16_t>(base + 2 * s);
            b.Quad(i, static_cast<uint16_t>(i + 1), static_cast<uint16_t>(i + 3),
                   static_cast<uint16_t>(i + 2));
        }
    }
    return b;
}

Builder Cylinder(int kSegments) {
    Builder b;
    for (int s = 0; s <= kSegments; ++s) {
        const float phi = 2 * kPi * static_cast<float>(s) / kSegments;
        const Vector3 n(std::cos(phi), 0, std::sin(phi));
        b.Add(n * 0.5f + Vector3(0, 1, 0), n);
        b.Add(n * 0.5f - Vector3(0, 1, 0), n);
    }
    for (int s = 0; s < kSegments; ++s) {
        const auto i = static_cast<uint16_t>(2 * s);
        b.Quad(i, static_cast<uint16_t>(i + 1), static_cast<uint16_t>(i + 3), static_cast<uint16_t>(i + 2));
    }
    for (float y : {1.0f, -1.0f}) {
        const Vector3 n(0, y, 0);
        // The caps need vertices of their own, as their normals point along y. The rim starts at
        // centre + 1, and its repeated last vertex closes the final triangle.
        const uint16_t centre = b.Add({0, y, 0}, n);
        for (int s = 0; s <= kSegments; ++s) {
            const float phi = 2 * kPi * static_cast<float>(s) / kSegments;
            b.Add({0.5f * std::cos(phi), y, 0.5f * std::sin(phi)}, n);
        }
        for (int s = 0; s < kSegments; ++s)
            b.Triangle(centre, static_cast<uint16_t>(centre + 1 + s), static_cast<uint16_t>(centre + 2 + s));
    }
    return b;
}

Builder Plane() {
    Builder b;
    const Vector3 n(0, 1, 0);
    // The Add calls may run in any order, but each returns the index of its own corner, so the
    // quad still goes round the edge.
    b.Quad(b.Add({-5, 0, -5}, n), b.Add({-5, 0, 5}, n), b.Add({5, 0, 5}, n), b.Add({5, 0, -5}, n));
    return b;
}

Builder Quad() {
    Builder b;
    const Vector3 n(0, 0, -1);
    b.Quad(b.Add({-0.5f, -0.5f, 0}, n), b.Add({-0.5f, 0.5f, 0}, n), b.Add({0.5f, 0.5f, 0}, n),
           b.Add({0.5f, -0.5f, 0}, n));
    return b;
}

GpuMesh Upload(const Builder& b) {
    GpuMesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    // Bound first, because the vertex array records the index buffer and the attribute pointers
    // set while it is bound. Locations 0 and 1 are the position and normal inputs of the scene's
    // vertex shader.
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.vertices.size() * sizeof(float)),
                 b.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.indices.size() * sizeof(uint16_t)),
                 b.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    m.indexCount = static_cast<GLsizei>(b.indices.size());
    return m;
}

// Segments around and rings from pole to pole of the round shapes at each level of detail.
struct Detail {
    int segments, rings;
};
// Ring counts are even because Sphere splits them at the equator. A sphere takes segments x rings
// x 2 triangles: 384 at the first level and 96 at the third.
constexpr std::array<Detail, kDetailLevels> kDetails{{{16, 12}, {10, 8}, {8, 6}}};

}  // namespace

MeshLibrary::MeshLibrary() {
    using engine::PrimitiveType;
    for (int d = 0; d < kDetailLevels; ++d) {
        const Detail detail = kDetails[static_cast<size_t>(d)];
        Slot(PrimitiveType::Sphere, d) = Upload(Sphere(0, detail.segments, detail.rings));
        Slot(PrimitiveType::Capsule, d) = Upload(Sphere(0.5f, detail.segments, detail.rings));
        Slot(PrimitiveType::Cylinder, d) = Upload(Cylinder(detail.segments));
    }
    // Flat shapes have one level: fewer triangles would not be the same shape.
    for (PrimitiveType flat : {PrimitiveType::Cube, PrimitiveType::Plane, PrimitiveType::Quad}) {
        Slot(flat, 0) = Upload(flat == PrimitiveType::Cube    ? Cube()
                               : flat == PrimitiveType::Plane ? Plane()
                                                              : Quad());
        // Copies the GL names, not the buffers, so the destructor must free them once only.
        for (int d = 1; d < kDetailLevels; ++d) Slot(flat, d) = Slot(flat, 0);
    }
}

MeshLibrary::~MeshLibrary() {
    for (size_t i = 0; i < meshes_.size(); ++i) {
        GpuMesh& m = meshes_[i];
        // A flat shape's later levels share its first level's buffers.
        if (i % kDetailLevels != 0 && m.vao == meshes_[i - i % kDetailLevels].vao) continue;
        // Deleting leaves the names in meshes_ unchanged, so later levels can still be compared
        // with a first level that is already gone.
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        glDeleteVertexArrays(1, &m.vao);
    }
}

}  // namespace desktop
