// The edge map the arrangement views draw from, where displays share an identity string.
#include "app/model_fixture.h"

#include <gtest/gtest.h>

namespace plenthorn::testing {

// Two displays of one identity string: the first in list order keeps its entry, even where a later
// one takes another edge.
TEST_F(ModelTest, TheFirstOfTwoDisplaysOfOneIdentityKeepsItsEdge) {
    sim::SimDisplay twin;
    twin.id = 3;
    twin.bounds = {0, 1080, 1920, 1080}; // below display 1, whose bottom edge it covers
    twin.uuid = QStringLiteral("UUID-1");
    twin.screen.name = QStringLiteral("Twin");
    w.desktop.displayWorld().attach(twin);
    AppModel& m = w.started();
    w.settle();
    ASSERT_EQ(m.displays().size(), 3u);
    ASSERT_EQ(m.displays()[0].id, 1u);
    EXPECT_EQ(m.edgeByDisplay().value(QStringLiteral("UUID-1")), DockEdge::left);
}

} // namespace plenthorn::testing
