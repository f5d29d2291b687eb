// Driving a tool dialog as the user does, for the tests of the dialogs:
// typing into an edit (focus in, new text, focus out), reading what a
// control shows, numbered texts for a dialog's language section, and a
// file dialog that answers with a prepared name.
//
// A fixture derives from DialogInput to call the helpers unqualified.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/filedialog.h"
#include "tests/support/filedialog_answer.h"
#include "shell/tooldialog.h"

namespace dialogtest {

struct DialogInput {
    // "[<name>_STRING]" with STRING_001 to STRING_<count> as "<prefix> n".
    static std::string numberedSection(const std::string& name, const std::string& prefix, int count) {
        std::string s = "[" + name + "_STRING]\r\n";
        for (int n = 1; n <= count; ++n) {
            std::string digits = std::to_string(n);
            if (digits.size() < 3)
                digits.insert(0, 3 - digits.size(), '0');
            s += "STRING_" + digits + "=" + prefix + " " + std::to_string(n) + "\r\n";
        }
        return s;
    }

    // The user types text into an edit: focus in, new text, focus out.
    static void typeInto(TOOLDIALOG& dlg, const std::string& name, const std::string& text) {
        SINGLELINEEDIT* edit = dlg.control<SINGLELINEEDIT>(name);
        ASSERT_NE(edit, nullptr) << name;
        CONTROLEVENT in{edit, name, true};
        dlg.EDITFOCUSCHANGE(in);
        edit->TEXTVALUE(text);
        CONTROLEVENT out{edit, name, false};
        dlg.EDITFOCUSCHANGE(out);
    }

    // The text of a control; "<none>" when the dialog has no such control.
    static std::string textOf(TOOLDIALOG& dlg, const std::string& name) {
        CONTROL* c = dlg.controlByName(name);
        return c ? c->TEXTVALUE() : std::string("<none>");
    }

    // A file dialog handler that records each request and answers with
    // chosen, or cancels while chosen is empty. Both are read at each call.
    static platform::FileDialogHandler answerWith(const std::string& chosen,
                                                  std::vector<platform::FileDialogRequest>& requests) {
        return testsupport::answerFileDialog(chosen, requests);
    }
};

}  // namespace dialogtest
