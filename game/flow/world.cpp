/*
 * Keeps the street's chunks in step with the camera and derives from them the ground spans that
 * can be asked for by x. Start refuses faulty data, which also shuts Update off. When the camera
 * reaches another chunk, Update creates the missing neighbours through the pool, hands back at
 * most one stale chunk, sorts the rest, rebuilds the spans and only then hands out prop groups,
 * because the removal of props near platforms reads those spans. A separate routine passes the
 * bounds of the nearest raised span to the shaders.
 */
#include "game/flow/world.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/assets/instantiate.h"
#include "engine/core/exception.h"
#include "engine/core/format.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/math/scalar.h"
#include "engine/render/shader.h"
#include "game/combat/interactive_group.h"
#include "game/combat/tossable_object.h"
#include "game/core/runtime.h"
#include "game/core/utility/pool.h"
#include "game/data/db.h"
#include "game/data/level_script.h"
#include "game/enemies/tall_object.h"
#include "game/flow/location.h"
#include "game/flow/node_spawn_group_enemy.h"
#include "game/flow/tall_object_chunk.h"
#include "game/save/inventory.h"

namespace {

using Orvik::Data::DB;

int CompletedLevel() {
    return Inventory::Instance()->completion.Value().level;
}

// Whether the level's script spawns a crusher anywhere: its raised platforms would trap it.
bool SpawnsCrusher(const Orvik::Data::LevelScript& level) {
    for (const Orvik::Data::WaveScript& wave : level.waves)
        for (const auto& command : wave.commands) {
            const auto* spawn = dynamic_cast<const Orvik::RuntimeFlow::NodeSpawnGroupEnemy*>(command.get());
            if (!spawn) continue;
            for (const auto& entry : spawn->enemies)
                if (entry.key == Orvik::Data::EnemiesData::ItemID::CrusherThug) return true;
        }
    return false;
}

// The platforms go; what stands in for them shows.
void StripPlatforms(EnvironmentPiece& chunk) {
    // The caller checks that the chunk has its TallObjectPiece; it is used here without a test.
    TallObjectPiece* piece = chunk.TallObjectPiece.get();
    for (const World::VerticalDomain& span : piece->boundsDomains)
        if (TallObject* platform = span.tallObject.get()) platform->gameObject()->SetActive(false);
    for (const auto& object : piece->originalObjects)
        if (object) object->SetActive(true);
    for (const auto& object : piece->verticalObjects)
        if (object) object->SetActive(false);
    engine::Destroy(piece);
    // Emptied at once, so RebuildDomains takes no spans from this chunk even if the destroyed
    // component is still around in this frame.
    chunk.TallObjectPiece.Reset();
}

// The name of the template the street was made from.
std::string TemplateName(const engine::GameObject& object) {
    std::string name = object.name();
    constexpr std::string_view clone = "(Clone)";
    // The length is compared first, since the unsigned subtraction would wrap for a shorter name.
    // "Street(Clone)" becomes "Street".
    if (name.size() >= clone.size() && name.compare(name.size() - clone.size(), clone.size(), clone) == 0)
        name.resize(name.size() - clone.size());
    return name;
}

// What is wrong with a chunk's ground profile, or empty. Two spans of one kind side by side would
// leave an enemy in the old span's queue when it crosses between them, out of the hero's reach.
std::string ProfileProblem(const TallObjectPiece& piece) {
    const auto& spans = piece.boundsDomains;
    for (size_t j = 0; j < spans.size(); ++j) {
        const World::VerticalDomain& span = spans[j];
        // For spans that are ground, raised, raised, the check fails at j = 2 and names entries 1
        // and 2.
        if (j > 0 && spans[j - 1].IsGround == span.IsGround)
            return engine::Format("boundsDomains[{0}] and [{1}] are both {2}", static_cast<int>(j) - 1,
                                  static_cast<int>(j), span.IsGround ? "street level" : "raised");
        if (span.IsGround) continue;
        const TallObject* platform = span.tallObject.get();
        if (!platform)
            return engine::Format("boundsDomains[{0}] is raised without a tallObject", static_cast<int>(j));
        const std::pair<const char*, const Spot*> spots[] = {{"leftSpotHero", &platform->leftSpotHero},
                                                             {"rightSpotHero", &platform->rightSpotHero},
                                                             {"leftSpotEnemy", &platform->leftSpotEnemy},
                                                             {"rightSpotEnemy", &platform->rightSpotEnemy}};
        for (const auto& [name, spot] : spots)
            if (spot->FlyPoints.size() < 2)
                return engine::Format(
                    "the platform of boundsDomains[{0}] has {1} FlyPoints in {2}; a path needs two",
                    static_cast<int>(j), static_cast<int>(spot->FlyPoints.size()), name);
    }
    return {};
}

}  // namespace

