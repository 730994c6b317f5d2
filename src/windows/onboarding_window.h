#pragma once
// The welcome window: three steps (welcome, permission, ready) above a footer with Back, the step
// dots and the step's primary button. "Done" ends onboarding, asks the entry to close the window and,
// 0.35 s later, to open the menu-bar panel. Closing it otherwise (Escape, the close control, the
// frame) leaves onboarding pending.
#include "ui/motion.h"
#include "views/view_services.h"

#include <QWidget>

#include <functional>

class QAbstractButton;
class QPushButton;
class QShortcut;
class QStackedWidget;

namespace plenthorn {

class StepDots;

enum class OnboardingStep { welcome, permission, ready };

// The footer's primary button for a step.
struct PrimaryButton {
    QString title;
    bool prominent = false;
    bool answersReturn = false;
    bool finishes = false; // "Done" rather than a move to the next step
};
PrimaryButton primaryButton(OnboardingStep step, bool isTrusted);

class OnboardingWindow : public QWidget {
    Q_OBJECT
public:
    // `openMenuBarPanel` runs 0.35 s after "Done", even when the window is gone by then; it must stay
    // callable that long.
    OnboardingWindow(ViewServices& services, std::function<void()> openMenuBarPanel,
                     QWidget* parent = nullptr);

    // How a change of step moves.
    static Motion stepMotion() { return Motion::spring(0.3, 0.85); }

    OnboardingStep step() const { return m_step; }
    QWidget* stepPage() const;
    // The padded area that holds the pages.
    QWidget* stepArea() const { return m_stepArea; }
    // The strip that drags the window and its close control, shown when the window has no frame.
    QWidget* titleArea() const;
    QAbstractButton* closeButton() const;
    // Whether the pages are still sliding from one step to the next.
    bool isChangingStep() const;
    QPushButton* backButton() const { return m_back; }
    QPushButton* primary() const { return m_primary; }
    // Whether Return presses the primary button now.
    bool returnPressesPrimary() const;
    StepDots* dots() const { return m_dots; }

    // A step number outside 0…2 is ignored.
    void go(int step);
    void advance();
    void back();
    void finish();

Q_SIGNALS:
    // The entry closes the welcome window.
    void dismissRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeFooter();
    void refreshFooter();
    void trustChanged();

    ViewServices& m_services;
    std::function<void()> m_openMenuBarPanel;
    OnboardingStep m_step = OnboardingStep::welcome;
    QWidget* m_stepArea;
    QStackedWidget* m_pages;
    QWidget* m_titleArea;
    QWidget* m_edge;
    QWidget* m_transition;
    QPushButton* m_back;
    QPushButton* m_primary;
    StepDots* m_dots;
    QShortcut* m_returnKey;
};

} // namespace plenthorn
