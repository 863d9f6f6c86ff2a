/*
 * Runs a room where tokens buy item levels and a hero model plays an idle for each built item in
 * turn. Show swaps the level's objects for the room, ShowUI builds the items and then opens the
 * menu, and Hide reverses the swap. The saved laboratory status decides what is built:
 * CreateSection turns a level into a model, and InvestToken raises the level. Update drives the
 * idles through animIndex, _timer and _animating, which Show and SelectAnimation also change. Show
 * should come before ShowUI, because button positions are projected through the camera that Show
 * places.
 */
#include "game/meta/herobase/laboratory.h"

#include <utility>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/assets/field_context.h"
#include "engine/assets/instantiate.h"
#include "engine/core/format.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "game/combat/character.h"
#include "game/combat/character_hero_base.h"
#include "game/combat/ragdoll.h"
#include "game/combat/weapon_stick_hider.h"
#include "game/core/runtime.h"
#include "game/core/utility/waiters.h"
#include "game/data/db.h"
#include "game/enemies/enemy.h"
#include "game/flow/eye.h"
#include "game/flow/location.h"
#include "game/meta/herobase/screen_laboratory.h"
#include "game/save/inventory.h"
#include "game/services/analytics_aggregator.h"
#include "game/ui/ui_manager.h"

using Orvik::Data::DB;
using Orvik::UI::Composition;
using Orvik::UI::UIManager;

namespace {

Orvik::Data::TableLaboratory& Table() {
    return *DB::Instance()->laboratory();
}

inventory_records::LaboratoryStatus& Status() {
    return Inventory::Instance()->laboratoryStatus.Value();
}

// Item ids double as indices from 0, which is why CheckData insists that the table's records stand
// in id order.
Laboratory::ItemID IdAt(int index) {
    return static_cast<Laboratory::ItemID>(index);
}

// The prop the hero model holds during an item's idle; TOSSABLES has none.
engine::Animator* PropOf(const CharacterHeroBase& hero, Laboratory::ItemID item) {
    switch (item) {
        case Laboratory::ItemID::HEARTS:
            return hero.TabletAnimator.get();
        case Laboratory::ItemID::BERSERK:
            return hero.TinCanAnimator.get();
        case Laboratory::ItemID::WEAPONS:
            return hero.StickAnimator.get();
        default:
            return nullptr;
    }
}

// The running level's objects: the direct children of the Runtime object. A copy, since
// switching one on or off may change what hangs below the level.
std::vector<engine::Ref<engine::Transform>> LevelObjects() {
    std::vector<engine::Ref<engine::Transform>> children;
    if (::Runtime* runtime = ::Runtime::Instance()) {
        engine::Transform* level = runtime->transform();
        for (size_t i = 0; i < level->childCount(); ++i) children.emplace_back(level->GetChild(i));
    }
    // Without a running level the list is empty, so the loops over it do nothing.
    return children;
}

void SetObjectActive(engine::Component* component, bool active) {
    if (component) component->gameObject()->SetActive(active);
}

}  // namespace

void Laboratory::Reflect(engine::Fields& f) {
    f("_characterPfb", _characterPfb);
    f("_fieldOfView", _fieldOfView);
    f("_showUIDelay", _showUIDelay);
    f("_cameraPoint", _cameraPoint);
    f("_laboratoryRoom", _laboratoryRoom);
    f("_itemsSettings", _itemsSettings);
    f("_tokenRoot", _tokenRoot);
    f("characterDissolveDuration", characterDissolveDuration);
    f("tokenCamera", tokenCamera);
    f("standardFoV", standardFoV);
    // The data check belongs to reading alone; in other uses of Reflect f.reading() gives no
    // context and it is skipped.
    if (engine::ReadContext* ctx = f.reading()) CheckData(*ctx);
}

