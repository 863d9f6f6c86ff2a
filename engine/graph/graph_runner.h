#pragma once

#include "engine/core/component.h"

namespace engine {

class Graph;

// The flow-graph runner's scene service object: a game object "GraphRunner" with this component,
// made when a graph starts and there is none. Each frame (phase 5) it drives the per-frame update
// of every running, unpaused graph.
//
// Destroying it (the level's result sequence does, before the scene reload) ends only those
// per-frame updates: graphs keep working otherwise (node routines run on their agents; flows,
// events, pause, resume and stop all work), and the next graph start makes a new runner that
// drives every running graph again.
class GraphRunner : public Behaviour {
public:
    // The live runner object's component, or null.
    static GraphRunner* Find();

    void Update() override;

    // Running graphs; Track makes the runner when there is none.
    static void Track(Graph& graph);
    static void Untrack(Graph& graph);
};

}  // namespace engine
