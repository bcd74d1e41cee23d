// Reflection: one declaration per component class of its serialised fields and its invocable
// methods. The same table serves the scene loader, button bindings and timed calls by name.
//
//   class Spinner : public eng::Component {
//   public:
//       float speed = 90.0f;  // degrees per second
//       void Reverse();
//       static void reflect(eng::Reflect<Spinner>& r) { r.field("speed", &Spinner::speed).method("Reverse", &Spinner::Reverse); }
//   };
//   engine.classes().add<Spinner>("Spinner");
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

// Only the declaration of json: the parser's templates are heavy, and every component includes
// this header. Reading a value is done in reflect.cpp through the helpers below.
#include <nlohmann/json_fwd.hpp>

#include "engine/core/content_error.h"
#include "engine/core/math.h"

namespace eng {

class ClassRegistry;
class Component;
class GameObject;

// A data file fault at a JSON location, reported by the loader with the file's path.
class DataError : public std::runtime_error {
public:
    DataError(std::string location, const std::string& problem)
        : std::runtime_error(problem), location_(std::move(location)) {}
    const std::string& location() const { return location_; }

private:
    std::string location_;
};

// What field readers need while loading: where they are, and a place to leave references
// that can only be resolved once every object of the file exists.
class LoadContext {
public:
    using Resolver = std::function<void(GameObject* target, const std::string& location)>;
    void defer(std::string path, std::string location, Resolver resolve) {
        pending_.push_back({std::move(path), std::move(location), std::move(resolve)});
    }
    struct Pending {
        std::string path;
        std::string location;
        Resolver resolve;
    };
    std::vector<Pending>& pending() { return pending_; }
    // Runs once every reference of the file is resolved (checks of the finished objects).
    void afterResolve(std::function<void()> check) { checks_.push_back(std::move(check)); }
    std::vector<std::function<void()>>& checks() { return checks_; }

    // A fault that leaves the file usable (a button bound to a method its class lacks): the loader
    // writes each as one error line with its file, and the load goes on.
    void warn(std::string location, const std::string& problem) { warnings_.emplace_back(std::move(location), problem); }
    std::vector<DataError>& warnings() { return warnings_; }

    const ClassRegistry* classes = nullptr;  // the class table names are checked against; null checks none
    GameObject* object = nullptr;            // the object whose component is being read

private:
    std::vector<Pending> pending_;
    std::vector<std::function<void()>> checks_;
    std::vector<DataError> warnings_;
};

using json = nlohmann::json;

// Reads one JSON value into a field of type T; specialised below for every supported kind.
template <class T, class Enable = void>
struct FieldCodec;

template <class R>
class RecordReflect;

// A nested value record: a struct with `static void reflect(eng::RecordReflect<R>&)`.
template <class R>
concept ReflectedRecord = requires(RecordReflect<R>& r) { R::reflect(r); };

std::string jsonTypeName(const json& j);
[[noreturn]] void wrongType(const std::string& where, const char* expected, const json& j);
// A DataError naming the key at the end of `where`, its value and the range it may take.
[[noreturn]] void outOfRange(const std::string& where, double value, double lo, double hi);
template <class T>
void checkRange(const std::string& where, T value, double lo, double hi) {
    if (!(static_cast<double>(value) >= lo && static_cast<double>(value) <= hi)) outOfRange(where, static_cast<double>(value), lo, hi);
}
// A JSON number as a float: finite and within a float's range, or a DataError.
float readFloat(const json& j, const std::string& where);
// A JSON integer within [lo, hi], or a DataError (wrong type, or out of range).
std::int64_t readInteger(const json& j, const std::string& where, std::int64_t lo, std::int64_t hi);
std::uint64_t readUnsigned(const json& j, const std::string& where, std::uint64_t hi);
// The path of a referenced object; false for null, a DataError for anything but a string.
bool readObjectPath(const json& j, const std::string& where, std::string& path);
// The length of array `j`, or a DataError; then its items one by one.
std::size_t readArraySize(const json& j, const std::string& where);
const json& arrayItem(const json& j, std::size_t i);
// Each key and value of object `j` in the file's order, or a DataError when it is no object.
void forEachMember(const json& j, const std::string& where, const std::function<void(const std::string&, const json&)>& visit);

template <class R>
class RecordReflect {
public:
    struct Field {
        std::string name;
        std::function<void(R&, const json&, LoadContext&, const std::string&)> read;
    };
    template <class T>
    RecordReflect& field(std::string name, T R::*member) {
        fields.push_back({std::move(name), [member](R& r, const json& j, LoadContext& ctx, const std::string& where) {
                              FieldCodec<T>::read(j, r.*member, ctx, where);
                          }});
        return *this;
    }
    std::vector<Field> fields;

