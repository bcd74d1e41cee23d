/*
 * Reads bindings from JSON, checks their names against the known classes, and later calls the
 * bound methods. Malformed bindings throw while reading, whereas names that match nothing only
 * warn, some of them after the file's objects are resolved. At run time invokeBindings picks a
 * target for each binding, finds the method to learn its argument kind, converts the value and
 * calls by name. Loading and calling share methodOf, so both look a method up in the same way.
 */
#include "engine/ui/ui_binding.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"

namespace eng {

namespace {
// The first matching component in the object's order wins. An empty component name accepts a
// component of any class that has the method.
const MethodInfo* methodOf(GameObject& target, const UiBinding& b) {
    for (auto& c : target.components()) {
        const ClassInfo* info = c->classInfo();
        if (!info || (!b.component.empty() && info->name != b.component)) continue;
        if (const MethodInfo* m = info->findMethod(b.method)) return m;
    }
    return nullptr;
}

const char* argKey(const MethodArg& a) {
    if (std::holds_alternative<int>(a)) return "int";
    if (std::holds_alternative<float>(a)) return "float";
    return "string";
}

// The names of `b` against the class table and the object it calls, once the file's objects exist.
void checkNames(const UiBinding& b, const json& j, LoadContext& ctx, const std::string& where) {
    // The caller has already made sure that the class table is there.
    const ClassRegistry& classes = *ctx.classes;
    const MethodInfo* m = nullptr;
    if (!b.component.empty()) {
        const ClassInfo* info = classes.find(b.component);
        // Each warning returns at once, so one wrong name does not set off further warnings that
        // follow from it.
        if (!info) return ctx.warn(where + "/component", "unknown component class '" + b.component + "'");
        m = info->findMethod(b.method);
        if (!m) return ctx.warn(where + "/method", "class '" + b.component + "' has no invocable method '" + b.method + "'");
    } else {
        // Without a class name, the first class with such a method stands in for the argument
        // checks below.
        for (const auto& info : classes.all())
            if ((m = info->findMethod(b.method))) break;
        if (!m) return ctx.warn(where + "/method", "no component class has an invocable method '" + b.method + "'");
    }
    const bool fixed = !std::holds_alternative<std::monostate>(b.arg);
    const std::string argAt = where + "/" + argKey(b.arg);
    if (fixed && m->arg == ArgKind::None)
        return ctx.warn(argAt, "method '" + b.method + "' takes no argument, but the binding gives one");
    // Text for a number is reported, while int and float pass silently because convertArg turns
    // one into the other.
    if (fixed && m->arg != ArgKind::String && std::holds_alternative<std::string>(b.arg))
        return ctx.warn(argAt, "method '" + b.method + "' takes a number, but the binding gives text");

    const std::string wanted = b.component.empty() ? "component with an invocable method '" + b.method + "'" : "'" + b.component + "'";
    // The callbacks run later, so they hold the binding by copy and the context by pointer; the
    // context must live until they have run. The copied binding may lack its resolved target,
    // which does no harm because methodOf reads just the component and method names.
    LoadContext* c = &ctx;
    if (auto t = j.find("target"); t != j.end() && t->is_string()) {
        ctx.defer(t->get<std::string>(), where + "/target", [b, wanted, c](GameObject* target, const std::string& loc) {
            if (!methodOf(*target, b)) c->warn(loc, "object '" + target->path() + "' carries no " + wanted);
        });
    } else if (b.scenePath.empty() && ctx.object) {
        // With neither a target nor a scene path, the call goes to the object that carries the
        // widget, so that one is checked. A scene path is left to the moment of the call.
        GameObject* owner = ctx.object;
        ctx.afterResolve([b, wanted, c, owner, where] {
            if (!methodOf(*owner, b)) c->warn(where, "object '" + owner->path() + "' carries no " + wanted);
        });
    }
}
}  // namespace

void FieldCodec<UiBinding>::read(const json& j, UiBinding& out, LoadContext& ctx, const std::string& where) {
    if (!j.is_object()) wrongType(where, "a binding object with \"method\"", j);
    // Starting from an empty binding keeps old values out of keys the JSON leaves out.
    out = UiBinding{};
    int args = 0;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const std::string loc = where + "/" + key;
        const json& v = it.value();
        if (key == "target") {
            FieldCodec<GameObject*>::read(v, out.target, ctx, loc);
        } else if (key == "scenePath") {
            FieldCodec<std::string>::read(v, out.scenePath, ctx, loc);
        } else if (key == "component") {
            FieldCodec<std::string>::read(v, out.component, ctx, loc);
        } else if (key == "method") {
            FieldCodec<std::string>::read(v, out.method, ctx, loc);
        } else if (key == "int") {
            int n = 0;
            FieldCodec<int>::read(v, n, ctx, loc);
            out.arg = n;
            ++args;
        } else if (key == "float") {
            float f = 0.0f;
            FieldCodec<float>::read(v, f, ctx, loc);
            out.arg = f;
            ++args;
        } else if (key == "string") {
            std::string s;
            FieldCodec<std::string>::read(v, s, ctx, loc);
            out.arg = s;
            ++args;
        } else if (key != "comment") {
            throw DataError(loc, "unknown key '" + key + "' of a binding (target, scenePath, component, method, int, float, string)");
        }
        // Counting the keys catches a second argument that would otherwise silently replace the
        // first.
        if (args > 1) throw DataError(loc, "a binding takes at most one of \"int\", \"float\" and \"string\"");
    }
    // These checks wait until the loop is over because keys may come in any order.
    if (out.method.empty()) throw DataError(where, "a binding needs a \"method\"");
    // A null target counts as none, so it may stand beside a scene path. The contains test must
    // come first, since indexing a const JSON object needs an existing key.
    if (j.contains("target") && !j["target"].is_null() && !out.scenePath.empty())
        throw DataError(where + "/scenePath", "a binding takes \"target\" or \"scenePath\", not both");
    if (ctx.classes) checkNames(out, j, ctx, where);
}

