#include "engine/assets/assets.h"

#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <memory>
#include <unordered_map>

#include "engine/assets/asset_ref.h"
#include "engine/assets/json_view.h"
#include "engine/assets/object_template.h"
#include "engine/assets/scene_files.h"
#include "engine/assets/types.h"
#include "engine/core/application.h"
#include "engine/core/core.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

struct Entry {
    std::string path;
    std::unique_ptr<DataAsset> asset;
    std::unique_ptr<GameObject> prefab;
    bool active = true;  // a template's "active"
};

struct Database {
    fs::path root;
    bool rootSet = false;    // by SetRoot, or found on first use
    bool rootGiven = false;  // by SetRoot
    fs::path fallbackRoot;
    fs::path fallbackTree;  // empty: the fallback holds wherever the executable is
    std::map<std::string, std::unique_ptr<Entry>, std::less<>> entries;
    // The same entries hashed by their own path, for the look-up before every reference's load:
    // paths share long prefixes, which a tree compares again at every level.
    std::unordered_map<std::string_view, Entry*> byPath;
    std::unordered_map<const Object*, Entry*> byObject;  // assets and prefab roots
    std::map<std::string, std::unique_ptr<JsonDocument>, std::less<>> documents;
    std::map<std::string, std::function<void(const std::string&)>> kinds;
    std::map<std::string, std::function<void(const std::filesystem::path&)>> folders;
};

Database& db() {
    static Database d;
    return d;
}

// How many checks of the tree are running: AssetRefs read meanwhile load at once.
int atOnceDepth = 0;

bool Inside(const fs::path& file, const fs::path& folder) {
    const fs::path rel = file.lexically_normal().lexically_relative(folder.lexically_normal());
    return !rel.empty() && *rel.begin() != "..";
}

fs::path DefaultRoot() {
    std::error_code ec;
    const Database& d = db();
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    const bool found = !ec;
    const fs::path beside = exe.parent_path() / "assets";
    if (found && fs::is_directory(beside, ec)) return beside;
    if (!d.fallbackRoot.empty() && (d.fallbackTree.empty() || (found && Inside(exe, d.fallbackTree))))
        return d.fallbackRoot;
    return found ? beside : fs::path("assets");
}

std::string Normalise(std::string_view path) {
    std::string p(path);
    while (!p.empty() && p.front() == '/') p.erase(p.begin());
    if (p.size() > 5 && p.ends_with(".json")) p.resize(p.size() - 5);
    return p;
}

// The file of a normalised path, as Root() / (path + ".json") spells it, without splitting paths.
std::string FileOf(const std::string& path) {
    const std::string& root = Assets::Root().native();
    std::string file;
    file.reserve(root.size() + path.size() + 6);
    file += root;
    if (!root.empty() && root.back() != '/') file += '/';
    file += path;
    file += ".json";
    return file;
}

