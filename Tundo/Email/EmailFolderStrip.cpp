/*
 * Lays out a row of folder chips with a refresh button beside it. The strip keeps no state: the
 * caller passes the current folder and the unread count, and taps go back through the two
 * callbacks. A chip therefore changes its look once the caller builds the strip again with another
 * folder.
 */
#include "Tundo/Email/EmailFolderStrip.h"

#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;

namespace {

// Makes one chip. The badge needs both the inbox and a count above zero: with 3 unread, Inbox
// shows "3" while Sent shows none, and with 0 no chip has a badge.
View chip(EmailFolder folder, bool selected, std::int64_t unreadCount, const std::function<void(EmailFolder)>& onChip) {
    View label = HStack({.alignment = VerticalAlignment::center, .spacing = 4},
                        {Text(displayName(folder)),
                         when(folder == EmailFolder::inbox && unreadCount > 0, [&] {
                             return Text(std::to_string(unreadCount))
                                 .font(Font::caption2.bold())
                                 .padding(Edges::horizontal, 6)
                                 .padding(Edges::vertical, 2)
                                 .background(tundoPrimary(), Capsule())
                                 .foregroundColor(tundoOnPrimary());
                         })});
    // Selection switches text, fill and border together, so the label stays readable against its
    // background.
    return Button(label.foregroundColor(selected ? tundoOnPrimary() : tundoInk())
                      .padding(Edges::horizontal, 14)
                      .padding(Edges::vertical, 6)
                      .background(selected ? tundoPrimary() : tundoSurface(), Capsule())
                      .overlay(Capsule().stroke(selected ? tundoPrimary() : tundoBorder(), 1)),
                  [onChip, folder] {
                      // The handler owns a copy of onChip, since the parameter is a reference that
                      // may not last until the tap. The test matters because calling an empty
                      // std::function throws.
                      if (onChip) onChip(folder);
                  })
        .buttonStyle(ButtonStyle::plain)
        .fixedSize();
}

} // namespace

View emailFolderStrip(EmailFolder current, std::int64_t unreadCount, std::function<void(EmailFolder)> onChip,
                      std::function<void()> onRefresh) {
    std::vector<View> chips;
    // The chips follow the order of allEmailFolders(), and the one equal to current is drawn as
    // selected.
    for (EmailFolder folder : allEmailFolders()) chips.push_back(chip(folder, folder == current, unreadCount, onChip));
    // The chips scroll where their texts are longer than the window is wide;
    // Refresh stays in view beside them.
    std::vector<View> items;
    // The scroll area keeps its natural height but takes the spare width, which holds the refresh
    // button at the trailing edge even when the chips are short.
    items.push_back(ScrollView(Axis::horizontal, HStack({.alignment = VerticalAlignment::center, .spacing = 8}, std::move(chips)), false)
                        .fixedSize(false, true)
                        .frame({.maxWidth = infinity, .alignment = Alignment::leading}));
    // The button is a bare icon, so the accessibility label below gives it its name.
    items.push_back(Button(SystemImage("arrow.clockwise")
                               .font(Font::body)
                               .foregroundColor(tundoPrimary())
                               .padding(Edges::horizontal, 10)
                               .padding(Edges::vertical, 6),
                           [onRefresh] {
                               if (onRefresh) onRefresh();
                           })
                        .buttonStyle(ButtonStyle::plain)
                        .accessibilityLabel(L("common.refresh", "Refresh")));
    return HStack({.alignment = VerticalAlignment::center, .spacing = 8}, std::move(items))
        .padding(Edges::horizontal, 16)
        .padding(Edges::vertical, 10);
}

} // namespace tundo