void World::VerticalDomain::Reflect(engine::Fields& f) {
    f("IsGround", IsGround);
    f("leftBound", leftBound);
    f("height", height);
    f("tallObject", tallObject);
}

// A bound of -4 in a profile standing at x 20 becomes 16. Only the bound moves; the copy refers to
// the same platform object.
std::shared_ptr<World::VerticalDomain> World::VerticalDomain::Clone(float x) const {
    auto copy = std::make_shared<VerticalDomain>();
    copy->IsGround = IsGround;
    copy->leftBound = leftBound + x;
    copy->height = height;
    copy->tallObject = tallObject;
    return copy;
}

// Stands in when no chunk brings a profile: one street-level span that starts at kLowestBound and,
// being alone, has no right end.
std::shared_ptr<World::VerticalDomain> World::DefaultDomain() {
    auto span = std::make_shared<VerticalDomain>();
    span->IsGround = true;
    span->height = 0.0f;
    span->leftBound = kLowestBound;
    return span;
}

std::string World::DataProblem() const {
    if (_enviromentTemplates.empty()) return "it has no chunk templates (_enviromentTemplates)";
    // The negated comparison refuses NaN as well as zero and negative widths; Update divides by
    // the width.
    if (!(_width > 0.0f)) return engine::Format("its chunk width _width is {0}; it must be above 0", _width);
    for (size_t i = 0; i < _enviromentTemplates.size(); ++i) {
        const engine::GameObject* chunk = _enviromentTemplates[i].get();
        if (!chunk) return engine::Format("_enviromentTemplates[{0}] is missing", static_cast<int>(i));
        if (!chunk->GetComponent<EnvironmentPiece>())
            return engine::Format("_enviromentTemplates[{0}] (\"{1}\") has no EnvironmentPiece",
                                  static_cast<int>(i), chunk->name());
        if (const auto* piece = chunk->GetComponent<TallObjectPiece>())
            if (std::string fault = ProfileProblem(*piece); !fault.empty())
                return engine::Format("_enviromentTemplates[{0}] (\"{1}\"): {2}", static_cast<int>(i),
                                      chunk->name(), fault);
    }
    return {};
}

void World::Start() {
    const std::string problem = DataProblem();
    if (!problem.empty()) {
        // Set before the throw, which leaves the function; Update reads it and does nothing from
        // then on.
        _refused = true;
        throw engine::Exception(
            engine::Format("the street \"{0}\" is refused: {1}", TemplateName(*gameObject()), problem));
    }
    currentLevel = CompletedLevel();
    const engine::Vector3 p = transform()->position();
    transform()->SetPosition({p.x, p.y, zPos});
    if (Runtime* runtime = Runtime::Instance()) location = runtime->CurrentLocation();
    StartRoutine(VerticalCutoffScync());
}

