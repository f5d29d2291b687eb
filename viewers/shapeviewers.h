// The shapefile viewers DTASHAPEQUELL (source) and DTASHAPEZIEL (target):
// the .shp file drawn through the window's surface, fitted to the window,
// whose height follows the aspect ratio of the file's box; a row of four
// buttons (colour toggle, refresh, help, close) and a read-out of the file
// coordinates under the mouse pointer.
#pragma once

#include <memory>
#include <string>

#include "viewers/viewerbasis.h"

class FIXEDTEXT;
class GTRANSPUSHBUTTON;

// Width and height of the box in the main header of a .shp file; false when
// the file cannot be read, is shorter than 100 bytes, has another file code
// than 9994, or either extent is 0.
bool GETSHAPESIZE(const std::string& cFile, double& nWidth, double& nHeight);

class DTASHAPEQUELL : public DTAVIEWERBASIS {
public:
    // Registers under "SHAPEQUELL", places the window from its profile and
    // builds the row. Not shown yet.
    DTASHAPEQUELL(WINDOW* oOwner, const std::string& cShapeFile);
    ~DTASHAPEQUELL() override;

    void DESTROY() override;
    void PAINT(GRAPHICS* oGraphics = nullptr) override;
    void PROFILLADEN() override;
    void PROFILSICHERN() override;
    // The read-out for a pointer position in canvas pixels (y upward).
    void MOUSEMOVE(const POINT& oPosition);
    // Fits the height to the file and repaints.
    void BUTAKTUAL() override;
    // Toggles random colours and transparent figures.
    void BUTFARBE();
    virtual void INITSELF();

    // Read access for tests.
    bool colourMode() const { return _LFARBE; }
    double extent(int k) const { return k == 0 ? _NXMIN : k == 1 ? _NYMIN : k == 2 ? _NXMAX : _NYMAX; }
    double factorX() const { return _NFAKTORX; }
    double factorY() const { return _NFAKTORY; }
    FIXEDTEXT* readout() const { return _OREADOUT; }

protected:
    struct Deferred {};
    DTASHAPEQUELL(WINDOW* oOwner, Deferred);
    // The construction after the base's: registration, file name, profile,
    // controls, texts and tool tips.
    void INIT(const std::string& cShapeFile);
    void loadShapePlacement(const std::string& cSection);
    void saveShapePlacement(const std::string& cSection);

    bool _LFARBE = false;
    double _NXMIN = 0, _NYMIN = 0, _NXMAX = 0, _NYMAX = 0;
    double _NFAKTORX = 0, _NFAKTORY = 0;
    FIXEDTEXT* _OREADOUT = nullptr;
};

class DTASHAPEZIEL : public DTASHAPEQUELL {
public:
    // Registers under "SHAPEZIEL"; section [ShapeZielViewer].
    DTASHAPEZIEL(WINDOW* oOwner, const std::string& cShapeFile);
    ~DTASHAPEZIEL() override;

    void PROFILLADEN() override;
    void PROFILSICHERN() override;
    void INITSELF() override;
};

// The viewer of a key ("SHAPEQUELL", "SHAPEZIEL") for a file, not shown yet, with
// no owner; null for any other key.
std::unique_ptr<WINDOW> makeShapeViewer(const std::string& key, const std::string& file);
