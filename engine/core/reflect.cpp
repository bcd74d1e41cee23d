/*
 * Turns JSON values into C++ fields and looks up registered classes, fields and methods. Readers
 * test the JSON type before converting, so a mismatch becomes a DataError carrying its
 * slash-separated location instead of an exception from the JSON library. References to objects
 * cannot be filled in while reading; they are queued on the LoadContext and written by a later
 * callback. Lookups walk from a class to its base.
 */
#include "engine/core/reflect.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace eng {

// Integers are told apart from other numbers, so 2.5 in an integer field reads "expected an
// integer, got a number".
std::string jsonTypeName(const json& j) {
    switch (j.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "a boolean";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "an integer";
        case json::value_t::number_float: return "a number";
        case json::value_t::string: return "a string";
        case json::value_t::array: return "an array";
        case json::value_t::object: return "an object";
        default: return "an unknown value";
    }
}

void wrongType(const std::string& where, const char* expected, const json& j) {
    throw DataError(where, std::string("wrong type: expected ") + expected + ", got " + jsonTypeName(j));
}

void outOfRange(const std::string& where, double value, double lo, double hi) {
    const auto slash = where.rfind('/');
    // The key is whatever follows the last slash: "a/3/speed" gives "speed", and a location
    // without a slash is used whole.
    const std::string key = slash == std::string::npos ? where : where.substr(slash + 1);
    const auto text = [](double v) {
        char buf[32];
        // Whole values below 1e15 print without a fraction or exponent, which also keeps them
        // within the buffer; the rest get nine significant digits.
        std::snprintf(buf, sizeof buf, std::abs(v) < 1e15 && v == std::floor(v) ? "%.0f" : "%.9g", v);
        return std::string(buf);
    };
    throw DataError(where, "'" + key + "' is " + text(value) + ", out of range: allowed " + text(lo) + " to " + text(hi));
}

float readFloat(const json& j, const std::string& where) {
    if (!j.is_number()) wrongType(where, "a number", j);
    const double v = j.get<double>();
    constexpr double kMax = std::numeric_limits<float>::max();
    // Checked while still a double, since converting a value such as 1e39 to float is undefined
    // behaviour.
    if (!std::isfinite(v) || v < -kMax || v > kMax) outOfRange(where, v, -kMax, kMax);
    return static_cast<float>(v);
}

void readFloats(const json& j, float* out, int n, const std::string& where) {
    const std::string expected = "an array of " + std::to_string(n) + " numbers";
    // The length must match exactly. Items are then stored one at a time, so a fault at item 2
    // leaves items 0 and 1 already written to `out`.
    if (!j.is_array() || static_cast<int>(j.size()) != n) wrongType(where, expected.c_str(), j);
    for (int i = 0; i < n; ++i) {
        out[i] = readFloat(j[i], where + "/" + std::to_string(i));
    }
}

std::int64_t readInteger(const json& j, const std::string& where, std::int64_t lo, std::int64_t hi) {
    if (!j.is_number_integer()) wrongType(where, "an integer", j);
    // The parser stores non-negative integers as unsigned. Comparing those as uint64_t keeps
    // 9223372036854775808 from turning negative and slipping under `hi`.
    const bool fits = j.is_number_unsigned() ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(hi)
                                             : j.get<std::int64_t>() >= lo && j.get<std::int64_t>() <= hi;
    if (!fits) outOfRange(where, j.get<double>(), static_cast<double>(lo), static_cast<double>(hi));
    return j.get<std::int64_t>();
}

std::uint64_t readUnsigned(const json& j, const std::string& where, std::uint64_t hi) {
    if (!j.is_number_integer()) wrongType(where, "an integer", j);
    // The sign is tested before the cast, because -1 would otherwise become the largest uint64_t.
    const bool fits = j.is_number_unsigned() ? j.get<std::uint64_t>() <= hi : j.get<std::int64_t>() >= 0 && static_cast<std::uint64_t>(j.get<std::int64_t>()) <= hi;
    if (!fits) outOfRange(where, j.get<double>(), 0.0, static_cast<double>(hi));
    return j.get<std::uint64_t>();
}

