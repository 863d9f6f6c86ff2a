#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/mesh.h"

namespace engine {

// The mesh a MeshRenderer draws. `mesh()` gives the filter its own copy on first access, as
// `material()` does for renderers.
class MeshFilter : public Component {
public:
    Mesh* sharedMesh() const { return shared_.get(); }
    void SetSharedMesh(Mesh* mesh) { shared_ = mesh; }
    Mesh* mesh();
    void SetMesh(Mesh* mesh) { shared_ = mesh; }

private:
    Ref<Mesh> shared_;
    std::unique_ptr<Mesh> own_;
};

}  // namespace engine
