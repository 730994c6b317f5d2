/*
 * Presents the app model's setups as list rows through m_order, which maps each row to a position
 * in the model's own list. The constructor and both model signals run reorder. It sorts those
 * positions with the model's setupSortsBefore, then resets the list when the count changed, moves
 * persistent indexes when only the order changed, and in every case marks the rows' data changed.
 * data reads each row through setupAt and builds its texts with setupSummary and setupUseLine. It
 * dates use lines against m_datesWrittenAt, not the live clock, so they change only when
 * writeDates or reorder stamps a new time.
 */
#include "windows/setups_list_model.h"

#include "ui/text_style.h"
#include "windows/relative_date.h"

#include <algorithm>
#include <numeric>

namespace plenthorn {

namespace {

// %n chooses the plural form from count; the count is narrowed to int, the type the translation
// call takes.
QString countText(qsizetype count) {
    return SetupsListModel::tr("%n display(s)", nullptr, static_cast<int>(count));
}

// Long enough to fill any tool tip, short enough to lay out at once.
constexpr qsizetype toolTipLimit = 500;

} // namespace

QString setupSummary(const DisplaySetup& setup) {
    const auto target = setup.targetDisplay();
    // With no target display the middle part is a dash, so the summary always has its three parts.
    const QString targetName = target ? target->name : QStringLiteral("—");
    return countText(static_cast<qsizetype>(setup.displays.size())) + QStringLiteral(" · ") + targetName +
           QStringLiteral(" · ") + displayName(setup.dock.edge);
}

QString setupUseLine(const DisplaySetup& setup, bool isCurrent, const QDateTime& now) {
    if (isCurrent)
        return SetupsListModel::tr("In use now");
    // A clock set back since the setup was left would date it ahead of now.
    return SetupsListModel::tr("Last used %1").arg(relativeDateText(std::min(setup.lastUsedAt, now), now));
}

SetupsListModel::SetupsListModel(const AppModel& model, const WallClock& clock, QObject* parent)
    : QAbstractListModel(parent), m_model(model), m_clock(clock), m_datesWrittenAt(clock.now()) {
    // Both signals rebuild the order, since the sort depends on which setup is active as well as
    // on the setups themselves.
    connect(&model, &AppModel::setupsChanged, this, &SetupsListModel::reorder);
    connect(&model, &AppModel::activeSetupIDChanged, this, &SetupsListModel::reorder);
    reorder();
}

int SetupsListModel::rowCount(const QModelIndex& parent) const {
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : static_cast<int>(m_order.size());
}

QVariant SetupsListModel::data(const QModelIndex& index, int role) const {
    // Invalid or out-of-range indexes stop here, before setupAt, whose m_order.at would throw on a
    // bad row.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const DisplaySetup& setup = setupAt(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return setup.displayName();
    case Qt::ToolTipRole:
        return boundedText(setup.displayName(), toolTipLimit);
    case Qt::AccessibleTextRole: {
        const bool current = isCurrent(index.row());
        QStringList parts{boundedText(setup.displayName(), toolTipLimit)};
        if (current)
            parts << SetupsListModel::tr("Current");
        // Dated against m_datesWrittenAt, as the use-line role is, so the spoken row matches the
        // painted one.
        parts << setupSummary(setup) << setupUseLine(setup, current, m_datesWrittenAt);
        return parts.join(QStringLiteral(", "));
    }
    case useLineRole:
        return setupUseLine(setup, isCurrent(index.row()), m_datesWrittenAt);
    default:
        return {};
    }
}

void SetupsListModel::writeDates() {
    m_datesWrittenAt = m_clock.now();
    // An empty list has no index(0) to span, so nothing is emitted; only the two roles that carry
    // dates are named.
    if (!m_order.empty())
        Q_EMIT dataChanged(index(0), index(rowCount() - 1), {Qt::AccessibleTextRole, useLineRole});
}

const DisplaySetup& SetupsListModel::setupAt(int row) const {
    // The model's list is indexed without a check, so m_order must match its current size; reorder
    // keeps it in step on every setupsChanged.
    return m_model.setups()[static_cast<size_t>(m_order.at(static_cast<size_t>(row)))];
}

bool SetupsListModel::isCurrent(int row) const {
    const auto& active = m_model.activeSetupID();
    return active && setupAt(row).id == *active;
}

std::vector<int> SetupsListModel::sortedOrder() const {
    const auto& setups = m_model.setups();
    std::vector<int> order(setups.size());
    // Starts from the identity 0..n-1; stable_sort keeps setups that compare equal in the model's
    // own order.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return m_model.setupSortsBefore(setups[static_cast<size_t>(a)], setups[static_cast<size_t>(b)]);
    });
    return order;
}

// A change in place keeps the rows (and the view's current row, scroll and pressed row); only a
// setup added or forgotten resets the list. The rows are written now, so their dates are dated now: a
// setup just left was used after the dates were last written.
void SetupsListModel::reorder() {
    m_datesWrittenAt = m_clock.now();
    std::vector<int> order = sortedOrder();
    // A different count means a setup was added or forgotten, so old rows no longer map one to one
    // and the whole list is reset.
    if (order.size() != m_order.size()) {
        beginResetModel();
        m_order = std::move(order);
        endResetModel();
        return;
    }
    if (order != m_order) {
        Q_EMIT layoutAboutToBeChanged();
        // rowOf inverts the new order: rowOf[position] is the new row of the setup at that model
        // position. For old order [2,0,1] and new [0,2,1], rowOf is [0,2,1], so a persistent index
        // on old row 0 (position 2) moves to row 1.
        std::vector<int> rowOf(order.size());
        for (size_t row = 0; row < order.size(); ++row)
            rowOf[static_cast<size_t>(order[row])] = static_cast<int>(row);
        const QModelIndexList before = persistentIndexList();
        QModelIndexList after;
        for (const QModelIndex& index : before)
            after << this->index(rowOf[static_cast<size_t>(m_order[static_cast<size_t>(index.row())])]);
        m_order = std::move(order);
        changePersistentIndexList(before, after);
        Q_EMIT layoutChanged();
    }
    // Emitted even when the order is unchanged: a rename or a new active setup changes row texts
    // in place.
    if (!m_order.empty())
        Q_EMIT dataChanged(index(0), index(rowCount() - 1));
}

} // namespace plenthorn
