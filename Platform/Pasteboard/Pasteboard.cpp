/*
 * Sends each copy, read and clear to the installed store, or to text kept in the process when
 * there is none. Installing a store copies nothing over, and the process's text reappears once it
 * is removed.
 */
#include "Platform/Pasteboard/Pasteboard.h"

namespace tundo::platform {

Pasteboard& Pasteboard::general() {
    static Pasteboard board;
    return board;
}

void Pasteboard::setString(std::string text) {
    if (store_) store_->setString(text);
    else text_ = std::move(text);
}

std::optional<std::string> Pasteboard::string() const { return store_ ? store_->string() : text_; }

void Pasteboard::clear() {
    if (store_) store_->clear();
    else text_.reset();
}

std::shared_ptr<Pasteboard::Store> Pasteboard::setStore(std::shared_ptr<Store> store) {
    // After the swap the parameter holds the previous store, null if there was none.
    std::swap(store_, store);
    return store;
}

} // namespace tundo::platform
