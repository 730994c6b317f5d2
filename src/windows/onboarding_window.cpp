#include "windows/onboarding_window.h"

#include "ui/animation_ticker.h"
#include "ui/motion.h"
#include "ui/notice_card.h"
#include "ui/system_colours.h"
#include "ui/text_style.h"
#include "windows/form_parts.h"
#include "windows/welcome_steps.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <optional>

namespace plenthorn {

namespace {

// Drawn over the step area while the step changes: the old page slides 24 points to the left and
// fades out while the new one comes in from 24 points to the right and fades in.
class StepTransition : public QWidget {
public:
    StepTransition(Executor& executor, QWidget* parent)
        : QWidget(parent), m_executor(executor),
          m_ticker(new AnimationTicker(this, [this] { return isRunning(); })) {
        hide();
    }
    bool isRunning() const { return isVisible() && progressNow() < 1; }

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
        // Settled: transparent over the new page, whether or not a frame has hidden it yet.
        const double t = progressNow();
        if (t >= 1) {
            hide();
            return;
        }
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        p.setOpacity(std::clamp(1 - t, 0.0, 1.0));
        p.drawPixmap(m_origin + QPointF(-24 * t, 0), m_leaving);
        p.setOpacity(std::clamp(t, 0.0, 1.0));
        p.drawPixmap(m_origin + QPointF(24 * (1 - t), 0), m_entering);
    }

private:
    double progressNow() const {
        return progress(OnboardingWindow::stepMotion(), secondsBetween(m_start, m_executor.now()));
    }

    Executor& m_executor;
    AnimationTicker* m_ticker;
    QPixmap m_leaving;
    QPixmap m_entering;
    QPointF m_origin;
    Instant m_start{};
};

// The footer's backing and the divider over its top edge, from the palette when painted.
class Footer : public QWidget {
public:
    explicit Footer(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), systemColour::primary(*this, 0.035));
        p.fillRect(QRect(0, 0, width(), 1), systemColour::primary(*this, 0.15));
    }
};

// Where the hidden title bar was: a strip across the top that moves the window when dragged, and a
// close control at its leading end. Only a window without a frame of its own shows it.
class TitleArea : public QWidget {
public:
    static constexpr int height = 28;

    explicit TitleArea(QWidget* window) : QWidget(window) {
        setGeometry(0, 0, window->width(), height);
        m_close = new QToolButton(this);
        m_close->setObjectName(QStringLiteral("close"));
        m_close->setAutoRaise(true);
        m_close->setText(QStringLiteral("✕"));
        m_close->setToolTip(OnboardingWindow::tr("Close"));
        m_close->setAccessibleName(OnboardingWindow::tr("Close"));
        m_close->setFocusPolicy(Qt::NoFocus);
        m_close->setGeometry(8, 5, 18, 18);
        connect(m_close, &QToolButton::clicked, window, &QWidget::close);
    }
    QToolButton* closeButton() const { return m_close; }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton)
            return;
        // The window manager moves it where there is one; else the window follows the pointer itself.
        QWindow* handle = window()->windowHandle();
        m_grab.reset();
        if (!handle || !handle->startSystemMove())
            m_grab = event->globalPosition().toPoint() - window()->pos();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (m_grab && (event->buttons() & Qt::LeftButton))
            window()->move(event->globalPosition().toPoint() - *m_grab);
    }
    void mouseReleaseEvent(QMouseEvent*) override { m_grab.reset(); }

private:
    QToolButton* m_close;
    std::optional<QPoint> m_grab;
};

