// What the graphics library needs of the GUI class library's drawing world
// beyond its value types (guitypes.h): the draw-object base class, and the
// output device that draws such objects with its device context. Canvas
// coordinates are measured from the lower-left corner with y pointing up.
#pragma once

#include <cstdint>

#include "platform/guitypes.h"

namespace platform {
class DC;
}

// Base of every object that a device draws. While the device draws it,
// HANDLE() answers the device context of a window or printer.
class DRAWOBJECT {
public:
    DRAWOBJECT() = default;
    virtual ~DRAWOBJECT() = default;
    DRAWOBJECT(const DRAWOBJECT&) = delete;
    DRAWOBJECT& operator=(const DRAWOBJECT&) = delete;

    // Sets the object's origin point (the draw object's constructor).
    void initDrawObject(const POINT& origin) { ORIGIN = origin; }
    virtual void DRAW() {}
    virtual void DESTROY() { handle_ = nullptr; }
    platform::DC* HANDLE() const { return handle_; }

    // Used by the devices around the call of DRAW.
    void bindContext(platform::DC* dc) { handle_ = dc; }

    POINT ORIGIN;

private:
    platform::DC* handle_ = nullptr;
};

namespace platform {

// The tool bar of a window device, as the drawing surface asks for it.
struct ToolBarInfo {
    bool exists = false;       // the window has a tool bar
    bool ownedBySelf = false;  // its owner is the window itself
    int32_t height = 0;        // the height of its size
};

// An output device: a window (kind 0), a printer (1), a memory bitmap (2) or
// a metafile (3).
class DrawingDevice {
public:
    virtual ~DrawingDevice() = default;

    int32_t _NDEVICETYP = 0;
    // The contexts that drawing objects use on memory bitmaps and metafiles.
    DC* _PBITMAPDC = nullptr;
    DC* _PMETAFILEDC = nullptr;

    // The canvas, in canvas coordinates (origin (0, 0)).
    virtual BOUNDINGBOX CANVASAREA() const = 0;
    // Draws one drawing object: binds the device's context (windows and
    // printers) and calls the object's DRAW.
    virtual void DRAW(DRAWOBJECT& object) = 0;
    // The brush the device erases its background with (the assignable
    // BACKGROUND; a window class that has its own passes it on).
    virtual void setBACKGROUND(const BRUSH& brush) { background_ = brush; }
    const BRUSH& deviceBackground() const { return background_; }
    // Window devices: the tool bar; others have none.
    virtual ToolBarInfo TOOLBAR() const { return {}; }
    // Shell windows and scrolling windows keep a tool bar's space in their
    // drawing area.
    virtual bool isShellOrScrollWindow() const { return false; }

private:
    BRUSH background_{COLOR(255, 255, 255)};
};

}  // namespace platform
