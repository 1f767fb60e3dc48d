// Views inside a group that its parent lays out directly are drawn too.

#include "Platform/Runtime/EventLoops.h"
#include "Platform/UI/UI.h"
#include "Platform/UI/ViewHost.h"

#include <gtest/gtest.h>

using namespace tundo::platform;
using namespace tundo::platform::ui;

namespace {

struct GroupBody : Component {
    View body() override { return Group({Text("first"), Text("second")}).onAppear([] {}); }
};

std::vector<std::string> drawnTexts(View root) {
    ViewHost host(std::move(root));
    host.render();
    std::vector<std::string> texts;
    for (const auto& c : host.drawList())
        if (c.kind == DrawCommand::Kind::text) texts.push_back(c.text);
    return texts;
}

} // namespace

TEST(GroupDrawing, AComponentWhoseBodyIsAGroupDrawsItsViews) {
    VirtualRuntime runtime;
    EXPECT_EQ(drawnTexts(VStack({GroupBody{}, Text("third")})),
              (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(drawnTexts(VStack({Group({Text("a"), Group({Text("b")})})})), (std::vector<std::string>{"a", "b"}));
}

TEST(GroupDrawing, TheRowsOfAListsSectionsAreDrawn) {
    VirtualRuntime runtime;
    EXPECT_EQ(drawnTexts(List({Section(LocalizedString{"h", std::string("Header"), {}}, {Text("row one")}), Section({Text("row two")})})),
              (std::vector<std::string>{"Header", "row one", "row two"}));
    EXPECT_EQ(drawnTexts(Form({Section({Text("field")})})), (std::vector<std::string>{"field"}));
}
