#pragma once

// The general pasteboard, plain text only: what "Copy" puts there and what a
// later paste reads. The text is kept in the process unless a store is
// installed (the desktop window installs the desktop's clipboard); tests use
// the process's own. Main loop only.

#include <memory>
#include <optional>
#include <string>

namespace tundo::platform {

class Pasteboard {
public:
    // Where the text lives when it is not kept in the process.
    class Store {
    public:
        virtual ~Store() = default;
        virtual void setString(const std::string& text) = 0;
        virtual std::optional<std::string> string() const = 0;
        virtual void clear() = 0;
    };

    static Pasteboard& general();

    // Replaces whatever the pasteboard held.
    void setString(std::string text);
    // The text copied last; none before the first copy or after clear().
    std::optional<std::string> string() const;
    void clear();

    // Puts `store` in place (null: the process's own again); returns the
    // store that was in place.
    std::shared_ptr<Store> setStore(std::shared_ptr<Store> store);

private:
    std::shared_ptr<Store> store_;
    std::optional<std::string> text_;
};

} // namespace tundo::platform
