#pragma once
#include <QIcon>
#include <QPixmap>

// Icon 128: the program icon, drawn for veskConfig (a radio modem with its antenna sending
// waves into the mesh).
QPixmap DrawAppIcon(int size);
// The icon in the sizes a window manager and the About box ask for.
QIcon AppIcon();