std::string LastSegment(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void Forget(const std::string& path) {
    Database& d = db();
    auto it = d.entries.find(path);
    if (it == d.entries.end()) return;
    d.byPath.erase(it->second->path);
    auto entry = std::move(it->second);
    d.entries.erase(it);
    if (entry->asset) d.byObject.erase(entry->asset.get());
    if (entry->prefab) d.byObject.erase(entry->prefab.get());
}

std::string TypeOf(const JsonDocument& doc, const std::string& display) {
    JsonView root = doc.root();
    if (!root.IsObject()) throw Exception(display + ": expected an object, got " + root.Describe());
    auto type = root.Find("type");
    if (!type) throw Exception(display + ": names no \"type\" (GameObject, Scene or a data asset type)");
    if (!type->IsString()) throw Exception(display + ": type: expected a type name, got " + type->Describe());
    return type->GetString();
}

Object* LoadTemplate(Entry& entry, const JsonDocument& doc, const std::string& display) {
    if (!Application::Current())
        throw Exception(display + ": object templates are built inside an Application; create one first");
    ReadContext ctx(display);
    detail::BuildScope scope;
    GameObject* root = GameObject::Create(LastSegment(entry.path));
    // The template's tree stays dormant: inactive, in no scene, owned by the database.
    root->SetActive(false);
    entry.prefab = detail::Core::Get().Detach(*root);
    db().byObject[root] = &entry;
    TemplateScope scope2(*root);
    ctx.scope = &scope2;
    ObjectTemplate::Fill(*root, doc.root(), ctx, &entry.active);
    ctx.RunDeferred();
    return root;
}

// In a data asset "#" (or "#:Type") names the asset itself, so that its events can call its own
// methods; a copy's listeners point at the copy (CloneAsset).
class AssetScope : public ReferenceScope {
public:
    explicit AssetScope(DataAsset& asset) : asset_(asset) {}
    Object* Resolve(std::string_view path, std::string_view type) override {
        if (!path.empty())
            throw Exception("in a data asset \"#\" names the asset itself; \"#" + std::string(path) +
                            "\" names nothing");
        if (!type.empty() && Types::NameOf(asset_) != type)
            throw Exception("\"#:" + std::string(type) + "\": the asset is a " + Types::NameOf(asset_));
        return &asset_;
    }

private:
    DataAsset& asset_;
};

Object* LoadDataAsset(Entry& entry, const JsonDocument& doc, const std::string& display,
                      const std::string& type) {
    auto* info = detail::Family<DataAsset>::Get().Find(type);
    if (!info || !info->make) {
        ReadContext ctx(display);
        ReadContext::Step step(ctx, "type");
        detail::FailUnknownType(*doc.root().Find("type"), ctx, detail::Family<DataAsset>::Get().Names());
    }
    entry.asset.reset(detail::Family<DataAsset>::Create(*info));
    entry.asset->SetName(LastSegment(entry.path));
    db().byObject[entry.asset.get()] = &entry;
    ReadContext ctx(display);
    AssetScope scope(*entry.asset);
    ctx.scope = &scope;
    detail::ReadRecord(doc.root(), detail::Family<DataAsset>::Derived(*info, entry.asset.get()),
                       info->reflect, ctx, info->name, {"type"});
    ctx.RunDeferred();
    return entry.asset.get();
}

Object* ObjectOf(const Entry& e) {
    if (e.asset) return e.asset.get();
    return e.prefab.get();
}

}  // namespace

void Assets::SetRoot(const fs::path& root) {
    Reset();
    db().root = root;
    db().rootSet = db().rootGiven = true;
}

void Assets::SetFallbackRoot(const fs::path& root, const fs::path& buildTree) {
    Database& d = db();
    d.fallbackRoot = root;
    d.fallbackTree = buildTree;
    if (!d.rootGiven) d.rootSet = false;  // found again on next use
}

const fs::path& Assets::Root() {
    Database& d = db();
    if (!d.rootSet) {
        d.root = DefaultRoot();
        d.rootSet = true;
    }
    return d.root;
}

