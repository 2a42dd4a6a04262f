#pragma once
// The window's face of a vendor SDK stand-in (the store's purchase dialog, the offer wall, the
// social login): a sheet on a dim screen above every popup (canvas order 5100), with a title,
// lines of text and buttons. Tests press the
// buttons by name through Current().
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace platform {

struct StandInDialogButton {
    std::string name;
    std::string label;
    engine::Color color;
    std::function<void()> onClick;
    // A button of a row beside `line` (0-based), on its right; -1: the bottom row.
    int line = -1;
};

class StandInDialog {
public:
    static constexpr int SortingOrder = 5100;

    // Replaces whatever stand-in dialog is open. The buttons' actions run after the dialog has
    // closed when `closeOnClick` is set.
    static engine::GameObject* Show(const std::string& name, const std::string& title,
                                    const std::vector<std::string>& lines,
                                    std::vector<StandInDialogButton> buttons, bool closeOnClick);
    static void Close();
    static engine::GameObject* Current();
};

}  // namespace platform