    static const RecordReflect& table() {
        static const RecordReflect t = [] {
            RecordReflect r;
            R::reflect(r);
            return r;
        }();
        return t;
    }
};

// Reads a JSON object into `out` by the record's table; unknown keys are errors.
template <class R>
void readRecord(const json& j, R& out, LoadContext& ctx, const std::string& where) {
    const auto& t = RecordReflect<R>::table();
    forEachMember(j, where, [&](const std::string& key, const json& value) {
        const std::string loc = where + "/" + key;
        for (const auto& f : t.fields)
            if (f.name == key) {
                f.read(out, value, ctx, loc);
                return;
            }
        throw DataError(loc, "unknown field '" + key + "'");
    });
    // A record may bound its values as a whole: `static void check(const R&, const std::string& where)`.
    if constexpr (requires { R::check(out, where); }) R::check(out, where);
}

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void read(const json& j, T& out, LoadContext&, const std::string& where) {
        if constexpr (std::is_signed_v<T>)
            out = static_cast<T>(readInteger(j, where, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
        else
            out = static_cast<T>(readUnsigned(j, where, std::numeric_limits<T>::max()));
    }
};
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void read(const json& j, T& out, LoadContext&, const std::string& where) {
        out = static_cast<T>(readInteger(j, where, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
};
template <>
struct FieldCodec<bool> {
    static void read(const json& j, bool& out, LoadContext&, const std::string& where);
};
template <>
struct FieldCodec<float> {
    static void read(const json& j, float& out, LoadContext&, const std::string& where) {
        out = readFloat(j, where);
    }
};
template <>
struct FieldCodec<std::string> {
    static void read(const json& j, std::string& out, LoadContext&, const std::string& where);
};

void readFloats(const json& j, float* out, int n, const std::string& where);

template <>
struct FieldCodec<vec2> {
    static void read(const json& j, vec2& out, LoadContext&, const std::string& w) { readFloats(j, &out.x, 2, w); }
};
template <>
struct FieldCodec<vec3> {
    static void read(const json& j, vec3& out, LoadContext&, const std::string& w) { readFloats(j, &out.x, 3, w); }
};
template <>
struct FieldCodec<vec4> {
    static void read(const json& j, vec4& out, LoadContext&, const std::string& w) { readFloats(j, &out.x, 4, w); }
};
// A quaternion is written as Euler degrees [x, y, z].
template <>
struct FieldCodec<quat> {
    static void read(const json& j, quat& out, LoadContext&, const std::string& w) {
        vec3 e;
        readFloats(j, &e.x, 3, w);
        out = eulerDegrees(e);
    }
};
// A colour is "#rrggbb", "#rrggbbaa" or [r, g, b] / [r, g, b, a] with channels 0 to 1.
template <>
struct FieldCodec<Color> {
    static void read(const json& j, Color& out, LoadContext&, const std::string& where);
};

// A reference to an object, written as its path in the same file ("Canvas/Panel"); null is none.
template <>
struct FieldCodec<GameObject*> {
    static void read(const json& j, GameObject*& out, LoadContext& ctx, const std::string& where);
};

template <class C>
C* componentOn(GameObject& go);

// A reference to a component, written as the path of its object; the object must carry one.
template <class C>
struct FieldCodec<C*, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static void read(const json& j, C*& out, LoadContext& ctx, const std::string& where) {
        out = nullptr;
        std::string path;
        if (!readObjectPath(j, where, path)) return;
        C** slot = &out;
        ctx.defer(path, where, [slot, path](GameObject* target, const std::string& loc) {
            *slot = componentOn<C>(*target);
            if (!*slot) throw DataError(loc, "object '" + path + "' has no component of the referenced kind");
        });
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void read(const json& j, std::vector<T>& out, LoadContext& ctx, const std::string& where) {
        const std::size_t n = readArraySize(j, where);
        out.clear();
        out.resize(n);
        for (std::size_t i = 0; i < n; ++i) FieldCodec<T>::read(arrayItem(j, i), out[i], ctx, where + "/" + std::to_string(i));
    }
};

template <ReflectedRecord R>
struct FieldCodec<R> {
    static void read(const json& j, R& out, LoadContext& ctx, const std::string& where) { readRecord(j, out, ctx, where); }
};

// The argument of an invocable method: none, int, float or string.
using MethodArg = std::variant<std::monostate, int, float, std::string>;
enum class ArgKind { None, Int, Float, String };

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const json&, LoadContext&, const std::string&)> read;
};

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const MethodArg&)> call;
};

