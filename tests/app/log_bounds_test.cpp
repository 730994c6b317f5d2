#include "app/model_fixture.h"

using namespace plenthorn;
using namespace plenthorn::testing;

// A setup name may be as long as the file allows; the lines that name it stay short.
TEST_F(ModelTest, AHugeSetupNameIsCutInTheLog) {
    w.started();
    w.model->renameSetup(*w.model->activeSetupID(), QString(1'000'000, QLatin1Char('n')));
    w.log.clear();
    AppModelPeer(*w.model).refreshDisplays();
    w.settle();
    const QStringList lines = w.modelLog();
    ASSERT_FALSE(lines.filter(QStringLiteral("Using setup nnn")).isEmpty());
    for (const QString& line : lines)
        EXPECT_LT(line.size(), 2 * logTextLimit) << qPrintable(line.left(80));
}
