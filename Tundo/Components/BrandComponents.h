#pragma once

// The front door's own components, built on the brand palette: wordmark,
// tagline, trust badge, the filled and outline buttons (and their looks as
// modifiers for any label), the cream card, section headers, the backdrop
// chrome and the scrolling page that puts the wordmark or mascot above a form.

#include "Platform/UI/UI.h"
#include "Tundo/Components/BrandColors.h"

#include <functional>
#include <string>

namespace tundo {

// Resources the front door refers to by name; the UI layer draws its own
// fallback while the app bundles neither.
inline constexpr const char* kBrandFontName = "Pacifico-Regular";
inline constexpr const char* kMascotAssetName = "TundoMascot";
// The service's domain written as a brand; never translated.
inline constexpr const char* kBrandWordmarkText = "Tundo.ca";

struct BrandWordmark : platform::ui::Component {
    double size;  // font size in points

    explicit BrandWordmark(double size) : size(size) {}
    platform::ui::View body() override;
};

struct BrandTagline : platform::ui::Component {
    platform::ui::View body() override;

private:
    // The tagline with its first occurrence of the highlight emphasised.
    platform::ui::View attributed() const;
};

struct BrandTrustBadge : platform::ui::Component {
    platform::ui::View body() override;
};

struct BrandPrimaryButton : platform::ui::Component {
    std::string title;
    bool loading = false;
    std::function<void()> action;

    BrandPrimaryButton(std::string title, bool loading, std::function<void()> action)
        : title(std::move(title)), loading(loading), action(std::move(action)) {}
    platform::ui::View body() override;
};

struct BrandOutlineButton : platform::ui::Component {
    std::string title;
    std::function<void()> action;

    BrandOutlineButton(std::string title, std::function<void()> action) : title(std::move(title)), action(std::move(action)) {}
    platform::ui::View body() override;
};

// The cream card: fixed padding, fill, gold hairline and shadow.
struct BrandCardStyle {
    platform::ui::View body(const platform::ui::View& content) const;
};

platform::ui::View brandCard(const platform::ui::View& content);
// The filled and the outline button's label look, for any label (a link).
platform::ui::View brandPrimaryFill(const platform::ui::View& label);
platform::ui::View brandOutlineFill(const platform::ui::View& label);
// The view on the green backdrop, with the navigation bar drawn for it.
platform::ui::View authBrandChrome(const platform::ui::View& content);
// The green backdrop alone, filling what it is given (the window's sides
// beside the front door's column).
platform::ui::View authBrandBackdrop();
// The text is already localised by the caller.
platform::ui::View brandSectionHeader(const std::string& text);

// The backdrop is drawn by authBrandChrome(); this names it only.
struct BrandBackdrop {
    BrandBackdrop() = delete;
};

struct AuthBrandBackground : platform::ui::Component {
    bool showMascot = false;
    // Called every time the page is built.
    std::function<platform::ui::View()> content;

    explicit AuthBrandBackground(std::function<platform::ui::View()> content) : content(std::move(content)) {}
    AuthBrandBackground(bool showMascot, std::function<platform::ui::View()> content)
        : showMascot(showMascot), content(std::move(content)) {}
    platform::ui::View body() override;
};

} // namespace tundo
