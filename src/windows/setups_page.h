#pragma once
// The Setups page: every remembered setup, the current one marked, with rename and forget. Its only
// state is the open rename alert (with its draft name) and the open forget confirmation.
#include "windows/window_context.h"

#include <QWidget>

class QDialog;
class QLineEdit;
class QMessageBox;
class QMenu;
class QVBoxLayout;

namespace plenthorn {

// "2 displays · Studio Display · Bottom".
QString setupSummary(const DisplaySetup& setup);
// "In use now", or "Last used " and the date relative to now.
QString setupUseLine(const DisplaySetup& setup, bool isCurrent, const QDateTime& now);
// The model's setups in the order the page lists them.
std::vector<DisplaySetup> sortedSetups(const AppModel& model);

// What a row's arrangement thumbnail draws with; the pointers may be null.
struct ThumbnailSources {
    Executor& executor;
    DockContents* dockContents;
    Wallpapers* wallpapers;
};

class SetupRow : public QWidget {
    Q_OBJECT
public:
    SetupRow(const DisplaySetup& setup, bool isCurrent, const QDateTime& now, const ThumbnailSources& sources,
             QWidget* parent = nullptr);

    const DisplaySetup& setup() const { return m_setup; }
    bool isCurrent() const { return m_isCurrent; }
    QMenu* rowMenu() const { return m_menu; }
    // The context menu, built the way it is shown.
    QMenu* makeContextMenu(QWidget* parent);

Q_SIGNALS:
    void renameRequested();
    void forgetRequested();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    DisplaySetup m_setup;
    bool m_isCurrent;
    QMenu* m_menu;
};

class SetupsPage : public QWidget {
    Q_OBJECT
public:
    explicit SetupsPage(WindowContext& context, QWidget* parent = nullptr);

    QList<SetupRow*> rows() const;
    // The open alert and dialog, null while none is shown.
    QDialog* renameAlert() const { return m_renameAlert; }
    QLineEdit* renameField() const { return m_renameField; }
    QMessageBox* forgetDialog() const { return m_forgetDialog; }
    const QString& draftName() const { return m_draftName; }

    void beginRename(const DisplaySetup& setup);
    void beginForget(const DisplaySetup& setup);

private:
    void rebuildRows();

    WindowContext& m_context;
    QVBoxLayout* m_rows;
    QString m_draftName;
    QDialog* m_renameAlert = nullptr;
    QLineEdit* m_renameField = nullptr;
    QMessageBox* m_forgetDialog = nullptr;
};

} // namespace plenthorn
