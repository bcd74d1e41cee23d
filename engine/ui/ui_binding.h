// What a widget calls when it is used, set in data: a method of a component, by its reflected
// name, with an optional fixed argument. Invoked through the reflection table
// (Engine::invokeByName), so any invocable method of a registered class can be bound.
//
//   "onClick": [{"target": "Canvas/Controller", "component": "GameplayHandler",
//                "method": "GenericButtonHandler", "string": "Home"}]
//
// Keys: "target" an object path in the same file (left out: the widget's own object), or
// "scenePath" an object path of the running scene looked up at call time (for templates that
// bind outside themselves); "component" the class name (left out: the
// first component of the object with that method); "method"; at most one of "int", "float",
// "string". A binding without a fixed argument passes the widget's new value (slider: float,
// dropdown: int index, toggle: int 1 or 0), converted to the method's argument kind.
//
// Checked when the file loads, hidden widgets included: a fault of form (an unknown key, a
// dangling target) stops the file; a name the class table lacks (an unknown class or method, an
// argument the method cannot take, a target without such a component) is one error line with the
// file and the binding's key, and the file still loads (that binding then does nothing when used).
#pragma once

#include <string>
#include <vector>

#include "engine/core/reflect.h"

namespace eng {

class Engine;
class GameObject;

struct UiBinding {
    GameObject* target = nullptr;  // null: `scenePath`, or the widget's own object
    std::string scenePath;         // looked up when called, when target is null
    std::string component;         // reflected class name; empty: any component with the method
    std::string method;            // reflected method name
    MethodArg arg;                 // fixed argument; none: the widget's value
};

template <>
struct FieldCodec<UiBinding> {
    static void read(const json& j, UiBinding& out, LoadContext& ctx, const std::string& where);
};

// `arg` converted to the kind a method takes: numbers to each other (rounded to int), numbers to
// their decimal text, text that is not a number to 0; anything to nothing for a method without one.
MethodArg convertArg(const MethodArg& arg, ArgKind kind);

// Runs `bindings` of the widget on `owner` in order; `value` is passed where a binding has no
// fixed argument. A missing target or method is one error line naming `owner` and the binding,
// and the other bindings still run.
void invokeBindings(Engine& engine, GameObject& owner, const std::vector<UiBinding>& bindings, const MethodArg& value,
                    const char* event);

}  // namespace eng
