// The arrangement to accessibility: one element per tile, whose children are ignored, labelled with
// the display's name; the target's value says that the Dock is there. Clickable tiles are buttons, and
// the one with the keyboard focus is the focused element.
#include "views/display_arrangement_view.h"
#include "views/image_effects.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QWindow>

#include <map>

namespace plenthorn {

namespace {

// The accessible element of one tile. It stores only the view and the display's identifier and
// looks the tile up again on every query, so its answers follow the current layout. It reports
// itself invalid once the display is gone or the view is destroyed.
class TileAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TileAccessible(DisplayArrangementView* view, QString uuid) : m_view(view), m_uuid(std::move(uuid)) {}

    bool isValid() const override { return m_view && placed().has_value(); }
    // No QObject stands behind a tile; the element is registered with QAccessible under an id
    // instead.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation) const override {
        return {};
    }
    // A tile is a leaf: it has no children and no relations, and its text cannot be set.
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_view); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}

    QString text(QAccessible::Text t) const override {
        const auto tile = placed();
        if (!tile)
            return {};
        if (t == QAccessible::Name)
            return tile->tile.display.name;
        // Only the target tile has a value, translated in the view's context; every other tile has
        // an empty one.
        if (t == QAccessible::Value)
            return tile->tile.isTarget
                       ? QCoreApplication::translate("DisplayArrangementView", "Dock tholmed here")
                       : QString();
        return {};
    }
    QRect rect() const override {
        const auto tile = placed();
        if (!tile)
            return {};
        // The tile's whole rectangle from wholeRect, mapped from view coordinates to screen
        // coordinates as accessibility expects.
        const QRect whole = wholeRect(tile->rect);
        return QRect(m_view->mapToGlobal(whole.topLeft()), whole.size());
    }
    QAccessible::Role role() const override {
        // The tile is a button only while the view is interactive; otherwise it is a plain
        // graphic.
        return m_view && m_view->isInteractive() ? QAccessible::Button : QAccessible::Graphic;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        const auto tile = placed();
        // Selected marks the tile where the Dock is. Focused needs both the view's keyboard focus
        // and this tile being the focused one.
        s.selected = tile && tile->tile.isTarget;
        s.selectable = true;
        s.focusable = m_view && m_view->isInteractive();
        s.focused = m_view && m_view->hasFocus() && m_view->focusedUUID() == m_uuid;
        return s;
    }
    // The action interface is offered only while the view is interactive, so a static arrangement
    // exposes no press action.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface && m_view && m_view->isInteractive()
                   ? static_cast<QAccessibleActionInterface*>(this)
                   : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    // Press selects the tile through the view, the same path a click or the Space key takes.
    void doAction(const QString& name) override {
        if (name == pressAction() && m_view && m_view->isInteractive())
            m_view->select(m_uuid);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // A linear search by identifier through freshly placed tiles. Every query therefore recomputes
    // the layout and returns a copy of the placed tile.
    std::optional<DisplayArrangementView::PlacedTile> placed() const {
        if (!m_view)
            return std::nullopt;
        for (auto& tile : m_view->placedTiles())
            if (tile.tile.display.uuid == m_uuid)
                return tile;
        return std::nullopt;
    }

    // QPointer becomes null when the view is destroyed, and every method checks for that.
    QPointer<DisplayArrangementView> m_view;
    QString m_uuid;
};

// The view's own element: a grouping whose children are the tiles, indexed in the order of the
// view's displays list.
class ArrangementAccessible final : public QAccessibleWidget {
public:
    explicit ArrangementAccessible(DisplayArrangementView* view)
        : QAccessibleWidget(view, QAccessible::Grouping) {}
    // Unregisters every tile element this object registered.
    ~ArrangementAccessible() override {
        for (const auto& [uuid, id] : m_children)
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return static_cast<int>(view()->displays().size()); }
    // Tile elements are created lazily and cached by identifier, so a display keeps the same
    // element and id when the list is reordered; the index only picks the identifier.
    QAccessibleInterface* child(int index) const override {
        const auto& displays = view()->displays();
        if (index < 0 || index >= static_cast<int>(displays.size()))
            return nullptr;
        const QString& uuid = displays[static_cast<size_t>(index)].uuid;
        auto found = m_children.find(uuid);
        if (found == m_children.end())
            found =
                m_children
                    .emplace(uuid, QAccessible::registerAccessibleInterface(new TileAccessible(view(), uuid)))
                    .first;
        return QAccessible::accessibleInterface(found->second);
    }
    // Compares against child(i), which may create elements for tiles that were not yet asked for.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int i = 0; i < childCount(); ++i)
            if (this->child(i) == child)
                return i;
        return -1;
    }
    // Answers only while the view itself has keyboard focus and a focused tile, which is then
    // found by its index in displays.
    QAccessibleInterface* focusChild() const override {
        const auto& focused = view()->focusedUUID();
        if (!view()->hasFocus() || !focused)
            return nullptr;
        const auto& displays = view()->displays();
        for (size_t i = 0; i < displays.size(); ++i)
            if (displays[i].uuid == *focused)
                return child(static_cast<int>(i));
        return nullptr;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // Maps the screen point into view coordinates and takes the topmost tile there, the same
        // one a click would hit.
        const auto tile = view()->tileAt(view()->mapFromGlobal(QPoint(x, y)));
        if (!tile)
            return nullptr;
        const auto& displays = view()->displays();
        for (size_t i = 0; i < displays.size(); ++i)
            if (displays[i].uuid == tile->tile.display.uuid)
                return child(static_cast<int>(i));
        return nullptr;
    }

private:
    // The widget is the view passed to the constructor.
    DisplayArrangementView* view() const { return static_cast<DisplayArrangementView*>(widget()); }
    // mutable because the const child() fills this cache.
    mutable std::map<QString, QAccessible::Id> m_children;
};

// The factory Qt consults for each object: only a DisplayArrangementView gets the custom element,
// and nullptr leaves every other object to other factories.
QAccessibleInterface* accessibleFor(const QString&, QObject* object) {
    if (auto* view = qobject_cast<DisplayArrangementView*>(object))
        return new ArrangementAccessible(view);
    return nullptr;
}

} // namespace

void installArrangementAccessibility() {
    // A function-local static is initialised once, so the factory is installed once however many
    // views are built.
    static const bool installed = (QAccessible::installFactory(accessibleFor), true);
    Q_UNUSED(installed);
}

} // namespace plenthorn
