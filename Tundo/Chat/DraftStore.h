#pragma once

// The unsent composer texts of the conversations, by conversation id, for as
// long as the process runs. Both thread hosts (the full-screen thread and the
// assistant's pane) read and write the same entries, so a text follows its
// conversation from one to the other. Memory only: nothing reaches a disk,
// and sign-out empties it. Safe from any thread.

#include <map>
#include <mutex>
#include <string>

namespace tundo {

class DraftStore {
public:
    static DraftStore& shared();

    DraftStore() = default;
    DraftStore(const DraftStore&) = delete;
    DraftStore& operator=(const DraftStore&) = delete;

    // "" when the conversation has none.
    std::string get(const std::string& conversationId) const;
    // Stored exactly as typed; an empty text removes the entry.
    void set(const std::string& conversationId, const std::string& text);
    void clear(const std::string& conversationId);
    void clearAll();

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string> drafts_;  // never holds an empty text
};

} // namespace tundo
