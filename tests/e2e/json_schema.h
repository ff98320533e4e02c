#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// A checker for the part of JSON Schema (2020-12) that docs/veskctl.schema.json uses: type,
// const, enum, pattern, minimum, maximum, properties, required, additionalProperties (false),
// items, $ref into #/$defs, oneOf, anyOf, allOf, not, if/then/else. Any other keyword in the
// schema is reported as unsupported, so that the check never passes by ignoring a rule.
class JsonSchema {
 public:
  explicit JsonSchema(nlohmann::json schema) : m_root(std::move(schema)) {}
  // The faults of `value`, one per line with its JSON pointer; empty when it conforms.
  std::vector<std::string> Check(const nlohmann::json& value) const;

 private:
  void CheckAt(const nlohmann::json& schema, const nlohmann::json& value, const std::string& where,
               std::vector<std::string>& faults) const;
  const nlohmann::json& Resolve(const std::string& ref) const;

  nlohmann::json m_root;
};
