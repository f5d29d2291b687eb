// A file dialog for tests: records each request and answers with the name
// in chosen, or cancels while chosen is empty. Both are read at each call,
// so a test may change the answer between dialogs.
#pragma once

#include <string>
#include <vector>

#include "platform/filedialog.h"

namespace testsupport {

inline platform::FileDialogHandler answerFileDialog(const std::string& chosen,
                                                    std::vector<platform::FileDialogRequest>& requests) {
    return [&chosen, &requests](const platform::FileDialogRequest& r) {
        requests.push_back(r);
        platform::FileDialogResult res;
        res.accepted = !chosen.empty();
        if (res.accepted)
            res.files = {chosen};
        return res;
    };
}

}  // namespace testsupport
