#include "game/flow/world.h"

#include <algorithm>

#include "engine/assets/instantiate.h"
#include "engine/core/object.h"
#include "engine/math/random.h"

void World::SpawnTossable(bool removal) {
    if (groups.size() < 3) return;
    for (const engine::Ref<EnvironmentPiece>& ref : _enviroments) {
        EnvironmentPiece* chunk = ref.get();
        if (!chunk) continue;
        if (chunk->HasGroup()) {
            if (!removal) continue;
            engine::Destroy(chunk->Group());
        }
        // The chunk's own previous index still counts as used while its new group is drawn.
        const int k = GenerateInteractiveIndex(_enviroments);
        chunk->interactiveGroupIndex = k;
        engine::GameObject* group = groups[static_cast<size_t>(k)].get();
        chunk->SetGroup(group ? engine::Instantiate(group, chunk->transform()) : nullptr);
    }
}

int World::GenerateInteractiveIndex(const std::vector<engine::Ref<EnvironmentPiece>>& chunks) const {
    std::vector<int> candidates;
    for (int i = 0; i < static_cast<int>(groups.size()); ++i) candidates.push_back(i);
    int pick = -1;
    while (!candidates.empty()) {
        // Uniform over the span of the candidates; a pick in a gap removes nothing.
        pick = engine::Random::Range(candidates.front(), candidates.back() + 1);
        const bool used =
            std::any_of(chunks.begin(), chunks.end(), [pick](const engine::Ref<EnvironmentPiece>& c) {
                return c.get() && c->interactiveGroupIndex == pick;
            });
        if (!used) return pick;
        std::erase(candidates, pick);
    }
    return pick;
}