// Reports broken data while loading instead of at first use. The first part compares the table
// with _itemsSettings, and the second waits for the hero prefab and looks up each idle clip in its
// controller.
void Laboratory::CheckData(engine::ReadContext& ctx) {
    ctx.Defer([this, &ctx, at = ctx.Path()] {
        const auto& items = Table().Items();
        const std::string table = "tables/laboratory.json";
        for (size_t i = 0; i < items.size(); ++i) {
            const ItemID id = items[i].itemId;
            if (id != IdAt(static_cast<int>(i)))
                ctx.FailAt(at, engine::Format("{0}: the record at {1} is {2}; the records stand in id order",
                                              table, i, id));
            // Settings throws for an item without an entry, so the gap is reported here by name.
            if (!_itemsSettings.count(id))
                ctx.FailAt(at + "._itemsSettings", engine::Format("{0} has no entry", id));
            // Entry 0 of the progression is level 0 and needs no stick, hence the minus one. The
            // size is cast to int before the subtraction, so an empty progression gives -1 and not
            // a huge unsigned number.
            if (id == ItemID::WEAPONS && static_cast<int>(items[i].progression.size()) - 1 > kStickCount)
                ctx.FailAt(
                    at, engine::Format("{0}: WEAPONS has {1} levels above 0; the hero model holds {2} sticks",
                                       table, items[i].progression.size() - 1, kStickCount));
        }
        if (!_characterPfb) {
            // An empty table needs no hero model, so a missing prefab is an error only when there
            // are items.
            if (!items.empty())
                ctx.FailAt(at + "._characterPfb", "gives the hero model no animator controller");
            return;
        }
        // Copied: the check may run long after this read, on a copy of the component.
        std::vector<std::pair<ItemID, std::string>> clips;
        for (const auto& [id, settings] : _itemsSettings) clips.emplace_back(id, settings._idleAnimClipName);
        _characterPfb.OnLoad([clips = std::move(clips), needed = !items.empty(), file = ctx.file(),
                              at](CharacterHeroBase& hero) {
            const engine::Animator* animator = hero.Animator();
            const engine::AnimatorController* controller =
                animator ? animator->runtimeAnimatorController() : nullptr;
            // The callback builds its own context from the copied file name, so it doesn't depend
            // on the first context still existing.
            const engine::ReadContext where(file);
            if (!controller) {
                if (needed)
                    where.FailAt(at + "._characterPfb", "gives the hero model no animator controller");
                return;
            }
            for (const auto& [id, clip] : clips)
                if (!controller->FindClip(clip))
                    where.FailAt(
                        at + "._itemsSettings",
                        engine::Format("{0}: the hero model's controller has no clip \"{1}\"", id, clip));
        });
    });
}

// --- the rules --------------------------------------------------------------------------------

bool Laboratory::UnlockAvailable(ItemID item) {
    // An item is available when every term of every group that lists it is met; an item in no
    // group is available from the start. With terms HEARTS 1 and BERSERK 2, levels 1 and 1 give
    // false, and raising BERSERK to 2 gives true.
    auto& status = Status();
    for (const Orvik::Data::LaboratoryGroup& group : Table().itemGroups) {
        if (!group.items.count(item)) continue;
        for (const auto& [termItem, level] : group.terms)
            if (status.GetItem(termItem).level < level) return false;
    }
    return true;
}

bool Laboratory::InvestToken(ItemID item) {
    // Both refusals come before anything is changed, so a false from here costs no token. False is
    // also the answer for a token that was taken but didn't complete a level.
    if (!UIManager::Instance()->inputAllowed) return false;
    Inventory* inventory = Inventory::Instance();
    if (inventory->Tokens.Value() < 1) return false;
    inventory->Tokens.SetValue(inventory->Tokens.Value() - 1);
    auto& status = inventory->laboratoryStatus.Value();
    auto& itemStatus = status.GetItem(item);
    const int price = Table().GetCurrentLevelItemData(item, itemStatus.level).tokensToUnlock;
    // The token being paid counts towards the price. With a price of 3 and 2 already invested, 2 +
    // 1 >= 3 raises the level and the count restarts at 0; with 1 invested the count only becomes
    // 2.
    const bool levelled = itemStatus._tokensInvested + 1 >= price;
    if (levelled) {
        itemStatus.Set_level(itemStatus.level + 1);
        itemStatus._tokensInvested = 0;
        // Sent after Set_level, so the event carries the new level and a sum that includes it.
        Orvik::Analytics::AnalyticsAggregator::Instance()->SendHeroBaseRoomUpgradeItemEvent(
            Orvik::Analytics::RoomType::lab, item, itemStatus.level, status.GetSumItemLevel());
    } else {
        ++itemStatus._tokensInvested;
    }
    // The status was changed in place through a reference, so it is saved explicitly, on both
    // branches.
    inventory->laboratoryStatus.Save();
    return levelled;
}