void World::Update() {
    if (_refused) return;
    if (!_camera) _camera = engine::Camera::main();
    const engine::Camera* camera = _camera.get();
    if (!camera) return;

    const float cameraX = camera->transform()->position().x;
    // With a width of 20, a camera at x 27 gives 1.35 and so chunk 1; the three chunks then stand
    // at 0, 20 and 40.
    const int cameraChunk = engine::RoundToInt(cameraX / _width);
    int c = cameraChunk;
    // The level shifts which templates appear, not where they stand: at level 7, camera chunk 1
    // becomes c = 8, and with 4 templates the indices 7, 8 and 9 take templates 3, 0 and 1.
    if (increaseChunkIndexByLevel) c += currentLevel;
    if (c == _positionIndex) return;
    // Must be set before the loop below, since creating a chunk asks AllowsPlatforms, which reads
    // it.
    spawnVerticalization = currentLevel >= DB::Instance()->sharedGameData()->startVerticalizationAtLevel;
    _positionIndex = c;

    // Chunks that are gone are dropped first, because the search below uses each entry without a
    // test.
    std::erase_if(_enviroments, [](const engine::Ref<EnvironmentPiece>& chunk) { return !chunk; });
    const int templates = static_cast<int>(_enviromentTemplates.size());
    bool made = false;
    for (int i = -1; i <= 1; ++i) {
        const int wanted = c + i;
        const bool live = std::any_of(_enviroments.begin(), _enviroments.end(), [wanted](const auto& chunk) {
            return chunk->PositionIndex() == wanted;
        });
        if (live) continue;
        // Rounding (camera x + i × width) / width on its own would put two chunks on one place and
        // leave a hole beside the camera whenever camera x / width is a half.
        const engine::Vector3 position(static_cast<float>(cameraChunk + i) * _width, 0.0f, 0.0f);
        const int t = ((wanted % templates) + templates) % templates;  // negative indices wrap
        EnvironmentPiece* chunk =
            CreateEnvitoment(_enviromentTemplates[static_cast<size_t>(t)].get(), position, wanted);
        if (std::find(_enviroments.begin(), _enviroments.end(), chunk) == _enviroments.end())
            _enviroments.push_back(chunk);
        made = true;
    }
    if (!made) return;

    // One stale chunk per step: the others go in later steps that build.
    for (auto it = _enviroments.begin(); it != _enviroments.end(); ++it) {
        // Moving from c = 1 to 2 builds 3 and returns 0. A jump from 1 to 5 builds 4, 5 and 6 and
        // returns only one of 0, 1 and 2.
        const int index = (*it)->PositionIndex();
        if (index >= c - 1 && index <= c + 1) continue;
        // The pointer is taken before the erase, which invalidates the iterator; the loop has to
        // stop after it for the same reason.
        EnvironmentPiece* stale = it->get();
        _enviroments.erase(it);
        stale->ReturnToPool();
        break;
    }
    std::stable_sort(_enviroments.begin(), _enviroments.end(),
                     [this](const auto& a, const auto& b) { return envComparsion(a.get(), b.get()); });
    RebuildDomains();

    if (CompletedLevel() >= DB::Instance()->sharedGameData()->startTossablesAtLevel) SpawnTossable(false);
}

void World::RebuildDomains() {
    std::vector<std::shared_ptr<VerticalDomain>> fresh;
    for (const auto& chunk : _enviroments) {
        const TallObjectPiece* piece = chunk->TallObjectPiece.get();
        if (!piece) continue;
        const float x = piece->transform()->position().x;
        for (const VerticalDomain& span : piece->boundsDomains) fresh.push_back(span.Clone(x));
    }
    if (fresh.empty()) fresh.push_back(DefaultDomain());

    const auto sameBound = [](const auto& list, float bound) {
        return std::any_of(list.begin(), list.end(), [bound](const auto& span) {
            return engine::Approximately(span->leftBound, bound);
        });
    };
    // A span is recognised by its left bound. Old bounds 0 and 20 against new ones 20 and 40 drop
    // 0, keep the existing object for 20 and add 40, so a holder of the shared pointer for 20
    // still has the listed one.
    std::erase_if(_verticalDomains, [&](const auto& span) { return !sameBound(fresh, span->leftBound); });
    // The test also sees spans added in this loop, so two fresh ones with the same bound leave a
    // single entry.
    for (auto& span : fresh)
        if (!sameBound(_verticalDomains, span->leftBound)) _verticalDomains.push_back(std::move(span));
    std::stable_sort(_verticalDomains.begin(), _verticalDomains.end(),
                     [this](const auto& a, const auto& b) { return domenComparsion(*a, *b); });
}

