#pragma once
// The model's setups as a list, in the order the Setups page shows them (the active setup first,
// then the most recently used). Rows point into the model's own list, nothing is copied; the order
// is rebuilt, in n log n, whenever the setups or the active setup change. Main thread. The list's
// texts are translated in the model's own context, which the row delegate shares.
#include "app/app_model.h"
#include "platform/wall_clock.h"

#include <QAbstractListModel>

#include <vector>

namespace plenthorn {

class SetupsListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    // The row's "In use now" or "Last used …" line.
    static constexpr int useLineRole = Qt::UserRole;

    // `clock` dates the "Last used" lines; both must outlive the list.
    SetupsListModel(const AppModel& model, const WallClock& clock, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    // Display: the setup's name; tool tip: the name, bounded; accessible text: the whole row; use line.
    QVariant data(const QModelIndex& index, int role) const override;
    // Writes the "Last used" dates again, relative to the clock's now; until then they stay relative
    // to when they were last written.
    void writeDates();

    const DisplaySetup& setupAt(int row) const;
    bool isCurrent(int row) const;

private:
    std::vector<int> sortedOrder() const;
    void reorder();

    const AppModel& m_model;
    const WallClock& m_clock;
    QDateTime m_datesWrittenAt;
    std::vector<int> m_order; // positions in the model's list, in the page's order
};

// "2 displays · Studio Display · Bottom".
QString setupSummary(const DisplaySetup& setup);
// "In use now", or "Last used " and the date relative to now (never ahead of it).
QString setupUseLine(const DisplaySetup& setup, bool isCurrent, const QDateTime& now);

} // namespace plenthorn
