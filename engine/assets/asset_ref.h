#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/assets/fields.h"
#include "engine/core/exception.h"
#include "engine/core/ref.h"

namespace engine {

// A reference to an asset or template ("@path") that loads it on first use, for data that names
// many files a start never reads (a table naming every enemy's template). The file's presence is
// checked where the reference is read; what the file holds, whether it is a T, and the checks of
// the record that names it (OnLoad) wait for the first get(), and fail there with the messages a
// load at once gives. An asset already loaded is taken at once. While Assets::CheckAll runs,
// references load as they are read, so the whole-tree check still finds every fault.
template <class T>
class AssetRef {
public:
    AssetRef() = default;
    AssetRef(std::nullptr_t) {}
    AssetRef(T* p) : ref_(p) {}
    AssetRef(const Ref<T>& r) : ref_(r) {}

    // The asset, loaded and checked on the first call; null when unset or removed. Throws
    // engine::Exception naming the file and the field when it is broken, not a T or refused by
    // OnLoad, and again on every later call.
    T* get() const;
    T* operator->() const {
        T* p = get();
        if (!p) throw Exception("reference to a destroyed or missing object");
        return p;
    }
    T& operator*() const { return *operator->(); }
    // Whether it names an asset; loads nothing.
    explicit operator bool() const { return pending_ ? true : static_cast<bool>(ref_); }
    operator Ref<T>() const { return Ref<T>(get()); }

    // "templates/enemies/bandit" while not loaded; empty once loaded or when set from an object.
    const std::string& path() const;
    bool IsLoaded() const { return !pending_ || pending_->done; }

    // Runs `check` once, when the asset loads through this reference or a copy of it (at once when
    // it already has); a throw refuses the asset for this reference and its copies.
    void OnLoad(std::function<void(T&)> check);

private:
    template <class>
    friend struct detail::Codec;

    struct Pending {
        std::string path;  // without the "@"
        std::string file;  // the file that names it and where, for messages
        std::string at;
        std::function<void(T&)> check;
        bool done = false;
        std::string error;  // the refusal, repeated on every later get()
        Ref<T> ref;
    };
    void Resolve() const;

    // Shared by copies: the first get() of any of them loads for all.
    std::shared_ptr<Pending> pending_;
    Ref<T> ref_;
};

namespace detail {

// Whether "@" references load as they are read (while the whole tree is checked).
bool LoadReferencesAtOnce();
// The loaded asset at the path, or null; never touches the disk.
Object* LoadedAsset(std::string_view path);
// Refuses a reference to a file that is not there, naming both.
void CheckAssetReference(std::string_view path, ReadContext& ctx);

template <class T>
struct Codec<AssetRef<T>> {
    static constexpr const char* kind = "reference";

    static void Read(JsonView v, AssetRef<T>& value, ReadContext& ctx) {
        value = nullptr;
        if (v.IsNull() || (v.IsString() && v.GetString().empty())) return;
        if (!v.IsString() || v.GetString()[0] != '@') ctx.Expected("an asset reference (\"@path\")", v);
        const std::string text = v.GetString();
        const std::string_view path = std::string_view(text).substr(1);
        if (LoadReferencesAtOnce() || LoadedAsset(path)) {
            Codec<Ref<T>>::Read(v, value.ref_, ctx);
            return;
        }
        CheckAssetReference(path, ctx);
        auto pending = std::make_shared<typename AssetRef<T>::Pending>();
        pending->path = std::string(path);
        pending->file = ctx.file();
        pending->at = ctx.Path();
        value.pending_ = std::move(pending);
    }
    static void Write(JsonWriter& w, const AssetRef<T>& value, WriteContext& ctx) {
        if (!value.IsLoaded()) {
            w.String("@" + value.pending_->path);
            return;
        }
        Codec<Ref<T>>::Write(w, Ref<T>(value.get()), ctx);
    }
    // Assets lie outside every copied tree: a copy shares the reference, loaded or not.
    static void Copy(AssetRef<T>& d, const AssetRef<T>& s, CopyContext&) { d = s; }
};

}  // namespace detail

template <class T>
T* AssetRef<T>::get() const {
    if (!pending_) return ref_.get();
    if (!pending_->done) Resolve();
    if (!pending_->error.empty()) throw Exception(pending_->error);
    return pending_->ref.get();
}

template <class T>
const std::string& AssetRef<T>::path() const {
    static const std::string none;
    return IsLoaded() ? none : pending_->path;
}

template <class T>
void AssetRef<T>::OnLoad(std::function<void(T&)> check) {
    if (!IsLoaded()) {
        pending_->check = std::move(check);
        return;
    }
    if (T* t = get()) check(*t);
}

template <class T>
void AssetRef<T>::Resolve() const {
    Pending& p = *pending_;
    p.done = true;
    try {
        ReadContext ctx(p.file);
        Object* o = detail::LoadAssetReference(p.path, ctx);
        T* t = detail::ConvertReference<T>(o);
        if (!t) detail::FailReferenceType("@" + p.path, o, typeid(T), ctx, p.at);
        if (p.check) p.check(*t);
        p.ref = Ref<T>(t);
    } catch (const std::exception& e) {
        p.error = e.what();
    }
}

}  // namespace engine
