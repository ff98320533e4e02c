#pragma once
#include <QHash>
#include <QWidget>

#include "ui/dialog_units.h"
#include "resources/dialog_template.h"

// Turns a template into widgets at absolute positions on `dialog` (client area sized and
// font set from the template). Every control with an ID other than IDC_STATIC is entered in
// `items`. Labels name the field that follows them, for screen readers; buttons, check boxes
// and group boxes carry their caption as accessible name. Returns the base units used.
DialogBaseUnits BuildDialog(QWidget* dialog, const DialogTemplate& dialogTemplate, QHash<int, QWidget*>* items);

// A caption without its mnemonic ampersands ("&О программе" -> "О программе").
QString CaptionWithoutMnemonic(const QString& caption);
