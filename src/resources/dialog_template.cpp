/*
 * Finds the template with a resource number among the five program templates, or null when none
 * has it.
 */
#include "resources/dialog_template.h"

#include "resources/templates.h"

const DialogTemplate* FindDialogTemplate(int id) {
  for (const DialogTemplate* t :
       {&TEMPLATE_ABOUT, &TEMPLATE_MAIN, &TEMPLATE_MONITOR, &TEMPLATE_ADDONS, &TEMPLATE_INFO_TABLE})
    if (t->id == id) return t;
  return nullptr;
}
