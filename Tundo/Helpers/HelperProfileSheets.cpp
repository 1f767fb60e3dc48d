#include "Tundo/Helpers/HelperProfileSheets.h"

#include "Platform/UI/UI.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;

namespace {

struct PendingSheet : Component {
    LocalizedString title;
    std::string subject;
    Environment<DismissKey> dismiss;

    PendingSheet(LocalizedString title, std::string subject) : title(std::move(title)), subject(std::move(subject)) {}

    View body() override {
        return NavigationStack(VStack({.spacing = 12}, {Text(title).font(Font::headline).foregroundColor(tundoInk()),
                                                        Text(subject).font(Font::caption).foregroundColor(tundoInkSoft())})
                                   .padding(40)
                                   .frame({.maxWidth = infinity, .maxHeight = infinity})
                                   .navigationTitle(title)
                                   .navigationBarTitleDisplayMode(TitleDisplayMode::inlined)
                                   .toolbar({ToolbarItem{ToolbarPlacement::topBarLeading,
                                                         Button(L("common.cancel", "Cancel"), [this] { dismiss(); })}}));
    }
};

} // namespace

View helperReportSheet(std::shared_ptr<AppServices> services, const std::string& targetType, const std::string& targetId) {
    return View(PendingSheet(L("helper.report", "Report helper"), targetType + ":" + targetId)).environmentObject(std::move(services));
}

View helperVouchSheet(std::shared_ptr<AppServices> services, const std::string& userId, const std::string& userName) {
    return View(PendingSheet(L("helper.vouch_for_them", "Vouch for them"), userName + " (" + userId + ")")).environmentObject(std::move(services));
}

} // namespace tundo
