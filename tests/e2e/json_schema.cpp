/*
 * Checks a JSON value against the schema held in m_root and collects every violation as text,
 * rather than stopping at the first one. Check starts CheckAt at the root with an empty location.
 * CheckAt applies one schema object to one value, and recurses for $ref, properties, items and the
 * combinators, adding "/key" or "/index" to the location on the way down. anyOf, oneOf, not and if
 * must try a branch without reporting it. They run CheckAt into a private list and look only at
 * whether that list stayed empty.
 */
#include "json_schema.h"

#include <regex>
#include <set>

using nlohmann::json;

namespace {

// "number" also accepts integers. "integer" accepts only values stored as integers, so a parsed
// 2.0 fails it. An unknown type name matches nothing.
bool HasType(const json& value, const std::string& type) {
  if (type == "null") return value.is_null();
  if (type == "boolean") return value.is_boolean();
  if (type == "integer") return value.is_number_integer();
  if (type == "number") return value.is_number();
  if (type == "string") return value.is_string();
  if (type == "array") return value.is_array();
  if (type == "object") return value.is_object();
  return false;
}

// Any other key in a schema object that CheckAt visits is reported. This includes the keys of
// branches tried through anyOf or oneOf, so such a key makes that branch fail.
const std::set<std::string> KNOWN = {
    "$schema", "$id",     "title",   "description", "$defs",      "type",     "const",
    "enum",    "pattern", "minimum", "maximum",     "properties", "required", "additionalProperties",
    "items",   "$ref",    "oneOf",   "anyOf",       "allOf",      "not",      "if",
    "then",    "else"};

}  // namespace

std::vector<std::string> JsonSchema::Check(const json& value) const {
  std::vector<std::string> faults;
  CheckAt(m_root, value, "", faults);
  return faults;
}

const json& JsonSchema::Resolve(const std::string& ref) const {
  return m_root.at(json::json_pointer(ref.substr(1)));  // "#/$defs/x" -> "/$defs/x"
}

void JsonSchema::CheckAt(const json& schema, const json& value, const std::string& where,
                         std::vector<std::string>& faults) const {
  auto fault = [&](const std::string& what) { faults.push_back((where.empty() ? "/" : where) + ": " + what); };
  for (const auto& [key, unused] : schema.items())
    if (!KNOWN.count(key)) fault("unsupported schema keyword " + key);
  // Runs a sub-schema on the same value and location into a throwaway list, so a failing anyOf,
  // not or if branch leaves nothing in faults.
  auto passes = [&](const json& sub) {
    std::vector<std::string> inner;
    CheckAt(sub, value, where, inner);
    return inner.empty();
  };
  if (schema.contains("$ref")) CheckAt(Resolve(schema["$ref"]), value, where, faults);
  if (schema.contains("type")) {
    const json& t = schema["type"];
    bool ok = false;
    // A type given as an array passes when any one of its names matches. For example,
    // ["string","null"] accepts null.
    if (t.is_string())
      ok = HasType(value, t);
    else
      for (const auto& one : t) ok = ok || HasType(value, one);
    if (!ok) fault("type " + t.dump() + " expected, got " + value.dump());
  }
  if (schema.contains("const") && value != schema["const"]) fault("must be " + schema["const"].dump());
  if (schema.contains("enum")) {
    bool found = false;
    for (const auto& one : schema["enum"]) found = found || one == value;
    if (!found) fault(value.dump() + " not in " + schema["enum"].dump());
  }
  // regex_search matches anywhere in the string, so a pattern needs ^ and $ to cover the whole
  // string. Non-string values skip this keyword.
  if (schema.contains("pattern") && value.is_string() &&
      !std::regex_search(value.get<std::string>(), std::regex(schema["pattern"].get<std::string>()))) {
    fault(value.dump() + " does not match " + schema["pattern"].get<std::string>());
  }
  if (schema.contains("minimum") && value.is_number() && value.get<double>() < schema["minimum"].get<double>())
    fault(value.dump() + " below " + schema["minimum"].dump());
  if (schema.contains("maximum") && value.is_number() && value.get<double>() > schema["maximum"].get<double>())
    fault(value.dump() + " above " + schema["maximum"].dump());
  if (value.is_object()) {
    if (schema.contains("required"))
      for (const auto& key : schema["required"])
        if (!value.contains(key.get<std::string>())) fault("missing " + key.get<std::string>());
    // A listed key is checked recursively under "/key". An unlisted key is refused only when
    // additionalProperties is exactly false; any other value lets it through unchecked.
    for (const auto& [key, item] : value.items()) {
      if (schema.contains("properties") && schema["properties"].contains(key)) {
        CheckAt(schema["properties"][key], item, where + "/" + key, faults);
      } else if (schema.contains("additionalProperties") && schema["additionalProperties"] == false) {
        fault("unexpected key " + key);
      }
    }
  }
  if (value.is_array() && schema.contains("items"))
    for (size_t i = 0; i < value.size(); ++i)
      CheckAt(schema["items"], value[i], where + "/" + std::to_string(i), faults);
  if (schema.contains("allOf"))
    for (const auto& sub : schema["allOf"]) CheckAt(sub, value, where, faults);
  if (schema.contains("anyOf")) {
    bool any = false;
    for (const auto& sub : schema["anyOf"]) any = any || passes(sub);
    if (!any) fault("matches none of anyOf");
  }
  // Counts the passing branches and keeps the shortest fault list among the failing ones, the
  // earlier one on ties. For example, branches with 3, 1 and 1 faults keep the second branch's
  // list.
  if (schema.contains("oneOf")) {
    int matches = 0;
    std::vector<std::string> closest;
    for (const auto& sub : schema["oneOf"]) {
      std::vector<std::string> inner;
      CheckAt(sub, value, where, inner);
      if (inner.empty())
        ++matches;
      else if (closest.empty() || inner.size() < closest.size())
        closest = inner;
    }
    if (matches != 1) {
      fault("matches " + std::to_string(matches) + " of oneOf");
      // The nearest faults are pushed as they are, because each already carries its location from
      // the branch's own check.
      if (matches == 0)
        for (const auto& f : closest) faults.push_back("  nearest: " + f);
    }
  }
  if (schema.contains("not") && passes(schema["not"])) fault("matches what it must not: " + schema["not"].dump());
  if (schema.contains("if")) {
    if (passes(schema["if"])) {
      if (schema.contains("then")) CheckAt(schema["then"], value, where, faults);
    } else if (schema.contains("else")) {
      CheckAt(schema["else"], value, where, faults);
    }
  }
}
