#include "platform/ui/Placement.h"

namespace {

// One axis: the shift that brings [low, high) inside [areaLow, areaHigh).
LONG ShiftInside(LONG low, LONG high, LONG areaLow, LONG areaHigh) {
    LONG shift = 0;
    if (high > areaHigh) shift = areaHigh - high;
    if (low + shift < areaLow) shift = areaLow - low;
    return shift;
}

}  // namespace

RECT MovedInside(const RECT& frame, const RECT& area) {
    RECT moved = frame;
    OffsetRect(&moved, ShiftInside(frame.left, frame.right, area.left, area.right),
               ShiftInside(frame.top, frame.bottom, area.top, area.bottom));
    return moved;
}

RECT WorkAreaFor(const RECT& frame) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    // The nearest monitor always exists; should its information not come,
    // the frame is left where it is.
    if (!GetMonitorInfoA(MonitorFromRect(&frame, MONITOR_DEFAULTTONEAREST), &monitor)) return frame;
    return monitor.rcWork;
}
