#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics/Jpeg.h"
#include "platform/ui/Controls.h"

// A picture drawn by its parent, without a window of its own. The stored
// picture is scaled once, when the description has been read.
class TImage : public TControl {
public:
    explicit TImage(TComponent* owner) : TControl(owner) {}

    bool ReadProperty(const std::string& name, const PropertyValue& value,
                      FormReader& reader) override;
    // Refuses a box too large to be drawn (see CanBeDrawn).
    void Loaded(FormReader& reader) override;
    void Paint(HDC dc) override;

    // Where the picture is drawn, in the parent's client coordinates.
    RECT DrawnRect() const;

private:
    TJPEGImage picture_;
    bool proportional_ = false;
    bool stretch_ = false;
    bool center_ = false;
    Size drawn_{0, 0};
    std::vector<std::uint32_t> drawnPixels_;
};