bool Assets::Exists(std::string_view path) {
    // As fs::is_regular_file: links followed, any failure false.
    struct stat info {};
    return ::stat(FileOf(Normalise(path)).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

namespace {

// Builds the object of a parsed file and keeps it under its path.
Object* LoadParsed(const std::string& path, const JsonDocument& doc, const std::string& display) {
    const std::string type = TypeOf(doc, display);
    if (type == "Scene") throw Exception(display + ": is a scene; scenes load through SceneManager");
    auto owned = std::make_unique<Entry>();
    Entry& entry = *owned;
    entry.path = path;
    if (db().entries.emplace(path, std::move(owned)).second) db().byPath.emplace(entry.path, &entry);
    // Registered before it is filled, so that files referring to each other find each other.
    try {
        if (type == "GameObject") return LoadTemplate(entry, doc, display);
        return LoadDataAsset(entry, doc, display, type);
    } catch (...) {
        Forget(path);
        throw;
    }
}

// The loaded object at the path, or null (a destroyed one is forgotten, to be read again).
Object* Loaded(const std::string& path) {
    auto it = db().byPath.find(path);
    if (it == db().byPath.end()) return nullptr;
    Object* o = ObjectOf(*it->second);
    if (o && o->IsAlive()) return o;
    Forget(path);
    return nullptr;
}

}  // namespace

Object* Assets::LoadObject(std::string_view rawPath) {
    const std::string path = Normalise(rawPath);
    if (Object* o = Loaded(path)) return o;
    const std::string display = DisplayName(path + ".json");
    if (!Exists(path)) throw Exception(display + ": no such asset");
    return Named(LoadParsed(path, JsonDocument::ParseFile(FileOf(path), display), display), path);
}

Object* Assets::Named(Object* loaded, const std::string& path) {
    if (auto* asset = dynamic_cast<DataAsset*>(loaded)) asset->assetPath_ = path;
    return loaded;
}

void Assets::Reset() {
    Database& d = db();
    // Entries go one by one: a template's destruction must not find the maps half torn down.
    auto entries = std::move(d.entries);
    d.entries.clear();
    d.byPath.clear();
    d.byObject.clear();
    d.documents.clear();
    entries.clear();
}

std::string Assets::PathOf(const Object& object) {
    Database& d = db();
    if (d.byObject.empty()) return {};
    const Object* key = &object;
    if (auto* c = dynamic_cast<const Component*>(&object)) key = c->gameObject();
    auto it = d.byObject.find(key);
    return it == d.byObject.end() ? std::string() : it->second->path;
}

bool Assets::IsTemplateObject(const GameObject& object) {
    const Transform* t = object.transform();
    while (t->parent()) t = t->parent();
    auto it = db().byObject.find(t->gameObject());
    return it != db().byObject.end() && it->second->prefab;
}

std::optional<bool> Assets::TemplateActive(const GameObject& root) {
    auto it = db().byObject.find(&root);
    if (it == db().byObject.end() || !it->second->prefab) return std::nullopt;
    return it->second->active;
}

std::string Assets::DisplayName(std::string_view path) {
    // The root's last folder, worked out again only when the root changes: every load names its
    // file for its messages.
    static std::string root, folder;
    if (root != Root().native()) {
        const fs::path& r = Root();
        root = r.native();
        folder = r.filename().string();
        if (folder.empty()) folder = r.parent_path().filename().string();
    }
    std::string name;
    name.reserve(folder.size() + 1 + path.size());
    name += folder;
    name += '/';
    name += path;
    return name;
}

const JsonDocument& Assets::Document(std::string_view rawPath) {
    Database& d = db();
    const std::string path = Normalise(rawPath);
    if (auto it = d.documents.find(path); it != d.documents.end()) return *it->second;
    const std::string display = DisplayName(path + ".json");
    if (!Exists(path)) throw Exception(display + ": no such asset");
    auto doc = std::make_unique<JsonDocument>(JsonDocument::ParseFile(FileOf(path), display));
    return *d.documents.emplace(path, std::move(doc)).first->second;
}

std::string Assets::KindOf(std::string_view path) {
    const std::string p = Normalise(path);
    const std::string display = DisplayName(p + ".json");
    return TypeOf(JsonDocument::ParseFile(FileOf(p), display), display);
}

void Assets::RegisterKind(const std::string& kind, std::function<void(const std::string&)> check) {
    db().kinds[kind] = std::move(check);
}

std::vector<std::string> Assets::List() {
    std::vector<std::string> errors;
    return List(errors);
}

std::vector<std::string> Assets::List(std::vector<std::string>& errors) {
    return ListUnder({}, errors);
}

std::vector<std::string> Assets::ListUnder(const std::string& folder, std::vector<std::string>& errors) {
    std::vector<std::string> out;
    std::error_code ec;
    const fs::path root = Root();
    if (!fs::is_directory(root, ec)) return out;
    // One folder's files alone: a start checks its audio declarations without walking the tree.
    const fs::path start = folder.empty() ? root : root / folder;
    if (!folder.empty() && !fs::is_directory(start, ec)) return out;
    auto fault = [&](const fs::path& where, const std::error_code& why) {
        errors.push_back("Assets: cannot read " + where.string() + ": " + why.message());
    };
    fs::recursive_directory_iterator it(start, ec);
    if (ec) fault(start, ec);
    fs::path last = start;
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path path = it->path();
        last = path;
        std::error_code entry;
        const bool file = it->is_regular_file(entry);
        if (entry) {
            fault(path, entry);
            continue;
        }
        if (!file || path.extension() != ".json") continue;
        std::string rel = fs::relative(path, root, entry).generic_string();
        if (entry) {
            fault(path, entry);
            continue;
        }
        out.push_back(rel.substr(0, rel.size() - 5));
    }
    // The iterator stops at the first folder it cannot enter: the entry it was leaving.
    if (ec) fault(last, ec);
    std::sort(out.begin(), out.end());
    return out;
}

void Assets::RegisterFolder(const std::string& folder,
                            std::function<void(const std::filesystem::path&)> check) {
    db().folders[folder] = std::move(check);
}

std::vector<std::string> Assets::CheckAll() {
    return CheckUnder({});
}

std::vector<std::string> Assets::CheckFolder(std::string_view folder) {
    std::string prefix(folder);
    while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
    return CheckUnder(prefix + "/");
}

std::vector<std::string> Assets::CheckUnder(const std::string& prefix) {
    // References that would wait for their first use load here, so that their faults show.
    ++atOnceDepth;
    struct Leave {
        ~Leave() { --atOnceDepth; }
    } leave;
    std::vector<std::string> errors;
    for (const std::string& path :
         ListUnder(prefix.empty() ? prefix : prefix.substr(0, prefix.size() - 1), errors)) {
        if (!path.starts_with(prefix)) continue;
        try {
            const auto slash = path.find('/');
            if (slash != std::string::npos) {
                if (auto f = db().folders.find(path.substr(0, slash)); f != db().folders.end()) {
                    f->second(FileOf(path));
                    continue;
                }
            }
            const std::string display = DisplayName(path + ".json");
            JsonDocument doc = JsonDocument::ParseFile(FileOf(path), display);
            const std::string kind = TypeOf(doc, display);
            if (kind == "Scene") {
                SceneFiles::Check(path);
            } else if (auto it = db().kinds.find(kind); it != db().kinds.end()) {
                it->second(path);
            } else if (!Loaded(path)) {
                Named(LoadParsed(path, doc, display), path);
            }
        } catch (const std::exception& e) {
            // A broken file fails again in every file that refers to it: it is reported once.
            const std::string_view error = e.what();
            const bool known = std::any_of(errors.begin(), errors.end(), [&](const std::string& earlier) {
                return earlier.find(error) != std::string::npos ||
                       error.find(earlier) != std::string_view::npos;
            });
            if (!known) errors.emplace_back(error);
        }
    }
    return errors;
}

std::string Assets::Write(const DataAsset& asset) {
    auto& info = detail::Family<DataAsset>::Get().Of(asset);
    JsonWriter w;
    WriteContext ctx;
    w.BeginObject();
    w.Key("type");
    w.String(info.name);
    detail::WriteRecordFields(w, detail::Family<DataAsset>::Derived(info, &asset), info.reflect, ctx);
    w.EndObject();
    return w.Take();
}

namespace detail {

bool LoadReferencesAtOnce() {
    return atOnceDepth > 0;
}

Object* LoadedAsset(std::string_view path) {
    return Loaded(Normalise(path));
}

void CheckAssetReference(std::string_view path, ReadContext& ctx) {
    if (!Assets::Exists(path))
        ctx.Fail("no asset at \"@" + std::string(path) + "\" (" +
                 Assets::DisplayName(Normalise(path) + ".json") + ")");
}

Object* LoadAssetReference(std::string_view path, ReadContext& ctx) {
    // A file read once is not looked for on disk again.
    if (Object* o = Loaded(Normalise(path))) return o;
    CheckAssetReference(path, ctx);
    return Assets::LoadObject(path);
}

namespace {
// The path from `root` to `go` ("" for the root), or nothing when `go` is outside it.
std::optional<std::string> PathInside(const GameObject& root, const GameObject& go) {
    std::string path;
    for (const Transform* t = go.transform(); t; t = t->parent()) {
        if (t == root.transform()) return path;
        path = path.empty() ? t->gameObject()->name() : t->gameObject()->name() + "/" + path;
    }
    return std::nullopt;
}
}  // namespace

std::string Describe(const Object& object) {
    // Components carry their object's name.
    const auto* c = dynamic_cast<const Component*>(&object);
    const std::string& name = c && c->gameObject() ? c->gameObject()->name() : object.name();
    return name + " (" + Types::NameOf(object) + ")";
}

std::string ReferenceText(const Object* target, bool objectForm, WriteContext& ctx) {
    const auto* component = dynamic_cast<const Component*>(target);
    const GameObject* go = component ? component->gameObject() : dynamic_cast<const GameObject*>(target);
    if (ctx.root && go) {
        if (auto path = PathInside(*ctx.root, *go)) {
            if (ctx.root->transform()->Find(*path) != go->transform())
                throw Exception("a reference to \"" + *path + "\" is ambiguous: siblings share its name");
            // Appended piecewise: g++ 12 warns falsely (-Wrestrict) on "#" + string here.
            std::string text = "#";
            text += *path;
            if (component && !objectForm) {
                text += ':';
                text += Types::NameOf(*component);
            }
            return text;
        }
    }
    // Templates are referred to by their root (or its transform, or a root component).
    if (!go || !go->transform()->parent()) {
        std::string path = Assets::PathOf(*target);
        if (!path.empty()) return path.insert(0, 1, '@');
    }
    if (ctx.describe) return Describe(*target);
    throw Exception("cannot write a reference to " + Describe(*target) +
                    ": it is neither an asset nor inside the object written");
}

}  // namespace detail
}  // namespace engine