// Gives the argument in the kind a method takes. An empty argument becomes 0 or an empty string,
// and text that holds no number becomes 0.
MethodArg convertArg(const MethodArg& arg, ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return {};
        case ArgKind::Int:
            if (auto* i = std::get_if<int>(&arg)) return *i;
            // Rounds to the nearest whole number, halves away from zero: 0.8 gives 1 and 2.5 gives
            // 3. Infinity and not-a-number give 0.
            if (auto* f = std::get_if<float>(&arg)) return std::isfinite(*f) ? static_cast<int>(std::lround(*f)) : 0;
            if (auto* s = std::get_if<std::string>(&arg)) {
                int n = 0;
                // Reads the leading digits and leaves n at 0 when there are none: "12px" gives 12,
                // "px" gives 0.
                std::from_chars(s->data(), s->data() + s->size(), n);
                return n;
            }
            return 0;
        case ArgKind::Float:
            if (auto* f = std::get_if<float>(&arg)) return *f;
            if (auto* i = std::get_if<int>(&arg)) return static_cast<float>(*i);
            if (auto* s = std::get_if<std::string>(&arg)) {
                try {
                    // stof throws for text without a number and for one out of range; both end as
                    // 0.
                    return std::stof(*s);
                } catch (const std::exception&) {
                    return 0.0f;
                }
            }
            return 0.0f;
        case ArgKind::String:
            if (auto* s = std::get_if<std::string>(&arg)) return *s;
            if (auto* i = std::get_if<int>(&arg)) return std::to_string(*i);
            if (auto* f = std::get_if<float>(&arg)) {
                char buf[32];
                // Writes the shortest text that reads back as the same float, such as "0.5",
                // whatever the locale.
                auto [end, ec] = std::to_chars(buf, buf + sizeof buf, *f);
                return ec == std::errc() ? std::string(buf, end) : std::string();
            }
            return std::string();
    }
    return {};
}

namespace {
std::string label(GameObject& owner, const char* event, size_t i) {
    return owner.path() + " " + event + "[" + std::to_string(i) + "]";
}

// A binding's target must still be one of the scene's objects: a bound object destroyed on its own
// leaves the binding pointing at freed memory otherwise.
bool sceneHolds(const Scene& scene, const GameObject* go) {
    // Compares addresses and never reads through `go`, which may already be freed. Objects waiting
    // to be destroyed count as gone.
    return std::any_of(scene.objects().begin(), scene.objects().end(),
                       [go](const auto& o) { return o.get() == go && !o->pendingDestroy(); });
}

}  // namespace

void invokeBindings(Engine& engine, GameObject& owner, const std::vector<UiBinding>& bindings, const MethodArg& value,
                    const char* event) {
    // A copy: a bound method may rewrite the widget's bindings while they run.
    const std::vector<UiBinding> list = bindings;
    // Bindings run in list order, and one whose target is missing is logged and skipped without
    // stopping the rest.
    for (size_t i = 0; i < list.size(); ++i) {
        const UiBinding& b = list[i];
        GameObject* target = &owner;
        if (b.target) {
            // Checked right before each call, since an earlier binding in this list may have
            // destroyed the object.
            target = sceneHolds(engine.scene(), b.target) ? b.target : nullptr;
            if (!target) {
                engine.log().error(label(owner, event, i) + ": its target object was destroyed");
                continue;
            }
        } else if (!b.scenePath.empty()) {
            // The path is looked up anew on each call, so it can find an object created after
            // loading.
            target = engine.scene().findPath(b.scenePath);
            if (!target) {
                engine.log().error(label(owner, event, i) + ": no object at '" + b.scenePath + "'");
                continue;
            }
        }
        const MethodInfo* m = methodOf(*target, b);
        // An argument fixed in the binding wins over the event's value. A slider at 0.8 bound to a
        // method taking an int passes 1 if the binding fixes nothing, and 5 if it fixes 5.
        const MethodArg given = std::holds_alternative<std::monostate>(b.arg) ? value : b.arg;
        // If no method was found, the value goes on unconverted and the call by name deals with
        // it.
        engine.invokeByName(*target, b.component, b.method, m ? convertArg(given, m->arg) : given);
    }
}

}  // namespace eng
