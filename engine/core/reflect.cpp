#include "engine/core/reflect.h"

#include <cmath>
#include <cstdio>

namespace eng {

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
    const std::string key = slash == std::string::npos ? where : where.substr(slash + 1);
    const auto text = [](double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, std::abs(v) < 1e15 && v == std::floor(v) ? "%.0f" : "%.9g", v);
        return std::string(buf);
    };
    throw DataError(where, "'" + key + "' is " + text(value) + ", out of range: allowed " + text(lo) + " to " + text(hi));
}

float readFloat(const json& j, const std::string& where) {
    if (!j.is_number()) wrongType(where, "a number", j);
    const double v = j.get<double>();
    constexpr double kMax = std::numeric_limits<float>::max();
    if (!std::isfinite(v) || v < -kMax || v > kMax) outOfRange(where, v, -kMax, kMax);
    return static_cast<float>(v);
}

void readFloats(const json& j, float* out, int n, const std::string& where) {
    const std::string expected = "an array of " + std::to_string(n) + " numbers";
    if (!j.is_array() || static_cast<int>(j.size()) != n) wrongType(where, expected.c_str(), j);
    for (int i = 0; i < n; ++i) {
        out[i] = readFloat(j[i], where + "/" + std::to_string(i));
    }
}

void FieldCodec<Color>::read(const json& j, Color& out, LoadContext&, const std::string& where) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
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
        readFloats(j, &out.r, 4, where);
        return;
    }
    wrongType(where, "a colour (#rrggbb or [r, g, b, a])", j);
}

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

const ClassInfo* ClassRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

}  // namespace eng
