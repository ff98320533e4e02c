#pragma once
#include "resources/dialog_template.h"

// The dialog templates of the program, one table each.
extern const DialogTemplate TEMPLATE_ABOUT;       // 100
extern const DialogTemplate TEMPLATE_MAIN;        // 102
extern const DialogTemplate TEMPLATE_MONITOR;     // 131
extern const DialogTemplate TEMPLATE_ADDONS;      // 132
extern const DialogTemplate TEMPLATE_INFO_TABLE;  // 133