// Asking also uses up the answer: the flag is set on every call, so a second call returns false.
// Call it once per decision.
bool Laboratory::IsFirstTime() {
    const bool first = engine::Prefs::GetInt(kFirstTimeKey, 0) == 0;
    engine::Prefs::SetInt(kFirstTimeKey, 1);
    return first;
}

engine::Vector3 Laboratory::WorldPosToCanvasPos(engine::Vector3 world) {
    engine::Camera* camera = Eye::Instance()->Camera();
    engine::RectTransform* canvas = UIManager::Instance()->canvasTransform.get();
    // Without a camera or a canvas the result is the canvas origin, which callers can't tell from
    // a real position.
    if (!camera || !canvas) return {0, 0, 0};
    const engine::Vector3 screen = camera->WorldToScreenPoint(world);
    const engine::Canvas* root = engine::Canvas::Of(*canvas->gameObject());
    engine::Vector2 local{0, 0};
    // Goes from world to screen pixels and then into the canvas's local space. The result holds
    // for the camera's present position and field of view, so it has to be computed again after
    // either changes.
    engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
        *canvas, {screen.x, screen.y}, root ? root->eventCamera() : nullptr, local);
    return {local.x, local.y, 0};
}

// --- showing and hiding -----------------------------------------------------------------------

void Laboratory::Show() {
    _shown = true;
    if (CharacterHeroBase* hero = _labCharacter.get()) {
        hero->gameObject()->SetActive(true);
        hero->transform()->SetPosition({0, 0, 0});
        // Clearing the timer and _animating makes the next Update start the idle of the current
        // animIndex from its beginning.
        _timer = 0;
        _animating = false;
    }
    for (const auto& child : LevelObjects())
        if (engine::Transform* t = child.get()) t->gameObject()->SetActive(false);
    // Switched on after the loop, so the room ends up active even if it is itself one of the
    // level's children.
    SetObjectActive(_laboratoryRoom.get(), true);
    Eye* eye = Eye::Instance();
    eye->SetEnabled(false);
    if (engine::Transform* point = _cameraPoint.get())
        if (engine::Camera* camera = eye->Camera())
            camera->transform()->SetPositionAndRotation(point->position(), point->rotation());
    // Hide sets standardFoV again, so both values have to be maintained together.
    if (engine::Camera* camera = eye->Camera()) camera->SetFieldOfView(_fieldOfView);
}

void Laboratory::ShowUI() {
    UIManager* manager = UIManager::Instance();
    manager->GoToComposition(Composition::NONE);
    manager->HideFade();
    // The waits and the room's animation can outlast this object. The callbacks therefore hold a
    // reference and test it each time instead of capturing this.
    const engine::Ref<Laboratory> self(this);
    auto showBase = [] { UIManager::Instance()->GoToComposition(Composition::META_LABORATORY); };
    // The first visit waits 1.2 s, plays the room's appearance, builds the items when that ends
    // and opens the menu after _showUIDelay. Later visits show the room at once, build immediately
    // and open the menu after 0.1 s.
    if (IsFirstTime()) {
        Waiters::Wait(*this, 1.2f, [self, showBase] {
            Laboratory* lab = self.get();
            if (!lab) return;
            auto built = [self, showBase] {
                Laboratory* lab = self.get();
                if (!lab) return;
                lab->CreateRoomItems();
                Waiters::Wait(*lab, lab->_showUIDelay, showBase);
            };
            // Without a room object there is no animation to wait for, so the next step is called
            // directly and the menu still opens.
            if (LaboratoryItem* room = lab->_laboratoryRoom.get())
                room->Show(built);
            else
                built();
        });
        return;
    }
    if (LaboratoryItem* room = _laboratoryRoom.get()) room->ShowInstant();
    CreateRoomItems();
    Waiters::Wait(*this, 0.1f, showBase);
}

