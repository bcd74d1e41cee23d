/*
 * Turns parsed JSON into a tree of objects in two phases. The first walks the entries recursively,
 * creating objects, reading their fields and deferring references to other objects in the context.
 * The second, resolve, looks those references up once the file's objects exist, then runs deferred
 * checks and logs warnings. A nested template goes through both phases with its own loader and
 * context before the outer file changes it. Faults are thrown as DataError with a JSON path, and
 * the partly built objects are freed as the exception unwinds.
 */
#include "engine/core/scene_loader.h"

#include "engine/core/asset_name.h"
#include "engine/core/engine.h"
#include "engine/core/resources.h"

namespace eng {

namespace {
// A file's own entries are at depth 0, so up to 16 templates can nest inside one another. A
// template that includes itself ends in a DataError at depth 16 instead of recursing until the
// stack runs out.
constexpr int kMaxTemplateDepth = 16;

// The shared null gives a missing key something to refer to, so callers treat an absent key and an
// explicit null alike.
const json& member(const json& j, const char* key) {
    static const json kNull;
    auto it = j.find(key);
    return it == j.end() ? kNull : *it;
}

bool isOneOf(const std::string& key, std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        if (key == k) return true;
    return false;
}
}  // namespace

// A missing "objects" reads as null and fails the array test, so an empty scene still needs an
// empty array.
std::vector<std::unique_ptr<GameObject>> SceneLoader::buildScene(const json& doc) {
    if (!doc.is_object()) wrongType("", "an object with \"objects\"", doc);
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (!isOneOf(it.key(), {"objects", "name", "comment"})) throw DataError("/" + it.key(), "unknown key '" + it.key() + "'");
    const json& objects = member(doc, "objects");
    if (!objects.is_array()) wrongType("/objects", "an array of objects", objects);
    Objects out;
    LoadContext ctx = newContext();
    std::vector<GameObject*> roots;
    for (size_t i = 0; i < objects.size(); ++i)
        roots.push_back(buildObject(objects[i], "/objects/" + std::to_string(i), nullptr, out, ctx, 0));
    resolve(ctx, roots);
    return out;
}

// Locations start from an empty string, so a fault in the first component's type is reported at
// "/components/0/type". The check that the document is an object is left to buildObject.
std::vector<std::unique_ptr<GameObject>> SceneLoader::buildTemplate(const json& doc) {
    Objects out;
    LoadContext ctx = newContext();
    GameObject* root = buildObject(doc, "", nullptr, out, ctx, 0);
    resolve(ctx, {root});
    return out;
}

LoadContext SceneLoader::newContext() const {
    LoadContext ctx;
    ctx.classes = &engine_.classes();
    return ctx;
}

// An absent key leaves the current value alone, so an instance keeps the placement its template
// gave it unless its entry says otherwise.
void SceneLoader::readPlacement(const json& j, GameObject& go, const std::string& where) {
    LoadContext noRefs;  // placement fields hold no references
    Transform& t = go.transform();
    if (j.contains("position")) {
        vec3 p;
        FieldCodec<vec3>::read(j["position"], p, noRefs, where + "/position");
        t.setLocalPosition(p);
    }
    if (j.contains("rotation")) {
        quat q;
        FieldCodec<quat>::read(j["rotation"], q, noRefs, where + "/rotation");
        t.setLocalRotation(q);
    }
    if (j.contains("scale")) {
        const json& s = j["scale"];
        // A single number is a uniform scale: 2 means the same as [2, 2, 2].
        if (s.is_number()) {
            t.setLocalScale(vec3(readFloat(s, where + "/scale")));
        } else {
            vec3 v;
            FieldCodec<vec3>::read(s, v, noRefs, where + "/scale");
            t.setLocalScale(v);
        }
    }
    if (j.contains("tag")) {
        std::string tag;
        FieldCodec<std::string>::read(j["tag"], tag, noRefs, where + "/tag");
        go.setTag(tag);
    }
    if (j.contains("active")) {
        bool active = true;
        FieldCodec<bool>::read(j["active"], active, noRefs, where + "/active");
        // Written straight to the field because the object is not in the scene yet; Scene::adopt
        // works out the effective visibility from it later.
        go.activeSelf_ = active;
    }
}

// With `add` a new component is created and attached; without it the entry changes one that the
// object already has. The field loop is the same for both, so an override touches just the fields
// it lists.
void SceneLoader::readComponent(const json& j, GameObject& go, const std::string& where, LoadContext& ctx, bool add) {
    if (!j.is_object()) wrongType(where, "a component object with \"type\"", j);
    const json& type = member(j, "type");
    if (!type.is_string()) wrongType(where + "/type", "a component type name", type);
    const std::string typeName = type.get<std::string>();
    const ClassInfo* info = engine_.classes().find(typeName);
    if (!info) throw DataError(where + "/type", "unknown component '" + typeName + "'");
    Component* c = nullptr;
    if (add) {
        if (!info->create) throw DataError(where + "/type", "component '" + typeName + "' cannot be created from data");
        c = &go.attach(info->create(), info, false);
    } else {
        // Matches the exact class, not a base class, and takes the first when the object has
        // several of the same type.
        for (auto& existing : go.components())
            if (existing->classInfo() == info) {
                c = existing.get();
                break;
            }
        if (!c) throw DataError(where + "/type", "object '" + go.name() + "' has no component '" + typeName + "' to override");
    }
    ctx.object = &go;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        // "type" and "path" steer the entry itself, and "enabled" is handled below. A component
        // field with one of these names is therefore out of reach from data.
        if (key == "type" || key == "path") continue;
        const std::string loc = where + "/" + key;
        if (key == "enabled") {
            bool on = true;
            FieldCodec<bool>::read(it.value(), on, ctx, loc);
            c->enabled_ = on;
            continue;
        }
        const FieldInfo* f = info->findField(key);
        if (!f) throw DataError(loc, "unknown field '" + key + "' of component '" + typeName + "'");
        // A second read would free what references deferred by the first still point into.
        if (!add && !overridden_.emplace(c, key).second)
            throw DataError(loc, "field '" + key + "' of '" + typeName + "' on '" + go.name() + "' is already overridden in this file");
        f->read(*c, it.value(), ctx, loc);
    }
}

