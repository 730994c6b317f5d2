#pragma once
// The Setups page: every remembered setup in a list whose cost grows with the rows in view, the
// current one marked, with rename and forget from each row's "…" menu or its context menu. Its only
// state is the open rename alert (with its draft name) and the open forget confirmation. The "Last
// used" dates are written again when the page is shown and each minute while it is.
#include "platform/executor.h"
#include "windows/setups_list_model.h"

#include <QWidget>

class QAbstractButton;
class QDialog;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QMessageBox;

namespace plenthorn {

class DockContents;
class SetupRowDelegate;
class SetupsGroup;
class Wallpapers;

class SetupsPage : public QWidget {
    Q_OBJECT
public:
    // The model whose setups it lists, the clock of the "Last used" dates, and the thumbnails' sources.
    struct Services {
        AppModel& model;
        Executor& main;
        WallClock& wallClock;
        DockContents& dockContents;
        Wallpapers& wallpapers;
    };
    explicit SetupsPage(const Services& services, QWidget* parent = nullptr);

    QListView* list() const { return m_list; }
    SetupsListModel* rows() const { return m_rows; }
    SetupRowDelegate* rowDelegate() const { return m_delegate; }
    // The rounded group around the rows; hidden while there are none.
    QWidget* rowsGroup() const;
    QLabel* header() const { return m_header; }
    QLabel* footer() const { return m_footer; }

    // The "…" button of the current row for the keyboard: a Tab stop after the list, over that
    // row's button; Space or Return opens the row's menu, Up and Down move to the next row's.
    QAbstractButton* moreButton() const { return m_more; }

    // A row's "…" menu and its context menu, built the way they are shown.
    QMenu* makeRowMenu(int row, QWidget* parent);
    QMenu* makeContextMenu(int row, QWidget* parent);

    // The open alert and dialog, null while none is shown.
    QDialog* renameAlert() const { return m_renameAlert; }
    QLineEdit* renameField() const { return m_renameField; }
    QMessageBox* forgetDialog() const { return m_forgetDialog; }

    void beginRename(const DisplaySetup& setup);
    void beginForget(const DisplaySetup& setup);

protected:
    void changeEvent(QEvent* event) override;

private:
    QMenu* makeMenu(int row, QWidget* parent, bool divided);
    // The setup with this id as the model holds it now; none once it is gone.
    std::optional<DisplaySetup> setupWithID(const QUuid& id) const;
    void showMenu(QMenu* menu, const QPoint& globalPos);
    // The "…" button's place in the row at `index`, in the viewport's coordinates.
    QRect menuButtonRect(const QModelIndex& index) const;
    void placeMoreButton();
    void openRowMenu(const QModelIndex& index);
    // The context menu of the current row, from the keyboard (Shift+F10 or the Menu key).
    void openContextMenuFromKeyboard();
    bool eventFilter(QObject* watched, QEvent* event) override;

    AppModel& m_model;
    SetupsListModel* m_rows;
    SetupRowDelegate* m_delegate;
    SetupsGroup* m_group;
    QListView* m_list;
    QAbstractButton* m_more;
    QLabel* m_header;
    QLabel* m_footer;
    QString m_draftName;
    QDialog* m_renameAlert = nullptr;
    QLineEdit* m_renameField = nullptr;
    QMessageBox* m_forgetDialog = nullptr;
};

} // namespace plenthorn
