#include "netmap/status_class.h"

namespace {

struct ReasonClass {
  int32_t code;
  StatusClass statusClass;
};

// The restart reason codes of the router table and their classes; any other code is unknown.
constexpr ReasonClass REASON_CLASSES[] = {
    {0, StatusClass::Working},     // general reset
    {1, StatusClass::Restarted},   // forced remote reset
    {2, StatusClass::Restarted},   // remote configuration change
    {4, StatusClass::Restarted},   // local configuration change
    {8, StatusClass::Error},       // no answer from the coordinator
    {16, StatusClass::Error},      // network activity check
    {32, StatusClass::Restarted},  // control button
    {64, StatusClass::Restarted},  // forced exclusion from the network
};

struct ClassLook {
  const char* name;
  const char* colour;
};

// Indexed by StatusClass.
constexpr ClassLook CLASS_LOOKS[] = {
    {"working", "#8fd18f"},
    {"restarted", "#f5c96b"},
    {"error", "#f08080"},
    {"unknown", "#c8c8c8"},
};

const ClassLook& LookOf(StatusClass statusClass) { return CLASS_LOOKS[static_cast<int>(statusClass)]; }

}  // namespace

StatusClass StatusClassOf(int32_t restartReasonCode) {
  for (const ReasonClass& row : REASON_CLASSES)
    if (row.code == restartReasonCode) return row.statusClass;
  return StatusClass::Unknown;
}

const char* StatusClassName(StatusClass statusClass) { return LookOf(statusClass).name; }

const char* StatusClassColour(StatusClass statusClass) { return LookOf(statusClass).colour; }