void Laboratory::Hide() {
    _shown = false;
    SetObjectActive(_labCharacter.get(), false);
    ::Runtime* runtime = ::Runtime::Instance();
    Orvik::RuntimeFlow::Location* location = runtime ? runtime->CurrentLocation() : nullptr;
    for (const auto& child : LevelObjects()) {
        engine::Transform* t = child.get();
        if (!t) continue;
        t->gameObject()->SetActive(true);
        auto* enemy = t->gameObject()->GetComponent<Orvik::RuntimeFlow::Enemy>();
        if (!enemy || !location) continue;
        auto& enemies = location->Enemies();
        // An enemy that was never listed left nothing to come back to: list it once.
        bool listed = false;
        for (const auto& ref : enemies) listed = listed || ref.get() == enemy;
        if (!listed) enemies.emplace_back(enemy);
    }
    // The items' models live only while the room shows; CreateRoomItems makes them again from the
    // saved levels.
    for (auto& [id, section] : _sections)
        if (LaboratoryItem* model = section.get()) engine::Destroy(model->gameObject());
    SetObjectActive(_laboratoryRoom.get(), false);
    Eye* eye = Eye::Instance();
    eye->SetEnabled(true);
    // The level's hero is looked up through the location, so without a running level the camera is
    // simply not refocused.
    if (Orvik::RuntimeFlow::Character* hero = location ? location->Character() : nullptr)
        if (Eye::FocusTweener* focus = eye->Focus(hero->transform())) focus->Play(1);
    if (engine::Camera* camera = eye->Camera()) camera->SetFieldOfView(standardFoV);
    SetObjectActive(tokenCamera.get(), false);
}

// --- the room's items -------------------------------------------------------------------------

const Laboratory::LaboratoryItemSettings& Laboratory::Settings(ItemID item) const {
    // Throws instead of returning a default, since callers use the points and clip names straight
    // away.
    const auto found = _itemsSettings.find(item);
    if (found == _itemsSettings.end())
        throw engine::Exception(engine::Format("Laboratory: no _itemsSettings entry for {0}", item));
    return found->second;
}

bool Laboratory::IsBuilt(ItemID item) const {
    return Status().GetItem(item).level > 0;
}

int Laboratory::BuiltCount() const {
    return Status().GetItemsCount();
}

engine::GameObject* Laboratory::Stick(int level) const {
    const CharacterHeroBase* hero = _labCharacter.get();
    engine::Animator* stick = hero ? hero->StickAnimator.get() : nullptr;
    // The sticks hang under the first child of the stick animator's object. Levels count from 1
    // and children from 0, so level 3 is child 2; level 0 or one beyond the last stick gives null.
    if (!stick || stick->transform()->childCount() == 0) return nullptr;
    engine::Transform* sticks = stick->transform()->GetChild(0);
    if (level < 1 || level > static_cast<int>(sticks->childCount())) return nullptr;
    return sticks->GetChild(level - 1)->gameObject();
}

// Instantiates the model for the item's saved level under its item point and records it in
// _sections. It overwrites the entry without removing the old model, so callers fetch the previous
// one first. Null, with the entry untouched, for level 0 or a level without a template.
LaboratoryItem* Laboratory::CreateSection(ItemID item) {
    const int level = Status().GetItem(item).level;
    if (level <= 0) return nullptr;
    const auto& entry = Table().GetCurrentLevelItemData(item, level);
    engine::GameObject* model = entry.template_.get();
    if (!model) return nullptr;
    engine::GameObject* made = engine::Instantiate(model, Settings(item)._itemPoint.get());
    auto* section = made->GetComponent<LaboratoryItem>();
    // A template without a LaboratoryItem gets one here, so every model can be shown and hidden in
    // the same way.
    if (!section) section = made->AddComponent<LaboratoryItem>();
    _sections[item] = section;
    // The stick belongs to the hero model and not to the section. Adding its renderer to the
    // section's list lets it be treated together with the weapon model; CreateCharacter left it
    // fully dissolved.
    if (item == ItemID::WEAPONS)
        if (engine::GameObject* stick = Stick(level))
            if (auto* r = stick->GetComponentInChildren<engine::Renderer>(true))
                section->renderers.emplace_back(r);
    return section;
}

