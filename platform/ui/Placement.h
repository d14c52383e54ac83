#pragma once

#include <windows.h>

// A frame moved, keeping its size, by the least that puts it inside area;
// one larger than area keeps its top or left edge on area's.
RECT MovedInside(const RECT& frame, const RECT& area);

// The work area (the screen less the taskbar) of the monitor that holds
// the most of the frame, or the nearest one.
RECT WorkAreaFor(const RECT& frame);