// Adds the object to `out` ahead of its descendants, which gives the order that adopt expects.
// Components are read before overrides and children after them, so an override can reach a
// component added in the same entry but not a child listed there.
GameObject* SceneLoader::buildObject(const json& j, const std::string& where, GameObject* parent, Objects& out,
                                     LoadContext& ctx, int depth) {
    if (!j.is_object()) wrongType(where, "an object entry", j);
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!isOneOf(it.key(), {"name", "tag", "active", "position", "rotation", "scale", "components", "children",
                                "template", "overrides", "comment"}))
            throw DataError(where + "/" + it.key(), "unknown key '" + it.key() + "' of an object entry");

    GameObject* go = nullptr;
    const json& templ = member(j, "template");
    if (!templ.is_null()) {
        if (!templ.is_string()) wrongType(where + "/template", "a template name", templ);
        const std::string name = templ.get<std::string>();
        checkAssetName(name, where + "/template");
        if (depth >= kMaxTemplateDepth) throw DataError(where + "/template", "templates nested too deep (a cycle?) at '" + name + "'");
        Objects inst;
        try {
            // The fresh loader has its own record of overridden fields. The outer file may thus
            // override a field that the template already overrode in its own file.
            SceneLoader nested(engine_, engine_.resources().pathOf(name));
            const json& doc = engine_.resources().document(name);
            Objects built;
            LoadContext nestedCtx = nested.newContext();
            GameObject* root = nested.buildObject(doc, "", nullptr, built, nestedCtx, depth + 1);
            // References inside the template are settled before the instance is renamed below.
            // They keep using the root name from the template's file: "Coin/Glow" still works
            // there when the instance becomes "Coin7", while the outer file must write
            // "Coin7/Glow".
            nested.resolve(nestedCtx, {root});
            inst = std::move(built);
        } catch (const DataError& e) {
            // Each level wraps the inner fault, so a nested error reads as a chain: the location
            // of the "template" key in this file, then the template's path and the location inside
            // it.
            throw DataError(where + "/template", "in template '" + name + "' (" + engine_.resources().pathOf(name) + " " +
                                                     e.location() + "): " + e.what());
        }
        go = inst.front().get();
        for (auto& o : inst) out.push_back(std::move(o));
    } else {
        const json& name = member(j, "name");
        if (!name.is_string()) wrongType(where + "/name", "an object name", name);
        out.push_back(std::make_unique<GameObject>(engine_.scene(), name.get<std::string>()));
        go = out.back().get();
    }
    if (j.contains("name")) {
        if (!j["name"].is_string()) wrongType(where + "/name", "an object name", j["name"]);
        go->setName(j["name"].get<std::string>());
    }
    // A null parent leaves the object without one, which is how Scene::adopt recognises the roots
    // it has to place.
    if (parent) {
        go->parent_ = parent;
        parent->children_.push_back(go);
    }
    readPlacement(j, *go, where);

    if (const json& comps = member(j, "components"); !comps.is_null()) {
        if (!comps.is_array()) wrongType(where + "/components", "an array of components", comps);
        for (size_t i = 0; i < comps.size(); ++i)
            readComponent(comps[i], *go, where + "/components/" + std::to_string(i), ctx, true);
    }
    if (const json& overrides = member(j, "overrides"); !overrides.is_null()) {
        if (!overrides.is_array()) wrongType(where + "/overrides", "an array of overrides", overrides);
        for (size_t i = 0; i < overrides.size(); ++i) {
            const std::string loc = where + "/overrides/" + std::to_string(i);
            const json& o = overrides[i];
            if (!o.is_object()) wrongType(loc, "an override object", o);
            const json& path = member(o, "path");
            if (!path.is_null() && !path.is_string()) wrongType(loc + "/path", "an object path", path);
            // A missing or empty path means the instance's root.
            GameObject* target = path.is_string() && !path.get<std::string>().empty() ? go->findChild(path.get<std::string>()) : go;
            if (!target) throw DataError(loc + "/path", "no object '" + path.get<std::string>() + "' in this instance");
            readComponent(o, *target, loc, ctx, false);
        }
    }
    if (const json& children = member(j, "children"); !children.is_null()) {
        if (!children.is_array()) wrongType(where + "/children", "an array of object entries", children);
        // Depth is passed on unchanged, since it counts nested templates and not levels of
        // children.
        for (size_t i = 0; i < children.size(); ++i)
            buildObject(children[i], where + "/children/" + std::to_string(i), go, out, ctx, depth);
    }
    return go;
}

