// OBJECTSHAPE: the base of every drawing object. An object binds to its
// surface, chooses the device context of each drawing pass (the device's own
// first, then a window's refresh bitmap) and builds the 8 x 8 pattern brush.
#pragma once

#include <cstdint>
#include <optional>
#include <type_traits>
#include <vector>

#include "graphics/graphics.h"
#include "platform/dc.h"
#include "platform/device.h"

class OBJECTSHAPE : public DRAWOBJECT {
public:
    // The surface the object draws for; not owned.
    GRAPHICS* _OSURFACE = nullptr;

    // Destroys the draw-object base, then drops the surface.
    void DESTROY() override;
    // The context of drawing pass 1 (the device's) or 2 (a window's refresh
    // bitmap); null when the pass has none.
    platform::DC* SELECTDRAWDC(int32_t nPass) const;
    // Runs one drawing step on the context of each pass in turn: the
    // device's, then a window's refresh bitmap; the passes stop at the first
    // one without a context. The step takes the context, and optionally the
    // pass number (1 or 2); a step that returns bool ends the passes early
    // with false. True when pass 1 had a context.
    template <class Step>
    bool eachDrawPass(Step&& step) const {
        for (int32_t pass = 1; pass <= 2; ++pass) {
            platform::DC* dc = SELECTDRAWDC(pass);
            if (!dc)
                return pass > 1;
            if constexpr (std::is_invocable_v<Step&, platform::DC&, int32_t>) {
                if constexpr (std::is_same_v<std::invoke_result_t<Step&, platform::DC&, int32_t>, bool>) {
                    if (!step(*dc, pass))
                        break;
                } else {
                    step(*dc, pass);
                }
            } else if constexpr (std::is_same_v<std::invoke_result_t<Step&, platform::DC&>, bool>) {
                if (!step(*dc))
                    break;
            } else {
                step(*dc);
            }
        }
        return true;
    }

    // One pass of lines: the surface's geometric pen with its caps and
    // dashes, a transparent background and the raster operation.
    class LinePass {
    public:
        LinePass(const OBJECTSHAPE& object, platform::DC& dc);

    private:
        platform::ScopedSelect select_;
    };

    // The 8 x 8 pattern brush of 64 pixels of a bottom-up 32-bit bitmap.
    platform::Brush CREATEBMPBRUSH(const std::vector<uint32_t>& aPattern) const;
    // Initialises the draw-object base with the origin (0, 0).
    OBJECTSHAPE& INIT();

protected:
    // World to device: offset plus the rounded product; lengths without offset.
    int32_t deviceX(double worldX) const;
    int32_t deviceY(double worldY) const;
    int32_t lengthX(double world) const;
    int32_t lengthY(double world) const;

    // An area in world units as a device box (x', y', w', h'), its reference
    // point moved to the lower-left corner by the anchor code.
    struct DeviceBox {
        int32_t x = 0, y = 0, w = 0, h = 0;
    };
    DeviceBox areaToDevice(double x, double y, double w, double h, int32_t anchor) const;

    // How a filled figure is filled, read once before the passes.
    struct FillPlan {
        bool filled = false;
        int32_t brushCode = 32;
        bool opaque = false;  // background opaque in the fill colour
    };
    // Rectangles, ellipses and their parts: fill code 160 draws the outline only.
    FillPlan shapeFill(int32_t nFill) const;
    // Polygons and the flood fill: 160 is a solid fill (128 + 32).
    FillPlan polygonFill(int32_t nFill) const;
    // The brush of a plan: solid, pattern or hatch; hollow when not filled.
    platform::Brush fillBrush(const FillPlan& plan) const;

    // One pass of a filled figure: selects the brush, the outline pen, the
    // background and the raster operation, and puts back what it changed.
    class FigurePass {
    public:
        FigurePass(const OBJECTSHAPE& object, platform::DC& dc, const FillPlan& plan, bool withPen = true);
        // For further changes that end with the pass.
        platform::ScopedSelect& select() { return select_; }

    private:
        platform::ScopedSelect select_;
    };

};

// Reads the device's pixels per inch into the surface (device pass only).
class OBJECTDEVICEVALUES : public OBJECTSHAPE {
public:
    explicit OBJECTDEVICEVALUES(GRAPHICS* oGraphics);
    void DRAW() override;
};

// Creates a window's refresh bitmap with the window's mapping and fills it
// with the background colour (device pass only).
class OBJECTREFRESHBMPGEN : public OBJECTSHAPE {
public:
    explicit OBJECTREFRESHBMPGEN(GRAPHICS* oGraphics);
    void DRAW() override;
};

// Copies an area of the refresh bitmap onto the window (device pass only).
class OBJECTREFRESHBMP : public OBJECTSHAPE {
public:
    OBJECTREFRESHBMP(GRAPHICS* oGraphics, const BOUNDINGBOX& oArea);
    void DRAW() override;
    void DESTROY() override;

private:
    std::optional<BOUNDINGBOX> _OAREA;
};
