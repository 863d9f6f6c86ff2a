#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/flow/street_environment.h"

// The street of one level: a row of scenery chunks along x. So far the street props: a prop group
// on every chunk. The chunks' life around the camera, the ground profile and the pruning of props
// at raised ground join with the street's own work.
class World : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f) { f("groups", groups); }

    // Places a prop group on every live chunk that has none; with `removal` every chunk's group is
    // destroyed first and a new one placed. Nothing happens with fewer than three groups.
    void SpawnTossable(bool removal);
    // A group index no chunk of `chunks` uses, drawn at random; when every index is used, the
    // last one drawn.
    int GenerateInteractiveIndex(const std::vector<engine::Ref<EnvironmentPiece>>& chunks) const;

    // The prop-group templates (editor-set).
    std::vector<engine::Ref<engine::GameObject>> groups;
    // The live chunks, by world x.
    std::vector<engine::Ref<EnvironmentPiece>> _enviroments;
};
