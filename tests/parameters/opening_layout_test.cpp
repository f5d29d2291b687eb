// The parameter windows that lay their controls out themselves: once open,
// the close button sits on the lower edge of the canvas the window has,
// whether or not the window system sends another size change afterwards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "shell/tooldialog.h"
#include "tests/parameters/params_fixture.h"

namespace {

struct OpeningCase {
    const char* key;  // the shell's registry key
    void (WINSHELL::*command)();
};

class OpeningLayoutTest : public paramtest::ParamTest {};

TEST_F(OpeningLayoutTest, ControlsAreLaidOutForTheOpenedSize) {
    window();
    const OpeningCase cases[] = {
        {"EXTRAPAR", &WINSHELL::PROEXTRAPARAMETER},
        {"AKTPAR", &WINSHELL::PROAKTUELLEPARAMETER},
        {"NTV2", &WINSHELL::PRONTV2},
    };
    for (const OpeningCase& c : cases) {
        SCOPED_TRACE(c.key);
        WINDOW* win = nullptr;
        ((*shell).*c.command)();
        ASSERT_TRUE(shell->WINGET(c.key, &win));
        auto* dialog = dynamic_cast<TOOLDIALOG*>(win);
        ASSERT_TRUE(dialog);
        CONTROL* close = dialog->templateControls().find("BUTBEENDEN");
        ASSERT_TRUE(close && close->HANDLE());
        QApplication::processEvents();
        const BOUNDINGBOX canvas = win->CANVASAREA();
        const QWidget* button = close->HANDLE();
        EXPECT_LE(button->x() + button->width(), canvas.WIDTH);
        EXPECT_LE(button->y() + button->height(), canvas.HEIGHT);
        EXPECT_GE(button->y() + button->height(), canvas.HEIGHT - 6);
        ((*shell).*c.command)();
        ASSERT_FALSE(shell->WINGET(c.key));
    }
}

}  // namespace
