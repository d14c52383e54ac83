#include "platform/ui/Image.h"

#include <algorithm>
#include <cstring>

#include "platform/ui/FormReader.h"

namespace {

// A stored picture starts with its class name as a length-prefixed string;
// a JPEG picture then has its byte count and the JPEG file.
constexpr char kJpegClassName[] = "TJPEGImage";

}  // namespace

bool TImage::ReadProperty(const std::string& name, const PropertyValue& value, FormReader& reader) {
    if (name == "Proportional") {
        proportional_ = reader.Boolean(value);
    } else if (name == "Stretch") {
        stretch_ = reader.Boolean(value);
    } else if (name == "Center") {
        center_ = reader.Boolean(value);
    } else if (name == "Picture.Data") {
        const std::string& data = reader.Binary(value);
        const std::size_t nameLength = sizeof kJpegClassName - 1;
        if (data.size() < 1 + nameLength + 4 || static_cast<unsigned char>(data[0]) != nameLength ||
            data.compare(1, nameLength, kJpegClassName) != 0)
            reader.Fail("Picture.Data is not a JPEG picture");
        std::uint32_t size;
        std::memcpy(&size, data.data() + 1 + nameLength, 4);
        const std::size_t start = 1 + nameLength + 4;
        if (size != data.size() - start) reader.Fail("Picture.Data has the wrong length");
        picture_.LoadFromMemory(data.data() + start, size);
    } else {
        return TControl::ReadProperty(name, value, reader);
    }
    return true;
}

void TImage::Loaded(FormReader& reader) {
    const Size picture = picture_.Dimensions();
    const Size box{width_, height_};
    if (box.width > 0 && box.height > 0 && !CanBeDrawn(box))
        reader.Fail(Name() + " is too large to be drawn");
    if (picture.width == 0 || box.width <= 0 || box.height <= 0) return;
    if (proportional_) {
        drawn_ = ProportionalSize(picture, box);
    } else if (stretch_) {
        drawn_ = box;
    } else {
        drawn_ = picture;
    }
    drawnPixels_ =
        ScaleNearest(picture, drawn_, [this](int x, int y) { return picture_.Pixel(x, y); });
}

RECT TImage::DrawnRect() const {
    int left = left_, top = top_;
    if (center_) {
        left += (width_ - drawn_.width) / 2;
        top += (height_ - drawn_.height) / 2;
    }
    return {left, top, left + drawn_.width, top + drawn_.height};
}

void TImage::Paint(HDC dc) {
    if (drawnPixels_.empty()) return;
    const RECT drawn = DrawnRect();
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = drawn_.width;
    info.bmiHeader.biHeight = -drawn_.height;  // rows top to bottom
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // The picture never spills out of its box.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, left_, top_, left_ + width_, top_ + height_);
    SetDIBitsToDevice(dc, drawn.left, drawn.top, drawn_.width, drawn_.height, 0, 0, 0,
                      drawn_.height, drawnPixels_.data(), &info, DIB_RGB_COLORS);
    RestoreDC(dc, saved);
}
