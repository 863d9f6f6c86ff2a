#pragma once

#include <any>
#include <functional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/graph/blackboard.h"
#include "engine/graph/flow.h"

namespace engine {

class Node;
class GraphDefinition;

enum class PortKind { FlowInput, FlowOutput, ValueInput, ValueOutput };

// A named connection point of a node. Connections name ports by identifier: names may repeat
// within a node (a switch's case outputs), identifiers may not among its inputs, nor among its
// outputs. The identifier is the name unless the node gives one.
class Port {
public:
    Port(const Port&) = delete;
    Port& operator=(const Port&) = delete;
    virtual ~Port() = default;

    const std::string& name() const { return name_; }
    const std::string& id() const { return id_; }
    PortKind kind() const { return kind_; }
    bool IsInput() const { return kind_ == PortKind::FlowInput || kind_ == PortKind::ValueInput; }
    Node& node() const { return node_; }

protected:
    Port(Node& node, PortKind kind, std::string name, std::string id)
        : node_(node), kind_(kind), name_(std::move(name)), id_(id.empty() ? name_ : std::move(id)) {}

private:
    Node& node_;
    PortKind kind_;
    std::string name_;
    std::string id_;
};

// Receives flows; its handler runs in the failure guard under the node's name.
class FlowInput : public Port {
public:
    using Handler = std::function<void(Flow&)>;
    FlowInput(Node& node, std::string name, Handler handler, std::string id)
        : Port(node, PortKind::FlowInput, std::move(name), std::move(id)), handler_(std::move(handler)) {}

    // Runs the handler with this flow; false when it failed (the failure is logged).
    bool Call(Flow& flow) const;

private:
    Handler handler_;
};

// Leads flows on to the inputs wired to it.
class FlowOutput : public Port {
public:
    FlowOutput(Node& node, std::string name, std::string id)
        : Port(node, PortKind::FlowOutput, std::move(name), std::move(id)) {}

    // Runs the handler of every input wired to this output, at once, in connection order, each
    // with this same flow. A handler that fails ends alone; the others still run. Does nothing
    // once the graph has stopped (also when a handler stops it midway). Outputs fired inside
    // handlers nest; past 200 deep (wiring that loops back without a wait) it logs an error and
    // fires nothing.
    void Fire(Flow& flow) const;
    // Fires a flow made for the occasion: Fire(Flow()).
    void Fire(Flow&& flow) const { Fire(static_cast<Flow&>(flow)); }

    // The inputs wired to this output, in connection order.
    const std::vector<FlowInput*>& connections() const { return targets_; }
    bool IsConnected() const { return !targets_.empty(); }

private:
    friend class GraphDefinition;
    std::vector<FlowInput*> targets_;
};

class ValueOutputBase : public Port {
public:
    const std::type_info& valueType() const { return type_; }

protected:
    ValueOutputBase(Node& node, std::string name, std::string id, const std::type_info& type)
        : Port(node, PortKind::ValueOutput, std::move(name), std::move(id)), type_(type) {}

private:
    const std::type_info& type_;
};

// Offers a value that wired value inputs read when they need it.
template <class T>
class ValueOutput : public ValueOutputBase {
public:
    ValueOutput(Node& node, std::string name, std::function<T()> getter, std::string id)
        : ValueOutputBase(node, std::move(name), std::move(id), typeid(T)), getter_(std::move(getter)) {}
    T Get() const { return getter_ ? getter_() : T{}; }

private:
    std::function<T()> getter_;
};

class ValueInputBase : public Port {
public:
    enum class Source { Constant, Variable, Connection };

    const std::type_info& valueType() const { return type_; }
    Source source() const { return source_; }
    // The blackboard variable it reads, when bound to one.
    const std::string& variable() const { return variable_; }
    // The value output wired to it, when there is one.
    const ValueOutputBase* connection() const { return connection_; }

    // Wiring, done once when the graph instance is built. Each throws engine::Exception (a message
    // without location; the graph's builder adds it) when the type differs or the input already
    // has a connection.
    void SetConstant(const std::any& value);
    void BindVariable(const std::string& name, const Blackboard& blackboard);
    void Connect(const ValueOutputBase& output);

protected:
    ValueInputBase(Node& node, std::string name, std::string id, const std::type_info& type)
        : Port(node, PortKind::ValueInput, std::move(name), std::move(id)), type_(type) {}
    virtual void StoreConstant(const std::any& value) = 0;
    const Blackboard& blackboard() const;

private:
    const std::type_info& type_;
    Source source_ = Source::Constant;
    std::string variable_;
    const ValueOutputBase* connection_ = nullptr;
};

// A typed input read when a flow arrives: from the value output wired to it, else the blackboard
// variable the graph data names, else its constant (the graph data's, or the node's default).
template <class T>
class ValueInput : public ValueInputBase {
public:
    ValueInput(Node& node, std::string name, std::string id)
        : ValueInputBase(node, std::move(name), std::move(id), typeid(T)) {}

    T value() const {
        switch (source()) {
            case Source::Connection:
                return static_cast<const ValueOutput<T>*>(connection())->Get();
            case Source::Variable:
                return ReadVariable();
            case Source::Constant:
                break;
        }
        return constant_;
    }
    // The constant used when the graph data binds nothing; set it while registering ports.
    void SetDefault(T value) { constant_ = std::move(value); }

protected:
    void StoreConstant(const std::any& value) override { constant_ = std::any_cast<T>(value); }

private:
    T ReadVariable() const { return blackboard().template GetVariable<T>(variable()); }
    T constant_{};
};

}  // namespace engine
