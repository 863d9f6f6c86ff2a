#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/data_asset.h"
#include "engine/assets/fields.h"
#include "engine/core/exception.h"
#include "engine/core/guard.h"

namespace engine {

class GameObject;
class JsonDocument;

// The asset database: every JSON file under the asset root, by its path without extension
// ("tables/enemies", "templates/bandit", "resources/Services/[DB]"). A file says what it is in
// its top-level "type": "GameObject" for an object template, "Scene" for a scene, or the
// registered name of a DataAsset type (assets/README.md).
//
// The database is process-wide, not per Application: each file is read once per process, and
// scene loads and new Applications never reload it. Data assets are plain objects it owns.
// A template becomes a dormant object tree (its prefab): built once, never woken, in no scene,
// owned here too, so that a Ref to an asset or to a template's object stays valid across
// Applications; Instantiate copies it into the running world. Building a template needs an
// Application (objects are made by the engine core); plain data assets do not. Reset drops
// everything, for tests that change assets or switch roots.
class Assets {
public:
    // The folder asset paths are relative to. By default the "assets" folder next to the
    // executable when there is one, else the fallback root (see SetFallbackRoot), else the missing
    // folder beside the executable, where nothing loads ("assets" in the working folder when the
    // executable cannot be found). Setting it resets.
    static void SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& Root();
    // Where the assets are when none lie next to the executable: a program run from its build
    // tree names its source tree's. The engine knows no source tree of its own. With `buildTree`
    // the fallback holds only while the executable lies inside that folder: a copy elsewhere must
    // bring its own data, or it would quietly run on the build machine's files.
    static void SetFallbackRoot(const std::filesystem::path& root,
                                const std::filesystem::path& buildTree = {});

    // The object at a path: T a data asset type (the file's object), a component type (that
    // component of the template's root object), GameObject or Transform (the template's root).
    // Loads on first use; throws engine::Exception naming the file when it is missing, broken or
    // not a T.
    template <class T>
    static T* Load(std::string_view path);
    // As Load, but null when no file is there or its object is not a T. Broken files still throw.
    template <class T>
    static T* TryLoad(std::string_view path);
    // The data asset, or the root GameObject of the template, at the path.
    static Object* LoadObject(std::string_view path);
    static bool Exists(std::string_view path);

    // Drops every loaded asset, template and scene file: Refs to them read null, the next Load
    // reads the file again. Only tests call it; nothing in a running game does.
    static void Reset();

    // "tables/enemies" for a loaded data asset, a template's root object, its transform or one of
    // its root components; empty for everything else.
    static std::string PathOf(const Object& object);
    // Whether the object belongs to a loaded template's dormant tree.
    static bool IsTemplateObject(const GameObject& object);
    // The "active" member of a template, for the prefab root (which itself stays inactive).
    static std::optional<bool> TemplateActive(const GameObject& root);

    // How messages name a file: "assets/tables/enemies.json" (the root's folder name first).
    static std::string DisplayName(std::string_view path);
    // The parsed text of a file (cached for scenes, which are built on every load).
    static const JsonDocument& Document(std::string_view path);

    // The file's "type" ("GameObject", "Scene", a data asset type, a kind another module reads).
    static std::string KindOf(std::string_view path);
    // Other modules' JSON files (graphs, texts, layouts) check themselves through this: CheckAll
    // calls `check(path)` for files whose "type" is `kind`.
    static void RegisterKind(const std::string& kind, std::function<void(const std::string& path)> check);
    // Files under `folder` (texts, audio declarations) have a format of their own with no "type";
    // CheckAll hands each to `check(file)` with its full file path.
    static void RegisterFolder(const std::string& folder,
                               std::function<void(const std::filesystem::path& file)> check);
    // Loads every .json file under the root by its kind (scenes are built dormant and dropped)
    // and returns one message per broken file, however many files refer to it. Other files (CSV
    // sheets, text) are left alone.
    static std::vector<std::string> CheckAll();
    // As CheckAll, for the files under one top folder ("audio") alone.
    static std::vector<std::string> CheckFolder(std::string_view folder);
    // Paths (without extension) of every .json file under the root, sorted.
    static std::vector<std::string> List();
    // As above; a place under the root that cannot be read (an unreadable folder, a symlink
    // loop) adds one message naming it to `errors` instead of throwing.
    static std::vector<std::string> List(std::vector<std::string>& errors);

    // {"type": "TableEnemies", ...fields in declaration order}
    static std::string Write(const DataAsset& asset);

private:
    static Object* Named(Object* loaded, const std::string& path);
    static std::vector<std::string> CheckUnder(const std::string& prefix);
    // List's paths under one top folder ("audio"), walking only it; the whole tree for "".
    static std::vector<std::string> ListUnder(const std::string& folder, std::vector<std::string>& errors);
};

template <class T>
T* Assets::Load(std::string_view path) {
    Object* o = LoadObject(path);
    T* t = detail::ConvertReference<T>(o);
    if (!t)
        throw Exception(DisplayName(std::string(path) + ".json") + ": is a " + TypeName(typeid(*o)) +
                        ", not a " + TypeName(typeid(T)));
    return t;
}

template <class T>
T* Assets::TryLoad(std::string_view path) {
    if (!Exists(path)) return nullptr;
    return detail::ConvertReference<T>(LoadObject(path));
}

}  // namespace engine
