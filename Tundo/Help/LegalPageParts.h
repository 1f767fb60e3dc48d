#pragma once

// The common look of the legal pages (terms, privacy, payments policy): a
// section card, a paragraph and a bullet line. Texts come in localised.

#include "Platform/UI/View.h"

#include <string>
#include <vector>

namespace tundo {

// The page's title over its subtitle and effective date.
platform::ui::View legalHeader(const platform::ui::LocalizedString& title, const platform::ui::LocalizedString& subtitle,
                               const platform::ui::LocalizedString& effectiveDate);
// The heading over the content, 8 points apart, on a card.
platform::ui::View legalSection(const platform::ui::LocalizedString& heading, std::vector<platform::ui::View> content);
// A paragraph in the caption font and the soft ink.
platform::ui::View legalParagraph(const platform::ui::LocalizedString& text);
platform::ui::View legalParagraph(const std::string& verbatim);
// "•  " and the item, indented; the line itself is a localisable format.
platform::ui::View legalBullet(const platform::ui::LocalizedString& item);
platform::ui::View legalBullet(const std::string& item);
// A scrolling column of the children, 20 points apart, in the page gutter.
platform::ui::View legalScroll(std::vector<platform::ui::View> children);
// The page: a scrolling column of the children, 20 points apart, in the page
// gutter, over the page background, under the standard bar.
platform::ui::View legalPage(const platform::ui::LocalizedString& navTitle, std::vector<platform::ui::View> children);

} // namespace tundo