// Needs the list in ascending order of bounds. With bounds 0, 10 and 25, x 12 gives the second
// span and 30 the last, while -1 and exactly 10 give null, which callers must expect.
std::shared_ptr<World::VerticalDomain> World::GetVerticalDomain(float x) const {
    for (size_t i = 0; i < _verticalDomains.size(); ++i) {
        const bool last = i + 1 == _verticalDomains.size();
        if (_verticalDomains[i]->leftBound < x && (last || _verticalDomains[i + 1]->leftBound > x))
            return _verticalDomains[i];
    }
    return nullptr;
}

bool World::AllowsPlatforms() const {
    if (!spawnVerticalization) return false;
    if (Inventory::Instance()->ABGroupSprint20.Value() < 1) return false;
    const Orvik::Data::LevelScript& level = DB::Instance()->progression()->GetLevel(CompletedLevel());
    if (level.type == Orvik::Data::LevelType::Ability || level.type == Orvik::Data::LevelType::Boss)
        return false;
    return !SpawnsCrusher(level);
}

EnvironmentPiece* World::CreateEnvitoment(engine::GameObject* objectTemplate, engine::Vector3 position,
                                          int index) {
    engine::GameObject* object = Pool::Instance()->Get(objectTemplate, transform());
    object->transform()->SetLocalPosition(position);
    EnvironmentPiece* chunk = object->GetComponent<EnvironmentPiece>();
    if (!chunk)
        throw engine::Exception(
            engine::Format("street chunk \"{0}\" has no EnvironmentPiece", object->name()));
    // Update finds chunks by this index, so it has to replace whatever the pooled chunk carried
    // from its last use.
    chunk->SetPositionIndex(index);
    // A pooled chunk that was stripped stays stripped.
    if (chunk->TallObjectPiece && !AllowsPlatforms()) StripPlatforms(*chunk);
    return chunk;
}

// Without removal, only chunks lacking a group draw one; with it, every live chunk draws anew.
// Props near raised spans are taken out in both cases, also from groups kept from earlier, since
// the spans may have changed.
void World::SpawnTossable(bool removal) {
    // Ends the whole call, prop removal included. It also means the draw below has candidates, so
    // k is a valid index.
    if (groups.size() < 3) return;
    for (const engine::Ref<EnvironmentPiece>& ref : _enviroments) {
        EnvironmentPiece* chunk = ref.get();
        if (!chunk) continue;
        const bool had = chunk->HasGroup();
        if (had && removal) engine::Destroy(chunk->Group()->gameObject());
        if (!had || removal) {
            // The chunk's own previous index still counts as used while its new group is drawn.
            const int k = GenerateInteractiveIndex(_enviroments);
            chunk->interactiveGroupIndex = k;
            InteractiveGroup* group = groups[static_cast<size_t>(k)].get();
            chunk->SetGroup(group ? engine::Instantiate(group, chunk->transform()) : nullptr);
        }
        InteractiveGroup* group = chunk->Group();
        if (!group) continue;
        const float r = DB::Instance()->sharedGameData()->tossRemoveArea;
        // A copy is walked, so that RemoveTossable can change the group's own list meanwhile.
        const std::vector<engine::Ref<Orvik::RuntimeFlow::TossableObject>> props = group->tossables;
        for (const auto& ref : props) {
            Orvik::RuntimeFlow::TossableObject* prop = ref.get();
            if (!prop || !IsInTossRemoveArea(prop->transform()->position().x, r)) continue;
            group->RemoveTossable(prop);
            engine::Destroy(prop->gameObject());
        }
    }
}