// Runs after the file's objects are built, so an entry may refer to one that comes later. For
// "Canvas/Panel" the first part must name one of `roots` and the rest is searched below it. If two
// roots are called "Canvas", the second is tried when the first has no "Panel".
void SceneLoader::resolve(LoadContext& ctx, const std::vector<GameObject*>& roots) {
    for (auto& p : ctx.pending()) {
        const std::string_view path = p.path;
        const size_t slash = path.find('/');
        const std::string_view rootName = path.substr(0, slash);
        GameObject* target = nullptr;
        for (GameObject* r : roots) {
            if (r->name() != rootName) continue;
            target = slash == std::string_view::npos ? r : r->findChild(path.substr(slash + 1));
            if (target) break;
        }
        if (!target) throw DataError(p.location, "dangling reference: no object '" + p.path + "' in this file");
        p.resolve(target, p.location);
    }
    ctx.pending().clear();
    // Checks wait until the references are set, so they can look at the finished objects.
    for (auto& check : ctx.checks()) check();
    ctx.checks().clear();
    // Reached only when nothing above threw, so a file rejected for an error does not log its
    // warnings as well.
    for (const DataError& w : ctx.warnings()) engine_.log().error(source_.empty() ? w.location() + ": " + w.what() : dataErrorLine(source_, w));
    ctx.warnings().clear();
}

}  // namespace eng
