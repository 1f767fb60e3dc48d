#pragma once

// Texts the task list screens share: the shortened name of the other party,
// the key of a list row (also for a task without an id) and the category
// label of the search chips and job cards.

#include <optional>
#include <string>

namespace tundo {

struct TaskDocument;

// "Jane Doe" -> "Jane D.": the first word, a space, the first character of
// the last word and a point; one word stays as it is (trimmed). Absent or
// blank names give none. Only spaces separate words.
std::optional<std::string> privacyName(const std::optional<std::string>& name);

// The task's id; without one "task:" + title + ":" + createdAt + ":" +
// category, absent parts written as nothing.
std::string taskListIdentity(const TaskDocument& task);

// The label of a category: for the known category slugs the translation of
// "category_" + slug when the tables hold one, otherwise the text unchanged.
std::string localizedTaskCategory(const std::string& category);

} // namespace tundo
