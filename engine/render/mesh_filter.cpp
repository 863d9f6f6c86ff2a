#include "engine/render/mesh_filter.h"

namespace engine {

Mesh* MeshFilter::mesh() {
    Mesh* current = shared_.get();
    if (own_ && current == own_.get()) return current;
    own_ = current ? std::make_unique<Mesh>(*current) : std::make_unique<Mesh>();
    own_->SetName((current ? current->name() : std::string("Mesh")) + " Instance");
    shared_ = own_.get();
    return own_.get();
}

}  // namespace engine
