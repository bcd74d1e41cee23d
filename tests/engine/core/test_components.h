// Components used by the core tests: a recorder of lifecycle calls and a carrier of every
// reflected field kind.
#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace coretest {

// Appends "<name>.<callback>" to a shared journal for every call it receives.
class Recorder : public eng::Component {
public:
    std::string label = "rec";
    // One pointer for all recorders, so calls on different objects land in a single list in the
    // order they happen. A recorder does not own the vector: whoever sets the pointer must reset
    // it before the vector goes away.
    static std::vector<std::string>* journal;

    void Awake() override { note("Awake"); }
    void OnEnable() override { note("OnEnable"); }
    void Start() override { note("Start"); }
    void FixedUpdate() override { note("FixedUpdate"); }
    void Update() override { note("Update"); }
    void LateUpdate() override { note("LateUpdate"); }
    void OnDisable() override { note("OnDisable"); }
    void OnDestroy() override { note("OnDestroy"); }
    void Ping() { note("Ping"); }
    // Fails on purpose, and is registered by name below so that a call by name can be made to
    // throw.
    void Fail() { throw eng::ContentError("no such coin"); }

    static void reflect(eng::Reflect<Recorder>& r) {
        r.field("label", &Recorder::label).method("Ping", &Recorder::Ping).method("Fail", &Recorder::Fail);
    }

private:
    void note(const char* what) {
        // Without a journal the call is dropped, so recorders work in tests that do not listen.
        if (journal) journal->push_back(label + "." + what);
    }
};

// A plain record and not a component, which is why it describes itself through RecordReflect;
// Everything holds it both singly and in a vector.
struct Pickup {
    std::string kind;
    int amount = 0;
    static void reflect(eng::RecordReflect<Pickup>& r) { r.field("kind", &Pickup::kind).field("amount", &Pickup::amount); }
};

class Everything : public eng::Component {
public:
    int count = 0;
    float speed = 0.0f;
    bool on = false;
    std::string title;
    eng::vec3 offset{0.0f};
    eng::quat turn{1, 0, 0, 0};
    eng::Color tint;
    eng::GameObject* target = nullptr;
    Recorder* recorder = nullptr;
    std::vector<int> levels;
    std::vector<eng::GameObject*> coins;
    std::vector<Pickup> pickups;
    Pickup bonus;
    // calls and lastArg are left out of reflect: they are results that the methods write and the
    // tests read.
    int calls = 0;
    std::string lastArg;

    void Bump() { ++calls; }
    // Shares its counter with Bump: one Bump and one Add(3) leave calls at 4.
    void Add(int n) { calls += n; }
    // std::to_string writes six decimals, so 1.5 is kept as "1.500000".
    void Scale(float f) { lastArg = std::to_string(f); }
    void Say(std::string s) { lastArg = s; }

    // The strings are the names that lookups use, as in invoke("Bump"), so renaming one breaks its
    // callers without a compile error.
    static void reflect(eng::Reflect<Everything>& r) {
        r.field("count", &Everything::count)
            .field("speed", &Everything::speed)
            .field("on", &Everything::on)
            .field("title", &Everything::title)
            .field("offset", &Everything::offset)
            .field("turn", &Everything::turn)
            .field("tint", &Everything::tint)
            .field("target", &Everything::target)
            .field("recorder", &Everything::recorder)
            .field("levels", &Everything::levels)
            .field("coins", &Everything::coins)
            .field("pickups", &Everything::pickups)
            .field("bonus", &Everything::bonus)
            .method("Bump", &Everything::Bump)
            .method("Add", &Everything::Add)
            .method("Scale", &Everything::Scale)
            .method("Say", &Everything::Say);
    }
};

// An engine reading the core tests' data folder, with the test classes registered.
inline std::unique_ptr<eng::Engine> makeEngine() {
    auto e = std::make_unique<eng::Engine>(eng::EngineDef{TARVOLT_SOURCE_DIR "/tests/engine/core/data", "", false});
    e->classes().add<Recorder>("Recorder");
    e->classes().add<Everything>("Everything");
    // The position in this list is the scene index: loadNow(0) takes first.json and
    // loadSceneAsync(1) takes second.json. Reordering it changes what the tests load. Nothing is
    // loaded yet at this point.
    e->scenes().setBuildList({"scenes/first.json", "scenes/second.json", "scenes/broken.json"});
    return e;
}

}  // namespace coretest
