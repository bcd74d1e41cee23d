/*
 * Loads scenes and templates from JSON through a real engine and checks what is built from them,
 * then what happens when the files are faulty. The good data comes from the build list of the test
 * engine, while the faulty files are written to a temporary folder and loaded by a new engine
 * each. A failed load must log one error that points to the spot and leave the scene as it was.
 * The last test covers switching scenes while frames run, where the change waits for the end of
 * the frame.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/resources.h"
#include "engine/core/scene_loader.h"
#include "engine/core/scene_manager.h"
#include "test_components.h"

using coretest::Everything;
using coretest::Recorder;

namespace {

struct SceneLoading : ::testing::Test {
    // The static pointer has to be set before a scene is loaded, because loading creates Recorders
    // that write to it. The engine is declared after the journal and so is destroyed before it.
    void SetUp() override { Recorder::journal = &journal; }
    void TearDown() override { Recorder::journal = nullptr; }
    std::vector<std::string> journal;
    std::unique_ptr<eng::Engine> engine = coretest::makeEngine();
};

TEST_F(SceneLoading, EveryFieldKindAndReferenceIsRead) {
    ASSERT_TRUE(engine->scenes().loadNow(0));
    auto* e = engine->scene().require("Data").getComponent<Everything>();
    // The lines below read through this pointer, so the test must stop here if the component is
    // missing.
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->count, 7);
    EXPECT_FLOAT_EQ(e->speed, 2.5f);
    EXPECT_TRUE(e->on);
    EXPECT_EQ(e->title, "Level 1");
    EXPECT_EQ(e->offset, eng::vec3(1, 2, 3));
    // Comparing turned vectors avoids the sign problem of quaternions, where q and -q are the same
    // rotation. Here forward (0, 0, 1) must end up at (1, 0, 0), a quarter turn about y.
    EXPECT_NEAR(glm::length(e->turn * eng::vec3(0, 0, 1) - eng::vec3(1, 0, 0)), 0.0f, 1e-5f);
    // Colour bytes are scaled to the range 0 to 1, so 128 becomes about 0.502.
    EXPECT_NEAR(e->tint.g, 128.0f / 255.0f, 1e-6f);
    // References are compared by address: the field must point to the object in the scene, not to
    // a copy of it.
    EXPECT_EQ(e->target, engine->scene().find("Level/Finish"));
    EXPECT_EQ(e->recorder->label, "manager");
    EXPECT_EQ(e->levels, (std::vector<int>{3, 1, 2}));
    ASSERT_EQ(e->coins.size(), 2u);
    EXPECT_EQ(e->coins[0]->tag(), "Coin");
    // at() throws on an empty list, which fails the test cleanly where an index would read out of
    // bounds.
    EXPECT_EQ(e->pickups.at(0).kind, "time");
    EXPECT_EQ(e->pickups.at(0).amount, 20);
    EXPECT_EQ(e->bonus.kind, "coin");
    // World placement composes the parent's.
    EXPECT_EQ(engine->scene().findGameObjectsWithTag("Coin")[0]->transform().position(), eng::vec3(11, 2, 3));
}

TEST_F(SceneLoading, TemplatesInstantiateWithOverridesAndOwnReferences) {
    ASSERT_TRUE(engine->scenes().loadNow(0));
    auto& crate = engine->scene().require("BigCrate");
    EXPECT_EQ(crate.tag(), "Destructible");
    EXPECT_EQ(crate.transform().position(), eng::vec3(0, 5, 0));
    // An override can reach into a child of the template, here the label of the lid.
    EXPECT_EQ(crate.findChild("Lid")->getComponent<Recorder>()->label, "bigLid");
    // The reference must lead to this crate's own lid. If it were shared between copies, a second
    // crate would point into the first.
    EXPECT_EQ(crate.getComponent<Everything>()->target, crate.findChild("Lid"));

    auto* second = engine->resources().instantiate("Crate");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->name(), "Crate");
    // The entry carries the label from the template, so fields are filled in before Awake runs.
    // Components added from code differ: there Awake runs before the caller can set a field.
    EXPECT_NE(std::find(journal.begin(), journal.end(), "lid.Awake"), journal.end());
    // Asking for an unknown template by instantiate gives null and a log line, so the game goes
    // on, while require throws for callers that cannot do without it.
    EXPECT_EQ(engine->resources().instantiate("NoSuchTemplate"), nullptr);
    EXPECT_TRUE(engine->log().contains("no template named 'NoSuchTemplate'"));
    EXPECT_THROW(engine->resources().require("NoSuchTemplate"), eng::ContentError);
    // Nesting is limited by depth, so a template that would go on without end gives null and an
    // error, not a stack overflow.
    EXPECT_EQ(engine->resources().instantiate("Loop"), nullptr);
    EXPECT_TRUE(engine->log().contains("nested too deep"));
}

// `depth` objects each the only child of the one before.
std::string nested(int depth) {
    std::string text;
    // The text is built by two flat loops, openings first and closings after, so even 10,000
    // levels need no recursion here. The loader is the one that has to cope with the depth.
    for (int i = 0; i < depth; ++i) text += R"({"name": "A", "children": [)";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text;
}

// Each faulty file gives one error line naming the file, the JSON location and the problem.
TEST_F(SceneLoading, FaultyFilesGiveOneClearErrorAndChangeNothing) {
    struct Case {
        // The location and problem are searched for as parts of the logged line, so the wording
        // around them may change without breaking a case.
        std::string text;
        const char* location;
        const char* problem;
    };
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})", "/objects/0/components/0/type", "unknown component 'Nope'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Everything", "cuont": 1}]}]})", "/objects/0/components/0/cuont", "unknown field 'cuont'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Everything", "count": "7"}]}]})", "/objects/0/components/0/count", "expected an integer, got a string"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Everything", "offset": [1, 2]}]}]})", "/objects/0/components/0/offset", "expected an array of 3 numbers"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Everything", "target": "B/C"}]}]})", "/objects/0/components/0/target", "dangling reference: no object 'B/C'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Everything", "recorder": "A"}]}]})", "/objects/0/components/0/recorder", "has no component of the referenced kind"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Everything", "pickups": [{"kind": "x", "amout": 1}]}]}]})", "/objects/0/components/0/pickups/0/amout", "unknown field 'amout'"},
        {R"({"objects": [{"name": "A", "colour": "red"}]})", "/objects/0/colour", "unknown key 'colour'"},
        {R"({"objects": [{"tag": "Coin"}]})", "/objects/0/name", "expected an object name"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Everything", "tint": "#12"}]}]})", "/objects/0/components/0/tint", "bad colour"},
        {"{\"objects\": [\n  {\"name\": \"A\",}\n]}", "line 2, column", "malformed JSON"},
        // Numbers and nesting the JSON library would throw on, or that would exhaust the stack.
        {R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})", "line 1, column 41", "number out of range"},
        {R"({"objects": [)" + nested(10000) + "]}", "line 1, column", "nested too deep: more than 256"},
        // Values a field cannot hold are refused, not cut.
        {R"({"objects": [{"name": "A", "components": [{"type": "Everything", "count": 4294967296}]}]})", "/objects/0/components/0/count",
         "'count' is 4294967296, out of range: allowed -2147483648 to 2147483647"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Everything", "speed": 1e39}]}]})", "/objects/0/components/0/speed", "out of range"},
        {R"({"objects": [{"name": "A", "scale": -1e300}]})", "/objects/0/scale", "out of range"},
        // Template names stay inside the assets.
        {R"({"objects": [{"template": "../../etc/passwd"}]})", "/objects/0/template", "not a file inside the assets (a '..' step"},
        {R"({"objects": [{"template": "/etc/passwd"}]})", "/objects/0/template", "not a file inside the assets (an absolute path)"},
        // A field overridden twice would leave the first override's references pointing into freed memory.
        {R"({"objects": [{"template": "Crate", "overrides": [{"type": "Everything", "coins": ["Crate/Lid"]},
                                                            {"type": "Everything", "coins": ["Crate/Lid", "Crate"]}]}]})",
         "/objects/0/overrides/1/coins", "already overridden in this file"},
    };
    // The process id keeps test runs in parallel from writing to the same folder.
    const auto dir = std::filesystem::temp_directory_path() / ("tarvolt_scene_faults_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::create_directories(dir / "templates");
    // The override case names the template Crate, which must exist in this folder. Otherwise that
    // case would fail for a missing template and never reach the repeated override.
    std::filesystem::copy_file(TARVOLT_SOURCE_DIR "/tests/engine/core/data/templates/Crate.json", dir / "templates/Crate.json");
    ASSERT_TRUE(engine->scenes().loadNow(1));
    int i = 0;
    for (const auto& c : cases) {
        // The trace is cut to 200 characters because the deeply nested case is over 200,000
        // characters long.
        SCOPED_TRACE(c.text.substr(0, 200));
        // A file name of its own for each case lets the check below prove that the error names the
        // right file.
        const std::string rel = "scenes/fault" + std::to_string(i++) + ".json";
        // The temporary stream is closed at the end of this statement, so the whole text is on
        // disk before the engine reads it.
        std::ofstream(dir / rel) << c.text;
        // A new engine for each case starts with an empty log and an empty scene. Otherwise the
        // count of one error and the check for no objects would include what earlier cases left.
        eng::Engine fresh(eng::EngineDef{dir.string(), "", false});
        // Class names in JSON are looked up among the registered classes, so both must be added
        // before the load. Without them a case would stop at "unknown component" and hide the
        // fault it is meant to show.
        fresh.classes().add<Recorder>("Recorder");
        fresh.classes().add<Everything>("Everything");
        fresh.scenes().setBuildList({rel});
        EXPECT_FALSE(fresh.scenes().loadNow(0));
        // Exactly one error means that the loader reports the first fault and does not follow it
        // with others that it causes. It also makes sure that there is a line for back() to
        // return.
        ASSERT_EQ(fresh.log().count(eng::LogLevel::Error), 1);
        const std::string& line = fresh.log().lines().back();
        EXPECT_NE(line.find(rel), std::string::npos) << line;
        EXPECT_NE(line.find(c.location), std::string::npos) << line;
        EXPECT_NE(line.find(c.problem), std::string::npos) << line;
        // Objects that come before the fault in the file must not stay behind as half a scene.
        EXPECT_TRUE(fresh.scene().objects().empty());
    }
    std::filesystem::remove_all(dir);
}

TEST_F(SceneLoading, LoadsHappenAtFrameEndAndKeepSurvivors) {
    ASSERT_TRUE(engine->scenes().loadNow(0));
    EXPECT_EQ(engine->scenes().activeSceneIndex(), 0);
    auto& keeper = engine->scene().createObject("AdsManager");
    keeper.addComponent<Recorder>().label = "keeper";
    // Marks the object to outlive the scene it was created in, which the switch below puts to the
    // test.
    keeper.dontDestroyOnLoad();
    engine->runFrame(0.02f);

    // Asks for the new scene in the middle of a frame, while components are still being updated.
    // An immediate switch would delete this very component during its own Update.
    struct Switcher : eng::Component {
        void Update() override { engine().scenes().loadScene(1); }
    };
    engine->scene().require("Manager").addComponent<Switcher>();
    // Cleared after the first frame, so a LateUpdate entry found below can only come from the
    // frame that asked for the switch.
    journal.clear();
    engine->runFrame(0.02f);
    // The whole frame ran in the old scene; the switch came at its end.
    EXPECT_NE(std::find(journal.begin(), journal.end(), "manager.LateUpdate"), journal.end());
    EXPECT_EQ(engine->scenes().activeSceneIndex(), 1);
    // Manager goes with the old scene and takes the Switcher along, so the request is not repeated
    // in later frames.
    EXPECT_EQ(engine->scene().find("Manager"), nullptr);
    EXPECT_NE(engine->scene().find("AdsManager"), nullptr);
    EXPECT_NE(engine->scene().find("Second"), nullptr);

    // A bad index is the caller's mistake and throws at the call itself. A bad file, as in the
    // next request, is discovered when the load runs at the frame's end and is then logged, not
    // thrown.
    EXPECT_THROW(engine->scenes().loadScene(7), eng::ContentError);
    engine->scenes().loadScene(2);  // a faulty scene file leaves the current scene in place
    engine->runFrame(0.02f);
    // The index must still match the scene that stayed, so a failed load may not change it ahead
    // of time.
    EXPECT_EQ(engine->scenes().activeSceneIndex(), 1);
    EXPECT_TRUE(engine->log().contains("unknown component 'NoSuchThing'"));
}

}  // namespace
