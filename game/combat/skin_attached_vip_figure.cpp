/*
 * Counts down in game time and, at zero, activates the next face and deactivates the others,
 * wrapping after the last.
 */
#include "game/combat/skin_attached_vip_figure.h"

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/core/runtime.h"

void SkinAttachedVipFigure::Reflect(engine::Fields& f) {
    f("faces", faces);
    f("timeToShow", timeToShow);
    f("time", time);
    f("idx", idx);
    if (engine::ReadContext* ctx = f.reading())
        if (timeToShow.size() < faces.size())
            ctx->Fail(
                engine::Format("{0} faces but only {1} times to show them", faces.size(), timeToShow.size()));
}

void SkinAttachedVipFigure::Update() {
    Runtime* runtime = Runtime::Instance();
    // Without a Runtime the engine's own frame time is used.
    time -= runtime ? runtime->DeltaTime() : static_cast<float>(engine::Time::deltaTime());
    if (time > 0 || faces.empty()) return;
    idx = (idx + 1) % static_cast<int>(faces.size());
    for (size_t i = 0; i < faces.size(); ++i)
        if (engine::MeshRenderer* face = faces[i].get())
            face->gameObject()->SetActive(static_cast<int>(i) == idx);
    // The new time replaces the remainder, so any overshoot is dropped; a face without a time is
    // shown for one frame.
    time = idx < static_cast<int>(timeToShow.size()) ? timeToShow[idx] : 0;
}
