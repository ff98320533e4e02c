/*
 * Builds the dialog's widgets from a numbered template, keeping the ID-to-widget map and the base
 * units. Item gives nullptr for an unknown ID.
 */
#include "ui/template_dialog.h"

#include "ui/dialog_builder.h"
#include "resources/dialog_template.h"

TemplateDialog::TemplateDialog(int templateId, QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {
  const DialogTemplate* dialogTemplate = FindDialogTemplate(templateId);
  Q_ASSERT(dialogTemplate);
  // Without a template the dialog stays empty and both base units stay 0.
  if (!dialogTemplate) return;
  const DialogBaseUnits units = BuildDialog(this, *dialogTemplate, &m_items);
  m_baseX = units.x;
  m_baseY = units.y;
}

QWidget* TemplateDialog::Item(int id) const { return m_items.value(id, nullptr); }
