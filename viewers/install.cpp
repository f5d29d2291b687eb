/*
 * Maps viewer keys to viewer constructors and hands that mapping to DTAKOORDTRANS.
 */
#include "viewers/install.h"

#include "mainwin/dtakoordtrans.h"
#include "viewers/dbaseviewers.h"
#include "viewers/protoviewer.h"
#include "viewers/shapeviewers.h"
#include "viewers/textviewers.h"

std::unique_ptr<WINDOW> makeViewer(const std::string& key, const std::string& file) {
    if (key == "TEXTQUELL")
        return std::make_unique<DTATEXTQUELL>(nullptr, file);
    if (key == "TEXTZIEL")
        return std::make_unique<DTATEXTZIEL>(nullptr, file);
    if (key == "TEXTPROTO")
        return std::make_unique<DTATEXTPROTO>(nullptr, file);
    if (key == "DBASEQUELL")
        return std::make_unique<DTADBASEQUELL>(nullptr, file);
    if (key == "DBASEZIEL")
        return std::make_unique<DTADBASEZIEL>(nullptr, file);
    // Both shape keys are passed on to makeShapeViewer together with the key itself.
    if (key == "SHAPEQUELL" || key == "SHAPEZIEL")
        return makeShapeViewer(key, file);
    // An unknown key gives null rather than some default viewer.
    return nullptr;
}

void installViewers() {
    // A plain function pointer is installed; every viewer it makes has no owner.
    DTAKOORDTRANS::setViewerMaker(&makeViewer);
}
