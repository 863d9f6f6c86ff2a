#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/mesh.h"

namespace engine {

class Fields;

// The mesh a MeshRenderer draws. `mesh()` gives the filter its own copy on first access, as
// `material()` does for renderers.
//
// Data names the mesh ("mesh": "Cube"): a primitive's name, or a mesh the front end knows by name
// (Mesh::Named); a copy made by Instantiate finds its mesh by that name again.
class MeshFilter : public Component {
public:
    Mesh* sharedMesh() const;
    void SetSharedMesh(Mesh* mesh);
    Mesh* mesh();
    void SetMesh(Mesh* mesh) { SetSharedMesh(mesh); }

    void Reflect(Fields& f);  // mesh (by name)

private:
    Ref<Mesh> shared_;
    std::string meshName_;
    std::unique_ptr<Mesh> own_;
};

}  // namespace engine
