// The layout definer's geometry and mouse handling: rubber bands drawn in the preview pane
// become window rectangles in frame units. Pure code; the dialog does the drawing, the capture
// and Finish.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "photoloft/frame_mask.h"

struct DefinerPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const DefinerPoint&) const = default;
};

// Pane client coordinates, right and bottom exclusive as for the platform's rectangles.
struct BandRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool operator==(const BandRect&) const = default;
};

// Where the pane shows the frame picture.
struct ImageArea {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// Left, top, width, height with the frame 1000 units wide.
struct FrameUnitsRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool operator==(const FrameUnitsRect&) const = default;
};

// The rectangle spanned by the two points, normalised and cut to the picture; empty when the
// two have nothing in common.
BandRect RubberBand(DefinerPoint start, DefinerPoint end, const ImageArea& image);

// A band in frame units: divided by the picture's width in single precision, truncated. On a
// turned frame (the pane shows it transposed) divided by the picture's height, which is the
// frame's width, and transposed back into the frame as it is stored.
FrameUnitsRect ToFrameUnits(const BandRect& band, const ImageArea& image, bool turned);

// "%d,%d,%d,%d": left, top, width, height.
std::wstring RectExpressionOf(const FrameUnitsRect& rect);

// The frame's own layout from the drawn rectangles, in drawing order.
FrameMask DefinedFrameMask(std::wstring_view title, const std::vector<FrameUnitsRect>& rects);

// Mouse messages the definer takes.
inline constexpr unsigned kDefinerMouseMove = 0x200;
inline constexpr unsigned kDefinerLeftDown = 0x201;
inline constexpr unsigned kDefinerLeftUp = 0x202;
inline constexpr unsigned kDefinerRightDown = 0x204;

// What the pane has to do after one message.
struct DefinerActions {
    std::optional<BandRect> erase; // focus rectangles: drawing one again erases it
    std::optional<BandRect> draw;
    bool capture = false; // capture the mouse to the pane
    bool release = false; // release the capture
    bool finish = false;  // run Finish
};

class CLayoutDefiner {
  public:
    bool Active() const { return active_; }
    // Turning it off ends a drawing; the dialog runs Finish.
    void SetActive(bool active);
    bool Drawing() const { return drawing_; }

    // point: pane client coordinates; inPane: the point lies in the pane's client area;
    // turned: the pane shows the frame turned (batch mode and ShouldRotateFrame).
    DefinerActions OnMouse(unsigned message, DefinerPoint point, bool inPane,
                           const ImageArea& image, bool turned);

    const std::vector<FrameUnitsRect>& Rects() const { return rects_; }
    // The recorded rectangles; the list is empty afterwards.
    std::vector<FrameUnitsRect> TakeRects();

  private:
    bool active_ = false;
    bool drawing_ = false;
    DefinerPoint start_;
    DefinerPoint last_;
    std::vector<FrameUnitsRect> rects_;
};
