#pragma once

// The length limit of long free-text inputs. Put on a text field or editor:
//
//   TextEditor(note).modifier(TundoCharacterLimit{.text = note, .max = 500})
//
// Each change of the bound text that goes past `max` user-perceived characters
// is cut back to the first `max` at once (the owner sees the longer text, then
// the cut one). The text the field starts with is left as it is until its next
// change. The optional counter under the field warns from 90 % of the limit.

#include "Platform/UI/View.h"

#include <string>

namespace tundo {

struct TundoCharacterLimit {
    platform::ui::Binding<std::string> text;
    int max = 0;
    bool showCounter = true;

    platform::ui::View body(const platform::ui::View& content) const;
};

// "37/500" in the soft ink, the warning colour from 90 % of the limit (rounded
// down) and the error colour at the limit.
struct TundoCharacterCounter {
    int count = 0;
    int max = 0;

    platform::ui::View body() const;
    operator platform::ui::View() const { return body(); }
};

} // namespace tundo
