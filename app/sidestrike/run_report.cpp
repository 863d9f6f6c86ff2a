#include "app/sidestrike/run_report.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <variant>

#include "engine/core/enum_names.h"
#include "engine/core/find.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/prefs_store.h"
#include "game/abilities/talent.h"
#include "game/combat/blow_counts.h"
#include "game/combat/character.h"
#include "game/core/runtime.h"
#include "game/data/level_script.h"
#include "game/enemies/enemy.h"
#include "game/flow/location.h"
#include "game/save/inventory.h"
#include "game/ui/composition.h"
#include "game/ui/ui_manager.h"

namespace sidestrike {
namespace {

using Orvik::UI::Composition;

class Fnv {
public:
    void Bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) value_ = (value_ ^ p[i]) * 1099511628211ull;
    }
    void Float(float f) {
        if (f == 0) f = 0;  // -0 and 0 are one state
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        Bytes(&bits, sizeof bits);
    }
    void Text(const std::string& s) {
        Bytes(s.data(), s.size());
        Bytes("", 1);
    }
    uint64_t value() const { return value_; }

private:
    uint64_t value_ = 1469598103934665603ull;
};

// The save's values that the play decides; clocks of the calendar (energy refills, play time)
// differ from run to run and stay out.
constexpr const char* kHashedKeys[] = {
    "COINS",          "KEYS",
    "TOKENS",         "GEMS",
    "TALENTS",        "COMPLETION",
    "FTUE_STATE",     "ABILITIES",
    "SUPERPOWERS",    "SELECTED_SUPERPOWER",
    "SELECTED_SKINS", "SKINS_STATUS",
    "OPENED_ENEMIES", "LABORATORY_STATUS",
};

std::optional<float> HeroHealthFraction(Runtime& runtime) {
    // The running level's hero: a walk of the scene for it each frame would slow the run down.
    auto* location = runtime.CurrentLocation();
    auto* hero = location ? location->Character() : nullptr;
    if (!hero) return std::nullopt;
    const float max = hero->Health().Value();
    return max > 0 ? hero->Health().CurrentValue() / max : 0.0f;
}

std::vector<std::string> Loadout(Runtime& runtime) {
    std::vector<std::string> ids;
    auto* location = runtime.CurrentLocation();
    auto* hero = location ? location->Character() : nullptr;
    if (!hero) return ids;
    for (const auto& ability : hero->Abilities())
        if (!dynamic_cast<const Orvik::RuntimeFlow::Talent*>(ability.get()))
            ids.push_back(engine::EnumToString(ability->abilityID));
    return ids;
}

// Notes each superpower copy the hero holds that was not seen before.
void NoteSuperpowers(Runtime& runtime, std::vector<engine::Ref<Orvik::RuntimeFlow::Ability>>& seen,
                     std::vector<std::string>& ids) {
    auto* location = runtime.CurrentLocation();
    auto* hero = location ? location->Character() : nullptr;
    if (!hero) return;
    std::erase_if(seen, [](const auto& ref) { return !ref; });
    for (const auto& ability : hero->Abilities()) {
        if (!ability || !ability->IsSuperpower()) continue;
        if (std::any_of(seen.begin(), seen.end(),
                        [&](const auto& ref) { return ref.get() == ability.get(); }))
            continue;
        seen.emplace_back(ability.get());
        ids.push_back(engine::EnumToString(ability->abilityID));
    }
}

int SavedCompletion() {
    auto* inventory = Inventory::Instance();
    return inventory ? inventory->completion.Value().level : 0;
}

int SavedCoins() {
    auto* inventory = Inventory::Instance();
    return inventory ? inventory->Coins.Value() : 0;
}

std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// The names as the items of a JSON list, without the brackets.
std::string Names(const std::vector<std::string>& names) {
    std::string out;
    for (size_t k = 0; k < names.size(); ++k) out += (k ? ", \"" : "\"") + Escape(names[k]) + "\"";
    return out;
}

}  // namespace

namespace {

// The report is written beside its place and renamed over it at the end: a run that fails, or a
// write cut short, leaves an earlier report as it was.
std::string TemporaryName(const std::string& path) {
    return path + ".part";
}

std::string Reason() {
    return errno ? std::strerror(errno) : "unknown error";
}

}  // namespace

bool RunReport::CheckWritable(const std::string& path, std::string& error) {
    const std::string temporary = TemporaryName(path);
    errno = 0;
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "--report: cannot write " + path + " (" + temporary + ": " + Reason() + ")";
        return false;
    }
    out.close();
    std::error_code ec;
    std::filesystem::remove(temporary, ec);
    return true;
}

