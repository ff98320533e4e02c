#pragma once
#include <QIcon>
#include <QImage>
#include <QPixmap>

// Icon 128: the program icon, painted from its drawing (app_icon_shapes.h): a radio modem
// with its antenna sending waves into the mesh.
QImage DrawAppIconImage(int size);
QPixmap DrawAppIcon(int size);
// The icon in the sizes a window manager and the About box ask for.
QIcon AppIcon();
