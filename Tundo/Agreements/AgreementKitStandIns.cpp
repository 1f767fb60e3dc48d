/*
 * Builds two small views, a status chip and a caption-over-value row, purely from their arguments.
 */
#include "Tundo/Agreements/AgreementKitStandIns.h"

#include "Tundo/Components/StatusFormatting.h"
#include "Tundo/Theme/ThemeColors.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>

namespace tundo {

using namespace platform::ui;

View agreementStatusPill(const std::string& status, const std::optional<std::string>& label) {
    std::string text = label.value_or(status);
    // A given label keeps its own underscores; a bare in_progress ends up as IN PROGRESS.
    if (!label) std::replace(text.begin(), text.end(), '_', ' ');
    std::string upper;
    // The root locale gives the same capitals on every device; Turkish rules would turn i into a
    // dotted capital.
    icu::UnicodeString::fromUTF8(text).toUpper(icu::Locale::getRoot()).toUTF8String(upper);
    // Looked up from the raw status, so a translated label never affects the colour.
    const Color color = StatusFormatting::color(status);
    return Text(upper)
        .font(Font::system(10, FontWeight::black))
        .foregroundStyle(color)
        .padding(Edges::horizontal, 9)
        .padding(Edges::vertical, 3)
        .background(Capsule(RoundedCornerStyle::continuous).fill(color.opacity(0.16)));
}

View agreementKeyValueRow(const LocalizedString& label, const std::string& value) {
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                  {Text(label).font(Font::caption).foregroundStyle(tundoInkSoft()), Text(value).font(Font::subheadline)})
        .frame({.maxWidth = infinity, .alignment = Alignment::leading});
}

} // namespace tundo
