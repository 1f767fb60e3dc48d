/*
 * Guards one map of drafts with a mutex; reads return copies, so no reference into the map
 * outlives the lock.
 */
#include "Tundo/Chat/DraftStore.h"

namespace tundo {

DraftStore& DraftStore::shared() {
    // Built on the first call; the language makes that initialisation thread-safe.
    static DraftStore store;
    return store;
}

std::string DraftStore::get(const std::string& conversationId) const {
    std::lock_guard lock(mutex_);
    auto it = drafts_.find(conversationId);
    return it == drafts_.end() ? std::string() : it->second;
}

void DraftStore::set(const std::string& conversationId, const std::string& text) {
    std::lock_guard lock(mutex_);
    // Erasing an absent id does nothing.
    if (text.empty()) drafts_.erase(conversationId);
    else drafts_[conversationId] = text;
}

void DraftStore::clear(const std::string& conversationId) {
    std::lock_guard lock(mutex_);
    drafts_.erase(conversationId);
}

void DraftStore::clearAll() {
    std::lock_guard lock(mutex_);
    drafts_.clear();
}

} // namespace tundo
