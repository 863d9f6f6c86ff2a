/*
 * Fills the spots of one saved-level list with throwable props and refills emptied spots in later
 * waves. Awake gives the slots, the wave marks and the world positions one entry per spot, then
 * creates spot by spot. RemoveTossable empties a slot and stamps it with the wave, and Update
 * weighs that stamp and the hero's distance before it calls CreateTossable again. A spot is known
 * by its index alone, so slots are emptied in place and not erased.
 */
#include "game/combat/interactive_group.h"

#include <cmath>

#include "engine/assets/field_context.h"
#include "engine/assets/instantiate.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "game/combat/character.h"
#include "game/combat/tossable_object.h"
#include "game/core/runtime.h"
#include "game/data/db.h"
#include "game/data/laboratory_item_data.h"
#include "game/flow/booster_box.h"
#include "game/flow/location.h"
#include "game/flow/world.h"
#include "game/save/inventory.h"

using Orvik::RuntimeFlow::TossableObject;

namespace {

Orvik::RuntimeFlow::Location* CurrentLevel() {
    ::Runtime* runtime = ::Runtime::Instance();
    return runtime ? runtime->CurrentLocation() : nullptr;
}

int CurrentWave() {
    ::Runtime* runtime = ::Runtime::Instance();
    return runtime ? runtime->CurrentWave : 0;
}

}  // namespace

void InteractiveGroup::Reflect(engine::Fields& f) {
    f("locationIndex", locationIndex);
    f("index", index);
    f("templates", templates);
    f("firstLevel", firstLevel);
    f("secondLevel", secondLevel);
    f("thirdLevel", thirdLevel);
    // The checks run only while reading and after the fields above are in, because they compare
    // the lists with each other and with the templates.
    engine::ReadContext* ctx = f.reading();
    if (!ctx) return;
    const struct {
        const char* name;
        const ListIds& list;
    } lists[] = {{"firstLevel", firstLevel}, {"secondLevel", secondLevel}, {"thirdLevel", thirdLevel}};
    for (const auto& [name, list] : lists) {
        if (list.ids.size() != list.positions.size())
            ctx->FailAt(name, engine::Format("{0} spots but {1} template indices", list.positions.size(),
                                             list.ids.size()));
        // Rotations may be left out altogether; CreateTossable then leaves the made prop's
        // rotation alone.
        if (!list.rotations.empty() && list.rotations.size() != list.positions.size())
            ctx->FailAt(name, engine::Format("{0} spots but {1} rotations", list.positions.size(),
                                             list.rotations.size()));
        // With 3 templates the indices 0 to 2 pass and 3 is refused. CreateTossable indexes the
        // templates with these numbers.
        for (size_t i = 0; i < list.ids.size(); ++i)
            if (list.ids[i] < 0 || list.ids[i] >= static_cast<int>(templates.size()))
                ctx->FailAt(engine::Format("{0}.ids[{1}]", name, i),
                            engine::Format("template index {0} lies outside the {1} templates", list.ids[i],
                                           templates.size()));
    }
}

int InteractiveGroup::InventoryTossableLevel() {
    return Inventory::Instance()
        ->laboratoryStatus.Value()
        .GetItem(Orvik::Data::LaboratoryItemData::ItemID::TOSSABLES)
        ._level();
}

InteractiveGroup::ListIds* InteractiveGroup::ActiveList() {
    switch (InventoryTossableLevel()) {
        case 1:
            return &firstLevel;
        case 2:
            return &secondLevel;
        case 3:
            return &thirdLevel;
        default:
            return nullptr;
    }
}

void InteractiveGroup::Awake() {
    tossables.clear();
    ListIds* list = ActiveList();
    if (!list) return;
    const size_t count = list->positions.size();
    destroyedOnWave.assign(count, 0);
    // One slot and one world position per spot, so that a refused spot keeps its place.
    tossables.assign(count, nullptr);
    list->worldPositions.clear();
    const engine::Vector3 origin = transform()->position();
    for (size_t i = 0; i < count; ++i) list->worldPositions.push_back(origin + list->positions[i]);
    for (size_t i = 0; i < count; ++i) CreateTossable(static_cast<int>(i));
}