void Laboratory::PlaceButtons(ItemID item) {
    auto* screen = UIManager::Instance()->GetScreen<Orvik::UI::ScreenLaboratory>();
    if (!screen) return;
    const engine::Transform* point = Settings(item)._buttonPoint.get();
    // An item without a button point uses the laboratory's own position.
    screen->SetItemUIPos(item, WorldPosToCanvasPos(point ? point->position() : transform()->position()));
}

void Laboratory::CreateRoomItems() {
    // The hero has to exist before the sections, because CreateSection takes the WEAPONS stick
    // from it.
    if (!_labCharacter) CreateCharacter({0, 0, 0});
    bool anyBuilt = false;
    for (const auto& itemStatus : Status()._itemStatuses) {
        const ItemID item = itemStatus._itemId;
        if (itemStatus.level > 0) {
            // Taken before CreateSection replaces the entry. A model left from an earlier build is
            // then destroyed without a hide animation, as the whole room is being set up.
            const engine::Ref<LaboratoryItem> previous = _sections[item];
            LaboratoryItem* made = CreateSection(item);
            if (LaboratoryItem* old = previous.get(); old && old != made) engine::Destroy(old->gameObject());
            if (made) made->Show();
            PlaceButtons(item);
            anyBuilt = true;
        } else if (UnlockAvailable(item)) {
            PlaceButtons(item);
        }
    }
    // The hero shows only when something is built, since each idle belongs to a built item. Update
    // does nothing while the hero is inactive.
    SetObjectActive(_labCharacter.get(), anyBuilt);
    SelectAnimation();
}

void Laboratory::CreateCharacter(engine::Vector3 position) {
    CharacterHeroBase* prefab = _characterPfb.get();
    if (!prefab) return;
    CharacterHeroBase* hero = engine::Instantiate(prefab, transform());
    hero->transform()->SetPosition(position);
    hero->gameObject()->SetName("Character (Lab)");
    // Has to be set before the loop below, because Stick reads the hero from _labCharacter.
    _labCharacter = hero;
    // Fully dissolved until the WEAPONS model brings one in.
    for (int level = 1; level <= kStickCount; ++level)
        if (engine::GameObject* stick = Stick(level))
            for (engine::Renderer* r : stick->GetComponentsInChildren<engine::Renderer>(true))
                LaboratoryItem::SetDissolve(r, 1);
}

// Brings one item up to its saved level after a change, with a transition from the old model to
// the new one.
void Laboratory::UpdateRoomItem(ItemID item) {
    if (!_labCharacter) CreateCharacter({0, 0, 0});
    SetObjectActive(_labCharacter.get(), _shown);
    const engine::Ref<LaboratoryItem> previous = _sections[item];
    LaboratoryItem* made = CreateSection(item);
    if (made && item == ItemID::WEAPONS)
        if (auto* hider = made->GetComponentInChildren<WeaponStickHider>(true))
            hider->SetActiveWeapon(animIndex != static_cast<int>(ItemID::WEAPONS));
    const engine::Ref<LaboratoryItem> next(made);
    // The new model already exists while the old one hides; its Show waits for that to end. Both
    // are held by reference, so the callback copes if either has been destroyed meanwhile. A first
    // level has no old model and shows at once.
    if (LaboratoryItem* old = previous.get(); old && old != made) {
        old->Hide([previous, next] {
            if (LaboratoryItem* gone = previous.get()) engine::Destroy(gone->gameObject());
            if (LaboratoryItem* shown = next.get()) shown->Show();
        });
    } else if (made) {
        made->Show();
    }
    PlaceButtons(item);
    // The new level may have met another item's terms, so the buttons of every available item are
    // placed again.
    for (const auto& itemStatus : Status()._itemStatuses)
        if (UnlockAvailable(itemStatus._itemId)) PlaceButtons(itemStatus._itemId);
    SelectAnimation();
}

// --- the idle routine -------------------------------------------------------------------------

void Laboratory::SelectAnimation() {
    // Moves only the index. An idle that is already running goes on, because Update calls
    // StartIdle only while _animating is false.
    if (BuiltCount() >= 1) GetNewItemIndexForIdleAnim();
}