// Round a window without a frame of its own: a hairline that parts it from what lies behind, a
// window of the same colour included. Only a window without a frame shows it.
class WindowEdge : public QWidget {
public:
    explicit WindowEdge(QWidget* window) : QWidget(window) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(window->rect());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(QPen(systemColour::primary(*this, 0.5), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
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

OnboardingWindow::OnboardingWindow(ViewServices& services, std::function<void()> openMenuBarPanel,
                                   QWidget* parent)
    : QWidget(parent), m_services(services), m_openMenuBarPanel(std::move(openMenuBarPanel)),
      m_returnKey(new QShortcut(QKeySequence(Qt::Key_Return), this)) {
    setFixedSize(580, 500);
    setWindowTitle(tr("Welcome to Plenthorn"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The padding is the step area's: a stacked widget's own margins give way to its frame.
    m_stepArea = new QWidget(this);
    auto* padding = new QVBoxLayout(m_stepArea);
    padding->setContentsMargins(44, 24, 44, 12);
    m_pages = new QStackedWidget(m_stepArea);
    m_pages->addWidget(new WelcomeStep(services.model, services.main, services.wallClock, services.appIcon));
    m_pages->addWidget(new PermissionStep(services.model, services.accessibility, services.main,
                                          services.system, services.urls));
    m_pages->addWidget(new ReadyStep(services.model, services.system, services.urls));
    padding->addWidget(m_pages);
    // Over the whole step area, so that the pages slide through the padding.
    m_transition = new StepTransition(services.main, m_stepArea);
    column->addWidget(m_stepArea, 1);
    column->addWidget(makeFooter());
    m_titleArea = new TitleArea(this);
    m_titleArea->hide();
    m_edge = new WindowEdge(this);
    m_edge->hide();
    // Closing by any other way than "Done" leaves onboarding pending.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);
    connect(&services.model, &AppModel::isTrustedChanged, this, &OnboardingWindow::trustChanged);
    connect(m_returnKey, &QShortcut::activated, m_primary, &QPushButton::click);
    refreshFooter();
}

QWidget* OnboardingWindow::makeFooter() {
    auto* footer = new Footer(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(24, 18, 24, 18);
    m_back = new QPushButton(tr("Back"), footer);
    m_back->setMinimumHeight(30);
    m_dots = new StepDots(m_services.main, 3, 0, footer);
    m_primary = new QPushButton(footer);
    m_primary->setMinimumHeight(30);
    row->addWidget(m_back);
    row->addStretch(1);
    row->addWidget(m_dots);
    row->addStretch(1);
    row->addWidget(m_primary);
    connect(m_back, &QPushButton::clicked, this, &OnboardingWindow::back);
    connect(m_primary, &QPushButton::clicked, this, [this] {
        if (primaryButton(m_step, m_services.model.isTrusted()).finishes)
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

QWidget* OnboardingWindow::titleArea() const {
    return m_titleArea;
}

QAbstractButton* OnboardingWindow::closeButton() const {
    return static_cast<TitleArea*>(m_titleArea)->closeButton();
}

bool OnboardingWindow::isChangingStep() const {
    return static_cast<StepTransition*>(m_transition)->isRunning();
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
        const QPoint origin = entering->mapTo(m_stepArea, QPoint(0, 0));
        static_cast<StepTransition*>(m_transition)->start(leaving, entering->grab(), origin);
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
    m_services.model.completeOnboarding();
    Q_EMIT dismissRequested();
    // Not stored and never cancelled: the panel opens even if the window is gone by then.
    spawn(m_services.main, [open = m_openMenuBarPanel]() -> Async<void> {
        co_await sleepFor(seconds(0.35));
        if (open)
            open();
    });
}

void OnboardingWindow::refreshFooter() {
    const PrimaryButton look = primaryButton(m_step, m_services.model.isTrusted());
    m_back->setVisible(m_step != OnboardingStep::welcome);
    m_dots->setCurrent(static_cast<int>(m_step));
    m_primary->setText(look.title);
    setProminent(m_primary, look.prominent);
    m_primary->setDefault(look.answersReturn);
    m_returnKey->setEnabled(look.answersReturn);
}

void OnboardingWindow::trustChanged() {
    // The grant happens in the system settings, which then have the focus.
    if (m_services.model.isTrusted() && m_step == OnboardingStep::permission)
        m_services.application.activate();
    refreshFooter();
}

void OnboardingWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    const bool frameless = windowFlags().testFlag(Qt::FramelessWindowHint);
    m_titleArea->setVisible(frameless);
    m_titleArea->raise();
    m_edge->setVisible(frameless);
    m_edge->raise();
    // The focus shows from the start: Return and Space act where the user can see they will.
    setAttribute(Qt::WA_KeyboardFocusChange);
    m_services.application.activate();
}

} // namespace plenthorn