void RunReport::Observe() {
    // Found, not made: asking the service for itself would make one in the start-up scenes,
    // and the game scene's own would then wait there unset, its popups showing.
    auto* ui = engine::FindObjectOfType<Orvik::UI::UIManager>();
    auto* runtime = Runtime::Instance();
    const Composition shown = ui ? ui->CurrentComposition() : Composition::NONE;
    const bool fight = shown == Composition::GAME_HUD_MAIN || shown == Composition::GAME_HUD_FTUE;

    if (fight && !open_ && runtime && runtime->LevelData()) {
        runtime_ = runtime;
        open_ = true;
        startTime_ = engine::Time::time();
        Level level;
        const auto* data = runtime->LevelData();
        level.level = data->levelIndex + 1;
        level.location = data->location;
        for (const auto& wave : data->waves) level.enemies += wave.enemiesOnLevel;
        level.loadout = Loadout(*runtime);
        levels_.push_back(level);
        superpowersSeen_.clear();
        coinsAtStart_ = SavedCoins();
        landedAtStart_ = Orvik::RuntimeFlow::BlowCounts::landed;
        takenAtStart_ = Orvik::RuntimeFlow::BlowCounts::taken;
    }
    if (levels_.empty()) return;
    Level& level = levels_.back();
    if (open_ && runtime && runtime == runtime_.get()) {
        level.seconds = engine::Time::time() - startTime_;
        level.kills = runtime->KilledEnemiesAtLevel();
        // The level's end lets go of its hero: the last health seen stands.
        if (const auto health = HeroHealthFraction(*runtime)) level.heroHealth = *health;
        level.hits = Orvik::RuntimeFlow::BlowCounts::landed - landedAtStart_;
        level.hitsTaken = Orvik::RuntimeFlow::BlowCounts::taken - takenAtStart_;
        NoteSuperpowers(*runtime, superpowersSeen_, level.superpowers);
        if (shown == Composition::GAME_WIN_RESULT || shown == Composition::GAME_DEFEAT_RESULT) {
            level.result = shown == Composition::GAME_WIN_RESULT ? "win" : "lose";
            open_ = false;
        }
    } else if (open_) {
        // The level's scene went without a result screen.
        open_ = false;
    }
    // What the wallet gained: the street's coins as they reach the counter, then the win screen's
    // pay, which comes after the result shows; the level's scene going ends its account.
    if (runtime && runtime == runtime_.get()) level.coins = SavedCoins() - coinsAtStart_;
    // The win screen may book its part after the result shows: the last level keeps reading it.
    level.completion = SavedCompletion();
}

void RunReport::Finish(int64_t frames) {
    frames_ = frames;
    if (!levels_.empty()) levels_.back().completion = SavedCompletion();
    completion_ = SavedCompletion();
    hash_ = HashGame();
}

std::string RunReport::HashGame() {
    Fnv fnv;
    if (auto* hero = engine::FindObjectOfType<Orvik::RuntimeFlow::Character>()) {
        const auto p = hero->transform()->position();
        fnv.Float(p.x);
        fnv.Float(p.y);
        fnv.Float(p.z);
        fnv.Float(hero->Health().CurrentValue());
    }
    for (auto* enemy : engine::FindObjectsOfType<Orvik::RuntimeFlow::Enemy>()) {
        const auto p = enemy->Position();
        fnv.Float(p.x);
        fnv.Float(p.y);
        fnv.Float(p.z);
        fnv.Float(enemy->Health().CurrentValue());
        fnv.Bytes(enemy->IsDead() ? "d" : "a", 1);
    }
    if (auto* store = engine::Prefs::Store()) {
        for (const char* key : kHashedKeys) {
            fnv.Text(key);
            const auto value = store->Get(key);
            if (!value) continue;
            std::visit(
                [&](const auto& v) {
                    using V = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<V, std::string>)
                        fnv.Text(v);
                    else if constexpr (std::is_same_v<V, float>)
                        fnv.Float(v);
                    else
                        fnv.Bytes(&v, sizeof v);
                },
                *value);
        }
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(fnv.value()));
    return hex;
}

std::string RunReport::Json() const {
    std::string out = "{\"levels\": [";
    char buffer[512];
    for (size_t i = 0; i < levels_.size(); ++i) {
        const Level& l = levels_[i];
        std::snprintf(
            buffer, sizeof buffer,
            "%s{\"level\": %d, \"location\": %d, \"result\": \"%s\", \"seconds\": %.2f, \"enemies\": %d, "
            "\"kills\": %d, \"heroHealth\": %.3f, \"coins\": %d, \"completion\": %d, \"hits\": %d, "
            "\"hitsTaken\": %d, \"loadout\": [",
            i ? ", " : "", l.level, l.location, Escape(l.result).c_str(), l.seconds, l.enemies, l.kills,
            static_cast<double>(l.heroHealth), l.coins, l.completion, l.hits, l.hitsTaken);
        out += buffer;
        out += Names(l.loadout) + "], \"superpowers\": [" + Names(l.superpowers) + "]}";
    }
    std::snprintf(buffer, sizeof buffer, "], \"frames\": %lld, \"hash\": \"%s\", \"completion\": %d}\n",
                  static_cast<long long>(frames_), hash_.c_str(), completion_);
    return out + buffer;
}

bool RunReport::Write(const std::string& path, std::string& error) const {
    const std::string temporary = TemporaryName(path);
    errno = 0;
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << Json();
    out.close();
    std::error_code ec;
    if (!out) {
        error = "--report: cannot write " + path + " (" + temporary + ": " + Reason() + ")";
        std::filesystem::remove(temporary, ec);
        return false;
    }
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        error = "--report: cannot write " + path + ": " + ec.message();
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace sidestrike