int Laboratory::GetNewItemIndexForIdleAnim() {
    const int count = static_cast<int>(_itemsSettings.size());
    // With nothing built the search below would never end, so the index is returned unchanged.
    if (count == 0 || BuiltCount() == 0) return animIndex;
    do {
        // Steps forward with a wrap until it meets a built item. With 4 entries, index 2 and items
        // 0 and 2 built, it passes 3, wraps to 0 and stops there. With a single built item it
        // comes back to that one.
        animIndex = animIndex + 1 >= count ? 0 : animIndex + 1;
    } while (!IsBuilt(IdAt(animIndex)));
    return animIndex;
}

void Laboratory::StartIdle() {
    // Not tested for null here: Update calls this only after checking the hero.
    CharacterHeroBase* hero = _labCharacter.get();
    const ItemID item = IdAt(animIndex);
    const LaboratoryItemSettings& settings = Settings(item);
    engine::Animator* animator = hero->Animator();
    const engine::AnimatorController* controller = animator ? animator->runtimeAnimatorController() : nullptr;
    const engine::AnimationClip* clip =
        controller ? controller->FindClip(settings._idleAnimClipName) : nullptr;
    // A missing clip counts as length 0, so the idle ends as soon as the timer has moved past 0.
    _animDuration = clip ? clip->length : 0;
    _animating = true;
    if (animator) {
        animator->SetSpeed(1);
        animator->Play(settings._idleAnimStateName, 0, 0);
    }
    engine::Transform* body = hero->transform();
    // Parented without keeping the world position and then zeroed, so the hero stands exactly on
    // the item's point.
    body->SetParent(settings._characterPoint.get(), false);
    body->SetLocalPosition({0, 0, 0});
    body->SetLocalRotation(engine::QuaternionIdentity);
    if (::Ragdoll* ragdoll = hero->Ragdoll())
        ragdoll->DissolveHeroBaseCharacter(0, characterDissolveDuration, *hero);
    // All props go off first, so the last idle's prop can't stay in the hero's hands; the one for
    // this item, if it has one, is switched on below.
    for (engine::Animator* prop :
         {hero->TabletAnimator.get(), hero->TinCanAnimator.get(), hero->StickAnimator.get()})
        SetObjectActive(prop, false);
    if (LaboratoryItem* weapons = _sections[ItemID::WEAPONS].get())
        if (auto* hider = weapons->GetComponentInChildren<WeaponStickHider>(true))
            hider->SetActiveWeapon(item != ItemID::WEAPONS);
    if (engine::Animator* prop = PropOf(*hero, item)) {
        SetObjectActive(prop, true);
        prop->SetSpeed(1);
        prop->Play(settings._idleAnimObjectStateName, 0, 0);
    }
}

void Laboratory::Update() {
    CharacterHeroBase* hero = _labCharacter.get();
    if (!hero || !hero->gameObject()->activeInHierarchy()) return;
    if (!_animating) StartIdle();
    const int built = BuiltCount();
    // Begins the dissolve early enough to finish with the clip. With a clip of 5 s and a dissolve
    // of 0.5 s it starts once the timer passes 4.5 s. The flag keeps it to one start per idle.
    // With a single built item the hero stays at its point, so there is no dissolve.
    if (!dissolving && _timer > _animDuration - characterDissolveDuration && built >= 2) {
        dissolving = true;
        if (::Ragdoll* ragdoll = hero->Ragdoll())
            ragdoll->DissolveHeroBaseCharacter(1, characterDissolveDuration, *hero);
    }
    // Past the clip's end the index moves on if there is another built item; otherwise the same
    // idle repeats. The next Update starts it, as _animating is now false.
    if (_timer > _animDuration) {
        if (built >= 2) GetNewItemIndexForIdleAnim();
        _animating = false;
        dissolving = false;
        _timer = 0;
        return;
    }
    ::Runtime* runtime = ::Runtime::Instance();
    // Uses the running level's frame time when there is one and the engine's otherwise.
    _timer += runtime ? runtime->DeltaTime() : engine::Time::deltaTime();
}

template class Singleton<Laboratory>;
