/*
 * Turns the JSON of a graph file into a graph definition, and writes the parts as read back to
 * JSON. The codecs first fill plain records: a graph prototype, variables, nodes with unresolved
 * inputs, and connections by name. Reading any of these with an owner set schedules one deferred
 * build, so the order of members in the file does not matter. The build then resets the
 * definition, feeds it the records and instantiates it once as a check. The factories it hands
 * over copy prototypes held by the asset, so the asset must outlive the definition's use.
 */
#include "engine/graph/graph_asset.h"

#include <typeindex>

#include "engine/assets/json_view.h"
#include "engine/assets/json_writer.h"
#include "engine/assets/type_family.h"
#include "engine/graph/value_type.h"
#include "engine/math/vector.h"

namespace engine {

namespace {

// The kinds a blackboard variable or an input constant can have.
struct ValueKind {
    // One row ties the name used in the file to a C++ type and to the functions that move such a
    // value between JSON and std::any.
    const char* name;
    std::type_index type;
    std::any (*read)(JsonView, ReadContext&);
    void (*write)(JsonWriter&, const std::any&);
};

// The result holds exactly a T, which is what WriteAs later casts back to. The value starts
// value-initialised, so numbers begin at zero before the codec fills them.
template <class T>
std::any ReadAs(JsonView v, ReadContext& ctx) {
    T value{};
    detail::Codec<T>::Read(v, value, ctx);
    return value;
}

// The any_cast throws std::bad_any_cast when the value holds another type, so the caller has to
// pick the kind that matches the stored value.
template <class T>
void WriteAs(JsonWriter& w, const std::any& value) {
    WriteContext ctx;
    detail::Codec<T>::Write(w, std::any_cast<const T&>(value), ctx);
}

template <class T>
ValueKind Kind(const char* name) {
    return {name, typeid(T), &ReadAs<T>, &WriteAs<T>};
}

// The table is built on first use and not changed afterwards, so the pointers FindKind hands out
// stay valid until program exit.
const std::vector<ValueKind>& Kinds() {
    static const std::vector<ValueKind> kinds = {
        Kind<bool>("bool"),          Kind<int>("int"),
        Kind<float>("float"),        Kind<double>("double"),
        Kind<std::string>("string"), Kind<Vector2>("Vector2"),
        Kind<Vector3>("Vector3"),    Kind<Vector4>("Vector4"),
    };
    return kinds;
}

// Names match exactly, including case: "Vector2" is found, "vector2" gives null.
const ValueKind* FindKind(std::string_view name) {
    for (const ValueKind& k : Kinds())
        if (name == k.name) return &k;
    return nullptr;
}

// Looks up by the exact C++ type, with no conversion between kinds: a float port finds "float" and
// not "double". Null means the type has no form in the data.
const ValueKind* FindKind(const std::type_info& type) {
    for (const ValueKind& k : Kinds())
        if (k.type == type) return &k;
    return nullptr;
}

std::string KindNames() {
    std::string names;
    for (const ValueKind& k : Kinds()) names += (names.empty() ? "" : ", ") + std::string(k.name);
    return names;
}

// A missing member is reported at the enclosing object, while a wrong or empty one is reported
// under its own key, because the step is opened only once the member is known to exist. The
// dereferences rely on Fail not returning.
std::string RequireString(JsonView object, std::string_view key, ReadContext& ctx) {
    auto member = object.Find(key);
    if (!member) ctx.Fail("names no \"" + std::string(key) + "\"");
    ReadContext::Step step(ctx, key);
    if (!member->IsString() || member->GetString().empty()) ctx.Expected("a non-empty string", *member);
    return member->GetString();
}

// Catches misspelt keys, which would otherwise be silently ignored. The first unknown member ends
// the read with an error under that member's name.
void RefuseOtherMembers(JsonView object, std::initializer_list<std::string_view> known, ReadContext& ctx) {
    object.ForEachMember([&](const std::string& key, JsonView) {
        for (auto k : known)
            if (k == key) return true;
        ReadContext::Step step(ctx, key);
        ctx.Fail("unknown field");
    });
}

// Shared by the Copy functions of the four codecs, so copying any of these parts throws instead of
// duplicating prototypes or owner pointers.
[[noreturn]] void RefuseCopy() {
    throw Exception("graph assets are not copied; graph owners make their instances");
}

// Node and graph instances: a new object of the prototype's type with a copy of its fields.
template <class Base>
std::unique_ptr<Base> CopyOf(const Base& prototype) {
    // The entry is looked up from the prototype object itself, so a derived type passed as a Base
    // reference is recreated as that derived type.
    const auto& entry = detail::Family<Base>::Get().Of(prototype);
    std::unique_ptr<Base> copy(detail::Family<Base>::Create(entry));
    CopyContext ctx;
    // Both objects go through Derived with the same entry, because the copy works on the
    // registered type's fields and not on the Base part alone.
    detail::CopyRecord(detail::Family<Base>::Derived(entry, copy.get()),
                       detail::Family<Base>::Derived(entry, &prototype), entry.size, entry.reflect, ctx);
    return copy;
}

}  // namespace

namespace detail {

// The graph's type and fields are handled by the codec for an owned Graph; this wrapper adds only
// the scheduling of the build.
template <>
struct Codec<GraphFileGraph> {
    static constexpr const char* kind = "graph";
    static void Read(JsonView v, GraphFileGraph& value, ReadContext& ctx) {
        if (value.owner) value.owner->ScheduleBuild(ctx);
        Codec<std::unique_ptr<Graph>>::Read(v, value.prototype, ctx);
    }
    static void Write(JsonWriter& w, const GraphFileGraph& value, WriteContext& ctx) {
        Codec<std::unique_ptr<Graph>>::Write(w, value.prototype, ctx);
    }
    static void Copy(GraphFileGraph&, const GraphFileGraph&, CopyContext&) { RefuseCopy(); }
};

// Variables carry their type by name in the file, so each value can be converted while reading,
// unlike node input constants, which wait for their port.
template <>
struct Codec<GraphFileBlackboard> {
    static constexpr const char* kind = "blackboard";
    static void Read(JsonView v, GraphFileBlackboard& value, ReadContext& ctx) {
        if (value.owner) value.owner->ScheduleBuild(ctx);
        if (!v.IsArray()) ctx.Expected("a list of variables", v);
        // Reading again replaces the earlier list instead of adding to it.
        value.variables.clear();
        for (size_t i = 0; i < v.size(); ++i) {
            ReadContext::Step step(ctx, i);
            JsonView entry = v[i];
            if (!entry.IsObject()) ctx.Expected("an object {\"name\", \"type\", \"value\"}", entry);
            RefuseOtherMembers(entry, {"name", "type", "value"}, ctx);
            GraphFileVariable var;
            var.name = RequireString(entry, "name", ctx);
            // Compares with the variables already accepted, so the second of two equal names is
            // the one reported: with "speed" at positions 0 and 1, the error points at the name of
            // entry 1.
            for (auto& earlier : value.variables)
                if (earlier.name == var.name) {
                    // RequireString closed its own step on return, so the path to the name has to
                    // be opened again for this message.
                    ReadContext::Step at(ctx, "name");
                    ctx.Fail("duplicate variable \"" + var.name + "\"");
                }
            var.type = RequireString(entry, "type", ctx);
            const ValueKind* kind = FindKind(var.type);
            if (!kind) {
                ReadContext::Step at(ctx, "type");
                ctx.Fail("unknown variable type \"" + var.type + "\" (known: " + KindNames() + ")");
            }
            // The value is mandatory even when it would be zero or empty; no default is filled in
            // from the type.
            auto raw = entry.Find("value");
            if (!raw) ctx.Fail("names no \"value\"");
            ReadContext::Step at(ctx, "value");
            var.value = kind->read(*raw, ctx);
            value.variables.push_back(std::move(var));
        }
    }
    static void Write(JsonWriter& w, const GraphFileBlackboard& value, WriteContext&) {
        w.BeginArray();
        for (auto& var : value.variables) {
            w.BeginObject();
            w.Key("name");
            w.String(var.name);
            w.Key("type");
            w.String(var.type);
            w.Key("value");
            // The lookup result is used without a null test because Read stores a variable only
            // after finding its type in the table.
            FindKind(var.type)->write(w, var.value);
            w.EndObject();
        }
        w.EndArray();
    }
    static void Copy(GraphFileBlackboard&, const GraphFileBlackboard&, CopyContext&) { RefuseCopy(); }
};

// Each node becomes a prototype object with its own fields filled in, plus a separate list of
// input bindings that cannot be checked before the ports exist.
template <>
struct Codec<GraphFileNodes> {
    static constexpr const char* kind = "nodes";
    static void Read(JsonView v, GraphFileNodes& value, ReadContext& ctx) {
        if (value.owner) value.owner->ScheduleBuild(ctx);
        if (!v.IsArray()) ctx.Expected("a list of nodes", v);
        value.nodes.clear();
        for (size_t i = 0; i < v.size(); ++i) {
            ReadContext::Step step(ctx, i);
            JsonView entry = v[i];
            if (!entry.IsObject()) ctx.Expected("an object {\"type\": \"NodeType\", ...}", entry);
            GraphFileNode node;
            // The default id is the position, so a third node without an id is called "2". An
            // explicit "2" on another node then collides with it, which Build reports.
            node.id = std::to_string(i);
            if (auto id = entry.Find("id")) {
                ReadContext::Step at(ctx, "id");
                if (!id->IsString() || id->GetString().empty()) ctx.Expected("a non-empty string", *id);
                node.id = id->GetString();
            }
            node.prototype = MakeNode(entry, ctx);
            if (auto inputs = entry.Find("inputs")) ReadInputs(*inputs, node, ctx);
            value.nodes.push_back(std::move(node));
        }
    }
    // The node's fields are the members besides "id", "type" and "inputs".
    static std::unique_ptr<Node> MakeNode(JsonView v, ReadContext& ctx) {
        auto type = v.Find("type");
        if (!type) ctx.Fail("names no \"type\" (a registered node type)");
        // The inner scope limits the "type" step to the lookup, so errors in the node's fields are
        // not reported under "type".
        const Family<Node>::Entry* kind = nullptr;
        {
            ReadContext::Step at(ctx, "type");
            if (!type->IsString()) ctx.Expected("a type name", *type);
            kind = Family<Node>::Get().Find(type->GetString());
            // A type registered without a way to make it is refused just like an unregistered
            // name.
            if (!kind || !kind->make) FailUnknownType(*type, ctx, Family<Node>::Get().Names());
        }
        std::unique_ptr<Node> node(Family<Node>::Create(*kind));
        // The listed names are handled elsewhere, so they are passed along to keep them from being
        // taken for fields of the node.
        ReadRecord(v, Family<Node>::Derived(*kind, node.get()), kind->reflect, ctx, kind->name,
                   {"type", "id", "inputs"});
        return node;
    }
    // The JSON shape decides the binding: {"Index": 1} is a constant, {"Index": {"variable":
    // "level"}} reads a variable. An object is therefore never taken as a constant, and it may
    // hold no member but "variable".
    static void ReadInputs(JsonView v, GraphFileNode& node, ReadContext& ctx) {
        ReadContext::Step step(ctx, "inputs");
        if (!v.IsObject()) ctx.Expected("an object of input identifiers", v);
        v.ForEachMember([&](const std::string& id, JsonView binding) {
            ReadContext::Step at(ctx, id);
            GraphFileInput input;
            input.id = id;
            if (binding.IsObject()) {
                RefuseOtherMembers(binding, {"variable"}, ctx);
                input.variable = RequireString(binding, "variable", ctx);
            } else {
                // The port's type is unknown here, so the JSON itself is kept for later
                // conversion. The copy is shared so that the source function made in Build can
                // hold on to it.
                input.constant = std::make_shared<const JsonDocument>(JsonDocument::Copy(binding));
            }
            node.inputs.push_back(std::move(input));
            return true;
        });
    }
    // The id is written even when it came from the position, so a node read without one gets an
    // explicit "id" on writing.
    static void Write(JsonWriter& w, const GraphFileNodes& value, WriteContext& ctx) {
        w.BeginArray();
        for (auto& node : value.nodes) {
            const auto& entry = Family<Node>::Get().Of(*node.prototype);
            w.BeginObject();
            w.Key("id");
            w.String(node.id);
            w.Key("type");
            w.String(entry.name);
            WriteRecordFields(w, Family<Node>::Derived(entry, node.prototype.get()), entry.reflect, ctx);
            if (!node.inputs.empty()) {
                w.Key("inputs");
                w.BeginObject();
                for (auto& input : node.inputs) {
                    w.Key(input.id);
                    // Read sets either the constant or the variable name, so an empty constant
                    // pointer means a variable binding.
                    if (input.constant) {
                        // The kept JSON goes out as it is; no value kind is needed to write it.
                        w.Raw(input.constant->root().Dump());
                    } else {
                        w.BeginObject();
                        w.Key("variable");
                        w.String(input.variable);
                        w.EndObject();
                    }
                }
                w.EndObject();
            }
            w.EndObject();
        }
        w.EndArray();
    }
    static void Copy(GraphFileNodes&, const GraphFileNodes&, CopyContext&) { RefuseCopy(); }
};

// Only the shape is checked here: four non-empty strings per entry. Node ids are resolved in Build
// and port names when an instance is wired.
template <>
struct Codec<GraphFileConnections> {
    static constexpr const char* kind = "connections";
    static void Read(JsonView v, GraphFileConnections& value, ReadContext& ctx) {
        if (value.owner) value.owner->ScheduleBuild(ctx);
        if (!v.IsArray()) ctx.Expected("a list of connections", v);
        value.connections.clear();
        for (size_t i = 0; i < v.size(); ++i) {
            ReadContext::Step step(ctx, i);
            JsonView entry = v[i];
            if (!entry.IsObject()) ctx.Expected("an object {\"from\", \"output\", \"to\", \"input\"}", entry);
            RefuseOtherMembers(entry, {"from", "output", "to", "input"}, ctx);
            GraphFileConnection c;
            c.from = RequireString(entry, "from", ctx);
            c.output = RequireString(entry, "output", ctx);
            c.to = RequireString(entry, "to", ctx);
            c.input = RequireString(entry, "input", ctx);
            value.connections.push_back(std::move(c));
        }
    }
    static void Write(JsonWriter& w, const GraphFileConnections& value, WriteContext&) {
        w.BeginArray();
        for (auto& c : value.connections) {
            w.BeginObject();
            w.Key("from");
            w.String(c.from);
            w.Key("output");
            w.String(c.output);
            w.Key("to");
            w.String(c.to);
            w.Key("input");
            w.String(c.input);
            w.EndObject();
        }
        w.EndArray();
    }
    static void Copy(GraphFileConnections&, const GraphFileConnections&, CopyContext&) { RefuseCopy(); }
};

}  // namespace detail

// The parts need their owner before any read, since that pointer is how they reach ScheduleBuild.
// It stays correct because the asset can be neither copied nor moved.
GraphAsset::GraphAsset() {
    fileGraph_.owner = this;
    fileBlackboard_.owner = this;
    fileNodes_.owner = this;
    fileConnections_.owner = this;
}

GraphAsset::~GraphAsset() = default;

void GraphAsset::Reflect(Fields& f) {
    f("graph", fileGraph_);
    f("blackboard", fileBlackboard_);
    f("nodes", fileNodes_);
    f("connections", fileConnections_);
}

// A file with both "nodes" and "connections" calls this twice but queues one build. The context is
// captured by reference, so it must still exist when the deferred call runs.
void GraphAsset::ScheduleBuild(ReadContext& ctx) {
    if (buildScheduled_) return;
    buildScheduled_ = true;
    ctx.Defer([this, &ctx] { Build(ctx); });
}

void GraphAsset::Build(ReadContext& ctx) {
    const std::string file = ctx.file();
    // Assigning through the base reference clears only the definition part: nodes, connections and
    // blackboard start empty, while the records just read stay. The file name becomes the prefix
    // of the definition's error messages.
    GraphDefinition& def = *this;
    def = GraphDefinition(file);

    // Without a "graph" member the definition keeps its default factory, which makes a plain
    // Graph.
    if (const Graph* prototype = fileGraph_.prototype.get()) {
        const auto& entry = detail::Family<Graph>::Get().Of(*prototype);
        // The factory keeps a raw pointer to the prototype owned by fileGraph_ and copies it on
        // every call, so running instances do not change the prototype.
        SetGraphType(entry.name, [prototype] { return CopyOf<Graph>(*prototype); });
    }
    for (auto& var : fileBlackboard_.variables) blackboard().SetValue(var.name, var.value);

    auto& nodes = fileNodes_.nodes;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const std::string at = "nodes[" + std::to_string(i) + "]";
        // FindNode returns the node count for an unknown id. The test comes before AddNode, so it
        // sees only earlier nodes and a node cannot clash with itself.
        if (FindNode(nodes[i].id) != nodeCount())
            ctx.FailAt(at + ".id", "duplicate node id \"" + nodes[i].id + "\"");
        const Node* prototype = nodes[i].prototype.get();
        const auto& entry = detail::Family<Node>::Get().Of(*prototype);
        // The definition was emptied above, so node i of the file gets index i; the input calls
        // below rely on that.
        AddNode(
            entry.name, [prototype] { return CopyOf<Node>(*prototype); }, {}, nodes[i].id);
        for (auto& input : nodes[i].inputs) {
            const std::string path = at + ".inputs." + input.id;
            if (!input.constant) {
                SetInputVariable(i, input.id, input.variable, path);
                continue;
            }
            auto constant = input.constant;
            // The function runs at each instantiation, when the port exists and its type can
            // select the conversion. The same JSON 1 thus becomes an int for an int port and goes
            // through the float codec for a float port.
            SetInputSource(
                i, input.id,
                [constant](const ValueInputBase& port) -> std::any {
                    const ValueKind* kind = FindKind(port.valueType());
                    if (!kind)
                        throw Exception("an input of type " + ValueTypeName(port.valueType()) +
                                        " takes no constant from data (kinds: " + KindNames() + ")");
                    // Bare messages: the graph's builder puts the file and the path in front.
                    ReadContext reader("");
                    try {
                        return kind->read(constant->root(), reader);
                    } catch (const Exception& e) {
                        std::string message = e.what();
                        // Drops the separator left at the front of the reader's message, turning
                        // ": bad value" into "bad value", so that the prefix added later does not
                        // double it.
                        if (message.rfind(": ", 0) == 0) message.erase(0, 2);
                        throw Exception(message);
                    }
                },
                path);
        }
    }

    auto& connections = fileConnections_.connections;
    for (size_t i = 0; i < connections.size(); ++i) {
        const std::string at = "connections[" + std::to_string(i) + "]";
        const auto& c = connections[i];
        // Ids are turned into indices now, with the node count again meaning not found, so a bad
        // "from" or "to" is reported at that member.
        const size_t from = FindNode(c.from);
        if (from == nodeCount()) ctx.FailAt(at + ".from", "no node \"" + c.from + "\"");
        const size_t to = FindNode(c.to);
        if (to == nodeCount()) ctx.FailAt(at + ".to", "no node \"" + c.to + "\"");
        Connect(from, c.output, to, c.input, at + ".output", at + ".input");
    }

    // Must come last: port names, constants and type matches are only tested when a whole instance
    // is made and wired.
    Validate();
}

}  // namespace engine
