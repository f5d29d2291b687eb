// The window-output tests: a shell over a scratch installation
// (tests/shell/winshell_fixture.h), registered windows of each kind, the
// folder dialog and the printer set-up replaced, and goPrintingDevice a PDF
// file in the scratch folder.
#pragma once

#include <QCoreApplication>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/prnstring.h"
#include "graphics/gchildappwindow.h"
#include "graphics/graphics.h"
#include "platform/desktop.h"
#include "printing/dlgfenout.h"
#include "tests/shell/winshell_fixture.h"

namespace fenouttest {

// A registered drawing window; it records each PAINT and the surface's
// device kind, and draws a filled box.
class DrawnWindow : public GCHILDAPPWINDOW, public FarbenNeuOffer {
public:
    DrawnWindow(const std::string& key, int kind, int printKind, const std::string& caption) {
        CAPTION(caption);
        SIZE({240, 160});
        goShell->REGISTERCHILD(this, key, kind, "pvx_" + key, printKind);
    }
    void CLOSE() override { leave(); }
    ~DrawnWindow() override { leave(); }
    void PAINT(GRAPHICS* oGraphics = nullptr) override {
        GRAPHICS* g = oGraphics ? oGraphics : _OGRAPHICS.get();
        surfaces.push_back(oGraphics ? (oGraphics->_ODEVICE ? oGraphics->_ODEVICE->_NDEVICETYP : -1) : 0);
        gradients.push_back(gnGradient);
        if (g) {
            // Red with the gradient switched on, blue without it.
            g->SETFILLCOLOR(gnGradient > 0 ? COLOR(255, 0, 0) : COLOR(0, 0, 255));
            g->PAINTRECTANGLE(0, 0, g->_ODIM.WIDTH, g->_ODIM.HEIGHT, 1);
        }
    }
    void FARBENNEU() override {
        ++colourCalls;
        PAINTNEW();
    }
    std::vector<int> surfaces;   // device kind of each PAINT (0 its own)
    std::vector<int> gradients;  // gnGradient at each PAINT
    int colourCalls = 0;

private:
    void leave() {
        if (!left_ && goShell)
            goShell->REMOVECHILD(this);
        left_ = true;
    }
    bool left_ = false;
};

// Class name DTAGPSPOS: the run repaints it through FARBENNEU.
class DTAGPSPOS : public DrawnWindow {
public:
    DTAGPSPOS() : DrawnWindow("GPSPOS", 2, 2, "GPS position") {}
};

class FenOutTest : public shelltest::ShellWindowTest {
protected:
    void SetUp() override {
        ShellWindowTest::SetUp();
        shell->SHOW();
        slept = 0;  // the shell's own greeting pause
        pdf = tmp.path() + "out.pdf";
        goPrintingDevice = std::make_unique<platform::PRINTINGDEVICE>(platform::PRINTINGDEVICE::pdfFile(pdf));
        platform::setPrinterSetupHandler([this](WINDOW*, platform::PRINTINGDEVICE&) {
            ++setups;
            return setupAnswer;
        });
        setFolderBrowser([this](const FOLDERREQUEST& r) {
            folderRequests.push_back(r);
            return folderAnswer;
        });
        imageDir = tmp.path() + "Images/";
        std::filesystem::create_directories(imageDir);
    }
    void TearDown() override {
        windows.clear();
        setFolderBrowser({});
        goPrintingDevice.reset();
        ShellWindowTest::TearDown();
    }

    template <class W = DrawnWindow, class... Args>
    W& addWindow(Args&&... args) {
        auto w = std::make_unique<W>(std::forward<Args>(args)...);
        W& ref = *w;
        ref.SHOW();
        windows.push_back(std::move(w));
        QCoreApplication::processEvents();
        return ref;
    }
    std::string successText() const { return shelltest::noticeText(goMsg ? goMsg->successBox() : nullptr); }
    std::string errorText() const { return shelltest::noticeText(goMsg ? goMsg->errorBox() : nullptr); }

    std::string pdf;
    std::string imageDir;
    int setups = 0;
    bool setupAnswer = true;
    std::optional<std::string> folderAnswer;
    std::vector<FOLDERREQUEST> folderRequests;
    std::vector<std::unique_ptr<WINDOW>> windows;
};

// The pages of a PDF file as Qt's writer lays them out.
inline int pdfPageCount(const std::string& bytes) {
    int pages = 0;
    for (std::size_t at = bytes.find("/Type /Page"); at != std::string::npos; at = bytes.find("/Type /Page", at + 1))
        if (bytes.compare(at, 12, "/Type /Pages") != 0)
            ++pages;
    return pages;
}

}  // namespace fenouttest
