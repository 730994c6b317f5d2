#pragma once
// The application palette of one appearance while a test runs, the previous one afterwards. Each change
// reaches the widgets through posted events, as in the running application; they are delivered at once.
#include "app/app_appearance.h"

#include <QApplication>

namespace plenthorn::testing {

class AppearanceScope {
public:
    explicit AppearanceScope(AppearanceName name) : m_previous(QApplication::palette()) { set(name); }
    ~AppearanceScope() { apply(m_previous); }
    AppearanceScope(const AppearanceScope&) = delete;
    AppearanceScope& operator=(const AppearanceScope&) = delete;

    void set(AppearanceName name) { apply(appearancePalette(name, m_previous)); }

private:
    static void apply(const QPalette& palette) {
        QApplication::setPalette(palette);
        QCoreApplication::sendPostedEvents();
    }

    QPalette m_previous;
};

} // namespace plenthorn::testing
