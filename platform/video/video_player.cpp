/*
 * Plays a clip as a set of flags and two clocks that Update moves on. Prepare starts a countdown
 * and Update ends it; a Play that came too early is remembered and carried out at that point.
 * Awake enters each player in a shared list, which ShowingOn searches by target texture.
 */
#include "platform/video/video_player.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/statics.h"
#include "engine/core/time.h"

namespace platform {
namespace {

std::vector<engine::Ref<VideoPlayer>>& Players() {
    static std::vector<engine::Ref<VideoPlayer>> players;
    static engine::StaticReset reset{[] { players.clear(); }};
    return players;
}

}  // namespace

void VideoPlayer::Reflect(engine::Fields& f) {
    f("clip", clip_);
    f("prepareSeconds", prepareSeconds);
}

void VideoPlayer::Awake() {
    auto& players = Players();
    // Drops references that have gone empty, so the list does not grow with dead players.
    std::erase_if(players, [](const engine::Ref<VideoPlayer>& p) { return !p; });
    players.emplace_back(this);
}

void VideoPlayer::SetClip(std::string clip) {
    if (clip == clip_) return;
    clip_ = std::move(clip);
    preparing_ = prepared_ = playWhenPrepared_ = playing_ = paused_ = started_ = false;
    time_ = 0;
}

void VideoPlayer::Prepare() {
    if (prepared_ || preparing_ || clip_.empty()) return;
    preparing_ = true;
    prepareLeft_ = prepareSeconds;
}

void VideoPlayer::Play() {
    if (!prepared_) {
        playWhenPrepared_ = true;
        Prepare();
        return;
    }
    playing_ = started_ = true;
    paused_ = false;
}

void VideoPlayer::Pause() {
    playWhenPrepared_ = false;
    playing_ = false;
    paused_ = true;
}

void VideoPlayer::Stop() {
    playWhenPrepared_ = playing_ = paused_ = started_ = false;
    time_ = 0;
}

void VideoPlayer::Update() {
    const float dt = engine::Time::unscaledDeltaTime();
    if (playing_) time_ += dt;
    if (!preparing_) return;
    prepareLeft_ -= dt;
    // The small tolerance keeps float rounding from costing an extra frame.
    if (prepareLeft_ > 1e-6f) return;
    preparing_ = false;
    prepared_ = true;
    // prepared_ is already true, so Play starts at once instead of preparing again. The clip's
    // time first moves in the next Update.
    if (std::exchange(playWhenPrepared_, false)) Play();
}

VideoPlayer* VideoPlayer::ShowingOn(const engine::Object* texture) {
    if (!texture) return nullptr;
    for (const auto& ref : Players())
        if (VideoPlayer* player = ref.get();
            player && player->started_ && player->targetTexture_.get() == texture)
            return player;
    return nullptr;
}

}  // namespace platform