struct ClassInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    const ClassInfo* base = nullptr;  // fields and methods of the registered base class are inherited

    const FieldInfo* findField(std::string_view n) const;
    const MethodInfo* findMethod(std::string_view n) const;
};

template <class T>
class Reflect {
public:
    explicit Reflect(ClassInfo& info) : info_(info) {}

    template <class F, class C>
    Reflect& field(std::string name, F C::*member) {
        info_.fields.push_back({std::move(name), [member](Component& c, const json& j, LoadContext& ctx, const std::string& w) {
                                    FieldCodec<F>::read(j, static_cast<T&>(c).*member, ctx, w);
                                }});
        return *this;
    }
    // A number that sizes work or memory, refused outside [lo, hi] with its key and the range.
    template <class F, class C>
        requires std::is_arithmetic_v<F>
    Reflect& field(std::string name, F C::*member, double lo, double hi) {
        info_.fields.push_back({std::move(name), [member, lo, hi](Component& c, const json& j, LoadContext& ctx, const std::string& w) {
                                    F value{};
                                    FieldCodec<F>::read(j, value, ctx, w);
                                    checkRange(w, value, lo, hi);
                                    static_cast<T&>(c).*member = value;
                                }});
        return *this;
    }
    template <class C>
    Reflect& method(std::string name, void (C::*fn)()) {
        info_.methods.push_back({std::move(name), ArgKind::None, [fn](Component& c, const MethodArg&) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    template <class C>
    Reflect& method(std::string name, void (C::*fn)(int)) {
        info_.methods.push_back({std::move(name), ArgKind::Int, [fn](Component& c, const MethodArg& a) {
                                     (static_cast<T&>(c).*fn)(std::holds_alternative<int>(a) ? std::get<int>(a) : 0);
                                 }});
        return *this;
    }
    template <class C>
    Reflect& method(std::string name, void (C::*fn)(float)) {
        info_.methods.push_back({std::move(name), ArgKind::Float, [fn](Component& c, const MethodArg& a) {
                                     (static_cast<T&>(c).*fn)(std::holds_alternative<float>(a) ? std::get<float>(a) : 0.0f);
                                 }});
        return *this;
    }
    template <class C>
    Reflect& method(std::string name, void (C::*fn)(std::string)) {
        info_.methods.push_back({std::move(name), ArgKind::String, [fn](Component& c, const MethodArg& a) {
                                     (static_cast<T&>(c).*fn)(std::holds_alternative<std::string>(a) ? std::get<std::string>(a) : std::string());
                                 }});
        return *this;
    }

private:
    ClassInfo& info_;
};

template <class T>
concept ReflectedComponent = requires(Reflect<T>& r) { T::reflect(r); };

// The table of every registered component class, by name and by C++ type.
class ClassRegistry {
public:
    template <class T>
    ClassInfo& add(std::string name);
    // As add, and the class also gets the fields and methods registered for `Base`.
    template <class T, class Base>
    ClassInfo& add(std::string name);

    const ClassInfo* find(std::string_view name) const;
    const ClassInfo* find(std::type_index type) const;
    const std::vector<std::unique_ptr<ClassInfo>>& all() const { return classes_; }

private:
    ClassInfo& insert(std::unique_ptr<ClassInfo> info);
    std::vector<std::unique_ptr<ClassInfo>> classes_;
    std::unordered_map<std::string, ClassInfo*> byName_;
    std::unordered_map<std::type_index, ClassInfo*> byType_;
};

template <class T>
ClassInfo& ClassRegistry::add(std::string name) {
    auto info = std::make_unique<ClassInfo>();
    info->name = std::move(name);
    info->type = typeid(T);
    if constexpr (std::is_default_constructible_v<T>) info->create = [] { return std::unique_ptr<Component>(new T()); };
    if constexpr (ReflectedComponent<T>) {
        Reflect<T> r(*info);
        T::reflect(r);
    }
    return insert(std::move(info));
}

template <class T, class Base>
ClassInfo& ClassRegistry::add(std::string name) {
    ClassInfo& info = add<T>(std::move(name));
    info.base = find(typeid(Base));
    return info;
}

}  // namespace eng