bool readObjectPath(const json& j, const std::string& where, std::string& path) {
    // Null leaves `path` untouched; callers go by the return value.
    if (j.is_null()) return false;
    if (!j.is_string()) wrongType(where, "an object path", j);
    path = j.get<std::string>();
    return true;
}

std::size_t readArraySize(const json& j, const std::string& where) {
    if (!j.is_array()) wrongType(where, "an array", j);
    return j.size();
}

// Does no bounds check: `i` must be below the size readArraySize returned for the same value.
const json& arrayItem(const json& j, std::size_t i) { return j[i]; }

void forEachMember(const json& j, const std::string& where, const std::function<void(const std::string&, const json&)>& visit) {
    if (!j.is_object()) wrongType(where, "an object", j);
    // nlohmann::json keeps members in a std::map by default, so visits come sorted by key.
    for (auto it = j.begin(); it != j.end(); ++it) visit(it.key(), it.value());
}

void FieldCodec<bool>::read(const json& j, bool& out, LoadContext&, const std::string& where) {
    if (!j.is_boolean()) wrongType(where, "true or false", j);
    out = j.get<bool>();
}

void FieldCodec<std::string>::read(const json& j, std::string& out, LoadContext&, const std::string& where) {
    if (!j.is_string()) wrongType(where, "a string", j);
    out = j.get<std::string>();
}

void FieldCodec<GameObject*>::read(const json& j, GameObject*& out, LoadContext& ctx, const std::string& where) {
    out = nullptr;
    std::string path;
    if (!readObjectPath(j, where, path)) return;
    // The callback keeps the address of the field, so the object holding it must neither move nor
    // be destroyed before the pending references are resolved. The vector codec resizes before
    // reading its items for the same reason.
    GameObject** slot = &out;
    ctx.defer(std::move(path), where, [slot](GameObject* target, const std::string&) { *slot = target; });
}

void FieldCodec<Color>::read(const json& j, Color& out, LoadContext&, const std::string& where) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // Alpha starts at 255, so "#ff8000" comes out opaque: 1, about 0.502, 0, 1.
        unsigned r = 0, g = 0, b = 0, a = 255;
        const bool ok = s.size() >= 7 && s[0] == '#' &&
                        ((s.size() == 7 && std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b) == 3) ||
                         (s.size() == 9 && std::sscanf(s.c_str() + 1, "%2x%2x%2x%2x", &r, &g, &b, &a) == 4));
        if (!ok) throw DataError(where, "bad colour '" + s + "': expected #rrggbb or #rrggbbaa");
        out = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
        return;
    }
    if (j.is_array() && j.size() == 3) {
        readFloats(j, &out.r, 3, where);
        out.a = 1.0f;
        return;
    }
    if (j.is_array() && j.size() == 4) {
        // Writing four floats from &out.r relies on Color declaring r, g, b, a in that order.
        readFloats(j, &out.r, 4, where);
        return;
    }
    wrongType(where, "a colour (#rrggbb or [r, g, b, a])", j);
}

// A class's own fields are searched before its base's, so a field of the same name hides the
// inherited one. The pointer refers into the `fields` vector and lasts only until that vector
// grows.
const FieldInfo* ClassInfo::findField(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return base ? base->findField(n) : nullptr;
}

const MethodInfo* ClassInfo::findMethod(std::string_view n) const {
    for (const auto& m : methods)
        if (m.name == n) return &m;
    return base ? base->findMethod(n) : nullptr;
}

ClassInfo& ClassRegistry::insert(std::unique_ptr<ClassInfo> info) {
    // Taken before the move below empties `info`. The ClassInfo itself stays put on the heap, so
    // the pointers in both maps survive growth of `classes_`.
    ClassInfo& ref = *info;
    byName_[ref.name] = &ref;
    byType_[ref.type] = &ref;
    classes_.push_back(std::move(info));
    return ref;
}

const ClassInfo* ClassRegistry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

// add<T, Base> finds the base through this lookup, so Base has to be registered first; otherwise
// the base pointer is null and nothing is inherited.
const ClassInfo* ClassRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

}  // namespace eng
