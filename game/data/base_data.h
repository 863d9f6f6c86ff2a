#pragma once

#include <string>

#include "engine/assets/data_asset.h"
#include "engine/assets/fields.h"
#include "engine/core/ref.h"

namespace Orvik::Data {

// The common fields of most table records, with fixed fall-backs for what was left unfilled.
// Sprites are named by their resource path.
class BaseData {
public:
    virtual ~BaseData() = default;

    void Reflect(engine::Fields& f) {
        f("title", title);
        f("icon", icon);
        f("icon_Inactive", icon_Inactive);
        f("description", description);
        f("so", so);
    }

    std::string Title() const { return title.empty() ? "[Title not filled]" : title; }
    std::string Description() const { return description.empty() ? "[Description not filled]" : description; }
    std::string Icon() const { return icon.empty() ? kIconNotFound : icon; }
    std::string Icon_Inactive() const { return icon_Inactive.empty() ? kIconNotFound : icon_Inactive; }

    std::string title;
    std::string icon;
    std::string icon_Inactive;
    std::string description;
    // The behaviour asset the record stands for: an ability asset, or a location's level graph.
    engine::Ref<engine::DataAsset> so;

    static constexpr const char* kIconNotFound = "UI/icon_not_found";
};

}  // namespace Orvik::Data
