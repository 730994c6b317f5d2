#include "windows/onboarding_window.h"

#include "menubar/animation_ticker.h"
#include "menubar/motion.h"
#include "windows/form_parts.h"
#include "windows/welcome_steps.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>

#include <algorithm>

namespace plenthorn {

namespace {

// Drawn over the step area while the step changes: the old page slides 24 points to the left and
// fades out while the new one comes in from 24 points to the right and fades in.
class StepTransition : public QWidget {
public:
    StepTransition(Executor& executor, QWidget* parent)
        : QWidget(parent), m_executor(executor),
          m_ticker(new AnimationTicker(this, [this] { return isRunning(); })) {
        setAutoFillBackground(true);
        hide();
    }

    // `origin`: where the pages sit in the step area.
    void start(QPixmap leaving, QPixmap entering, QPoint origin) {
        m_origin = origin;
        m_leaving = std::move(leaving);
        m_entering = std::move(entering);
        m_start = m_executor.now();
        setGeometry(parentWidget()->rect());
        show();
        raise();
        m_ticker->kick();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const double t = progressNow();
        if (t >= 1) {
            hide();
            return;
        }
        QPainter p(this);
        p.setOpacity(std::clamp(1 - t, 0.0, 1.0));
        p.drawPixmap(m_origin + QPointF(-24 * t, 0), m_leaving);
        p.setOpacity(std::clamp(t, 0.0, 1.0));
        p.drawPixmap(m_origin + QPointF(24 * (1 - t), 0), m_entering);
    }

private:
    double progressNow() const {
        return progress(OnboardingWindow::stepMotion(), secondsBetween(m_start, m_executor.now()));
    }
    bool isRunning() const { return isVisible() && progressNow() < 1; }

    Executor& m_executor;
    AnimationTicker* m_ticker;
    QPixmap m_leaving;
    QPixmap m_entering;
    QPointF m_origin;
    Instant m_start{};
};

} // namespace

PrimaryButton primaryButton(OnboardingStep step, bool isTrusted) {
    switch (step) {
    case OnboardingStep::welcome:
        return {OnboardingWindow::tr("Get Started"), true, true, false};
    case OnboardingStep::permission:
        if (isTrusted)
            return {OnboardingWindow::tr("Continue"), true, true, false};
        return {OnboardingWindow::tr("Skip for Now"), false, false, false};
    case OnboardingStep::ready:
        return {OnboardingWindow::tr("Done"), true, true, true};
    }
    return {};
}

OnboardingWindow::OnboardingWindow(WindowContext& context, std::function<void()> openMenuBarPanel,
                                   QWidget* parent)
    : QWidget(parent), m_context(context), m_openMenuBarPanel(std::move(openMenuBarPanel)),
      m_returnKey(new QShortcut(QKeySequence(Qt::Key_Return), this)) {
    setFixedSize(580, 500);
    setWindowTitle(tr("Welcome to Plenthorn"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_pages = new QStackedWidget(this);
    m_pages->setContentsMargins(44, 24, 44, 12);
    m_pages->addWidget(new WelcomeStep(context));
    m_pages->addWidget(new PermissionStep(context));
    m_pages->addWidget(new ReadyStep(context));
    m_transition = new StepTransition(context.platform.main, m_pages);
    column->addWidget(m_pages, 1);
    column->addWidget(makeFooter());
    connect(&context.model, &AppModel::isTrustedChanged, this, &OnboardingWindow::trustChanged);
    connect(m_returnKey, &QShortcut::activated, m_primary, &QPushButton::click);
    refreshFooter();
}

QWidget* OnboardingWindow::makeFooter() {
    auto* footer = new QFrame(this);
    footer->setObjectName(QStringLiteral("footer"));
    footer->setStyleSheet(QStringLiteral("#footer { background: rgba(128,128,128,22); border-top: 1px solid "
                                         "rgba(128,128,128,60); }"));
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(24, 18, 24, 18);
    m_back = new QPushButton(tr("Back"), footer);
    m_back->setMinimumHeight(30);
    m_dots = new StepDots(m_context.platform.main, 3, 0, footer);
    m_primary = new QPushButton(footer);
    m_primary->setMinimumHeight(30);
    row->addWidget(m_back);
    row->addStretch(1);
    row->addWidget(m_dots);
    row->addStretch(1);
    row->addWidget(m_primary);
    connect(m_back, &QPushButton::clicked, this, &OnboardingWindow::back);
    connect(m_primary, &QPushButton::clicked, this, [this] {
        if (primaryButton(m_step, m_context.model.isTrusted()).finishes)
            finish();
        else
            advance();
    });
    return footer;
}

bool OnboardingWindow::returnPressesPrimary() const {
    return m_returnKey->isEnabled();
}

QWidget* OnboardingWindow::stepPage() const {
    return m_pages->currentWidget();
}

void OnboardingWindow::go(int step) {
    if (step < 0 || step > 2)
        return;
    if (step == static_cast<int>(m_step))
        return;
    m_step = static_cast<OnboardingStep>(step);
    const QPixmap leaving = isVisible() ? m_pages->currentWidget()->grab() : QPixmap();
    m_pages->setCurrentIndex(step);
    if (isVisible()) {
        QWidget* entering = m_pages->currentWidget();
        static_cast<StepTransition*>(m_transition)->start(leaving, entering->grab(), entering->pos());
    }
    refreshFooter();
}

void OnboardingWindow::advance() {
    go(static_cast<int>(m_step) + 1);
}

void OnboardingWindow::back() {
    go(static_cast<int>(m_step) - 1);
}

void OnboardingWindow::finish() {
    m_context.model.completeOnboarding();
    Q_EMIT dismissRequested();
    // Not stored and never cancelled: the panel opens even if the window is gone by then.
    spawn(m_context.platform.main, [open = m_openMenuBarPanel]() -> Async<void> {
        co_await sleepFor(seconds(0.35));
        if (open)
            open();
    });
}

void OnboardingWindow::refreshFooter() {
    const PrimaryButton look = primaryButton(m_step, m_context.model.isTrusted());
    m_back->setVisible(m_step != OnboardingStep::welcome);
    m_dots->setCurrent(static_cast<int>(m_step));
    m_primary->setText(look.title);
    setProminent(m_primary, look.prominent);
    m_primary->setDefault(look.answersReturn);
    m_returnKey->setEnabled(look.answersReturn);
}

void OnboardingWindow::trustChanged() {
    // The grant happens in the system settings, which then have the focus.
    if (m_context.model.isTrusted() && m_step == OnboardingStep::permission)
        m_context.application.activate();
    refreshFooter();
}

void OnboardingWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_context.application.activate();
}

} // namespace plenthorn