bool World::IsInTossRemoveArea(float x, float r) const {
    const size_t count = _verticalDomains.size();
    // For a raised span from 10 to 20 and r = 2, x 8.5 and 21.9 lie in the area, 8 and 22 do not.
    for (size_t j = 0; j + 1 < count; ++j) {
        const VerticalDomain& span = *_verticalDomains[j];
        if (!span.IsGround && span.leftBound - r < x && x < _verticalDomains[j + 1]->leftBound + r)
            return true;
    }
    // The last span has no right bound, so if raised its area runs on to the right without end.
    return count > 0 && !_verticalDomains.back()->IsGround && x > _verticalDomains.back()->leftBound - r;
}

int World::GenerateInteractiveIndex(const std::vector<engine::Ref<EnvironmentPiece>>& chunks) const {
    std::vector<int> candidates;
    for (int i = 0; i < static_cast<int>(groups.size()); ++i) candidates.push_back(i);
    int pick = -1;
    while (!candidates.empty()) {
        // Uniform over the span of the candidates; a pick in a gap removes nothing.
        pick = engine::Random::Range(candidates.front(), candidates.back() + 1);
        // Only indices in use are erased, so a number drawn from a gap is also in use and is
        // turned down. From {0, 1, 2, 3} with 1 taken, drawing 1 leaves {0, 2, 3}, and a second 1
        // only leads to another draw.
        const bool used =
            std::any_of(chunks.begin(), chunks.end(), [pick](const engine::Ref<EnvironmentPiece>& c) {
                return c.get() && c->interactiveGroupIndex == pick;
            });
        if (!used) return pick;
        std::erase(candidates, pick);
    }
    // Reached with every index in use, when the last one drawn is repeated, or with no groups at
    // all, which gives -1.
    return pick;
}

engine::Transform* World::Hero() const {
    const Orvik::RuntimeFlow::Location* level = location.get();
    const Orvik::RuntimeFlow::Character* hero = level ? level->Character() : nullptr;
    return hero ? hero->transform() : nullptr;
}

engine::Routine World::VerticalCutoffScync() {
    for (;;) {
        // Looked up afresh in each round, because the hero can go during a wait.
        const engine::Transform* hero = Hero();
        if (!hero) {
            co_await engine::Seconds(1);
            continue;
        }
        const float heroX = hero->position().x;
        int nearest = -1;
        float nearestDistance = 1000.0f;  // farther spans do not count
        for (size_t i = 0; i + 1 < _verticalDomains.size(); ++i) {
            if (_verticalDomains[i]->IsGround) continue;
            const float middle = (_verticalDomains[i]->leftBound + _verticalDomains[i + 1]->leftBound) * 0.5f;
            // Raised spans 10 to 20 and 40 to 50 have middles 15 and 45; a hero at 22 is 7 and 23
            // away, so the first is chosen.
            const float distance = std::abs(middle - heroX);
            if (distance < nearestDistance) {
                nearest = static_cast<int>(i);
                nearestDistance = distance;
            }
        }
        if (nearest < 0) {
            engine::Shader::SetGlobalFloat("_VerticalCutoff0", 0.0f);
            engine::Shader::SetGlobalFloat("_VerticalCutoff1", 0.0f);
            co_return;
        }
        engine::Shader::SetGlobalFloat("_VerticalCutoff0",
                                       _verticalDomains[static_cast<size_t>(nearest)]->leftBound);
        // The next entry exists, because the search stopped one short of the end. The index is not
        // carried over the wait, during which the spans may be rebuilt.
        engine::Shader::SetGlobalFloat("_VerticalCutoff1",
                                       _verticalDomains[static_cast<size_t>(nearest) + 1]->leftBound);
        co_await engine::Seconds(3);
    }
}