// With no hard level, location or box to measure against, the answer is true and placement goes
// on. Otherwise x is compared in the group's local space: a box at local x 4 with a radius of 3
// refuses spots from 1 to 7, both ends included.
bool InteractiveGroup::CheckIsHard(engine::Vector3 position) {
    ::Runtime* runtime = ::Runtime::Instance();
    const Orvik::Data::LevelScript* level = runtime ? runtime->LevelData() : nullptr;
    if (!level || !level->IsHard) return true;
    Orvik::RuntimeFlow::Location* location = CurrentLevel();
    if (!location) return true;
    BoosterBox* box = location->boosterBox.get();
    if (!box) box = location->CreateBoosterBox();
    if (!box) return true;
    const engine::Vector3 local = transform()->InverseTransformPoint(box->transform()->position());
    return std::abs(position.x - local.x) > Orvik::Data::DB::Instance()->sharedGameData()->tossableRadius;
}

bool InteractiveGroup::CreateTossable(int i) {
    ListIds* list = ActiveList();
    if (!list) return true;
    if (i < 0 || i >= static_cast<int>(list->positions.size())) return false;
    const size_t k = static_cast<size_t>(i);
    // The mark is set before the refusals below, so a refused spot keeps -1, which is under wave 0
    // and later ones, and Update may try it again.
    if (k < destroyedOnWave.size()) destroyedOnWave[k] = -1;
    const engine::Vector3 p = list->positions[k];
    if (!CheckIsHard(p)) return false;
    // Only spots of the first list are tested against raised spans of the street; those of the
    // other two lists skip this.
    if (list == &firstLevel) {
        // The street's spans are in world x.
        Orvik::RuntimeFlow::Location* location = CurrentLevel();
        const World* street = location ? location->World() : nullptr;
        const float x = transform()->TransformPoint(p).x;
        if (street)
            if (auto span = street->GetVerticalDomain(x); span && span->height > 0) return false;
    }
    engine::GameObject* objectTemplate = templates.at(static_cast<size_t>(list->ids[k])).get();
    if (!objectTemplate) return false;
    engine::GameObject* made = engine::Instantiate(objectTemplate, transform());
    made->transform()->SetLocalPosition(p);
    if (k < list->rotations.size()) made->transform()->SetRotation(list->rotations[k]);
    TossableObject* prop = made->GetComponent<TossableObject>();
    if (k < tossables.size())
        tossables[k] = prop;
    else
        tossables.emplace_back(prop);
    return true;
}

void InteractiveGroup::RemoveTossable(TossableObject* what) {
    if (!what) return;
    for (size_t k = 0; k < tossables.size(); ++k) {
        if (tossables[k].get() != what) continue;
        // The stamp keeps the spot empty for the rest of this wave.
        if (k < destroyedOnWave.size()) destroyedOnWave[k] = CurrentWave();
        tossables[k] = nullptr;
        return;
    }
}

void InteractiveGroup::ReconstructLists() {
    engine::Log::Error("InteractiveGroup_ReconstructList");
    ListIds* list = ActiveList();
    if (!list) return;
    list->worldPositions.clear();
    const engine::Vector3 origin = transform()->position();
    // Stops at the shorter of slots and spots, so no position is read past the list's end. Update
    // skips a slot left without a world position.
    for (size_t k = 0; k < tossables.size() && k < list->positions.size(); ++k)
        list->worldPositions.push_back(origin + list->positions[k]);
}

void InteractiveGroup::Update() {
    ListIds* list = ActiveList();
    if (!list) return;
    // The active list follows the saved level, so it can change after Awake to one whose world
    // positions do not match the slots in number.
    if (list->worldPositions.size() != tossables.size()) ReconstructLists();
    Orvik::RuntimeFlow::Location* location = CurrentLevel();
    const Orvik::RuntimeFlow::Character* hero = location ? location->Character() : nullptr;
    if (!hero) return;
    const float heroX = hero->transform()->position().x;
    const int wave = CurrentWave();
    for (size_t k = 0; k < tossables.size(); ++k) {
        if (tossables[k] || k >= destroyedOnWave.size() || k >= list->worldPositions.size()) continue;
        // A prop removed in wave 3 waits until wave 4; a mark of -1 passes at once.
        if (destroyedOnWave[k] >= wave) continue;
        // With the spot at x 12, a hero at 20 is 8 away and the prop is made; at 19 the distance
        // is 7 and it waits.
        if (std::abs(heroX - list->worldPositions[k].x) > kRespawnDistance)
            CreateTossable(static_cast<int>(k));
    }
}
