#pragma once

#include <string>

#include "engine/core/object.h"

namespace engine {

// The base of data assets: tables, the data root, ability and attack assets. A file under the
// asset root names its type ({"type": "TableEnemies", ...fields}); it loads once per process into
// one shared, mutable object that every "@path" reference and every Load of that path yields,
// owned by the asset database (Assets). Copies made with Instantiate belong to whoever made them.
// A subclass lists its fields in Reflect and is registered with engine::Types::Register.
class DataAsset : public Object {
public:
    DataAsset() = default;
    ~DataAsset() override = default;

    // The path under the asset root without extension ("tables/enemies"); empty for copies and
    // for assets made by code.
    const std::string& assetPath() const { return assetPath_; }

private:
    friend class Assets;
    std::string assetPath_;
};

}  // namespace engine
