#pragma once

// The local time's offset from UTC now, in minutes (+180 for Moscow).
int LocalUtcOffsetMinutes();
